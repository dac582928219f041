// Drawing sprites from game code: the sprite builtins (draw_sprite ... draw_self) and the direct
// entries compiled code calls.
#pragma once

#include <cstdint>
#include <span>

#include "Files/Function/Function_Args.h"

class CInstance;

// A subimage below 0 takes self's image_index (truncated); the sprite must exist, else the
// runtime error "Unable to render sprite %d\n"; the colour keeps its low 24 bits.
void Draw_SpriteDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y);
void Draw_SpriteExtDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                          float yscale, float rotation, int32_t colour, float alpha);
void Draw_SpritePartDirect(CInstance* self, int32_t sprite, int32_t subimage, float left, float top, float width,
                           float height, float x, float y);
// Self's sprite at its place with its image settings, recorded as the instance being drawn.
void Draw_SelfDirect(CInstance* self);

// draw_sprite_ext(sprite, subimg, x, y, xscale, yscale, rot, colour, alpha).
QK_BUILTIN(F_draw_sprite_ext);

// The sprite builtins' rows of the graphics table, in table order.
std::span<const BuiltinTableEntry> DrawSprite_BuiltinRows();
