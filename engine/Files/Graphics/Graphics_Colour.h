// The draw colour and alpha, and the colour words vertices carry.
//
// Engine colours are 24-bit 0xBBGGRR (red in the low byte). A vertex colour adds an alpha byte on
// top, 0xAABBGGRR. While the corner-id switch is on (shader_enable_corner_id), the four corner
// colours of a textured quad carry their corner in the lowest bit of red (bit 0) and of blue
// (bit 16), so that shaders can tell the corners apart.
#pragma once

#include <cstdint>

// The draw colour word: the 24-bit colour with the draw alpha byte on top (start: opaque black).
uint32_t GR_Draw_GetColour();
// Draw alpha / 255.
double GR_Draw_GetAlpha();
uint32_t GR_Draw_GetAlphaByte();
// draw_set_colour: the colour's low 24 bits under the current alpha byte.
void Draw_SetColourDirect(uint32_t colour);
// draw_set_alpha: clamped to 0-1, times 255 truncated.
void Draw_SetAlphaDirect(double alpha);

// red | green << 8 | blue << 16, each its low 8 bits.
uint32_t Colour_FromRGB(int32_t red, int32_t green, int32_t blue);
// alpha x 255 truncated toward zero, held to 0-255.
uint32_t Colour_AlphaByte(float alpha);
// alpha x 255 held to 0-255 and rounded to nearest.
uint32_t Colour_AlphaByteRounded(float alpha);
// The colour's low 24 bits with Colour_AlphaByte(alpha) on top.
uint32_t Colour_WithAlpha(uint32_t colour, float alpha);

// Corner order of a quad: top-left, top-right, bottom-right, bottom-left.
struct QuadColours {
    uint32_t corner[4];
};
// The colour with its alpha byte for the four corners, tagged with their corner ids while the
// corner-id switch is on.
QuadColours Colour_QuadColours(uint32_t colour, float alpha);
// Tags four finished corner colours with their corner ids (nothing while the switch is off).
void Colour_TagCorners(uint32_t corners[4]);

void GR_SetCornerIdEnabled(bool enabled);
bool GR_CornerIdEnabled();
