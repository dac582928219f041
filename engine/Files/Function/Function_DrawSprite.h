// Drawing a sprite from game code: the direct entry compiled code calls and the builtin routine
// behind draw_sprite_ext.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

class CInstance;

// A subimage below 0 takes self's image_index (truncated); the sprite must exist, else the
// runtime error "Unable to render sprite %d\n"; the colour keeps its low 24 bits.
void Draw_SpriteExtDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                          float yscale, float rotation, int32_t colour, float alpha);

// draw_sprite_ext(sprite, subimg, x, y, xscale, yscale, rot, colour, alpha).
QK_BUILTIN(F_draw_sprite_ext);
