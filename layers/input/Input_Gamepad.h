// Gamepads on SDL2: game controllers are standard pads, read in the standard numbering (16
// buttons: 0 d-pad up, 1 down, 2 left, 3 right, 4 start, 5 back, 6 left stick, 7 right stick,
// 8 left shoulder, 9 right shoulder, 10 left trigger, 11 right trigger, 12 A, 13 B, 14 X, 15 Y;
// 4 axes: left x, left y, right x, right y with y up); other joysticks are read raw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kInputStandardButtons = 16;
constexpr int kInputStandardAxes = 4;

struct InputPadDevice {
    int32_t id = -1;       // stays the device's while it is attached
    bool standard = false;  // a game controller
    uint8_t guid[16] = {};
    std::string name;
};

// Starts SDL's game controller support; false (with the reason in SDL's error) when it cannot.
bool Input_GamepadStart();
void Input_GamepadStop();
// Opens the devices attached since the last call and closes the ones gone.
void Input_GamepadRefresh(std::vector<InputPadDevice>& added, std::vector<int32_t>& removed);
// A standard pad's values; false when it cannot be read.
bool Input_ReadStandard(int32_t id, float buttons[kInputStandardButtons], float axes[kInputStandardAxes]);
// A raw joystick's buttons (0/1), axes (-1..1) and hats (direction bits 1 up, 2 right, 4 down, 8 left).
bool Input_ReadRaw(int32_t id, std::vector<float>& buttons, std::vector<float>& axes, std::vector<int32_t>& hats);
void Input_SetRumble(int32_t id, float left, float right);
// The description of a standard pad by its joystick type ("XInput STANDARD GAMEPAD", ...).
const char* Input_StandardDescription(int32_t id);
