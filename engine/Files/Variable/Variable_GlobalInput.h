// The global builtin variables of the mouse, the keyboard and the cursor.
//
// The input devices are not read yet (the input system is its null form): the keys, buttons
// and typed text these variables expose are kept here, where game code and the input system's
// reports can write them.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Variable/Variable_GlobalGame.h"

struct GlobalInputValues {
    int32_t mouseButton = 0;      // device 0
    int32_t mouseLastButton = 0;  // device 0
    int32_t keyboardKey = 0;
    int32_t keyboardLastKey = 0;
    uint32_t keyboardLastChar = 0;  // a character code
    std::string keyboardString;
};
GlobalInputValues& Variable_InputValues();
void Variable_ClearInputValues();

QK_GLOBAL_GETTER(MouseX);
QK_GLOBAL_GETTER(MouseY);
QK_GLOBAL_GETTER(MouseButton);
QK_GLOBAL_SETTER(MouseButton);
QK_GLOBAL_GETTER(MouseLastbutton);
QK_GLOBAL_SETTER(MouseLastbutton);
QK_GLOBAL_GETTER(KeyboardKey);
QK_GLOBAL_SETTER(KeyboardKey);
QK_GLOBAL_GETTER(KeyboardLastkey);
QK_GLOBAL_SETTER(KeyboardLastkey);
QK_GLOBAL_GETTER(KeyboardLastchar);
QK_GLOBAL_SETTER(KeyboardLastchar);
QK_GLOBAL_GETTER(KeyboardString);
QK_GLOBAL_SETTER(KeyboardString);
QK_GLOBAL_GETTER(CursorSprite);
QK_GLOBAL_SETTER(CursorSprite);
