// The legacy joystick interface: joysticks 0 and 1 read as raw SDL joysticks, with axes on the
// 0-65535 scale (centre 32767) and up to 32 buttons as a bit mask.
#pragma once

#include <cstdint>

struct LegacyJoystickPosition {
    uint32_t x = 32767;
    uint32_t y = 32767;
    uint32_t buttons = 0;  // bit k: button k+1 down
};

// True when joystick `id` (0 or 1) exists and could be read.
bool Input_LegacyJoystickRead(int id, LegacyJoystickPosition& out);
// Closes the joysticks opened by the reads.
void Input_LegacyJoystickClose();
