// Drawing a sprite frame as a nine-slice: the borders cut the frame into a 3 x 3 grid; corners keep
// their size while edges and centre stretch or tile to fill the target size. With every part
// stretched the 54 vertices go straight into the batch; tiled layouts are built into a mesh once
// per size, frame and sprite and replayed from it.
//
// Borders that do not fit the frame (left + right at or beyond its width) are clamped so the
// centre's source is never negative; an empty centre draws nothing and the far border stays at
// the target's edge.
#include <algorithm>
#include <cmath>
#include <span>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// The most tiles one part is covered with: a tiny source over a huge target stops there.
constexpr int64_t kNineSliceMaxTilesPerPart = 1 << 16;

// One axis of the grid: the four source positions (frame pixels) and destination positions.
struct NineSliceAxis {
    float source[4];
    float target[4];
};

NineSliceAxis NineSlice_BuildAxis(float size, int32_t spriteSize, int32_t lowBorder, int32_t highBorder) {
    const float frame = static_cast<float>(std::max(spriteSize, 0));
    const float low = std::clamp(static_cast<float>(lowBorder), 0.0f, frame);
    const float high = std::clamp(static_cast<float>(highBorder), 0.0f, frame - low);
    float lowColumn = low;
    float highColumn = high;
    float factor = 0.0f;
    if (low > size) {
        lowColumn = size;
        highColumn = 0.0f;
    } else if (low + high > size) {
        highColumn = size - low;
    } else if (frame - low - high > 0.0f) {
        factor = (size - low - high) / (frame - low - high);
    }
    NineSliceAxis axis;
    axis.source[0] = 0.0f;
    axis.source[1] = lowColumn;
    axis.source[2] = frame - high - low + lowColumn;
    axis.source[3] = axis.source[2] + highColumn;
    axis.target[0] = 0.0f;
    axis.target[1] = lowColumn;
    axis.target[2] = lowColumn + (axis.source[2] - lowColumn) * factor;
    // An empty centre between borders that fit: the far border keeps to the target's edge.
    if (factor == 0.0f && low + high <= size && !(low > size)) axis.target[2] = size - highColumn;
    axis.target[3] = axis.target[2] + highColumn;
    return axis;
}

// The frame's image on its texture: page position, trim offsets and trimmed size.
struct NineSliceImage {
    DeviceTexture* texture;
    float texelWidth, texelHeight;
    float pageX, pageY;
    float offsetX, offsetY;
    float cropWidth, cropHeight;
};

bool NineSlice_FrameImage(const CSprite& sprite, int32_t frame, NineSliceImage& image) {
    const SpriteFrameTexture frameTexture = sprite.GetTexture(frame);
    const int32_t id = frameTexture.entry != nullptr ? frameTexture.entry->textureId : frameTexture.textureId;
    const TextureEntry* texture = GR_Texture_GetEntry(id);
    if (!frameTexture.Valid() || texture == nullptr || !texture->inUse) return false;
    image.texture = texture->texture;
    image.texelWidth = texture->texelWidth;
    image.texelHeight = texture->texelHeight;
    if (const TexturePageEntry* entry = frameTexture.entry) {
        image.pageX = entry->x;
        image.pageY = entry->y;
        image.offsetX = entry->xOffset;
        image.offsetY = entry->yOffset;
        image.cropWidth = std::max<int16_t>(entry->cropWidth, 1);
        image.cropHeight = std::max<int16_t>(entry->cropHeight, 1);
    } else {
        image = {texture->texture, texture->texelWidth, texture->texelHeight, 0, 0, 0, 0,
                 static_cast<float>(sprite.m_width), static_cast<float>(sprite.m_height)};
    }
    return true;
}

// Where grid points land: the origin offset, the mirror signs, the rotation about the position.
struct NineSlicePlacement {
    float x, y;
    float originX, originY;
    float signX, signY;
    float cosine, sine;
    bool rotated;
    uint32_t colour;
    float depth;

    void Place(float px, float py, float& outX, float& outY) const {
        const float dx = px - originX;
        const float dy = py - originY;
        if (!rotated) {
            outX = x + dx;
            outY = y + dy;
            return;
        }
        outX = x + cosine * dx + sine * dy;
        outY = y - sine * dx + cosine * dy;
    }
};

NineSlicePlacement NineSlice_Placement(float x, float y, float width, float height, float angle, uint32_t colour,
                                       float alpha, const CSprite& sprite) {
    NineSlicePlacement placement{};
    placement.x = x;
    placement.y = y;
    placement.signX = width < 0 ? -1.0f : 1.0f;
    placement.signY = height < 0 ? -1.0f : 1.0f;
    placement.originX = std::fabs(width) / static_cast<float>(sprite.m_width) * sprite.m_xOrigin * placement.signX;
    placement.originY = std::fabs(height) / static_cast<float>(sprite.m_height) * sprite.m_yOrigin * placement.signY;
    placement.rotated = angle != 0.0f;
    if (placement.rotated) {
        const double radians = static_cast<double>(angle * kSinglePi / 180.0f);
        placement.cosine = static_cast<float>(std::cos(radians));
        placement.sine = static_cast<float>(std::sin(radians));
    }
    placement.colour = Colour_WithAlpha(colour & 0xFFFFFF, alpha);
    placement.depth = GR_GetDrawDepth();
    return placement;
}

// A quad as two triangles (six corner indices 0 TL, 1 TR, 2 BR, 3 BL) facing the viewer.
const int32_t kNineSliceCornersPlain[6] = {0, 1, 3, 3, 1, 2};
const int32_t kNineSliceCornersMirrored[6] = {3, 1, 0, 2, 1, 3};

const int32_t* NineSlice_CornerOrder(float signX, float signY) {
    return (signX < 0) != (signY < 0) ? kNineSliceCornersMirrored : kNineSliceCornersPlain;
}

// The part [x0, x1] x [y0, y1] of the destination showing source u/v corners, in mesh form:
// positions relative to the frame corner with the mirror signs, texture coordinates.
void NineSlice_PushQuad(CNineSliceData& mesh, const float xs[2], const float ys[2], const float us[2],
                        const float vs[2], float signX, float signY) {
    const float cornerX[4] = {xs[0], xs[1], xs[1], xs[0]};
    const float cornerY[4] = {ys[0], ys[0], ys[1], ys[1]};
    const float cornerU[4] = {us[0], us[1], us[1], us[0]};
    const float cornerV[4] = {vs[0], vs[0], vs[1], vs[1]};
    for (int32_t corner : std::span<const int32_t>(NineSlice_CornerOrder(signX, signY), 6)) {
        mesh.PushVertex(cornerX[corner] * signX, cornerY[corner] * signY, cornerU[corner], cornerV[corner]);
    }
}

// Clips a source span to the trimmed image [low, high] and the destination in proportion; false
// when nothing is left.
bool NineSlice_ClipSpan(float& source0, float& source1, float& target0, float& target1, float low, float high) {
    const float sourceLength = source1 - source0;
    if (!(sourceLength > 0.0f)) return false;
    const float scale = (target1 - target0) / sourceLength;
    if (source0 < low) {
        target0 += (low - source0) * scale;
        source0 = low;
    }
    if (source1 > high) {
        target1 -= (source1 - high) * scale;
        source1 = high;
    }
    return source1 > source0;
}

int32_t NineSlice_PartMode(const CNineSliceData& nineSlice, int32_t column, int32_t row) {
    if (column != 1 && row != 1) return NINESLICE_STRETCH;  // corners
    if (column == 1 && row == 1) return nineSlice.m_tileModes[NINESLICE_CENTRE];
    if (row == 0) return nineSlice.m_tileModes[NINESLICE_TOP];
    if (row == 2) return nineSlice.m_tileModes[NINESLICE_BOTTOM];
    return nineSlice.m_tileModes[column == 0 ? NINESLICE_LEFT : NINESLICE_RIGHT];
}

// One tile or stretched part after trimming: source span in frame pixels, destination span.
void NineSlice_PushClipped(CNineSliceData& mesh, const NineSliceImage& image, float sx0, float sx1, float sy0,
                           float sy1, float dx0, float dx1, float dy0, float dy1, bool flipX, bool flipY, float signX,
                           float signY) {
    // A flipped tile shows its source reversed: clip in source order, then swap.
    if (flipX) std::swap(dx0, dx1);
    if (flipY) std::swap(dy0, dy1);
    if (!NineSlice_ClipSpan(sx0, sx1, dx0, dx1, image.offsetX, image.offsetX + image.cropWidth)) return;
    if (!NineSlice_ClipSpan(sy0, sy1, dy0, dy1, image.offsetY, image.offsetY + image.cropHeight)) return;
    float us[2] = {(sx0 - image.offsetX + image.pageX) * image.texelWidth,
                   (sx1 - image.offsetX + image.pageX) * image.texelWidth};
    float vs[2] = {(sy0 - image.offsetY + image.pageY) * image.texelHeight,
                   (sy1 - image.offsetY + image.pageY) * image.texelHeight};
    float xs[2] = {dx0, dx1};
    float ys[2] = {dy0, dy1};
    if (flipX) {
        std::swap(xs[0], xs[1]);
        std::swap(us[0], us[1]);
    }
    if (flipY) {
        std::swap(ys[0], ys[1]);
        std::swap(vs[0], vs[1]);
    }
    NineSlice_PushQuad(mesh, xs, ys, us, vs, signX, signY);
}

}  // namespace

void CNineSliceData::DrawStretched(float x, float y, float width, float height, float angle, uint32_t colour,
                                   float alpha, int32_t frame, CSprite* sprite) {
    if (sprite == nullptr || sprite->m_kind != SPRITE_KIND_BITMAP || sprite->m_frameCount <= 0) return;
    if (sprite->m_width <= 0 || sprite->m_height <= 0) return;
    frame = sprite->WrapFrame(frame);
    for (int32_t mode : m_tileModes) {
        if (mode != NINESLICE_STRETCH) {
            Draw(x, y, width, height, angle, colour, alpha, frame, sprite);
            return;
        }
    }
    NineSliceImage image;
    if (!NineSlice_FrameImage(*sprite, frame, image)) return;
    const NineSliceAxis columns = NineSlice_BuildAxis(std::fabs(width), sprite->m_width, m_left, m_right);
    const NineSliceAxis rows = NineSlice_BuildAxis(std::fabs(height), sprite->m_height, m_top, m_bottom);
    const NineSlicePlacement placement = NineSlice_Placement(x, y, width, height, angle, colour, alpha, *sprite);

    // Each grid line's source clamped into the trimmed image, its destination following.
    const auto clampLine = [](const NineSliceAxis& axis, float low, float high, float out[4], float outTarget[4]) {
        for (int32_t i = 0; i < 4; ++i) {
            const float value = std::clamp(axis.source[i], low, std::max(low, high));
            float target = axis.target[3];
            for (int32_t k = 0; k < 3; ++k) {
                const float length = axis.source[k + 1] - axis.source[k];
                if (value >= axis.source[k] && value <= axis.source[k + 1]) {
                    target = length > 0 ? axis.target[k] + (value - axis.source[k]) *
                                                                (axis.target[k + 1] - axis.target[k]) / length
                                        : axis.target[k];
                    break;
                }
            }
            out[i] = value;
            outTarget[i] = target;
        }
    };
    float sourceX[4], targetX[4], sourceY[4], targetY[4];
    clampLine(columns, image.offsetX, image.offsetX + image.cropWidth, sourceX, targetX);
    clampLine(rows, image.offsetY, image.offsetY + image.cropHeight, sourceY, targetY);

    auto* vertices = static_cast<VertexTextured*>(
        GR_Batch_AllocVertices(kPrimTriangleList, image.texture, kVertexTextured, 54));
    if (vertices == nullptr) return;
    const int32_t* order = NineSlice_CornerOrder(placement.signX, placement.signY);
    int32_t written = 0;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const float cornerX[4] = {targetX[column], targetX[column + 1], targetX[column + 1], targetX[column]};
            const float cornerY[4] = {targetY[row], targetY[row], targetY[row + 1], targetY[row + 1]};
            const float cornerU[4] = {sourceX[column], sourceX[column + 1], sourceX[column + 1], sourceX[column]};
            const float cornerV[4] = {sourceY[row], sourceY[row], sourceY[row + 1], sourceY[row + 1]};
            for (int32_t i = 0; i < 6; ++i) {
                const int32_t corner = order[i];
                VertexTextured& vertex = vertices[written++];
                placement.Place(cornerX[corner] * placement.signX, cornerY[corner] * placement.signY, vertex.x,
                                vertex.y);
                vertex.z = placement.depth;
                vertex.u = (cornerU[corner] - image.offsetX + image.pageX) * image.texelWidth;
                vertex.v = (cornerV[corner] - image.offsetY + image.pageY) * image.texelHeight;
                vertex.colour = placement.colour;
            }
        }
    }
}

void CNineSliceData::Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha,
                          int32_t frame, CSprite* sprite) {
    NineSliceImage image;
    if (!NineSlice_FrameImage(*sprite, frame, image)) return;
    if (m_dirty || m_cachedWidth != width || m_cachedHeight != height || m_cachedFrame != frame ||
        m_cachedSprite != sprite->m_index) {
        BuildTiledMesh(width, height, frame, *sprite);
    }
    const NineSlicePlacement placement = NineSlice_Placement(x, y, width, height, angle, colour, alpha, *sprite);
    DrawMesh(placement.x, placement.y, angle, placement.colour, image.texture);
}

void CNineSliceData::BuildTiledMesh(float width, float height, int32_t frame, const CSprite& sprite) {
    m_meshCount = 0;
    m_cachedWidth = width;
    m_cachedHeight = height;
    m_cachedFrame = frame;
    m_cachedSprite = sprite.m_index;
    m_dirty = false;
    NineSliceImage image;
    if (!NineSlice_FrameImage(sprite, frame, image)) return;
    const NineSliceAxis columns = NineSlice_BuildAxis(std::fabs(width), sprite.m_width, m_left, m_right);
    const NineSliceAxis rows = NineSlice_BuildAxis(std::fabs(height), sprite.m_height, m_top, m_bottom);
    const float signX = width < 0 ? -1.0f : 1.0f;
    const float signY = height < 0 ? -1.0f : 1.0f;
    m_cachedOriginX = std::fabs(width) / static_cast<float>(sprite.m_width) * sprite.m_xOrigin * signX;
    m_cachedOriginY = std::fabs(height) / static_cast<float>(sprite.m_height) * sprite.m_yOrigin * signY;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            const int32_t mode = NineSlice_PartMode(*this, column, row);
            const float sx0 = columns.source[column], sx1 = columns.source[column + 1];
            const float sy0 = rows.source[row], sy1 = rows.source[row + 1];
            const float dx0 = columns.target[column], dx1 = columns.target[column + 1];
            const float dy0 = rows.target[row], dy1 = rows.target[row + 1];
            if (mode == NINESLICE_HIDE || !(sx1 > sx0) || !(sy1 > sy0)) continue;
            if (sx1 <= image.offsetX || sy1 <= image.offsetY) continue;
            if (mode < NINESLICE_REPEAT || mode > NINESLICE_BLANK) {
                NineSlice_PushClipped(*this, image, sx0, sx1, sy0, sy1, dx0, dx1, dy0, dy1, false, false, signX, signY);
                continue;
            }
            // Tiles of the source part's size, unscaled, from the part's top-left corner.
            const float tileWidth = sx1 - sx0;
            const float tileHeight = sy1 - sy0;
            int64_t tileColumns = 1;
            int64_t tileRows = 1;
            if (mode != NINESLICE_BLANK) {
                tileColumns = static_cast<int64_t>(std::ceil((dx1 - dx0) / tileWidth));
                tileRows = static_cast<int64_t>(std::ceil((dy1 - dy0) / tileHeight));
            }
            if (tileColumns <= 0 || tileRows <= 0) continue;
            if (tileColumns * tileRows > kNineSliceMaxTilesPerPart) {
                tileRows = std::max<int64_t>(1, kNineSliceMaxTilesPerPart / tileColumns);
                tileColumns = std::min(tileColumns, kNineSliceMaxTilesPerPart);
            }
            for (int64_t i = 0; i < tileRows; ++i) {
                const float ty0 = dy0 + static_cast<float>(i) * tileHeight;
                const float ty1 = std::min(ty0 + tileHeight, dy1);
                if (!(ty1 > ty0)) continue;
                const bool flipY = mode == NINESLICE_MIRROR && (i & 1) != 0;
                const float sourceHeight = ty1 - ty0;
                for (int64_t j = 0; j < tileColumns; ++j) {
                    const float tx0 = dx0 + static_cast<float>(j) * tileWidth;
                    const float tx1 = std::min(tx0 + tileWidth, dx1);
                    if (!(tx1 > tx0)) continue;
                    const bool flipX = mode == NINESLICE_MIRROR && (j & 1) != 0;
                    const float sourceWidth = tx1 - tx0;
                    // A cut tile shows the start of its source (the end, when flipped).
                    const float ux0 = flipX ? sx1 - sourceWidth : sx0;
                    const float vy0 = flipY ? sy1 - sourceHeight : sy0;
                    NineSlice_PushClipped(*this, image, ux0, ux0 + sourceWidth, vy0, vy0 + sourceHeight, tx0, tx1, ty0,
                                          ty1, flipX, flipY, signX, signY);
                }
            }
        }
    }
}

void CNineSliceData::DrawMesh(float x, float y, float angle, uint32_t colour, DeviceTexture* texture) {
    const bool rotated = angle != 0.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
    if (rotated) {
        const double radians = static_cast<double>(angle * kSinglePi / 180.0f);
        cosine = static_cast<float>(std::cos(radians));
        sine = static_cast<float>(std::sin(radians));
    }
    const float depth = GR_GetDrawDepth();
    const int32_t runVertices = GR_MaxBatchVertices() / 3 * 3;
    for (int32_t first = 0; first < m_meshCount; first += runVertices) {
        const int32_t count = std::min(runVertices, m_meshCount - first);
        auto* vertices =
            static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, texture, kVertexTextured, count));
        if (vertices == nullptr) return;
        for (int32_t i = 0; i < count; ++i) {
            const float dx = m_meshPositions[(first + i) * 2] - m_cachedOriginX;
            const float dy = m_meshPositions[(first + i) * 2 + 1] - m_cachedOriginY;
            VertexTextured& vertex = vertices[i];
            vertex.x = rotated ? x + cosine * dx + sine * dy : x + dx;
            vertex.y = rotated ? y - sine * dx + cosine * dy : y + dy;
            vertex.z = depth;
            vertex.u = m_meshUVs[(first + i) * 2];
            vertex.v = m_meshUVs[(first + i) * 2 + 1];
            vertex.colour = colour;
        }
    }
}
