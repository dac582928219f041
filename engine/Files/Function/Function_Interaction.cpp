#include "Files/Function/Function_Interaction.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Input.h"
#include "Files/Run/Run_Score.h"
#include "layers/os/Os_Keys.h"

namespace {

constexpr int32_t kInteractionMouseNone = 0;
constexpr int32_t kInteractionMouseAny = -1;
constexpr int kInteractionNumLockKey = 144;

bool InteractionButtonPasses(int32_t button, int32_t device, MouseCheckKind kind) {
    switch (kind) {
        case MouseCheckKind::Down: return IO_ButtonDown(button, device);
        case MouseCheckKind::Pressed: return IO_ButtonPressed(button, device);
        case MouseCheckKind::Released: return IO_ButtonReleased(button, device);
    }
    return false;
}

void InteractionMouseBuiltin(RValue* result, int32_t argc, RValue* args, MouseCheckKind kind) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Interaction_MouseCheck(QKGetInt32(a.Values(), 0), 0, kind) ? 1.0 : 0.0);
}

QK_BUILTIN(F_mouse_check_button) { InteractionMouseBuiltin(result, argc, args, MouseCheckKind::Down); }
QK_BUILTIN(F_mouse_check_button_pressed) { InteractionMouseBuiltin(result, argc, args, MouseCheckKind::Pressed); }
QK_BUILTIN(F_mouse_check_button_released) {
    InteractionMouseBuiltin(result, argc, args, MouseCheckKind::Released);
}

QK_BUILTIN(F_keyboard_check_direct) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Os_IsVirtualKeyDown(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_keyboard_get_numlock) { Builtin_ReturnReal(result, Os_IsNumLockOn() ? 1.0 : 0.0); }

QK_BUILTIN(F_keyboard_set_numlock) {
    CBuiltinArgs<1> a(argc, args);
    if (Os_IsNumLockOn() == QKGetBool(a.Values(), 0)) return;
    Os_SendVirtualKey(kInteractionNumLockKey, true);
    Os_SendVirtualKey(kInteractionNumLockKey, false);
}

QK_BUILTIN(F_keyboard_key_press) {
    CBuiltinArgs<1> a(argc, args);
    Os_SendVirtualKey(QKGetInt32(a.Values(), 0), true);
}

QK_BUILTIN(F_keyboard_key_release) {
    CBuiltinArgs<1> a(argc, args);
    Os_SendVirtualKey(QKGetInt32(a.Values(), 0), false);
}

// This platform has no on-screen keyboard.
QK_BUILTIN(F_keyboard_virtual_none) {}

const BuiltinTableEntry kInteractionBuiltins[] = {
    {"mouse_check_button", F_mouse_check_button, 1},
    {"mouse_check_button_pressed", F_mouse_check_button_pressed, 1},
    {"mouse_check_button_released", F_mouse_check_button_released, 1},
    {"keyboard_check_direct", F_keyboard_check_direct, 1},
    {"keyboard_get_numlock", F_keyboard_get_numlock, 0},
    {"keyboard_set_numlock", F_keyboard_set_numlock, 1},
    {"keyboard_key_press", F_keyboard_key_press, 1},
    {"keyboard_key_release", F_keyboard_key_release, 1},
};

const BuiltinTableEntry kInteractionVirtualKeyboardBuiltins[] = {
    {"keyboard_virtual_show", F_keyboard_virtual_none, 4},
    {"keyboard_virtual_hide", F_keyboard_virtual_none, 0},
    {"keyboard_virtual_status", F_keyboard_virtual_none, 0},
    {"keyboard_virtual_height", F_keyboard_virtual_none, 0},
};

}  // namespace

bool Interaction_MouseCheck(int32_t button, int32_t device, MouseCheckKind kind) {
    if (button == kInteractionMouseNone || button == kInteractionMouseAny) {
        bool any = false;
        for (int32_t b = 1; b <= kIOMouseButtons; ++b) any = any || InteractionButtonPasses(b, device, kind);
        return button == kInteractionMouseAny ? any : !any;
    }
    return InteractionButtonPasses(button, device, kind);
}

void Function_Interaction_Init() {
    Function_InteractionInput_Init();
    Function_InteractionDialogs_Init();
    Function_AddTable(kInteractionBuiltins);
    HighScore_RegisterBuiltins();
    if (g_GameData.header.version2) {
        Function_AddTable(kInteractionVirtualKeyboardBuiltins);
        Gesture_Register();
    }
}
