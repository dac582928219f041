// Description and builder of a vector sprite's data block (the body of a kind-1 SPRT record, and
// the contents of a ".qks" vector file).
//
// The block is 32-bit little-endian words:
// - header: with the negative form, 0x80000000 | JPEG-tables length and the version; otherwise
//   the JPEG-tables length alone (version 4); then the tables padded to 4;
// - item count and items {kind, id, ...}: a shape (kind 1) is four unused words, the group count
//   and per group the fill-style, line-style and mesh counts, the fill styles {type; 1: colour;
//   2: gradient kind, entry index (version 8 on), matrix, stop count, stops {ratio, colour};
//   3: bitmap-fill kind, bitmap id, matrix}, the line colours and the meshes {unused, fill style,
//   line style, fill vertex, pair, fill triangle, line vertex and line triangle counts, fill fringe
//   edge and vertex counts (version 5 on), line fringe edge and vertex counts (version 6 on), then
//   the arrays in that order}; a bitmap (kind 2) is its bitmap kind, width, height, then the entry
//   index (version 8 on) or the image, alpha and colour-table lengths and bytes padded to 4;
// - timeline: an unused word, frame count, bounds (min x, max x, min y, max y, floats in
//   twentieths of a pixel), mask count, width, height;
// - frames: object count, bounds, objects of 25 words {visible, item, depth, clip depth,
//   multipliers and additions for colour bytes 2, 1, 0, 3, bounds, matrix};
// - masks: byte length and run-length bytes padded to 4.
// Matrices are nine floats (a, c, tx, b, d, ty, 0, 0, 1). Values are written as given, so tests
// can describe damaged blocks too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datafile {

// A 2D matrix a, c, tx, b, d, ty: x' = a x + c y + tx, y' = b x + d y + ty.
using VectorMatrixDesc = std::array<float, 6>;
constexpr VectorMatrixDesc kVectorIdentity = {1, 0, 0, 0, 1, 0};

struct VectorFillStyleDesc {
    int32_t type = 1;               // 1 solid, 2 gradient, 3 bitmap
    uint32_t colour = 0xFF000000u;  // solid: bytes R, G, B, A (R in the low byte)
    int32_t gradientKind = 0;       // 0 linear, 1 radial
    int32_t entryIndex = -1;        // gradients, written from version 8
    VectorMatrixDesc matrix = kVectorIdentity;
    std::vector<std::pair<int32_t, uint32_t>> stops;  // ratio, colour
    int32_t bitmapFillKind = 0;
    int32_t bitmapId = 0;
};

// Vertices are x, y pairs in twentieths of a pixel; index words are written as given.
struct VectorMeshDesc {
    int32_t fillStyle = -1;
    int32_t lineStyle = -1;
    std::vector<float> fillVertices;
    std::vector<uint32_t> fillTriangles;
    std::vector<float> lineVertices;
    std::vector<uint32_t> lineTriangles;
    std::vector<uint32_t> fillFringeEdges;
    std::vector<float> fillFringeOffsets;
    std::vector<uint32_t> lineFringeEdges;
    std::vector<float> lineFringeOffsets;
};

struct VectorGroupDesc {
    std::vector<VectorFillStyleDesc> fills;
    std::vector<uint32_t> lineColours;
    std::vector<VectorMeshDesc> meshes;
};

struct VectorBitmapDesc {
    int32_t bitmapKind = 6;
    int32_t width = 0, height = 0;
    int32_t entryIndex = -1;  // written from version 8
    std::vector<uint8_t> image, alpha, colourTable;  // written before version 8
};

struct VectorItemDesc {
    int32_t kind = 1;  // 1 shape, 2 bitmap
    int32_t id = 0;
    std::vector<VectorGroupDesc> groups;  // shape
    VectorBitmapDesc bitmap;
};

struct VectorObjectDesc {
    int32_t visible = 1;
    int32_t item = 0;
    int32_t depth = 1;
    int32_t clipDepth = 0;
    std::array<int32_t, 4> multiply = {256, 256, 256, 256};  // bytes R, G, B, A
    std::array<int32_t, 4> add = {0, 0, 0, 0};
    std::array<float, 4> bounds = {0, 0, 0, 0};  // pixels: min x, max x, min y, max y
    VectorMatrixDesc matrix = kVectorIdentity;    // translation in twentieths of a pixel
};

struct VectorFrameDesc {
    std::array<float, 4> bounds = {0, 0, 0, 0};  // pixels
    std::vector<VectorObjectDesc> objects;
};

struct VectorBlockDesc {
    int32_t version = 8;
    bool negativeHeader = true;  // false: the plain header of version 4
    std::vector<uint8_t> jpegTables;
    std::vector<VectorItemDesc> items;
    std::optional<int32_t> itemCount;  // set: written in place of the items' count
    std::array<float, 4> bounds = {0, 0, 0, 0};  // pixels: min x, max x, min y, max y
    int32_t width = 0, height = 0;
    std::vector<VectorFrameDesc> frames;
    std::optional<int32_t> frameCount;
    std::vector<std::vector<uint8_t>> masks;  // run-length bytes each
    std::optional<int32_t> maskCount;
};

std::vector<uint8_t> BuildVectorBlock(const VectorBlockDesc& block);

// The body of a kind-1 sprite record: a version word, from version 8 the texture-page items the
// block's bitmaps and gradients name by index (-1: none), then the block.
struct VectorBodyDesc {
    uint32_t version = 8;
    std::vector<int32_t> entries;
    VectorBlockDesc block;
};

}  // namespace datafile
