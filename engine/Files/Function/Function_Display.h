// The display builtins (modes, timing, the mouse in screen coordinates) and the screen-saving
// builtins of the graphics group.
#pragma once

#include <cstdint>
#include <span>

#include "Files/Function/Function_Args.h"

std::span<const BuiltinTableEntry> Display_BuiltinRows();
std::span<const BuiltinTableEntry> Screen_BuiltinRows();

// The rectangle screen_save_part reads: negative corners move in (shrinking the size), and the
// size is cut at the window's client area. False when nothing is left to save.
struct ScreenSaveRect {
    int32_t x, y, width, height;
};
bool Screen_ClipSaveRect(ScreenSaveRect& rect, int32_t clientWidth, int32_t clientHeight);
