#include "Files/Function/Function_Clipboard.h"

#include <string>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Clipboard.h"

namespace {

void ClipboardReturnPointer(RValue* result, void* pointer) {
    RValue_Free(result);
    result->ptr = pointer;
    result->flags = 0;
    result->kind = KIND_PTR;
}

}  // namespace

QK_BUILTIN(F_clipboard_has_text) { Builtin_ReturnReal(result, Os_HasClipboardText() ? 1.0 : 0.0); }

QK_BUILTIN(F_clipboard_get_text) {
    const std::string text = Os_GetClipboardText();
    RValue_SetString(result, text.c_str());
}

QK_BUILTIN(F_clipboard_set_text) {
    CBuiltinArgs<1> a(argc, args);
    Os_SetClipboardText(QKGetString(a.Values(), 0));
}

QK_BUILTIN(F_window_handle) { ClipboardReturnPointer(result, Window_State().handle); }

QK_BUILTIN(F_window_device) { ClipboardReturnPointer(result, GR_D3D_Device.get()); }

QK_BUILTIN(F_window_has_focus) {
    OsWindow* window = Window_State().handle;
    Builtin_ReturnReal(result, window != nullptr && Os_HasFocus(window) ? 1.0 : 0.0);
}
