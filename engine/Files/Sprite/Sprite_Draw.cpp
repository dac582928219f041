// Sprite drawing: each operation picks the frame, skips sprites that cannot be seen and hands the
// frame to the nine-slice renderer or to the texture table's quad routines (a frame's texture page
// entry, or the texture id of a run-time frame without one), or to the vector and skeleton
// renderers for those kinds.
#include <algorithm>
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

float SpriteDraw_Radians(float degrees) { return degrees * kSinglePi / 180.0f; }

// n > 0: value mod n in 0 .. n - 1.
int32_t SpriteDraw_Wrap(int64_t value, int32_t n) {
    int64_t wrapped = value % n;
    if (wrapped < 0) wrapped += n;
    return static_cast<int32_t>(wrapped);
}

void SpriteDraw_Report(const CSprite& sprite, const char* code) {
    Console_Debug().Output("Error attempting to draw sprite%s %s\n", code, sprite.m_name != nullptr ? sprite.m_name : "");
}

// A version-2 game looking through a camera that is not a plain 2D one draws what it culls.
bool SpriteDraw_CameraSeesEverything() {
    if (!GR_IsVersion2Game()) return false;
    const CCamera* camera = Camera_Manager().GetActiveCamera();
    return camera != nullptr && !camera->Is2D();
}

bool SpriteDraw_RefusesNineSlice(const CSprite& sprite) {
    if (!sprite.NineSliceEnabled()) return false;
    Code_Error("This function can't be used to draw sprites that have nine-slice drawing enabled");
    return true;
}

// The common start of the part, general, distorted and tiled forms: a bitmap sprite with frames,
// not a negative frame of a sequence, no nine-slice (refused with its error); the frame's texture.
bool SpriteDraw_PartFrame(const CSprite& sprite, int32_t frame, SpriteFrameTexture& texture) {
    if (sprite.m_frameCount <= 0 || (sprite.m_sequence != nullptr && frame < 0)) return false;
    if (SpriteDraw_RefusesNineSlice(sprite) || sprite.m_kind != SPRITE_KIND_BITMAP) return false;
    texture = sprite.GetTexture(SpriteDraw_Wrap(frame, sprite.m_frameCount));
    return true;
}

}  // namespace

bool CSprite::IsCulled(float x, float y, float xscale, float yscale) const {
    if (GR_Get3DMode() || m_kind == SPRITE_KIND_SKELETON || Draw_GetState().noCulling) return false;
    const float radius = static_cast<float>(m_cullRadius);
    const float r = std::max(std::fabs(radius * xscale), std::fabs(radius * yscale));
    const DrawRect& visible = Draw_GetState().visibleRect;
    const bool outside = static_cast<float>(visible.top) - y > r || y - static_cast<float>(visible.bottom) > r ||
                         static_cast<float>(visible.left) - x > r || x - static_cast<float>(visible.right) > r;
    return outside && !SpriteDraw_CameraSeesEverything();
}

void CSprite::Draw(double subimage, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha) {
    const int32_t n = m_frameCount;
    if (n <= 0 || (m_sequence != nullptr && subimage < 0)) return;
    const int32_t index = SpriteDraw_Wrap(Real_TruncateToInt64(std::floor(subimage)), n);
    // Skeletons are not culled: their extent is the posed skeleton's, not the frame's.
    if (m_kind == SPRITE_KIND_SKELETON) {
        if (m_skeleton != nullptr && m_skeleton->IsValid()) DrawSkeletonFrame(subimage, x, y, xscale, yscale, angle, colour, alpha);
        return;
    }
    if (IsCulled(x, y, xscale, yscale)) return;
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawVector(index, static_cast<float>(m_xOrigin), static_cast<float>(m_yOrigin), x, y, xscale, yscale, angle,
                   colour, alpha);
        return;
    }
    if (m_kind != SPRITE_KIND_BITMAP) return;
    if (NineSliceEnabled()) {
        m_nineSlice->DrawStretched(x, y, static_cast<float>(m_width) * xscale, static_cast<float>(m_height) * yscale,
                                   angle, colour, alpha, index, this);
        return;
    }
    const SpriteFrameTexture texture = GetTexture(index);
    const float radians = SpriteDraw_Radians(angle);
    const float xo = static_cast<float>(m_xOrigin);
    const float yo = static_cast<float>(m_yOrigin);
    const bool drew = texture.entry != nullptr
                          ? GR_Texture_DrawTPE(texture.entry, xo, yo, x, y, xscale, yscale, radians, colour, alpha)
                          : GR_Texture_Draw(texture.textureId, xo, yo, x, y, xscale, yscale, radians, colour, alpha);
    if (!drew) SpriteDraw_Report(*this, "");
}

// The instance forms cull before they pick the frame, and take the truncated image_index.
void CSprite::DrawInstance(CInstance* instance) {
    if (instance != nullptr && m_kind == SPRITE_KIND_SKELETON) {
        DrawSkeletonForInstance(instance, instance->m_imageXScale, instance->m_imageYScale, instance->m_imageAngle,
                                instance->m_imageBlend, instance->m_imageAlpha);
        return;
    }
    if (instance == nullptr || IsCulled(instance->m_x, instance->m_y, instance->m_imageXScale, instance->m_imageYScale)) {
        return;
    }
    const int32_t n = m_frameCount;
    if (n <= 0) return;
    const int32_t index = SpriteDraw_Wrap(Real_TruncateToInt64(instance->m_imageIndex), n);
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawVector(index, static_cast<float>(m_xOrigin), static_cast<float>(m_yOrigin), instance->m_x, instance->m_y,
                   instance->m_imageXScale, instance->m_imageYScale, instance->m_imageAngle, instance->m_imageBlend,
                   instance->m_imageAlpha);
        return;
    }
    if (m_kind != SPRITE_KIND_BITMAP) return;
    if (NineSliceEnabled()) {
        m_nineSlice->DrawStretched(instance->m_x, instance->m_y, static_cast<float>(m_width) * instance->m_imageXScale,
                                   static_cast<float>(m_height) * instance->m_imageYScale, instance->m_imageAngle,
                                   instance->m_imageBlend, instance->m_imageAlpha, index, this);
        return;
    }
    const SpriteFrameTexture texture = GetTexture(index);
    const float radians = SpriteDraw_Radians(instance->m_imageAngle);
    const float xo = static_cast<float>(m_xOrigin);
    const float yo = static_cast<float>(m_yOrigin);
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawTPE(texture.entry, xo, yo, instance->m_x, instance->m_y, instance->m_imageXScale,
                                instance->m_imageYScale, radians, instance->m_imageBlend, instance->m_imageAlpha)) {
            SpriteDraw_Report(*this, " (3)");
        }
    } else if (!GR_Texture_Draw(texture.textureId, xo, yo, instance->m_x, instance->m_y, instance->m_imageXScale,
                                instance->m_imageYScale, radians, instance->m_imageBlend, instance->m_imageAlpha)) {
        SpriteDraw_Report(*this, " (4)");
    }
}

void CSprite::DrawSimple(int32_t frame, float x, float y) {
    const int32_t n = m_frameCount;
    if (n <= 0 || (m_sequence != nullptr && frame < 0)) return;
    const int32_t index = SpriteDraw_Wrap(frame, n);
    if (IsCulled(x, y, 1.0f, 1.0f)) return;
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawVector(index, static_cast<float>(m_xOrigin), static_cast<float>(m_yOrigin), x, y, 1.0f, 1.0f, 0.0f,
                   0xFFFFFF, 1.0f);
        return;
    }
    if (m_kind != SPRITE_KIND_BITMAP) return;
    if (NineSliceEnabled()) {
        m_nineSlice->DrawStretched(x, y, static_cast<float>(m_width), static_cast<float>(m_height), 0.0f, 0xFFFFFF,
                                   1.0f, index, this);
        return;
    }
    const SpriteFrameTexture texture = GetTexture(index);
    const float left = x - static_cast<float>(m_xOrigin);
    const float top = y - static_cast<float>(m_yOrigin);
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawSimpleTPE(texture.entry, left, top)) SpriteDraw_Report(*this, " (7)");
    } else if (!GR_Texture_DrawSimple(texture.textureId, left, top)) {
        SpriteDraw_Report(*this, " (6)");
    }
}

void CSprite::DrawInstanceSimple(CInstance* instance) {
    if (instance != nullptr && m_kind == SPRITE_KIND_SKELETON) {
        DrawSkeletonForInstance(instance, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        return;
    }
    if (instance == nullptr || IsCulled(instance->m_x, instance->m_y, 1.0f, 1.0f)) return;
    const int32_t n = m_frameCount;
    if (n <= 0) return;
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawVector(SpriteDraw_Wrap(Real_TruncateToInt64(instance->m_imageIndex), n), static_cast<float>(m_xOrigin),
                   static_cast<float>(m_yOrigin), instance->m_x, instance->m_y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        return;
    }
    if (m_kind != SPRITE_KIND_BITMAP) return;
    if (NineSliceEnabled()) {
        const float wrapped = std::fmod(std::fmod(instance->m_imageIndex, static_cast<float>(n)) + n, static_cast<float>(n));
        m_nineSlice->DrawStretched(instance->m_x, instance->m_y, static_cast<float>(m_width),
                                   static_cast<float>(m_height), 0.0f, 0xFFFFFF, 1.0f,
                                   SpriteDraw_Wrap(Real_TruncateToInt64(wrapped), n), this);
        return;
    }
    const int32_t index = SpriteDraw_Wrap(Real_TruncateToInt64(instance->m_imageIndex), n);
    const SpriteFrameTexture texture = GetTexture(index);
    const float left = instance->m_x - static_cast<float>(m_xOrigin);
    const float top = instance->m_y - static_cast<float>(m_yOrigin);
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawSimpleTPE(texture.entry, left, top)) SpriteDraw_Report(*this, " (9)");
    } else if (!GR_Texture_DrawSimple(texture.textureId, left, top)) {
        SpriteDraw_Report(*this, " (8)");
    }
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha) {
    const int32_t n = m_frameCount;
    if (n <= 0 || (m_sequence != nullptr && frame < 0)) return;
    if (!(width > 0.0f) || !(height > 0.0f) || m_width <= 0 || m_height <= 0) return;
    if (m_kind == SPRITE_KIND_SKELETON) return;
    const int32_t index = SpriteDraw_Wrap(frame, n);
    const float xscale = width / static_cast<float>(m_width);
    const float yscale = height / static_cast<float>(m_height);
    if (m_kind == SPRITE_KIND_VECTOR) {
        // The frame's top-left corner lands on (x, y).
        DrawVector(index, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
        return;
    }
    if (m_kind != SPRITE_KIND_BITMAP) return;
    if (NineSliceEnabled()) {
        m_nineSlice->DrawStretched(x, y, width, height, 0.0f, colour, alpha, index, this);
        return;
    }
    const SpriteFrameTexture texture = GetTexture(index);
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawTPE(texture.entry, 0, 0, x, y, xscale, yscale, 0, colour, alpha)) {
            SpriteDraw_Report(*this, " (10)");
        }
    } else if (!GR_Texture_Draw(texture.textureId, 0, 0, x, y, xscale, yscale, 0, colour, alpha)) {
        SpriteDraw_Report(*this, " (11)");
    }
}

void CSprite::DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) {
    SpriteFrameTexture texture;
    if (!SpriteDraw_PartFrame(*this, frame, texture)) return;
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawPartTPE(texture.entry, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha)) {
            SpriteDraw_Report(*this, " (12)");
        }
    } else if (!GR_Texture_DrawPart(texture.textureId, left, top, width, height, x, y, xscale, yscale, 0, colour,
                                    alpha)) {
        SpriteDraw_Report(*this, " (13)");
    }
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                          uint32_t colour3, uint32_t colour4, float alpha) {
    SpriteFrameTexture texture;
    if (!SpriteDraw_PartFrame(*this, frame, texture)) return;
    // Culled by the part's own circle: its centre turned with the angle, its half diagonal.
    const float radians = SpriteDraw_Radians(angle);
    const double s = std::max(xscale, yscale);
    const double c = std::cos(static_cast<double>(radians));
    const double sn = std::sin(static_cast<double>(radians));
    const double centreX = x + (c * width / 2 + sn * height / 2) * s;
    const double centreY = y - (sn * width / 2 - c * height / 2) * s;
    const double radius = std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height) * s / 2;
    const DrawRect& visible = Draw_GetState().visibleRect;
    const bool outside = visible.top - centreY > radius || centreY - visible.bottom > radius ||
                         visible.left - centreX > radius || centreX - visible.right > radius;
    if (outside && !SpriteDraw_CameraSeesEverything()) return;
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawGeneralTPE(texture.entry, left, top, width, height, x, y, xscale, yscale, radians, colour1,
                                       colour2, colour3, colour4, alpha)) {
            SpriteDraw_Report(*this, " (14)");
        }
    } else if (!GR_Texture_DrawGeneral(texture.textureId, left, top, width, height, x, y, xscale, yscale, radians,
                                       colour1, colour2, colour3, colour4, alpha)) {
        SpriteDraw_Report(*this, " (15)");
    }
}

void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha) {
    SpriteFrameTexture texture;
    if (!SpriteDraw_PartFrame(*this, frame, texture)) return;
    if (texture.entry == nullptr) return;  // only page entries can be distorted
    if (!GR_Texture_DrawPosTPE(texture.entry, x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha)) {
        SpriteDraw_Report(*this, " (5)");
    }
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                        bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                        uint32_t colour, float alpha) {
    if (m_kind == SPRITE_KIND_VECTOR) {
        if (m_frameCount <= 0 || (m_sequence != nullptr && frame < 0) || SpriteDraw_RefusesNineSlice(*this)) return;
        DrawVectorTiled(SpriteDraw_Wrap(frame, m_frameCount), x, y, xscale, yscale, tileHorizontally, tileVertically,
                        areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
        return;
    }
    SpriteFrameTexture texture;
    if (!SpriteDraw_PartFrame(*this, frame, texture)) return;
    const float xo = static_cast<float>(m_xOrigin);
    const float yo = static_cast<float>(m_yOrigin);
    if (texture.entry != nullptr) {
        if (!GR_Texture_DrawTiledTPE(texture.entry, xo, yo, x, y, xscale, yscale, tileHorizontally, tileVertically,
                                     areaLeft, areaTop, areaWidth, areaHeight, colour, alpha)) {
            SpriteDraw_Report(*this, " (16)");
        }
    } else if (!GR_Texture_DrawTiled(texture.textureId, xo, yo, x, y, xscale, yscale, tileHorizontally,
                                     tileVertically, areaLeft, areaTop, areaWidth, areaHeight, colour, alpha)) {
        SpriteDraw_Report(*this, " (17)");
    }
}
