// The input system as start-up, the frame loop and error reporting call it. Keyboard, mouse
// and gamepad reading is not built yet: this is its null form, which holds the input state
// block (kept all zero: nothing pressed) and reads no device. Window_SetInput stays unset, so
// the window's key and mouse reports go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>

// The current keyboard, mouse and button state, and the previous frame's copy.
constexpr size_t kIOInputStateBytes = 2560;

// "IO Init": says on the debug console that no input device is read.
void IO_Init();
// Clears the keyboard, mouse and button state.
void IO_Clear();
// Keeps the current state block as the previous frame's (once per frame, before the frame).
void IO_StorePreviousState();
// Closes the input devices and any recording.
void IO_Shutdown();

const uint8_t* IO_StateBlock();
const uint8_t* IO_PreviousStateBlock();
