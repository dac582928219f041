// The main window's procedure.
#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Cursor.h"

namespace {

constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyLeftControl = 162;
constexpr int kKeyRightControl = 163;
constexpr int kKeyLeftAlt = 164;
constexpr int kKeyRightAlt = 165;
constexpr int kKeyF4 = 115;
constexpr int kKeyReturn = 13;

bool IsExtended(OsLParam lparam) { return (static_cast<uint32_t>(lparam) & OsKey_Extended) != 0; }

void ReportKey(int key, OsLParam lparam, bool down) {
    const bool repeat = (static_cast<uint32_t>(lparam) & OsKey_Repeat) != 0;
    const auto report = [&](int code) {
        if (down) {
            Window_OnKeyDown(code, repeat);
        } else {
            Window_OnKeyUp(code);
        }
    };
    report(key);
    // Alt and Control are reported twice: the generic key, then its left or right form.
    if (key == kKeyAlt) report(IsExtended(lparam) ? kKeyRightAlt : kKeyLeftAlt);
    if (key == kKeyControl) report(IsExtended(lparam) ? kKeyRightControl : kKeyLeftControl);
}

int ButtonOf(uint32_t message, OsWParam wparam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP: return 1;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP: return 2;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_NCMBUTTONUP: return 3;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
        case WM_NCXBUTTONUP: return Os_HighWord(wparam) == OsXButton_2 ? 5 : 4;
        default: return 0;
    }
}

void RecordClientSize(WindowState& state, int width, int height) {
    state.pendingClientWidth = width;
    state.pendingClientHeight = height;
    state.displayResetCountdown = kDisplayResetFrames;
}

void OnSize(WindowState& state, OsWParam kind, OsLParam lparam) {
    if (state.sizing || state.fullscreen || state.sizeLocked) return;
    if (kind != OsSize_Restored && kind != OsSize_Maximized) return;
    if (state.ignoreNextSize) {
        state.ignoreNextSize = false;
        return;
    }
    state.sizeChanged = true;
    if (state.displayResetCountdown != 0) return;
    int width = static_cast<int>(Os_LowWord(static_cast<uintptr_t>(lparam)));
    int height = static_cast<int>(Os_HighWord(static_cast<uintptr_t>(lparam)));
    if (width == 0 || height == 0) width = height = -1;
    RecordClientSize(state, width, height);
}

void OnExitSizeMove(WindowState& state, OsWindow* window) {
    if (!state.sizing) return;
    state.sizing = false;
    state.sizeChanged = true;
    OsRect client;
    Os_GetClientRect(window, client);
    RecordClientSize(state, client.Width() > 1 ? client.Width() : 1, client.Height() > 1 ? client.Height() : 1);
}

void OnActivate(WindowState& state, OsWindow* window, OsWParam wparam, OsLParam lparam) {
    const bool active = Os_LowWord(wparam) != OsActivation_Inactive;
    if (!active && lparam == 0) Window_Input().RegisterPause();
    if (!state.fullscreen) return;
    Os_ShowWindow(window, active ? OsShowCommand::Restore : OsShowCommand::Minimize);
}

void OnNonClientActivate(WindowState& state, OsWindow* window, OsWParam wparam) {
    if (wparam != 0 && !state.focus) {
        state.focus = true;
        Os_SetFocus(window);
    }
    if (state.fullscreen && !state.deviceFullscreen) {
        Console_Debug().Output("Trying to reset display as we're not in fullscreen\n");
        state.displayResetCountdown = kDisplayResetFrames;
    }
}

// Window sizes for the game's client-size limits, each only when it is set.
void OnGetMinMaxInfo(const WindowState& state, OsWindow* window, OsLParam lparam) {
    auto* info = reinterpret_cast<OsMinMaxInfo*>(lparam);
    OsRect client;
    if (info == nullptr || !Os_GetClientRect(window, client) || client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    const auto windowSize = [&](int width, int height) {
        OsRect rect{0, 0, width, height};
        Os_AdjustWindowRect(rect, state.style);
        return rect;
    };
    const OsRect minimum = windowSize(state.minWidth, state.minHeight);
    const OsRect maximum = windowSize(state.maxWidth, state.maxHeight);
    if (state.minWidth > 0) info->minTrackWidth = minimum.Width();
    if (state.minHeight > 0) info->minTrackHeight = minimum.Height();
    if (state.maxWidth > 0) info->maxTrackWidth = maximum.Width();
    if (state.maxHeight > 0) info->maxTrackHeight = maximum.Height();
}

}  // namespace

void Window_OnKeyDown(int key, bool repeat) { Window_Input().OnKeyDown(key, repeat); }

void Window_OnKeyUp(int key) { Window_Input().OnKeyUp(key); }

void Window_OnMouseDown(uint32_t message, OsWParam wparam, OsLParam lparam) {
    WindowState& state = Window_State();
    if (state.captureCount++ == 0) Os_CaptureMouse(true);
    const auto position = static_cast<uintptr_t>(lparam);
    Window_Input().OnMouseDown(ButtonOf(message, wparam), Os_SignedLowWord(position),
                               Os_SignedHighWord(position));
}

void Window_OnMouseUp(uint32_t message, OsWParam wparam, OsLParam lparam) {
    WindowState& state = Window_State();
    if (--state.captureCount < 1) {
        state.captureCount = 0;
        Os_CaptureMouse(false);
    }
    const auto position = static_cast<uintptr_t>(lparam);
    Window_Input().OnMouseUp(ButtonOf(message, wparam), Os_SignedLowWord(position),
                             Os_SignedHighWord(position));
}

OsResult Window_OnWheel(OsWParam wparam) {
    const int delta = Os_SignedHighWord(wparam);
    if (delta > 0) {
        Window_Input().OnWheelUp();
        return 0;
    }
    if (delta < 0) {
        Window_Input().OnWheelDown();
        return 0;
    }
    return 1;
}

OsResult Window_Proc(OsWindow* window, uint32_t message, OsWParam wparam, OsLParam lparam) {
    WindowState& state = Window_State();
    switch (message) {
        case WM_DESTROY:
            state.alive = false;
            Os_PostQuitMessage(0);
            return 0;
        case WM_CLOSE: Os_PostQuitMessage(0); return 0;
        case WM_SIZE: OnSize(state, wparam, lparam); return 0;
        case WM_SIZING: state.sizing = true; return 0;
        case WM_EXITSIZEMOVE: OnExitSizeMove(state, window); return 0;
        case WM_ACTIVATE: OnActivate(state, window, wparam, lparam); break;
        case WM_ACTIVATEAPP:
            Window_Input().ClearKeyboard();
            Window_Input().ResetMouseButtons();
            state.focus = wparam != 0;
            break;
        case WM_SETFOCUS: state.focus = true; return 0;
        case WM_KILLFOCUS: state.focus = false; return 0;
        case WM_NCACTIVATE: OnNonClientActivate(state, window, wparam); break;
        case WM_SETCURSOR:
            if (Os_LowWord(static_cast<uintptr_t>(lparam)) != OsHit_Client) break;
            Os_SetCursor(state.optionsShowCursor ? state.currentCursor : nullptr);
            return 1;
        case WM_ERASEBKGND: return 1;
        case WM_GETMINMAXINFO: OnGetMinMaxInfo(state, window, lparam); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
            if (system && wparam == kKeyF4) break;  // Alt+F4 closes the window through the system
            ReportKey(static_cast<int>(wparam), lparam, message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
            return 0;
        }
        case WM_CHAR: Window_Input().OnChar(static_cast<uint32_t>(wparam)); return 0;
        case WM_SYSCOMMAND:
            if (wparam == OsSysCommand_KeyMenu && lparam == kKeyReturn) {
                if (state.optionsAltEnterFullscreen) Window_SetFullscreen(!state.fullscreen);
                return 0;
            }
            break;
        case WM_MOUSEMOVE: {
            const auto position = static_cast<uintptr_t>(lparam);
            Window_Input().OnMouseMove(Os_SignedLowWord(position), Os_SignedHighWord(position));
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN: Window_OnMouseDown(message, wparam, lparam); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
        case WM_NCXBUTTONUP: Window_OnMouseUp(message, wparam, lparam); return 0;
        case WM_MOUSEWHEEL: return Window_OnWheel(wparam);
        case WM_DEVICECHANGE: Window_Input().DevicesChanged(!Options_Get().noDirectInput); return 0;
        default: break;
    }
    return Os_DefWindowProc(window, message, wparam, lparam);
}
