#include "Files/Function/Function_Gamepad.h"

#include <algorithm>
#include <cstdlib>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/IO/IO_Gamepad.h"
#include "Files/IO/IO_GamepadMapping.h"
#include "Files/Support/Support_Console.h"
#include "layers/input/Input_Gamepad.h"

namespace {

bool g_gamepadSupported = false;
bool g_gamepadWarned = false;

// The builtins that read pads say once per run when the controller back-end is missing.
void GamepadWarnUnsupported() {
    if (g_gamepadSupported || g_gamepadWarned) return;
    g_gamepadWarned = true;
    Console_Debug().Output("!!!!! %s not found. Gamepad support disabled", "SDL game controller support");
}

// The pad of the first argument, or null when the slot is out of range.
Gamepad* GamepadArg(RValue* args) { return Gamepad_Slot(QKGetInt32(args, 0)); }

void GamepadReturnNumber(RValue* result, double value) { Builtin_ReturnReal(result, value); }

template <bool (Gamepad::*Test)(int32_t) const>
QK_BUILTIN(GamepadButtonTest) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
    const int32_t slot = QKGetInt32(a.Values(), 0);
    Gamepad* pad = Gamepad_Slot(slot);
    if (pad == nullptr) return;
    const int32_t button = Gamepad_TranslateButton(slot, QKGetInt32(a.Values(), 1));
    GamepadReturnNumber(result, (pad->*Test)(button) ? 1.0 : 0.0);
}

QK_BUILTIN(F_gamepad_is_supported) { GamepadReturnNumber(result, g_gamepadSupported ? 1.0 : 0.0); }

QK_BUILTIN(F_gamepad_get_device_count) { GamepadReturnNumber(result, Gamepad_SlotCount()); }

QK_BUILTIN(F_gamepad_is_connected) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr && pad->Connected() ? 1.0 : 0.0);
}

QK_BUILTIN(F_gamepad_get_description) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    RValue_SetString(result, pad != nullptr ? pad->Description().c_str() : "");
}

QK_BUILTIN(F_gamepad_get_button_threshold) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr ? pad->buttonThreshold : 0.0);
}

QK_BUILTIN(F_gamepad_set_button_threshold) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) return;
    const float value = QKGetFloat(a.Values(), 1);
    if (!(value >= 0.0f && value <= 1.0f)) {
        Code_Error("Button threshold is outside the accepted range");
        return;
    }
    pad->buttonThreshold = value;
}

QK_BUILTIN(F_gamepad_get_axis_deadzone) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr ? pad->axisDeadZone : 0.0);
}

QK_BUILTIN(F_gamepad_set_axis_deadzone) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) return;
    const float value = QKGetFloat(a.Values(), 1);
    if (!(value >= 0.0f && value <= 1.0f)) {
        Code_Error("Axis dead zone is outside the accepted range");
        return;
    }
    pad->axisDeadZone = value;
}

QK_BUILTIN(F_gamepad_button_count) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr ? pad->ButtonCount() : 0);
}

QK_BUILTIN(F_gamepad_button_value) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
    const int32_t slot = QKGetInt32(a.Values(), 0);
    Gamepad* pad = Gamepad_Slot(slot);
    if (pad == nullptr) return;
    GamepadReturnNumber(result, pad->ButtonValue(Gamepad_TranslateButton(slot, QKGetInt32(a.Values(), 1))));
}

QK_BUILTIN(F_gamepad_axis_count) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr ? pad->AxisCount() : 0);
}

QK_BUILTIN(F_gamepad_axis_value) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
    const int32_t slot = QKGetInt32(a.Values(), 0);
    Gamepad* pad = Gamepad_Slot(slot);
    if (pad == nullptr) return;
    GamepadReturnNumber(result, pad->AxisValue(Gamepad_TranslateAxis(slot, QKGetInt32(a.Values(), 1))));
}

QK_BUILTIN(F_gamepad_hat_value) {
    CBuiltinArgs<2> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) return;
    GamepadReturnNumber(result, pad->HatValue(QKGetInt32(a.Values(), 1)));
}

QK_BUILTIN(F_gamepad_hat_count) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    GamepadReturnNumber(result, pad != nullptr ? pad->HatCount() : 0);
}

QK_BUILTIN(F_gamepad_remove_mapping) {
    CBuiltinArgs<1> a(argc, args);
    if (Gamepad* pad = GamepadArg(a.Values())) pad->RemoveMapping();
}

QK_BUILTIN(F_gamepad_test_mapping) {
    CBuiltinArgs<2> a(argc, args);
    if (Gamepad* pad = GamepadArg(a.Values())) pad->SetMapping(QKGetString(a.Values(), 1));
}

QK_BUILTIN(F_gamepad_get_mapping) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) {
        RValue_SetString(result, "device index out of range");
        return;
    }
    RValue_SetString(result, pad->Mapping() != nullptr ? Mapping_ToText(*pad->Mapping()).c_str() : "no mapping");
}

QK_BUILTIN(F_gamepad_get_guid) {
    CBuiltinArgs<1> a(argc, args);
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) {
        RValue_SetString(result, "device index out of range");
        return;
    }
    RValue_SetString(result, pad->GUID().empty() ? "none" : pad->GUID().c_str());
}

QK_BUILTIN(F_gamepad_set_vibration) {
    CBuiltinArgs<3> a(argc, args);
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
    Gamepad* pad = GamepadArg(a.Values());
    if (pad == nullptr) return;
    pad->vibrationLeft = std::clamp(QKGetFloat(a.Values(), 1), 0.0f, 1.0f);
    pad->vibrationRight = std::clamp(QKGetFloat(a.Values(), 2), 0.0f, 1.0f);
}

QK_BUILTIN(F_gamepad_add_hardware_mapping_from_string) {
    CBuiltinArgs<1> a(argc, args);
    Mapping_AddFromString(QKGetString(a.Values(), 0));
}

QK_BUILTIN(F_gamepad_add_hardware_mapping_from_file) {
    CBuiltinArgs<1> a(argc, args);
    GamepadReturnNumber(result, Mapping_LoadFile(QKGetString(a.Values(), 0)));
}

QK_BUILTIN(F_gamepad_get_hardware_mappings) { RValue_SetString(result, Mapping_DatabaseText().c_str()); }

// Pads on this platform have no light bar.
QK_BUILTIN(F_gamepad_set_color) {
    GamepadReturnNumber(result, 0.0);
    GamepadWarnUnsupported();
}

// No pad on this platform has options.
QK_BUILTIN(F_gamepad_set_option) {
    CBuiltinArgs<3> a(argc, args);
    RValue_SetBool(result, false);
    GamepadWarnUnsupported();
    const int32_t slot = QKGetInt32(a.Values(), 0);
    if (Gamepad_Slot(slot) == nullptr) return;
    Console_Debug().Output("Failed to set option '%s' for gamepad %d.\n", QKGetString(a.Values(), 1), slot);
}

QK_BUILTIN(F_gamepad_get_option) {
    CBuiltinArgs<2> a(argc, args);
    GamepadWarnUnsupported();
    const int32_t slot = QKGetInt32(a.Values(), 0);
    if (Gamepad_Slot(slot) == nullptr) return;
    Console_Debug().Output("Could not get option '%s' for gamepad %d.\n", QKGetString(a.Values(), 1), slot);
}

const BuiltinTableEntry kGamepadBuiltins[] = {
    {"gamepad_is_supported", F_gamepad_is_supported, 0},
    {"gamepad_get_device_count", F_gamepad_get_device_count, 0},
    {"gamepad_is_connected", F_gamepad_is_connected, 1},
    {"gamepad_get_description", F_gamepad_get_description, 1},
    {"gamepad_get_button_threshold", F_gamepad_get_button_threshold, 1},
    {"gamepad_set_button_threshold", F_gamepad_set_button_threshold, 2},
    {"gamepad_get_axis_deadzone", F_gamepad_get_axis_deadzone, 1},
    {"gamepad_set_axis_deadzone", F_gamepad_set_axis_deadzone, 2},
    {"gamepad_button_count", F_gamepad_button_count, 1},
    {"gamepad_button_check", GamepadButtonTest<&Gamepad::ButtonDown>, 2},
    {"gamepad_button_check_pressed", GamepadButtonTest<&Gamepad::ButtonPressed>, 2},
    {"gamepad_button_check_released", GamepadButtonTest<&Gamepad::ButtonReleased>, 2},
    {"gamepad_button_value", F_gamepad_button_value, 2},
    {"gamepad_axis_count", F_gamepad_axis_count, 1},
    {"gamepad_axis_value", F_gamepad_axis_value, 2},
    {"gamepad_hat_value", F_gamepad_hat_value, 2},
    {"gamepad_hat_count", F_gamepad_hat_count, 1},
    {"gamepad_remove_mapping", F_gamepad_remove_mapping, 1},
    {"gamepad_test_mapping", F_gamepad_test_mapping, 2},
    {"gamepad_get_mapping", F_gamepad_get_mapping, 1},
    {"gamepad_get_guid", F_gamepad_get_guid, 1},
    {"gamepad_set_vibration", F_gamepad_set_vibration, 3},
    {"gamepad_add_hardware_mapping_from_string", F_gamepad_add_hardware_mapping_from_string, 1},
    {"gamepad_add_hardware_mapping_from_file", F_gamepad_add_hardware_mapping_from_file, 1},
    {"gamepad_get_hardware_mappings", F_gamepad_get_hardware_mappings, 0},
    {"gamepad_set_color", F_gamepad_set_color, 2},
    {"gamepad_set_colour", F_gamepad_set_color, 2},
    {"gamepad_set_option", F_gamepad_set_option, 3},
    {"gamepad_get_option", F_gamepad_get_option, 2},
};

}  // namespace

void Gamepad_Register() {
    Function_AddTable(kGamepadBuiltins);
    // A new start-up sequence loads the database afresh; no pad may keep one of the old mappings.
    Gamepad_Shutdown();
    Mapping_FreeDatabase();
    Mapping_LoadDatabase(Mapping_BuiltinText());
    Mapping_LoadFile("gamecontrollerdb.txt");
    if (const char* config = std::getenv("SDL_GAMECONTROLLERCONFIG")) Mapping_AddFromString(config);
    g_gamepadSupported = Input_GamepadStart();
}

bool Gamepad_Supported() { return g_gamepadSupported; }

void Gamepad_ResetWarning() { g_gamepadWarned = false; }
