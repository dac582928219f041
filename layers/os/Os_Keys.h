// Keys as the engine numbers them (its virtual-key codes: 'A'..'Z' 65-90, '0'..'9' 48-57,
// Backspace 8, Tab 9, Enter 13, Shift 16, Control 17, Alt 18, the arrows 37-40, F1 112 and on,
// left and right Shift 160/161, Control 162/163, Alt 164/165).
#pragma once

#include <cstdint>

struct OsVirtualKey {
    int code = 0;           // 0: the engine has no code for this key
    bool extended = false;  // right-hand Alt and Control, keypad Enter, the cursor block
};

// From an SDL scancode and keycode: letters and digits follow the keyboard layout (the
// keycode), every other key its position (the scancode).
OsVirtualKey Os_VirtualKeyFromSDL(int32_t scancode, int32_t keycode);
// Whether the system reports the key as held now; understands the left/right codes 160-165.
bool Os_IsVirtualKeyDown(int code);
// Num Lock's toggle is on and the key itself is not held.
bool Os_IsNumLockOn();
// Puts a key-down or key-up event of the engine's key code into the event queue, as if the key
// had been pressed or released; it reaches the window as a key message. Also flips the Num Lock
// toggle for a Num Lock press. False when no key has that code or the queue refuses the event.
bool Os_SendVirtualKey(int code, bool down);
