// The keyboard and mouse checks of the interaction group and the builtins that keep the input
// state: key maps and clearing keys, buttons or everything.
#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/IO_Input.h"
#include "Win32/Win32_Messages.h"

namespace {

constexpr int32_t kKeyCheckNone = 0;
constexpr int32_t kKeyCheckAny = 1;
constexpr int32_t kKeyCheckFirstKey = 2;
constexpr int32_t kKeyCheckLastKey = kIOKeyCount - 1;

bool KeyFlagPasses(int32_t key, MouseCheckKind kind) {
    switch (kind) {
        case MouseCheckKind::Down: return IO_KeyDown(key);
        case MouseCheckKind::Pressed: return IO_KeyPressed(key);
        case MouseCheckKind::Released: return IO_KeyReleased(key);
    }
    return false;
}

void KeyCheckBuiltin(RValue* result, int32_t argc, RValue* args, MouseCheckKind kind) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Interaction_KeyCheck(QKGetInt32(a.Values(), 0), kind) ? 1.0 : 0.0);
}

QK_BUILTIN(F_keyboard_check) { KeyCheckBuiltin(result, argc, args, MouseCheckKind::Down); }
QK_BUILTIN(F_keyboard_check_pressed) { KeyCheckBuiltin(result, argc, args, MouseCheckKind::Pressed); }
QK_BUILTIN(F_keyboard_check_released) { KeyCheckBuiltin(result, argc, args, MouseCheckKind::Released); }

QK_BUILTIN(F_mouse_wheel_up) { Builtin_ReturnReal(result, IO_WheelUp(0) ? 1.0 : 0.0); }
QK_BUILTIN(F_mouse_wheel_down) { Builtin_ReturnReal(result, IO_WheelDown(0) ? 1.0 : 0.0); }

// Mapped codes outside the key table would index past it when the key is next pressed: they
// are ignored, as codes above 255 are.
QK_BUILTIN(F_keyboard_set_map) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t mapped = QKGetInt32(a.Values(), 1);
    if (mapped < 0 || mapped >= kIOKeyCount) return;
    IO_SetKeyMap(QKGetInt32(a.Values(), 0), mapped);
}

QK_BUILTIN(F_keyboard_get_map) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, IO_KeyMap(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_keyboard_unset_map) { IO_ResetKeyMap(); }

// The clearing builtins first take in what the window has heard, so that a key already down
// does not come back as pressed in the next frame.
QK_BUILTIN(F_keyboard_clear) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t key = QKGetInt32(a.Values(), 0);
    Win32_ProcessMessages();
    IO_ClearKey(key);
}

QK_BUILTIN(F_mouse_clear) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t button = QKGetInt32(a.Values(), 0);
    Win32_ProcessMessages();
    if (button == -1) {
        for (int32_t b = 1; b <= kIOMouseButtons; ++b) IO_ClearMouseButton(b, 0);
    } else {
        IO_ClearMouseButton(button, 0);
    }
}

QK_BUILTIN(F_io_clear) {
    Win32_ProcessMessages();
    IO_Clear();
}

bool g_mouseDoubleClickEnabled = false;

QK_BUILTIN(F_device_mouse_dbclick_enable) {
    CBuiltinArgs<1> a(argc, args);
    g_mouseDoubleClickEnabled = QKGetBool(a.Values(), 0);
}

// Nothing in a desktop window captures browser input.
QK_BUILTIN(F_browser_input_capture) {}

const BuiltinTableEntry kInteractionInputBuiltins[] = {
    {"keyboard_check", F_keyboard_check, 1},
    {"keyboard_check_pressed", F_keyboard_check_pressed, 1},
    {"keyboard_check_released", F_keyboard_check_released, 1},
    {"mouse_wheel_up", F_mouse_wheel_up, 0},
    {"mouse_wheel_down", F_mouse_wheel_down, 0},
    {"keyboard_set_map", F_keyboard_set_map, 2},
    {"keyboard_get_map", F_keyboard_get_map, 1},
    {"keyboard_unset_map", F_keyboard_unset_map, 0},
    {"keyboard_clear", F_keyboard_clear, 1},
    {"mouse_clear", F_mouse_clear, 1},
    {"io_clear", F_io_clear, 0},
    {"device_mouse_dbclick_enable", F_device_mouse_dbclick_enable, 1},
    {"browser_input_capture", F_browser_input_capture, 1},
};

}  // namespace

bool Interaction_KeyCheck(int32_t key, MouseCheckKind kind) {
    if (key == kKeyCheckNone || key == kKeyCheckAny) {
        bool any = false;
        for (int32_t k = 0; k < kIOKeyCount && !any; ++k) any = KeyFlagPasses(k, kind);
        return key == kKeyCheckAny ? any : !any;
    }
    if (key < kKeyCheckFirstKey || key > kKeyCheckLastKey) return false;
    return KeyFlagPasses(key, kind);
}

bool Keyboard_CheckDirect(int32_t key) { return Interaction_KeyCheck(key, MouseCheckKind::Down); }

bool Interaction_MouseDoubleClickEnabled() { return g_mouseDoubleClickEnabled; }

void Function_InteractionInput_Init() { Function_AddTable(kInteractionInputBuiltins); }
