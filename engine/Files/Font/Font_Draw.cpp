// Drawing one run of characters: each glyph of a texture font is one quad whose source is the
// glyph image grown by one texel on every side (and by the edge expansion); sprite fonts draw
// their sprite's frames. Gradient runs blend the corner colours across the run's width.
#include <cmath>

#include "Files/Font/Font_Class.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

// Where a font's glyph images lie: the texture and the position of the glyph area on it.
struct CFontTS::GlyphSource {
    DeviceTexture* texture = nullptr;
    float texelWidth = 0, texelHeight = 0;
    float originX = 0, originY = 0;
};

namespace {

constexpr float kFontRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kFontStraightAngle = 0.001f;

// A glyph's rotated axes: right R = (cos, -sin), down D = (sin, cos).
struct FontAxes {
    float c = 1.0f, s = 0.0f;
};

FontAxes FontAxesFor(float degrees) {
    const float radians = degrees * kFontRadiansPerDegree;
    return FontAxes{std::cos(radians), std::sin(radians)};
}

// The blend position of a point of the run; a run without width blends nothing.
float FontBlendAmount(float position, int32_t width) { return width == 0 ? 0.0f : position / float(width); }

}  // namespace

bool CFontTS::GlyphTexture(GlyphSource& source) const {
    const TextureEntry* texture = nullptr;
    if (m_entry != nullptr) {
        texture = GR_Texture_GetEntry(m_entry->textureId);
        source.originX = m_entry->x;
        source.originY = m_entry->y;
    } else if (m_ownTexture >= 0) {
        texture = GR_Texture_GetEntry(m_ownTexture);
    }
    if (texture == nullptr) return false;
    source.texture = texture->texture;
    source.texelWidth = texture->texelWidth;
    source.texelHeight = texture->texelHeight;
    return true;
}

void CFontTS::DrawText(float x, float y, const uint32_t* run, uint32_t colour, float alpha) const {
    if (run == nullptr) return;
    const float sx = m_scaleX, sy = m_scaleY;
    y -= float(m_ascenderOffset) * sy;
    CSprite* sprite = IsSpriteFont() ? Sprite_Get(m_spriteIndex) : nullptr;
    GlyphSource source;
    if (sprite == nullptr && !GlyphTexture(source)) return;
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    const float e = m_edgeExpansion;
    const FontGlyph* previous = nullptr;
    for (; *run != 0; ++run) {
        const FontGlyph* glyph = FindGlyph(*run);
        if (glyph == nullptr) continue;
        if (sprite != nullptr) {
            if (glyph->character != ' ') {
                sprite->Draw(glyph->width, x + glyph->offset * sx, y, sx, sy, 0.0f, colour, alpha);
            }
            x += glyph->shift * sx;
            continue;
        }
        if (previous != nullptr) {
            if (const FontKerningPair* pair = FindKerning(previous->character, glyph)) x += pair->amount * sx;
        }
        const float left = x + glyph->offset * sx - 1.0f, top = y - 1.0f;
        const float right = left + (glyph->width + 2) * sx, bottom = top + (glyph->height + 2) * sy;
        const float u0 = (source.originX + glyph->x - 1.0f - e) * source.texelWidth;
        const float v0 = (source.originY + glyph->y - 1.0f - e) * source.texelHeight;
        const float u1 = (source.originX + glyph->x + glyph->width + 1.0f + e) * source.texelWidth;
        const float v1 = (source.originY + glyph->y + glyph->height + 1.0f + e) * source.texelHeight;
        GR_Batch_WriteQuad(source.texture, left - e, top - e, right + e, top - e, right + e, bottom + e, left - e,
                           bottom + e, u0, v0, u1, v1, colours.corner[0], colours.corner[1], colours.corner[2],
                           colours.corner[3]);
        x += glyph->shift * sx;
        previous = glyph;
    }
}

void CFontTS::DrawTextTransformed(float x, float y, const uint32_t* run, float xscale, float yscale, float angle,
                                  uint32_t colour, float alpha) const {
    if (run == nullptr) return;
    CSprite* sprite = IsSpriteFont() ? Sprite_Get(m_spriteIndex) : nullptr;
    GlyphSource source;
    if (sprite == nullptr && !GlyphTexture(source)) return;
    const FontAxes axes = FontAxesFor(angle);
    const bool straight = std::fabs(angle) < kFontStraightAngle;
    x -= float(m_ascenderOffset) * yscale * axes.s;
    y -= float(m_ascenderOffset) * yscale * axes.c;
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    const float e = m_edgeExpansion;
    const FontGlyph* previous = nullptr;
    for (; *run != 0; ++run) {
        const FontGlyph* glyph = FindGlyph(*run);
        if (glyph == nullptr) continue;
        if (sprite != nullptr) {
            if (glyph->character != ' ') {
                const float along = glyph->offset * xscale;
                sprite->Draw(glyph->width, x + along * axes.c, y - along * axes.s, xscale, yscale, angle, colour,
                             alpha);
            }
            x += glyph->shift * xscale * axes.c;
            y -= glyph->shift * xscale * axes.s;
            continue;
        }
        if (previous != nullptr) {
            if (const FontKerningPair* pair = FindKerning(previous->character, glyph)) {
                x += pair->amount * xscale * axes.c;
                y -= pair->amount * xscale * axes.s;
            }
        }
        const float u0 = (source.originX + glyph->x - 1.0f - e) * source.texelWidth;
        const float v0 = (source.originY + glyph->y - 1.0f - e) * source.texelHeight;
        const float u1 = (source.originX + glyph->x + glyph->width + 1.0f + e) * source.texelWidth;
        const float v1 = (source.originY + glyph->y + glyph->height + 1.0f + e) * source.texelHeight;
        const float across = (glyph->width + 2) * xscale, down = (glyph->height + 2) * yscale;
        if (straight) {
            const float left = x + (glyph->offset - 1) * xscale, top = y - yscale;
            const float right = left + across, bottom = top + down;
            GR_Batch_WriteQuad(source.texture, left - e, top - e, right + e, top - e, right + e, bottom + e, left - e,
                               bottom + e, u0, v0, u1, v1, colours.corner[0], colours.corner[1], colours.corner[2],
                               colours.corner[3]);
        } else {
            const float ax = x + glyph->offset * xscale * axes.c - 1.0f;
            const float ay = y - glyph->offset * xscale * axes.s - 1.0f;
            const float bx = ax + across * axes.c, by = ay - across * axes.s;
            const float dx = ax + down * axes.s, dy = ay + down * axes.c;
            const float cx = bx + down * axes.s, cy = by + down * axes.c;
            GR_Batch_WriteQuad(source.texture, ax - e, ay - e, bx - e, by - e, cx + e, cy + e, dx + e, dy + e, u0, v0,
                               u1, v1, colours.corner[0], colours.corner[1], colours.corner[2], colours.corner[3]);
        }
        x += glyph->shift * xscale * axes.c;
        y -= glyph->shift * xscale * axes.s;
        previous = glyph;
    }
}

void CFontTS::DrawTextColour(float x, float y, const uint32_t* run, uint32_t c1, uint32_t c2, uint32_t c3,
                             uint32_t c4, float alpha) const {
    DrawGradientRun(x, y, run, m_scaleX, m_scaleY, 0.0f, false, c1, c2, c3, c4, alpha);
}

void CFontTS::DrawTextTransformedColour(float x, float y, const uint32_t* run, float xscale, float yscale,
                                        float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                        float alpha) const {
    DrawGradientRun(x, y, run, xscale, yscale, angle, true, c1, c2, c3, c4, alpha);
}

void CFontTS::DrawGradientRun(float x, float y, const uint32_t* run, float xscale, float yscale, float angle,
                              bool transformed, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                              float alpha) const {
    if (run == nullptr) return;
    CSprite* sprite = IsSpriteFont() ? Sprite_Get(m_spriteIndex) : nullptr;
    if (sprite == nullptr && m_entry == nullptr && m_ownTexture < 0) return;
    const FontAxes axes = FontAxesFor(angle);
    const float radians = angle * kFontRadiansPerDegree;
    x -= float(m_ascenderOffset) * yscale * axes.s;
    y -= float(m_ascenderOffset) * yscale * axes.c;
    const int32_t width = TextWidth(run);
    float drawn = 0.0f;
    const FontGlyph* previous = nullptr;
    for (; *run != 0; ++run) {
        const FontGlyph* glyph = FindGlyph(*run);
        if (glyph == nullptr) continue;
        const float advance = glyph->shift * xscale;
        const float step = glyph->shift * m_scaleX;
        if (sprite != nullptr && glyph->character == ' ') {
            if (!transformed) drawn += step;  // a plain run's spaces count towards the blend
            x += advance * axes.c;
            y -= advance * axes.s;
            continue;
        }
        if (sprite == nullptr && previous != nullptr) {
            if (const FontKerningPair* pair = FindKerning(previous->character, glyph)) {
                x += pair->amount * xscale * axes.c;
                y -= pair->amount * xscale * axes.s;
            }
        }
        const uint32_t topLeft = Colour_Blend(c1, c2, FontBlendAmount(drawn, width));
        const uint32_t topRight = Colour_Blend(c1, c2, FontBlendAmount(drawn + step, width));
        const uint32_t bottomRight = Colour_Blend(c4, c3, FontBlendAmount(drawn + step, width));
        const uint32_t bottomLeft = Colour_Blend(c4, c3, FontBlendAmount(drawn, width));
        if (sprite != nullptr) {
            const float along = glyph->offset * xscale;
            sprite->DrawGeneral(glyph->width, 0, 0, float(sprite->m_width), float(sprite->m_height),
                                x + along * axes.c, y - along * axes.s, xscale, yscale, angle, topLeft, topRight,
                                bottomRight, bottomLeft, alpha);
        } else {
            // The plain run places the bordered image one pixel up and left of the glyph; the
            // transformed one a scaled pixel along each turned axis.
            float px = x + glyph->offset * xscale - 1.0f, py = y - 1.0f;
            if (transformed) {
                const float along = (glyph->offset - 1) * xscale;
                px = x + along * axes.c - xscale * axes.s;
                py = y - along * axes.s - xscale * axes.c;
            }
            if (m_entry != nullptr) {
                GR_Texture_DrawGeneralTPE(m_entry, glyph->x - 1.0f, glyph->y - 1.0f, glyph->width + 2.0f,
                                          glyph->height + 2.0f, px, py, xscale, yscale, radians, topLeft, topRight,
                                          bottomRight, bottomLeft, alpha);
            } else {
                GR_Texture_DrawGeneral(m_ownTexture, glyph->x - 1.0f, glyph->y - 1.0f, glyph->width + 2.0f,
                                       glyph->height + 2.0f, px, py, xscale, yscale, radians, topLeft, topRight,
                                       bottomRight, bottomLeft, alpha);
            }
        }
        drawn += step;
        x += advance * axes.c;
        y -= advance * axes.s;
        previous = glyph;
    }
}
