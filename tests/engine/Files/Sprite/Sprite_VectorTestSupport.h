// Vector sprite blocks for tests: rectangles filled with a style, one frame placing items.
#pragma once

#include <string>
#include <vector>

#include "Files/Sprite/Sprite_Class.h"
#include "tools/datafile/DataFile_VectorSprite.h"

// A mesh of two triangles over the rectangle (pixels, written in twentieths), with fringe edges
// around it whose offsets point outwards.
inline datafile::VectorMeshDesc VectorTestRectMesh(float left, float top, float right, float bottom,
                                                   int32_t fillStyle) {
    datafile::VectorMeshDesc mesh;
    mesh.fillStyle = fillStyle;
    mesh.fillVertices = {left * 20, top * 20, right * 20, top * 20, right * 20, bottom * 20, left * 20, bottom * 20};
    mesh.fillTriangles = {0, 1, 2, 0, 2, 3};
    mesh.fillFringeEdges = {0, 1, 1, 2, 2, 3, 3, 0};
    mesh.fillFringeOffsets = {-1, -1, 1, -1, 1, 1, -1, 1};
    return mesh;
}

// A shape item of one group with one fill style and one rectangle mesh.
inline datafile::VectorItemDesc VectorTestRectShape(float left, float top, float right, float bottom,
                                                    const datafile::VectorFillStyleDesc& fill) {
    datafile::VectorItemDesc item;
    item.kind = 1;
    datafile::VectorGroupDesc group;
    group.fills = {fill};
    group.meshes = {VectorTestRectMesh(left, top, right, bottom, 0)};
    item.groups = {group};
    return item;
}

inline datafile::VectorFillStyleDesc VectorTestSolid(uint32_t colour) {
    datafile::VectorFillStyleDesc fill;
    fill.type = 1;
    fill.colour = colour;
    return fill;
}

// A block of the items with one frame showing the objects, bounded by (0, 0, width, height).
inline datafile::VectorBlockDesc VectorTestBlock(std::vector<datafile::VectorItemDesc> items,
                                                 std::vector<datafile::VectorObjectDesc> objects, int32_t width,
                                                 int32_t height) {
    datafile::VectorBlockDesc block;
    block.items = std::move(items);
    block.bounds = {0, float(width), 0, float(height)};
    block.width = width;
    block.height = height;
    datafile::VectorFrameDesc frame;
    frame.bounds = block.bounds;
    frame.objects = std::move(objects);
    block.frames = {frame};
    return block;
}

inline datafile::VectorObjectDesc VectorTestObject(int32_t item, int32_t depth, int32_t clipDepth = 0) {
    datafile::VectorObjectDesc object;
    object.item = item;
    object.depth = depth;
    object.clipDepth = clipDepth;
    return object;
}

// Loads the block into the sprite as a vector sprite; the reader's problem when it fails.
inline std::string VectorTestLoad(CSprite& sprite, const datafile::VectorBlockDesc& block, int32_t xOrigin = 0,
                                  int32_t yOrigin = 0) {
    const std::vector<uint8_t> bytes = datafile::BuildVectorBlock(block);
    std::string problem;
    if (!sprite.LoadVector(bytes.data(), static_cast<uint32_t>(bytes.size()), xOrigin, yOrigin, problem)) {
        return problem;
    }
    sprite.m_kind = SPRITE_KIND_VECTOR;
    return "";
}
