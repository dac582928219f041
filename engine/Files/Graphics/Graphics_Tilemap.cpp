#include "Files/Graphics/Graphics_Tilemap.h"

#include <algorithm>
#include <utility>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

constexpr uint32_t kTileVertexColour = 0xFFFFFFFFu;

struct TileCorners {
    float u[4], v[4];  // top-left, top-right, bottom-right, bottom-left
};

// The image cell a tilemap cell shows in a frame, 0 for nothing: an empty cell, an index past
// the tileset's tiles, or a tile-table entry of 0.
uint32_t TileImageOf(const CBackground& tileset, uint32_t cell, int32_t frame) {
    const uint32_t index = TileWord_Index(cell);
    if (index == 0) return 0;
    return tileset.TileImage(frame, int32_t(index));
}

// The animation frame wrapped to the tileset's frames.
int32_t TileWrapFrame(const CBackground& tileset, int32_t frame) {
    const int32_t n = tileset.m_framesPerTile;
    if (n <= 0) return 0;
    frame %= n;
    return frame < 0 ? frame + n : frame;
}

TileCorners TileUVsOf(const TilesetUVs& uvs, int32_t columns, uint32_t image, uint32_t cell) {
    const float uL = float(image % uint32_t(columns)) * uvs.strideU + uvs.firstU;
    const float vT = float(image / uint32_t(columns)) * uvs.strideV + uvs.firstV;
    float left = uL, right = uL + uvs.tileU, top = vT, bottom = vT + uvs.tileV;
    if (TileWord_Mirrored(cell)) std::swap(left, right);
    if (TileWord_Flipped(cell)) std::swap(top, bottom);
    TileCorners c{{left, right, right, left}, {top, top, bottom, bottom}};
    if (TileWord_Rotated(cell)) {
        // Each corner takes the texture coordinate of the corner before it, clockwise.
        c = TileCorners{{c.u[3], c.u[0], c.u[1], c.u[2]}, {c.v[3], c.v[0], c.v[1], c.v[2]}};
    }
    return c;
}

// Two triangles: (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right).
void TileWriteQuad(VertexTextured* v, float left, float top, float right, float bottom, float z, const TileCorners& c) {
    const VertexTextured tl{c.u[0], c.v[0], kTileVertexColour, left, top, z};
    const VertexTextured tr{c.u[1], c.v[1], kTileVertexColour, right, top, z};
    const VertexTextured br{c.u[2], c.v[2], kTileVertexColour, right, bottom, z};
    const VertexTextured bl{c.u[3], c.v[3], kTileVertexColour, left, bottom, z};
    v[0] = tl;
    v[1] = tr;
    v[2] = bl;
    v[3] = bl;
    v[4] = tr;
    v[5] = br;
}

// One tile of a trimmed tileset through the part drawer, at the current draw depth.
void TileDrawPart(const CBackground& tileset, const TilesetUVs& uvs, uint32_t image, uint32_t cell, float x, float y) {
    const float tw = float(tileset.m_tileWidth), th = float(tileset.m_tileHeight);
    const float bx = float(tileset.m_borderX), by = float(tileset.m_borderY);
    const float sx = uvs.scaleX, sy = uvs.scaleY;
    const uint32_t columns = uint32_t(tileset.m_tileColumns);
    const float sourceX = (2 * bx * sx + tw * sx) * float(image % columns) + bx * sx;
    const float sourceY = (2 * by * sy + th * sy) * float(image / columns) + by * sy;
    const float m = TileWord_Mirrored(cell) ? 1.0f : 0.0f, f = TileWord_Flipped(cell) ? 1.0f : 0.0f;
    const float hw = tw / 2, hh = th / 2;
    float dx = hw - hw * (1 - 2 * m), dy = hh - hh * (1 - 2 * f), angle = 0;
    if (TileWord_Rotated(cell)) {
        dx = hh * (1 - 2 * f) + hh;
        dy = hw - hw * (1 - 2 * m);
        angle = -90;
    }
    tileset.DrawGeneral(sourceX, sourceY, tw * sx, th * sy, x + dx, y + dy, (1 - 2 * m) / sx, (1 - 2 * f) / sy, angle,
                        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
}

struct TilemapView {
    const uint32_t* cells;
    int32_t width, height;
    uint32_t mask;
    int32_t frame;
};

void TilemapDrawBatched(const DrawRect& rect, const CBackground& tileset, const TilesetUVs& uvs, const TilemapView& map,
                        float x, float y, float depth) {
    const int32_t tw = tileset.m_tileWidth, th = tileset.m_tileHeight;
    const int32_t x0 = int32_t(x), y0 = int32_t(y);
    const int32_t firstColumn = std::max((rect.left - x0) / tw, 0);
    const int32_t endColumn = std::min((rect.right - x0 + tw) / tw, map.width);
    const int32_t firstRow = std::max((rect.top - y0) / th, 0);
    const int32_t endRow = std::min((rect.bottom - y0 + th) / th, map.height);
    if (endColumn <= firstColumn || endRow <= firstRow) return;
    int64_t remaining = int64_t(endRow - firstRow) * int64_t(endColumn - firstColumn);
    const int32_t chunk = GR_MaxBatchVertices() / 6;
    VertexTextured* vertices = nullptr;
    int32_t left = 0;  // tiles still free in the current reservation
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column, --remaining) {
            const uint32_t cell = map.cells[size_t(row) * size_t(map.width) + size_t(column)] & map.mask;
            const uint32_t image = TileImageOf(tileset, cell, map.frame);
            if (image == 0) continue;
            if (left == 0) {
                left = int32_t(std::min<int64_t>(remaining, chunk));
                vertices = static_cast<VertexTextured*>(
                    GR_Batch_AllocVertices(kPrimTriangleList, uvs.texture, kVertexTextured, left * 6));
                if (vertices == nullptr) return;
            }
            const float l = float(column * tw) + x, t = float(row * th) + y;
            TileWriteQuad(vertices, l, t, l + float(tw), t + float(th), depth,
                          TileUVsOf(uvs, tileset.m_tileColumns, image, cell));
            vertices += 6;
            --left;
        }
    }
    if (left > 0) GR_Batch_Unalloc(left * 6);
}

void TilemapDrawEachTile(const CBackground& tileset, const TilesetUVs& uvs, const TilemapView& map, float x, float y) {
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t column = 0; column < map.width; ++column) {
            const uint32_t cell = map.cells[size_t(row) * size_t(map.width) + size_t(column)] & map.mask;
            const uint32_t image = TileImageOf(tileset, cell, map.frame);
            if (image == 0) continue;
            TileDrawPart(tileset, uvs, image, cell, float(column * tileset.m_tileWidth) + x,
                         float(row * tileset.m_tileHeight) + y);
        }
    }
}

// A tileset that can show tiles: sizes and columns to cut its image by, and an image.
bool TilesetUsable(const CBackground& tileset) {
    return tileset.m_tileWidth > 0 && tileset.m_tileHeight > 0 && tileset.m_tileColumns > 0;
}

// A tile record drawn through its sprite when its box meets the rectangle (edges included).
void TileDrawRecord(const DrawRect& rect, float layerX, float layerY, int32_t sprite, float x, float y, int32_t width,
                    int32_t height, float xscale, float yscale, int32_t left, int32_t top, uint32_t colour,
                    float alpha) {
    CSprite* drawn = Sprite_Get(sprite);
    if (drawn == nullptr) return;
    const float x2 = x + float(width) * xscale, y2 = y + float(height) * yscale;
    if (std::max(x, x2) < float(rect.left) || std::min(x, x2) > float(rect.right) ||
        std::max(y, y2) < float(rect.top) || std::min(y, y2) > float(rect.bottom)) {
        return;
    }
    drawn->DrawPart(0, float(left), float(top), float(width), float(height), x + layerX, y + layerY, xscale, yscale,
                    colour, alpha);
}

}  // namespace

TilesetUVs Tileset_GetUVs(const CBackground& tileset) {
    TilesetUVs uvs;
    const float tw = float(tileset.m_tileWidth), th = float(tileset.m_tileHeight);
    const float bx = float(tileset.m_borderX), by = float(tileset.m_borderY);
    const TexturePageEntry* entry = tileset.m_entry;
    if (entry == nullptr) {
        const TextureEntry* texture = GR_Texture_GetEntry(tileset.m_textureId);
        if (texture == nullptr || !texture->inUse || texture->texture == nullptr) return uvs;
        uvs.texture = texture->texture;
        const float du = texture->texelWidth, dv = texture->texelHeight;
        uvs.tileU = tw * du;
        uvs.tileV = th * dv;
        uvs.firstU = bx * du;
        uvs.firstV = by * dv;
        uvs.strideU = uvs.tileU + 2 * bx * du;
        uvs.strideV = uvs.tileV + 2 * by * dv;
        uvs.batched = true;
        return uvs;
    }
    const TextureEntry* page = GR_Texture_GetEntry(entry->textureId);
    if (page == nullptr || !page->inUse || page->texture == nullptr || entry->frameWidth <= 0 ||
        entry->frameHeight <= 0) {
        return uvs;
    }
    uvs.texture = page->texture;
    uvs.scaleX = float(entry->width) / float(entry->frameWidth);
    uvs.scaleY = float(entry->height) / float(entry->frameHeight);
    if (entry->xOffset != 0 || entry->yOffset != 0 || entry->cropWidth != entry->frameWidth ||
        entry->cropHeight != entry->frameHeight) {
        return uvs;
    }
    const float du = page->texelWidth, dv = page->texelHeight;
    uvs.tileU = tw * du * uvs.scaleX;
    uvs.tileV = th * dv * uvs.scaleY;
    uvs.firstU = float(entry->x) * du + bx * du * uvs.scaleX;
    uvs.firstV = float(entry->y) * dv + by * dv * uvs.scaleY;
    uvs.strideU = uvs.tileU + 2 * bx * du * uvs.scaleX;
    uvs.strideV = uvs.tileV + 2 * by * dv * uvs.scaleY;
    uvs.batched = true;
    return uvs;
}

void Draw_TilemapElement(const DrawRect& rect, CLayer* layer, CLayerElement* element, float x, float y, float depth) {
    const auto* tilemap = static_cast<const CLayerTilemapElement*>(element);
    const CBackground* tileset = Background_Get(tilemap->m_tileset);
    if (tileset == nullptr || tilemap->m_cells == nullptr || !TilesetUsable(*tileset)) return;
    if (layer != nullptr) {
        x = tilemap->m_x + layer->m_x;
        y = tilemap->m_y + layer->m_y;
        depth = GR_GetDrawDepth();
    }
    const TilesetUVs uvs = Tileset_GetUVs(*tileset);
    if (uvs.texture == nullptr) return;
    const TilemapView map{tilemap->m_cells, tilemap->m_width, tilemap->m_height,
                          tilemap->m_mask & Layer_GlobalTileMask(), TileWrapFrame(*tileset, int32_t(tilemap->m_frame))};
    if (uvs.batched) {
        TilemapDrawBatched(rect, *tileset, uvs, map, x, y, depth);
    } else {
        TilemapDrawEachTile(*tileset, uvs, map, x, y);
    }
}

void Tile_Draw(const DrawRect&, const CBackground& tileset, uint32_t cell, int32_t frame, float x, float y,
               float depth) {
    if (!TilesetUsable(tileset)) return;
    const TilesetUVs uvs = Tileset_GetUVs(tileset);
    if (uvs.texture == nullptr) return;
    cell &= Layer_GlobalTileMask();
    const uint32_t image = TileImageOf(tileset, cell, TileWrapFrame(tileset, frame));
    if (image == 0) return;
    if (!uvs.batched) {
        TileDrawPart(tileset, uvs, image, cell, x, y);
        return;
    }
    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, uvs.texture, kVertexTextured, 6));
    if (v == nullptr) return;
    TileWriteQuad(v, x, y, x + float(tileset.m_tileWidth), y + float(tileset.m_tileHeight), depth,
                  TileUVsOf(uvs, tileset.m_tileColumns, image, cell));
}

void Draw_TileElement(const DrawRect& rect, CLayer* layer, CLayerElement* element) {
    const auto* tile = static_cast<const CLayerTileElement*>(element);
    if (!tile->m_visible) return;
    TileDrawRecord(rect, layer != nullptr ? layer->m_x : 0, layer != nullptr ? layer->m_y : 0, tile->m_background,
                   tile->m_x, tile->m_y, tile->m_width, tile->m_height, tile->m_xscale, tile->m_yscale,
                   tile->m_sourceX, tile->m_sourceY, uint32_t(tile->m_blend), tile->m_alpha);
}

void Draw_TileListElement(const DrawRect& rect, CLayer* layer, CLayerElement* element) {
    const auto* list = static_cast<const CLayerOldTilemapElement*>(element);
    const float layerX = layer != nullptr ? layer->m_x : 0, layerY = layer != nullptr ? layer->m_y : 0;
    for (const LayerTileBlock* block = list->m_blocks.first; block != nullptr; block = block->next) {
        for (int32_t i = 0; i < block->used && i < LAYER_TILES_PER_BLOCK; ++i) {
            const RoomTile& t = block->tiles[i];
            if (!t.visible) continue;
            TileDrawRecord(rect, layerX, layerY, t.background, t.x, t.y, t.width, t.height, t.xscale, t.yscale,
                           t.sourceLeft, t.sourceTop, uint32_t(t.blend), t.alpha);
        }
    }
}
