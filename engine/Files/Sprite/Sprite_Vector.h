// The in-memory model of a vector sprite: shape and bitmap items, and a timeline of frames that
// place the items with matrices, colour transforms and clip layers.
//
// Shapes are triangulated ahead of time: each mesh holds fill and line triangles over its own
// vertices and, optionally, the edges and outward offsets of anti-aliasing fringes. Coordinates
// of shapes and object matrices are in twentieths of a pixel; the drawing matrix scales them.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/Code_Value.h"
#include "Files/Sprite/Sprite_Class.h"

struct TexturePageEntry;

// What one pixel of the block is worth: coordinates are in twentieths of a pixel.
constexpr float kVectorScale = 0.05f;
// The most vertices of one kind a mesh may have (the renderer's scratch tables).
constexpr int32_t kVectorMaxMeshVertices = 65536;

// Item kinds.
constexpr int32_t VECTOR_ITEM_SHAPE = 1;
constexpr int32_t VECTOR_ITEM_BITMAP = 2;

// Fill style types; any other type is an empty style.
constexpr int32_t VECTOR_FILL_SOLID = 1;
constexpr int32_t VECTOR_FILL_GRADIENT = 2;
constexpr int32_t VECTOR_FILL_BITMAP = 3;

// Gradient kinds.
constexpr int32_t VECTOR_GRADIENT_LINEAR = 0;
constexpr int32_t VECTOR_GRADIENT_RADIAL = 1;

// A colour as four bytes R, G, B, A read as one little-endian word (R in the low byte).
struct VectorGradientStop {
    int32_t ratio;  // 0-255
    uint32_t colour;
};

struct VectorGradient {
    int32_t kind = VECTOR_GRADIENT_LINEAR;
    int32_t entryIndex = -1;  // texture page entry of the sprite, -1 for the gradient's own texture
    std::vector<VectorGradientStop> stops;
    int32_t textureId = -1;  // the gradient's own texture, -1 until made
};

struct VectorFillStyle {
    int32_t type = 0;
    uint32_t colour = 0;  // solid
    VectorGradient gradient;
    int32_t bitmapFillKind = 0;  // 0 and 2 repeat the bitmap, others clamp it
    int32_t bitmapId = -1;
    int32_t bitmapItem = -1;  // the bitmap item with that id read before this style, -1 when none
    float matrix[16];         // maps shape coordinates to gradient or bitmap space
};

// One triangulated piece of a shape. Indices are the low 16 bits of their words.
struct VectorMesh {
    int32_t fillStyle = -1;  // -1: no fill
    int32_t lineStyle = -1;  // -1: no line
    std::vector<float> fillVertices;  // x, y pairs
    std::vector<uint16_t> fillTriangles;  // three indices each
    std::vector<float> lineVertices;
    std::vector<uint16_t> lineTriangles;
    std::vector<uint16_t> fillFringeEdges;  // two indices each
    std::vector<float> fillFringeOffsets;   // x, y pairs, one per fringe vertex
    std::vector<uint16_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
    // False when an index points past its array: the mesh is never drawn.
    bool valid = true;
};

struct VectorShapeGroup {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorMesh> meshes;
};

struct VectorItem {
    int32_t kind = 0;
    int32_t id = 0;
    std::vector<VectorShapeGroup> groups;  // a shape's
    // A bitmap's: its own texture (blocks before version 8) or a texture page entry of the sprite.
    int32_t textureId = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t entryIndex = -1;
};

// Colour bytes are indexed 0 R, 1 G, 2 B, 3 A.
struct VectorColourTransform {
    int32_t multiply[4];  // 256 keeps the byte
    int32_t add[4];
    int32_t fringeAdd[4];
};

struct VectorDisplayObject {
    bool visible = false;
    int32_t item = -1;
    int32_t depth = 0;
    int32_t clipDepth = 0;  // above 0: a clip mask up to that depth
    VectorColourTransform transform;
    float bounds[4];  // minimum x, maximum x, minimum y, maximum y (pixels)
    float matrix[16];
};

struct VectorFrame {
    float bounds[4];  // minimum x, maximum x, minimum y, maximum y (pixels)
    std::vector<VectorDisplayObject> objects;
};

struct VectorTimeline {
    int32_t frameCount = 0;
    float bounds[4] = {0, 0, 0, 0};  // minimum x, maximum x, minimum y, maximum y (pixels)
    int32_t maskCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<VectorFrame> frames;
};

// Everything a vector sprite owns besides the sprite fields.
struct SpriteVectorData {
    int32_t version = 4;
    std::vector<VectorItem> items;
    VectorTimeline timeline;
    // The sprite's texture page entries (game data from version 8), named by index by bitmaps
    // and gradients; null for an offset that named none.
    std::vector<TexturePageEntry*> entries;
};

// The byte blocks a bitmap item is decoded from (blocks before version 8).
struct VectorBitmapBytes {
    const uint8_t* image;
    uint32_t imageLength;
    const uint8_t* alpha;
    uint32_t alphaLength;
    const uint8_t* colourTable;
    uint32_t colourTableLength;
    const uint8_t* jpegTables;
    uint32_t jpegTablesLength;
};

// Bounds (minimum x, maximum x, minimum y, maximum y) as a box of whole pixels, each truncated.
inline SpriteRect Vector_BoundsBox(const float bounds[4]) {
    return {Real_TruncateToInt32(bounds[0]), Real_TruncateToInt32(bounds[2]), Real_TruncateToInt32(bounds[1]),
            Real_TruncateToInt32(bounds[3])};
}
