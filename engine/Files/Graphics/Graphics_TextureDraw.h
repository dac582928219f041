// Textured quads: one texture (by id) or one texture page entry drawn as six vertices of a
// triangle list in the vertex batch, plain, as a part, with four corner colours, distorted to
// four points, unscaled and tiled.
//
// Arguments: origin (xo, yo) in the frame's pixels, position (x, y), scale (xs, ys), angle in
// radians (counter-clockwise on screen), colour 24-bit (red in the low byte), alpha 0-1. Each
// routine returns true when it drew; false for a null entry or an invalid texture id. Texture
// coordinates are pixel positions times the texel size, with no half-texel offset.
#pragma once

#include <cstdint>

struct TexturePageEntry;

bool GR_Texture_Draw(int32_t id, float xo, float yo, float x, float y, float xs, float ys, float angle, uint32_t colour,
                     float alpha);
bool GR_Texture_DrawTPE(TexturePageEntry* entry, float xo, float yo, float x, float y, float xs, float ys, float angle,
                        uint32_t colour, float alpha);
// A rectangle of the image placed with its top-left at (x, y); for a page entry the rectangle is
// in the untrimmed frame's pixels.
bool GR_Texture_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xs,
                         float ys, float angle, uint32_t colour, float alpha);
bool GR_Texture_DrawPartTPE(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                            float xs, float ys, float angle, uint32_t colour, float alpha);
// Corner colours top-left, top-right, bottom-right, bottom-left.
bool GR_Texture_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xs,
                            float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
bool GR_Texture_DrawGeneralTPE(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                               uint32_t c4, float alpha);
// The whole entry on the points top-left, top-right, bottom-right, bottom-left.
bool GR_Texture_DrawPosTPE(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, uint32_t colour, float alpha);
// Unscaled, white, with the draw alpha.
bool GR_Texture_DrawSimple(int32_t id, float x, float y);
bool GR_Texture_DrawSimpleTPE(TexturePageEntry* entry, float x, float y);
// Tiles across the view rectangle in the directions asked for.
bool GR_Texture_DrawTiled(int32_t id, float xo, float yo, float x, float y, float xs, float ys, bool htiled,
                          bool vtiled, float viewLeft, float viewTop, float viewWidth, float viewHeight,
                          uint32_t colour, float alpha);
// Tiles across the visible rectangle; the four view arguments are not used.
bool GR_Texture_DrawTiledTPE(TexturePageEntry* entry, float xo, float yo, float x, float y, float xs, float ys,
                             bool htiled, bool vtiled, float, float, float, float, uint32_t colour, float alpha);
