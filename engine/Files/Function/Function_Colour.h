// The colour builtins of the graphics group: the red, green and blue parts of a colour (a 24-bit
// value, red in the low byte).
#pragma once

// Registers them, each under both spellings.
void Function_Colour_Init();
