// Sprite drawing entered from game code: the sprite builtins and the direct routines compiled
// code calls.
#include "Files/Function/Function_DrawSprite.h"

#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"

namespace {

// The frame self shows, for a subimage below 0.
double DrawSprite_SelfFrame(CInstance* self) {
    return Self_IsInstance(self) ? std::floor(self->m_imageIndex) : 0.0;
}

int32_t DrawSprite_SelfFrameTruncated(CInstance* self) {
    return Self_IsInstance(self) ? int32_t(self->m_imageIndex) : 0;
}

// The sprite and sub-image of arguments 0 and 1: the sub-image is read first (below 0: self's
// frame), then the sprite must exist; null after the error.
CSprite* DrawSprite_Resolve(CInstance* self, const RValue* v, int32_t* subimage) {
    *subimage = QKGetInt32(v, 1);
    if (*subimage < 0) *subimage = int32_t(DrawSprite_SelfFrame(self));
    const int32_t index = QKGetInt32(v, 0);
    if (!Sprite_Exists(index)) {
        Code_Error("Trying to draw non-existing sprite.");
        return nullptr;
    }
    return Sprite_Get(index);
}

// False, after the builtin's error, for vector and skeleton sprites.
bool DrawSprite_BitmapOnly(const CSprite* sprite, const char* builtin) {
    if (sprite->m_kind == SPRITE_KIND_VECTOR) {
        Code_Error("%s: not supported for vector sprites", builtin);
        return false;
    }
    if (sprite->m_kind == SPRITE_KIND_SKELETON) {
        Code_Error("%s: not supported for skeleton based sprites", builtin);
        return false;
    }
    return true;
}

float DrawSprite_Alpha() { return float(GR_Draw_GetAlpha()); }

uint32_t DrawSprite_Colour(const RValue* v, int32_t index) { return uint32_t(QKGetInt32(v, index)); }

// Direct routines: the sprite must exist, else "Unable to render sprite %d\n".
CSprite* DrawSprite_Direct(int32_t sprite) {
    CSprite* drawn = Sprite_Get(sprite);
    if (drawn == nullptr) Code_Error("Unable to render sprite %d\n", sprite);
    return drawn;
}

QK_BUILTIN(F_draw_sprite) {
    CBuiltinArgs<4> a(argc, args);
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, a.Values(), &frame);
    if (sprite == nullptr) return;
    sprite->DrawSimple(frame, QKGetFloat(a.Values(), 2), QKGetFloat(a.Values(), 3));
}

QK_BUILTIN(F_draw_sprite_stretched) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr) return;
    sprite->DrawStretched(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5), 0xFFFFFF,
                          DrawSprite_Alpha());
}

QK_BUILTIN(F_draw_sprite_stretched_ext) {
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr) return;
    sprite->DrawStretched(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5),
                          DrawSprite_Colour(v, 6), QKGetFloat(v, 7));
}

QK_BUILTIN(F_draw_sprite_part) {
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr || !DrawSprite_BitmapOnly(sprite, "draw_sprite_part")) return;
    sprite->DrawPart(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6),
                     QKGetFloat(v, 7), 1.0f, 1.0f, 0xFFFFFF, DrawSprite_Alpha());
}

QK_BUILTIN(F_draw_sprite_part_ext) {
    CBuiltinArgs<12> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr || !DrawSprite_BitmapOnly(sprite, "draw_sprite_part_ext")) return;
    sprite->DrawPart(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6),
                     QKGetFloat(v, 7), QKGetFloat(v, 8), QKGetFloat(v, 9), DrawSprite_Colour(v, 10), QKGetFloat(v, 11));
}

QK_BUILTIN(F_draw_sprite_general) {
    CBuiltinArgs<16> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr || !DrawSprite_BitmapOnly(sprite, "draw_sprite_general")) return;
    sprite->DrawGeneral(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5),
                        QKGetFloat(v, 6), QKGetFloat(v, 7), QKGetFloat(v, 8), QKGetFloat(v, 9), QKGetFloat(v, 10),
                        DrawSprite_Colour(v, 11), DrawSprite_Colour(v, 12), DrawSprite_Colour(v, 13),
                        DrawSprite_Colour(v, 14), QKGetFloat(v, 15));
}

// Tiling covers the current room; without one nothing is drawn.
void DrawSprite_Tiled(CInstance* self, const RValue* v, bool extended) {
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr) return;
    const float x = QKGetFloat(v, 2), y = QKGetFloat(v, 3);
    const float xscale = extended ? QKGetFloat(v, 4) : 1.0f, yscale = extended ? QKGetFloat(v, 5) : 1.0f;
    const uint32_t colour = extended ? DrawSprite_Colour(v, 6) : 0xFFFFFF;
    const float alpha = extended ? QKGetFloat(v, 7) : DrawSprite_Alpha();
    if (g_RunRoom == nullptr) return;
    sprite->DrawTiled(frame, x, y, xscale, yscale, true, true, 0.0f, 0.0f, float(g_RunRoom->m_width),
                      float(g_RunRoom->m_height), colour, alpha);
}

QK_BUILTIN(F_draw_sprite_tiled) {
    CBuiltinArgs<4> a(argc, args);
    DrawSprite_Tiled(self, a.Values(), false);
}

QK_BUILTIN(F_draw_sprite_tiled_ext) {
    CBuiltinArgs<8> a(argc, args);
    DrawSprite_Tiled(self, a.Values(), true);
}

// The sub-image goes on unchanged: a negative one is not self's frame here.
QK_BUILTIN(F_draw_sprite_pos) {
    CBuiltinArgs<11> a(argc, args);
    const RValue* v = a.Values();
    const int32_t index = QKGetInt32(v, 0);
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Code_Error("Trying to draw non-existing sprite.");
        return;
    }
    if (!DrawSprite_BitmapOnly(sprite, "draw_sprite_pos")) return;
    sprite->DrawPos(QKGetInt32(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5),
                    QKGetFloat(v, 6), QKGetFloat(v, 7), QKGetFloat(v, 8), QKGetFloat(v, 9), 0xFFFFFFFFu,
                    QKGetFloat(v, 10));
}

QK_BUILTIN(F_draw_self) { Draw_SelfDirect(self); }

const BuiltinTableEntry kDrawSpriteBuiltins[] = {
    {"draw_sprite", F_draw_sprite, 4},
    {"draw_sprite_ext", F_draw_sprite_ext, 9},
    {"draw_sprite_stretched", F_draw_sprite_stretched, 6},
    {"draw_sprite_stretched_ext", F_draw_sprite_stretched_ext, 8},
    {"draw_sprite_part", F_draw_sprite_part, 8},
    {"draw_sprite_part_ext", F_draw_sprite_part_ext, 12},
    {"draw_sprite_general", F_draw_sprite_general, 16},
    {"draw_sprite_tiled", F_draw_sprite_tiled, 4},
    {"draw_sprite_tiled_ext", F_draw_sprite_tiled_ext, 8},
    {"draw_sprite_pos", F_draw_sprite_pos, 11},
    {"draw_self", F_draw_self, 0},
};

}  // namespace

void Draw_SpriteDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y) {
    if (subimage < 0) subimage = DrawSprite_SelfFrameTruncated(self);
    if (CSprite* drawn = DrawSprite_Direct(sprite)) drawn->DrawSimple(subimage, x, y);
}

void Draw_SpriteExtDirect(CInstance* self, int32_t sprite, int32_t subimage, float x, float y, float xscale,
                          float yscale, float rotation, int32_t colour, float alpha) {
    if (subimage < 0) subimage = DrawSprite_SelfFrameTruncated(self);
    CSprite* drawn = DrawSprite_Direct(sprite);
    if (drawn == nullptr) return;
    drawn->Draw(subimage, x, y, xscale, yscale, rotation, static_cast<uint32_t>(colour) & 0xFFFFFF, alpha);
}

void Draw_SpritePartDirect(CInstance* self, int32_t sprite, int32_t subimage, float left, float top, float width,
                           float height, float x, float y) {
    if (subimage < 0) subimage = DrawSprite_SelfFrameTruncated(self);
    CSprite* drawn = DrawSprite_Direct(sprite);
    if (drawn == nullptr) return;
    drawn->DrawPart(subimage, left, top, width, height, x, y, 1.0f, 1.0f, 0xFFFFFF, DrawSprite_Alpha());
}

void Draw_SelfDirect(CInstance* self) {
    if (!Self_IsInstance(self) || !Sprite_Exists(self->m_spriteIndex)) {
        Code_Error("Trying to draw non-existing sprite.");
        return;
    }
    CSprite* sprite = Sprite_Get(self->m_spriteIndex);
    DrawState& state = Draw_GetState();
    CInstance* const previous = state.instanceBeingDrawn;
    state.instanceBeingDrawn = self;
    sprite->Draw(self->GetImageIndex(), self->m_x, self->m_y, self->m_imageXScale, self->m_imageYScale,
                 self->m_imageAngle, self->m_imageBlend, self->m_imageAlpha);
    state.instanceBeingDrawn = previous;
}

QK_BUILTIN(F_draw_sprite_ext) {
    CBuiltinArgs<9> a(argc, args);
    const RValue* v = a.Values();
    int32_t frame;
    CSprite* sprite = DrawSprite_Resolve(self, v, &frame);
    if (sprite == nullptr) return;
    sprite->Draw(frame, QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6),
                 DrawSprite_Colour(v, 7), QKGetFloat(v, 8));
}

std::span<const BuiltinTableEntry> DrawSprite_BuiltinRows() { return kDrawSpriteBuiltins; }
