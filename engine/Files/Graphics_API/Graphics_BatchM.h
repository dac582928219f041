// The vertex batch: all immediate drawing goes through one growing CPU array of vertices that
// share a primitive type, a texture and a vertex layout. A change of any of these, or pending
// render-state changes, flushes it: the vertices are appended to a ring of dynamic vertex
// buffers and drawn with one draw call, with the built-in shaders or the game's current shader.
//
// Also here: the five matrix slots, the clear of the current render targets, and the vertex
// buffers the ring and frozen user buffers are made of.
#pragma once

#include <cstdint>
#include <memory>

#include "layers/gpu/Gpu.h"

struct DeviceTexture;

// Primitive types (1-5 are the device's topology numbers; fans become lists when flushed).
constexpr int32_t kPrimPointList = 1;
constexpr int32_t kPrimLineList = 2;
constexpr int32_t kPrimLineStrip = 3;
constexpr int32_t kPrimTriangleList = 4;
constexpr int32_t kPrimTriangleStrip = 5;
constexpr int32_t kPrimTriangleFan = 6;

// Vertex layout keys: a built-in vertex size, or a vertex-format id (Graphics_VertexFormat.h).
constexpr uint32_t kVertexColour = 16;    // x, y, z, colour
constexpr uint32_t kVertexTextured = 24;  // u, v, colour, x, y, z
constexpr uint32_t kVertex3D = 36;        // x, y, z, nx, ny, nz, colour, u, v
constexpr uint32_t kVertexFormatIdBit = 0x1000000;

struct VertexColour {
    float x, y, z;
    uint32_t colour;  // 0xAABBGGRR
};
struct VertexTextured {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
struct Vertex3D {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Room for count vertices of the key's layout, for the given type and texture (null: none).
void* GR_Batch_AllocVertices(int32_t type, DeviceTexture* texture, uint32_t key, int32_t count);
// What is queued and not yet drawn (vertices in the layout of key; type -1 when empty).
struct BatchPending {
    int32_t type;
    DeviceTexture* texture;
    uint32_t key;
    uint32_t count;
    const void* vertices;
};
BatchPending GR_Batch_Pending();
// Draws what is pending, then sends pending render and sampler states to the device side.
void GR_Batch_Flush();
// Gives back the last count vertices allocated and not written.
void GR_Batch_Unalloc(int32_t count);
// Empties the batch without drawing (the device is gone).
void GR_Batch_Discard();
// Flushes first when the batch draws with this texture (before the texture goes away).
void GR_Batch_DropTexture(DeviceTexture* texture);
// End of a frame: the frame number moves on and the batch is emptied.
void GR_Batch_EndFrame();
constexpr int32_t GR_MaxBatchVertices() { return 0x4000; }
constexpr uint32_t GR_MinVertexRingBytes() { return 0x90000; }
uint64_t GR_Batch_FrameNumber();
// The stride of a layout key (an unknown format id prints a message and gives 1).
uint32_t GR_VertexStride(uint32_t key);

// One device vertex buffer: a ring member or a frozen user buffer.
constexpr uint32_t kVertexBufferDynamic = 0x4;
struct D3DVertexBuffer {
    D3DVertexBuffer* next = nullptr;
    uint32_t flags = 0;
    std::shared_ptr<gpu::IBuffer> buffer;
    uint32_t key = 0;
    uint32_t stride = 0;
    uint32_t offset = 0;  // write offset in bytes
    uint32_t size = 0;    // bytes
    uint64_t frame = 0;   // the frame in which it was last mapped

    bool Create(uint32_t key, uint32_t vertexCount, uint32_t flags);
    void Update(const void* data, uint32_t length);
};
// The ring of dynamic buffers, from its head.
const D3DVertexBuffer* GR_Batch_RingHead();
int32_t GR_Batch_RingCount();
void GR_Batch_FreeRing();

void GR_D3D_DrawPrimitive(int32_t type, int32_t count, uint32_t offset, uint32_t key, D3DVertexBuffer* buffer);
void GR_D3D_DrawVertexBuffer(int32_t type, int32_t count, uint32_t offset, uint32_t key, DeviceTexture* texture,
                             D3DVertexBuffer* buffer);

// Clear flags: bit 0 colour, bit 1 depth and stencil. colour is 0xAABBGGRR.
constexpr uint32_t kClearColour = 1;
constexpr uint32_t kClearDepth = 2;
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t unused, uint32_t flags);

// Matrix slots: 0 view, 1 projection, 2 world, 3 world x view, 4 world x view x projection.
constexpr int32_t kMatrixView = 0;
constexpr int32_t kMatrixProjection = 1;
constexpr int32_t kMatrixWorld = 2;
constexpr int32_t kMatrixWorldView = 3;
constexpr int32_t kMatrixWorldViewProjection = 4;
void GR_GetMatrix(int32_t slot, float out[16]);
void GR_SetMatrix(int32_t slot, const float matrix[16]);
// A null pointer keeps that matrix.
void GR_SetMatrices(const float* world, const float* view, const float* projection);

// The built-in shader set (created at device start and rebuild) and everything the batch owns
// on the device.
void GR_D3D_CreateBuiltinShaders();
void GR_D3D_FreeVertexObjects();
// 1: fog is computed per vertex on this device.
int32_t GR_D3D_FogMethod();

// Counters for the debug overlay; totals unless named per frame.
struct BatchStats {
    uint64_t drawCalls = 0;
    uint64_t allocations = 0;
    uint32_t verticesThisFrame = 0;
    uint32_t mostVertices = 0;  // in any frame
    uint32_t largestBatch = 0;
    uint32_t mostBuffersTried = 0;  // in one flush
    uint64_t clears = 0;
};
BatchStats& GR_Batch_Stats();
