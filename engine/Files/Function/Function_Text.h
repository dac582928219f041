// The text builtins of the drawing area (draw_text and its relatives, string_width and
// string_height, the font and alignment state) and the font builtins that need only the font
// table (font_exists, font_get_*, font_add_sprite*, font_replace_sprite*, font_delete).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "Files/Function/Function_Args.h"

// Any value rendered as text the way string() renders it, built in a block of the given initial
// capacity that grows as needed.
std::string RValue_ToNewText(const RValue* value, int32_t capacity);

// draw_set_font and the alignment setters' direct forms.
void Draw_SetFontDirect(int32_t font);
void Draw_SetHAlignDirect(int32_t align);
void Draw_SetVAlignDirect(int32_t align);

// The text builtins' rows of the graphics table, in table order.
std::span<const BuiltinTableEntry> Text_DrawingBuiltinRows();
// Gives the font rows the resource table registers their routines.
void Font_InstallBuiltins();
