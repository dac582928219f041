// The quad routines of the texture table. Quads are written straight into the vertex batch.
#include "Files/Graphics/Graphics_TextureDraw.h"

#include <algorithm>
#include <cmath>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Room/Room_Camera.h"

namespace {

// Angles closer to 0 than these count as no rotation (the general routines are finer).
constexpr float kQuadAngleThreshold = 0.001f;
constexpr float kGeneralAngleThreshold = 0.0001f;
constexpr float kTiledScaleMinimum = 0.0001f;

// The sine and cosine of a quad's angle, or none below the threshold.
struct QuadTurn {
    float c = 1.0f;
    float s = 0.0f;
    bool turned = false;
};

QuadTurn QuadTurnFor(float angle, float threshold) {
    QuadTurn turn;
    if (std::fabs(angle) < threshold) return turn;
    turn.c = std::cos(angle);
    turn.s = std::sin(angle);
    turn.turned = true;
    return turn;
}

// A corner offset (dx, dy) from the position (x, y), turned counter-clockwise on screen.
struct QuadPoint {
    float x, y;
};
QuadPoint QuadCorner(const QuadTurn& turn, float x, float y, float dx, float dy) {
    if (!turn.turned) return QuadPoint{x + dx, y + dy};
    return QuadPoint{x + turn.c * dx + turn.s * dy, y - turn.s * dx + turn.c * dy};
}

// The rectangle (left, top)-(right, bottom) around the position, turned, in the standard order.
void QuadWriteBox(DeviceTexture* texture, const QuadTurn& turn, float x, float y, float left, float top, float right,
                  float bottom, float u0, float v0, float u1, float v1, const uint32_t colours[4]) {
    const QuadPoint a = QuadCorner(turn, x, y, left, top), b = QuadCorner(turn, x, y, right, top);
    const QuadPoint c = QuadCorner(turn, x, y, right, bottom), d = QuadCorner(turn, x, y, left, bottom);
    GR_Batch_WriteQuad(texture, a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, u0, v0, u1, v1, colours[0], colours[1],
                       colours[2], colours[3]);
}

// A page entry's texture, with the stored fix-up of a zero crop size (it would divide by zero).
TextureEntry* QuadPageTexture(TexturePageEntry* entry) {
    if (entry == nullptr) return nullptr;
    TextureEntry* texture = GR_Texture_GetEntry(entry->textureId);
    if (texture == nullptr) return nullptr;
    if (entry->cropWidth == 0) entry->cropWidth = 1;
    if (entry->cropHeight == 0) entry->cropHeight = 1;
    return texture;
}

// A part of a page entry given in frame pixels, cut to the trimmed area. The position moves
// along the frame's turned axes by what the part loses on its left and top.
struct QuadPart {
    float left, top, width, height, x, y;
};
bool QuadTrimPart(const TexturePageEntry* entry, const QuadTurn& turn, float xs, float ys, QuadPart& part) {
    const float xOffset = entry->xOffset, yOffset = entry->yOffset;
    if (part.left < xOffset) {
        const float d = xOffset - part.left;
        part.x += turn.c * d * xs;
        part.y -= turn.s * d * xs;
        part.width -= d;
        part.left = 0;
    } else {
        part.left -= xOffset;
    }
    if (part.top < yOffset) {
        const float d = yOffset - part.top;
        part.x += turn.s * d * ys;
        part.y += turn.c * d * ys;
        part.height -= d;
        part.top = 0;
    } else {
        part.top -= yOffset;
    }
    part.width = std::min(part.width, float(entry->cropWidth) - part.left);
    part.height = std::min(part.height, float(entry->cropHeight) - part.top);
    return part.width > 0 && part.height > 0;
}

uint32_t QuadPlainColour(uint32_t colour, float alpha) { return Colour_WithAlpha(colour, alpha); }

// A rectangle of a texture by id, its top-left at the position.
bool QuadDrawTexturePart(int32_t id, float left, float top, float width, float height, float x, float y, float xs,
                         float ys, const QuadTurn& turn, const uint32_t colours[4]) {
    TextureEntry* texture = GR_Texture_GetEntry(id);
    if (texture == nullptr) return false;
    QuadWriteBox(texture->texture, turn, x, y, 0, 0, width * xs, height * ys, left * texture->texelWidth,
                 top * texture->texelHeight, (left + width) * texture->texelWidth, (top + height) * texture->texelHeight,
                 colours);
    return true;
}

void QuadWriteVertex(VertexTextured& vertex, float u, float v, uint32_t colour, const QuadPoint& point, float z) {
    vertex = VertexTextured{u, v, colour, point.x, point.y, z};
}

}  // namespace

bool GR_Texture_Draw(int32_t id, float xo, float yo, float x, float y, float xs, float ys, float angle, uint32_t colour,
                     float alpha) {
    TextureEntry* texture = GR_Texture_GetEntry(id);
    if (texture == nullptr) return false;
    if (texture->width == 0 || texture->height == 0) {
        texture->width = 8;
        texture->height = 8;
        texture->texelWidth = 0.125f;
        texture->texelHeight = 0.125f;
    }
    const float left = -xo * xs, top = -yo * ys;
    const float right = float(texture->width) * xs + left, bottom = float(texture->height) * ys + top;
    const uint32_t word = QuadPlainColour(colour, alpha);
    const uint32_t colours[4] = {word, word, word, word};
    QuadWriteBox(texture->texture, QuadTurnFor(angle, kQuadAngleThreshold), x, y, left, top, right, bottom, 0, 0,
                 float(texture->width) * texture->texelWidth, float(texture->height) * texture->texelHeight, colours);
    return true;
}

bool GR_Texture_DrawTPE(TexturePageEntry* entry, float xo, float yo, float x, float y, float xs, float ys, float angle,
                        uint32_t colour, float alpha) {
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    const float left = -(xo - float(entry->xOffset)) * xs, right = left + float(entry->cropWidth) * xs;
    const float top = -(yo - float(entry->yOffset)) * ys, bottom = top + float(entry->cropHeight) * ys;
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    QuadWriteBox(texture->texture, QuadTurnFor(angle, kQuadAngleThreshold), x, y, left, top, right, bottom,
                 float(entry->x) * texture->texelWidth, float(entry->y) * texture->texelHeight,
                 float(entry->x + entry->width) * texture->texelWidth,
                 float(entry->y + entry->height) * texture->texelHeight, colours.corner);
    return true;
}

bool GR_Texture_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xs,
                         float ys, float angle, uint32_t colour, float alpha) {
    const uint32_t word = QuadPlainColour(colour, alpha);
    const uint32_t colours[4] = {word, word, word, word};
    return QuadDrawTexturePart(id, left, top, width, height, x, y, xs, ys, QuadTurnFor(angle, kQuadAngleThreshold),
                               colours);
}

bool GR_Texture_DrawPartTPE(TexturePageEntry* entry, float left, float top, float width, float height, float x, float y,
                            float xs, float ys, float angle, uint32_t colour, float alpha) {
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    const QuadTurn turn = QuadTurnFor(angle, kQuadAngleThreshold);
    QuadPart part{left, top, width, height, x, y};
    if (!QuadTrimPart(entry, turn, xs, ys, part)) return true;
    const float w = part.width * xs, h = part.height * ys;
    const float sourceScaleX = float(entry->width) / float(entry->cropWidth);
    const float sourceScaleY = float(entry->height) / float(entry->cropHeight);
    const float u0 = (float(entry->x) + part.left * sourceScaleX) * texture->texelWidth;
    const float u1 = (float(entry->x) + (part.left + part.width) * sourceScaleX) * texture->texelWidth;
    const float v0 = (float(entry->y) + part.top * sourceScaleY) * texture->texelHeight;
    const float v1 = (float(entry->y) + (part.top + part.height) * sourceScaleY) * texture->texelHeight;
    const QuadPoint topLeft = QuadCorner(turn, part.x, part.y, 0, 0), topRight = QuadCorner(turn, part.x, part.y, w, 0);
    const QuadPoint bottomRight = QuadCorner(turn, part.x, part.y, w, h);
    const QuadPoint bottomLeft = QuadCorner(turn, part.x, part.y, 0, h);
    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, texture->texture, kVertexTextured, 6));
    if (v == nullptr) return true;
    const float z = GR_GetDrawDepth();
    // Its own vertex order: top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
    QuadWriteVertex(v[0], u0, v0, colours.corner[0], topLeft, z);
    QuadWriteVertex(v[1], u1, v0, colours.corner[1], topRight, z);
    QuadWriteVertex(v[2], u0, v1, colours.corner[3], bottomLeft, z);
    QuadWriteVertex(v[3], u1, v0, colours.corner[1], topRight, z);
    QuadWriteVertex(v[4], u1, v1, colours.corner[2], bottomRight, z);
    QuadWriteVertex(v[5], u0, v1, colours.corner[3], bottomLeft, z);
    return true;
}

bool GR_Texture_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y, float xs,
                            float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    const uint32_t alphaByte = Colour_AlphaByte(alpha) << 24;
    const uint32_t colours[4] = {(c1 & 0xFFFFFFu) | alphaByte, (c2 & 0xFFFFFFu) | alphaByte,
                                 (c3 & 0xFFFFFFu) | alphaByte, (c4 & 0xFFFFFFu) | alphaByte};
    return QuadDrawTexturePart(id, left, top, width, height, x, y, xs, ys, QuadTurnFor(angle, kGeneralAngleThreshold),
                               colours);
}

bool GR_Texture_DrawGeneralTPE(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                               uint32_t c4, float alpha) {
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    const uint32_t alphaByte = Colour_AlphaByteRounded(alpha) << 24;
    uint32_t colours[4] = {(c1 & 0xFFFFFFu) | alphaByte, (c2 & 0xFFFFFFu) | alphaByte, (c3 & 0xFFFFFFu) | alphaByte,
                           (c4 & 0xFFFFFFu) | alphaByte};
    Colour_TagCorners(colours);
    const QuadTurn turn = QuadTurnFor(angle, kGeneralAngleThreshold);
    QuadPart part{left, top, width, height, x, y};
    if (!QuadTrimPart(entry, turn, xs, ys, part)) return true;
    const float u0 = (float(entry->x) + part.left) * texture->texelWidth;
    const float v0 = (float(entry->y) + part.top) * texture->texelHeight;
    const float u1 = (float(entry->x) + part.left + part.width) * texture->texelWidth;
    const float v1 = (float(entry->y) + part.top + part.height) * texture->texelHeight;
    QuadWriteBox(texture->texture, turn, part.x, part.y, 0, 0, part.width * xs, part.height * ys, u0, v0, u1, v1,
                 colours);
    return true;
}

bool GR_Texture_DrawPosTPE(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4, uint32_t colour, float alpha) {
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    GR_Batch_WriteQuad(texture->texture, x1, y1, x2, y2, x3, y3, x4, y4, float(entry->x) * texture->texelWidth,
                       float(entry->y) * texture->texelHeight, float(entry->x + entry->width) * texture->texelWidth,
                       float(entry->y + entry->height) * texture->texelHeight, colours.corner[0], colours.corner[1],
                       colours.corner[2], colours.corner[3]);
    return true;
}

bool GR_Texture_DrawSimple(int32_t id, float x, float y) {
    TextureEntry* texture = GR_Texture_GetEntry(id);
    if (texture == nullptr) return false;
    const QuadColours colours = Colour_QuadColours(0xFFFFFF, float(GR_Draw_GetAlpha()));
    GR_Batch_WriteQuad(texture->texture, x, y, x + float(texture->width), y, x + float(texture->width),
                       y + float(texture->height), x, y + float(texture->height), 0, 0,
                       float(texture->width) * texture->texelWidth, float(texture->height) * texture->texelHeight,
                       colours.corner[0], colours.corner[1], colours.corner[2], colours.corner[3]);
    return true;
}

bool GR_Texture_DrawSimpleTPE(TexturePageEntry* entry, float x, float y) {
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    const QuadColours colours = Colour_QuadColours(0xFFFFFF, float(GR_Draw_GetAlpha()));
    const float left = x + float(entry->xOffset), top = y + float(entry->yOffset);
    const float right = left + float(entry->cropWidth), bottom = top + float(entry->cropHeight);
    GR_Batch_WriteQuad(texture->texture, left, top, right, top, right, bottom, left, bottom,
                       float(entry->x) * texture->texelWidth, float(entry->y) * texture->texelHeight,
                       float(entry->x + entry->width) * texture->texelWidth,
                       float(entry->y + entry->height) * texture->texelHeight, colours.corner[0], colours.corner[1],
                       colours.corner[2], colours.corner[3]);
    return true;
}

namespace {

// The first tile start along one axis of GR_Texture_DrawTiled: the rounded position, moved back
// by whole steps to just before the view's start.
int32_t QuadTiledFirst(float position, int32_t step, bool tiled, float viewStart) {
    int32_t first = int32_t(std::lround(position));
    if (!tiled) return first;
    first %= step;
    if (first >= 1) first -= step;
    while (float(first + step) < viewStart) first += step;
    return first;
}

}  // namespace

bool GR_Texture_DrawTiled(int32_t id, float xo, float yo, float x, float y, float xs, float ys, bool htiled,
                          bool vtiled, float viewLeft, float viewTop, float viewWidth, float viewHeight,
                          uint32_t colour, float alpha) {
    TextureEntry* texture = GR_Texture_GetEntry(id);
    if (texture == nullptr) return false;
    const float tileWidth = float(texture->width) * xs, tileHeight = float(texture->height) * ys;
    const int32_t stepX = int32_t(tileWidth), stepY = int32_t(tileHeight);
    if (stepX <= 0 || stepY <= 0) return false;
    const uint32_t word = (colour & 0xFFFFFFu) | Colour_AlphaByteRounded(alpha) << 24;
    const float uExtent = float(texture->width) * texture->texelWidth;
    const float vExtent = float(texture->height) * texture->texelHeight;
    const float z = GR_GetDrawDepth();
    const int32_t firstColumn = QuadTiledFirst(x, stepX, htiled, viewLeft);
    const int32_t firstRow = QuadTiledFirst(y, stepY, vtiled, viewTop);
    for (int32_t row = firstRow;; row += stepY) {
        for (int32_t column = firstColumn;; column += stepX) {
            auto* v = static_cast<VertexTextured*>(
                GR_Batch_AllocVertices(kPrimTriangleFan, texture->texture, kVertexTextured, 4));
            if (v == nullptr) return true;
            const float left = float(column) - xo * xs, top = float(row) - yo * ys;
            v[0] = VertexTextured{0, 0, word, left, top, z};
            v[1] = VertexTextured{uExtent, 0, word, left + tileWidth, top, z};
            v[2] = VertexTextured{uExtent, vExtent, word, left + tileWidth, top + tileHeight, z};
            v[3] = VertexTextured{0, vExtent, word, left, top + tileHeight, z};
            if (!htiled || float(column + stepX) >= viewLeft + viewWidth) break;
        }
        if (!vtiled || float(row + stepY) >= viewTop + viewHeight) break;
    }
    return true;
}

namespace {

bool QuadCameraIs2D() {
    const CCamera* camera = Camera_Manager().GetActiveCamera();
    return camera == nullptr || camera->Is2D();
}

// Tile starts along one axis of GR_Texture_DrawTiledTPE across the visible span [low, high].
struct QuadTileAxis {
    float first;
    int32_t count;
};
QuadTileAxis QuadTiledAxis(float position, float step, bool tiled, float low, float high) {
    if (!tiled) return QuadTileAxis{position, 1};
    const float first = std::fmod(position - low, step) + low - step;
    const double count = (double(high) - double(low) + double(step) - 1.0) / double(step) + 2.0;
    return QuadTileAxis{first, count > 0 ? int32_t(std::min(count, double(INT32_MAX / 6))) : 0};
}

}  // namespace

bool GR_Texture_DrawTiledTPE(TexturePageEntry* entry, float xo, float yo, float x, float y, float xs, float ys,
                             bool htiled, bool vtiled, float, float, float, float, uint32_t colour, float alpha) {
    if (entry == nullptr || xs < kTiledScaleMinimum || ys < kTiledScaleMinimum) return false;
    TextureEntry* texture = QuadPageTexture(entry);
    if (texture == nullptr) return false;
    if ((GR_IsVersion2Game() && !QuadCameraIs2D()) || (!htiled && !vtiled)) {
        GR_Texture_DrawTPE(entry, xo, yo, x, y, xs, ys, 0.0f, colour, alpha);
        return true;
    }
    const float stepX = float(entry->frameWidth) * xs, stepY = float(entry->frameHeight) * ys;
    if (!(stepX > 0) || !(stepY > 0)) return false;
    const VisibleRect& visible = GR_GetVisibleRect();
    const QuadTileAxis columns = QuadTiledAxis(x, stepX, htiled, visible.left, visible.right);
    const QuadTileAxis rows = QuadTiledAxis(y, stepY, vtiled, visible.top, visible.bottom);
    const QuadColours colours = Colour_QuadColours(colour, alpha);
    const float u0 = float(entry->x) * texture->texelWidth, v0 = float(entry->y) * texture->texelHeight;
    const float u1 = float(entry->x + entry->width) * texture->texelWidth;
    const float v1 = float(entry->y + entry->height) * texture->texelHeight;
    const float width = float(entry->cropWidth) * xs, height = float(entry->cropHeight) * ys;
    const float offsetX = float(entry->xOffset) * xs, offsetY = float(entry->yOffset) * ys;
    const float z = GR_GetDrawDepth();
    const int64_t tiles = int64_t(columns.count) * rows.count;
    const int32_t runLimit = GR_MaxBatchVertices() / 6 * 6;
    int64_t tile = 0;
    while (tile < tiles) {
        const int32_t vertices = int32_t(std::min<int64_t>((tiles - tile) * 6, runLimit));
        auto* v = static_cast<VertexTextured*>(
            GR_Batch_AllocVertices(kPrimTriangleList, texture->texture, kVertexTextured, vertices));
        if (v == nullptr) return true;
        for (int32_t i = 0; i < vertices; i += 6, ++tile) {
            const float left = columns.first + float(tile % columns.count) * stepX + offsetX;
            const float top = rows.first + float(tile / columns.count) * stepY + offsetY;
            const float right = left + width, bottom = top + height;
            // Its own vertex order: bottom-left, top-left, top-right, top-right, bottom-right,
            // bottom-left.
            v[i + 0] = VertexTextured{u0, v1, colours.corner[3], left, bottom, z};
            v[i + 1] = VertexTextured{u0, v0, colours.corner[0], left, top, z};
            v[i + 2] = VertexTextured{u1, v0, colours.corner[1], right, top, z};
            v[i + 3] = v[i + 2];
            v[i + 4] = VertexTextured{u1, v1, colours.corner[2], right, bottom, z};
            v[i + 5] = v[i + 0];
        }
    }
    return true;
}
