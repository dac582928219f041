// Clearing the render target to a colour from the drawing code (draw_clear and the frame's
// window-colour clears).
#pragma once

#include <cstdint>

// Clears the current render targets to colour (0xAABBGGRR: the top byte is the alpha), and
// depth and stencil to 1.0 and 0. What was drawn before stays before the clear.
void GR_Draw_Clear(uint32_t colour);
