// The window messages the layer delivers to a window procedure, and the packing of their
// parameters. The names are the ones the engine's window procedure is written against; the
// numbers are this layer's own.
//
//   message            wparam                                lparam
//   WM_DESTROY         0                                     0  (sent while the window still exists)
//   WM_CLOSE           0                                     0  (close button, window manager, Ctrl+C)
//   WM_QUIT            exit code                             0  (never dispatched to a window)
//   WM_SIZE            OsSizeKind                            client width | height << 16
//   WM_SIZING          0                                     0
//   WM_EXITSIZEMOVE    0                                     0
//   WM_ACTIVATE        low word 1 active, 0 inactive         0: the other window is another application's
//   WM_ACTIVATEAPP     1 activated, 0 deactivated            0
//   WM_SETFOCUS        0                                     0
//   WM_KILLFOCUS       0                                     0
//   WM_NCACTIVATE      1 active, 0 inactive                  0
//   WM_SETCURSOR       0                                     low word: OsHitTest
//   WM_ERASEBKGND      0                                     0
//   WM_GETMINMAXINFO   0                                     OsMinMaxInfo* to fill in
//   WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP
//                      the engine's virtual-key code         OsKeyFlags bits (repeat, extended, Alt, up)
//   WM_CHAR            Unicode code point                    1
//   WM_SYSCOMMAND      OsSysCommand                          the key for KeyMenu (13 for Alt+Enter)
//   WM_MOUSEMOVE and the button messages
//                      XBUTTON: high word 1 or 2             x | y << 16 (signed 16-bit client position)
//   WM_MOUSEWHEEL      high word: signed delta, 120 a notch  x | y << 16
//   WM_DEVICECHANGE    0                                     0  (a joystick or gamepad came or went)
#pragma once

#include <cstdint>

using OsWParam = uintptr_t;
using OsLParam = intptr_t;
using OsResult = intptr_t;

enum OsMessageId : uint32_t {
    WM_NULL = 0,
    WM_DESTROY,
    WM_CLOSE,
    WM_QUIT,
    WM_SIZE,
    WM_SIZING,
    WM_EXITSIZEMOVE,
    WM_ACTIVATE,
    WM_ACTIVATEAPP,
    WM_SETFOCUS,
    WM_KILLFOCUS,
    WM_NCACTIVATE,
    WM_SETCURSOR,
    WM_ERASEBKGND,
    WM_GETMINMAXINFO,
    WM_KEYDOWN,
    WM_KEYUP,
    WM_SYSKEYDOWN,
    WM_SYSKEYUP,
    WM_CHAR,
    WM_SYSCOMMAND,
    WM_MOUSEMOVE,
    WM_LBUTTONDOWN,
    WM_LBUTTONUP,
    WM_RBUTTONDOWN,
    WM_RBUTTONUP,
    WM_MBUTTONDOWN,
    WM_MBUTTONUP,
    WM_XBUTTONDOWN,
    WM_XBUTTONUP,
    WM_NCLBUTTONUP,
    WM_NCRBUTTONUP,
    WM_NCMBUTTONUP,
    WM_NCXBUTTONUP,
    WM_MOUSEWHEEL,
    WM_DEVICECHANGE,
    WM_USER = 0x400,  // first number free for the program's own messages
};

enum OsSizeKind : uint32_t { OsSize_Restored = 0, OsSize_Minimized = 1, OsSize_Maximized = 2 };
enum OsActivation : uint32_t { OsActivation_Inactive = 0, OsActivation_Active = 1 };
enum OsHitTest : uint32_t { OsHit_Nowhere = 0, OsHit_Client = 1 };
enum OsSysCommand : uint32_t { OsSysCommand_KeyMenu = 1, OsSysCommand_Close = 2 };
enum OsXButton : uint32_t { OsXButton_1 = 1, OsXButton_2 = 2 };
enum OsKeyFlags : uint32_t {
    OsKey_Extended = 1u << 24,  // right-hand Alt and Control, keypad Enter, the cursor block
    OsKey_AltDown = 1u << 29,
    OsKey_Repeat = 1u << 30,    // the key was already down: an auto-repeat
    OsKey_Up = 1u << 31,
};
constexpr int kOsWheelDelta = 120;

// Window sizes (frame included) the user may drag the window to; 0 means no limit.
struct OsMinMaxInfo {
    int minTrackWidth = 0;
    int minTrackHeight = 0;
    int maxTrackWidth = 0;
    int maxTrackHeight = 0;
};

struct OsWindow;

struct OsMessage {
    OsWindow* window = nullptr;
    uint32_t message = WM_NULL;
    OsWParam wparam = 0;
    OsLParam lparam = 0;
};

using OsWindowProc = OsResult (*)(OsWindow* window, uint32_t message, OsWParam wparam,
                                  OsLParam lparam);

constexpr OsLParam Os_MakeLParam(int low, int high) {
    return static_cast<OsLParam>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr OsWParam Os_MakeWParam(int low, int high) {
    return static_cast<OsWParam>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr uint32_t Os_LowWord(uintptr_t value) { return static_cast<uint32_t>(value & 0xFFFFu); }
constexpr uint32_t Os_HighWord(uintptr_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFFu);
}
constexpr int Os_SignedLowWord(uintptr_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}
constexpr int Os_SignedHighWord(uintptr_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>((value >> 16) & 0xFFFFu));
}
