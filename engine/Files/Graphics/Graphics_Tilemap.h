// Tilemaps and tiles: the cells of a tilemap layer element drawn from their tileset (mirrored,
// flipped and turned as each cell says), single tile elements, legacy tile lists, and one tile
// for draw_tile. Tiles of an untrimmed tileset go straight into the vertex batch, culled to the
// view, in chunks of at most GR_MaxBatchVertices() / 6 tiles; tiles of a trimmed tileset are
// drawn one by one through the tileset's part drawer, every cell, without culling.
#pragma once

#include <cstdint>

#include "Files/Graphics/Graphics_Draw.h"

class CBackground;
class CLayer;
struct CLayerElement;
struct DeviceTexture;

// Where a tileset's tiles lie in texture coordinates.
struct TilesetUVs {
    DeviceTexture* texture = nullptr;  // none: nothing can be drawn
    float firstU = 0, firstV = 0;      // the first tile's top-left texel, inside its border
    float tileU = 0, tileV = 0;        // the size of one tile
    float strideU = 0, strideV = 0;    // from one tile to the next (the tile and two borders)
    float scaleX = 1, scaleY = 1;      // the image's size on its page over its own
    bool batched = false;              // the image is untrimmed: tiles go straight to the batch
};
TilesetUVs Tileset_GetUVs(const CBackground& tileset);

// A tilemap element; with a layer at the element's position plus the layer's, at the current
// draw depth, else at (x, y) and depth.
void Draw_TilemapElement(const DrawRect& rect, CLayer* layer, CLayerElement* element, float x, float y, float depth);
// draw_tile's worker: one cell of the tileset at (x, y), the frame wrapped to the tileset's.
void Tile_Draw(const DrawRect& rect, const CBackground& tileset, uint32_t cell, int32_t frame, float x, float y,
               float depth);
void Draw_TileElement(const DrawRect& rect, CLayer* layer, CLayerElement* element);
void Draw_TileListElement(const DrawRect& rect, CLayer* layer, CLayerElement* element);
