// The colour builtins of the graphics group: making colours from RGB and HSV parts, reading the
// parts back and blending two colours (24-bit values, red in the low byte).
#pragma once

#include <cstdint>
#include <span>

#include "Files/Function/Function_Args.h"

// Their rows of the graphics table, each under both spellings.
std::span<const BuiltinTableEntry> Colour_BuiltinRows();

// Direct forms for compiled code: (blue << 16) + (green << 8) + red in 32-bit arithmetic, and
// the three bytes of a colour.
int32_t Colour_MakeRGBDirect(int32_t red, int32_t green, int32_t blue);
int32_t Colour_GetRedDirect(int64_t colour);
int32_t Colour_GetGreenDirect(int64_t colour);
int32_t Colour_GetBlueDirect(int64_t colour);
