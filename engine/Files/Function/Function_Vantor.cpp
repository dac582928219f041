#include "Files/Function/Function_Vantor.h"

#include "Files/Function/Function_Clipboard.h"
#include "Files/Function/Function_ConsoleStubs.h"
#include "Files/Function/Function_Digest.h"

void VantorFunctions_Register() {
    Digest_RegisterBuiltins();
    ConsoleStubs_Register();
    Function_Add("window_has_focus", F_window_has_focus, 0);
}
