// The input event generators of the frame's step: the keyboard, key-press and key-release
// events, the legacy joystick's mouse-type events and the mouse events (buttons, global
// buttons, enter and leave, wheel), made from the frame half of the input state.
#pragma once

#include <cstdint>

// Mouse event numbers.
constexpr int32_t EV_MOUSE_NO_BUTTON = 3;
constexpr int32_t EV_MOUSE_ENTER = 10;
constexpr int32_t EV_MOUSE_LEAVE = 11;
constexpr int32_t EV_GLOBAL_PRESS = 12;
constexpr int32_t EV_GLOBAL_RELEASE = 13;
constexpr int32_t EV_MOUSE_WHEEL_UP = 60;
constexpr int32_t EV_MOUSE_WHEEL_DOWN = 61;

// Keys 8-255 held, pressed and released this frame, then the any-key (1) or no-key (0) event of
// each kind.
void IO_KeyboardEvents();
// Buttons 1-3 held, pressed and released (on instances under the mouse and globally), enter and
// leave, and the wheel. Runs nothing while the window is hidden.
void IO_MouseEvents();
// Mouse event `number` on the listed instances whose shape contains the mouse's room position.
void IO_InstanceMouseEvent(int32_t number);
// Updates every listed instance's mouse-over state and runs the enter and leave events.
void IO_MouseEnterLeave();
// Joysticks 1 and 2 as mouse events 16-19 and 21-28, 31-34 and 36-43, each frame while held;
// nothing when no object has one of those events or with "-nodirectinput".
void IO_JoystickEvents();
// Finds out again which of joysticks 1 and 2 are present.
void IO_JoystickDetect();
// Asks for a re-detect before the next joystick events (a device came or went).
void IO_JoystickRequestDetect();
// Forgets the joystick state and the mouse positions (game restart, tests).
void IO_ResetEventState();

// The event generators become the step's keyboard, joystick and mouse passes.
void IO_InstallEventPasses();
// `event_data`: the map of the skeleton animation event, the sequence event or the gesture
// event being run, -1 outside them. Installers of either pass install this one routine, so
// none hides the others.
int32_t IO_CurrentEventData();
