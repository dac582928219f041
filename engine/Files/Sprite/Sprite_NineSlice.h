// Nine-slice objects: four border widths that cut a sprite's frame into a 3 x 3 grid, an enabled
// flag and a tile mode for each edge and the centre. Scripts see the object as a struct of class
// "NineSlice" with the properties "left", "top", "right", "bottom", "enabled" and "tilemode".
//
// The object is collected: a sprite that carries one keeps it alive through its Sprite_GCProxy,
// a collector root, and scripts may hold it as well. A sprite therefore never deletes the object
// itself, even while automatic collection is off.
#pragma once

#include <cstdint>

#include "Platform/QKObjectBase.h"

class CSprite;
struct DeviceTexture;

constexpr int32_t OBJECT_KIND_NINESLICE = 20;

// Tile modes of the parts.
constexpr int32_t NINESLICE_STRETCH = 0;
constexpr int32_t NINESLICE_REPEAT = 1;
constexpr int32_t NINESLICE_MIRROR = 2;
constexpr int32_t NINESLICE_BLANK = 3;
constexpr int32_t NINESLICE_HIDE = 4;

// Indices of the five tile modes.
constexpr int32_t NINESLICE_LEFT = 0;
constexpr int32_t NINESLICE_TOP = 1;
constexpr int32_t NINESLICE_RIGHT = 2;
constexpr int32_t NINESLICE_BOTTOM = 3;
constexpr int32_t NINESLICE_CENTRE = 4;
constexpr int32_t NINESLICE_MODE_COUNT = 5;

class CNineSliceData : public QKObjectBase {
public:
    // Borders 0, disabled, every mode stretch, dirty, an empty mesh; registered with the
    // collector and given its struct view.
    CNineSliceData();
    ~CNineSliceData() override;

    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    // Draws a sprite's frame (wrapped) resized to the target size (negative sizes mirror), turned
    // by angle degrees about (x, y), the origin scaled with the size. With every part stretched
    // the nine quads go to the batch at once; other modes go through the cached mesh (Draw).
    void DrawStretched(float x, float y, float width, float height, float angle, uint32_t colour, float alpha,
                       int32_t frame, CSprite* sprite);
    // Rebuilds the mesh when dirty or drawn at another size, frame or sprite, then draws it.
    void Draw(float x, float y, float width, float height, float angle, uint32_t colour, float alpha, int32_t frame,
              CSprite* sprite);
    void BuildTiledMesh(float width, float height, int32_t frame, const CSprite& sprite);
    // The mesh's triangles placed at (x, y) and turned, in runs the batch can take.
    void DrawMesh(float x, float y, float angle, uint32_t colour, DeviceTexture* texture);

    // Appends one mesh vertex, doubling the capacity (from 1) when full.
    void PushVertex(float x, float y, float u, float v);

    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    bool m_enabled = false;
    int32_t m_tileModes[NINESLICE_MODE_COUNT] = {};
    bool m_dirty = true;  // the cached mesh no longer matches

    // The cached mesh of tiled layouts and what it was built for.
    float m_cachedWidth = 0.0f;
    float m_cachedHeight = 0.0f;
    int32_t m_cachedSprite = -1;
    int32_t m_cachedFrame = -1;
    float m_cachedOriginX = 0.0f;
    float m_cachedOriginY = 0.0f;
    int32_t m_meshCount = 0;     // vertices, three per triangle
    int32_t m_meshCapacity = 0;
    float* m_meshPositions = nullptr;  // x, y pairs
    float* m_meshUVs = nullptr;        // u, v pairs
};

// Keeps a sprite's nine-slice object alive: a collector root that marks the object the sprite
// carries at the time of the collection.
class Sprite_GCProxy : public QKObjectBase {
public:
    explicit Sprite_GCProxy(CSprite* sprite);
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    // Records the reference from the proxy to a newly attached object (the write barrier).
    void Reference(CNineSliceData* nineSlice);
    // The sprite lets go of the proxy: no longer a root, left to the collector.
    void Detach();

    CSprite* m_sprite;
};

// The collector kind test of sprite_set_nineslice: the object a value holds when it is a
// nine-slice object, else null.
CNineSliceData* NineSlice_FromValue(const RValue* value);
