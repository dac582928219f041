#include "Win32/Win32_MessageBox.h"

#include "Win32/Win32_Window.h"
#include "layers/os/Os_Dialog.h"

int Win32_MessageBoxUtf8(const char* text) {
    Platform_BeforeDialog();
    const WindowState& window = Window_State();
    const std::string caption = window.handle != nullptr ? Os_GetWindowTitle(window.handle) : window.caption;
    return Os_ShowDialog(nullptr, OsDialogKind::Error, caption, text != nullptr ? text : "", {"OK"}, 0);
}
