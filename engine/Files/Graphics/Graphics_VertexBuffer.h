// Vertex buffers that game code builds vertex by vertex (vertex_begin, the element writers,
// vertex_end), submits with a primitive type and a texture, and may freeze into a static device
// buffer. Handles index a table of 32 slots at first, doubling when full; freed slots are reused.
//
// Two sets of element writers exist under the same builtin names: checked ones (the default)
// that find each element in the format, and unchecked ones for speed that write elements in call
// order; tsl_release_mode switches between them. A frozen buffer keeps its bytes, so that its
// device buffer can be made again after a device rebuild.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

struct D3DVertexBuffer;
struct VertexFormat;

constexpr uint32_t kVertexBufferNoFormat = 0xFFFFFFFFu;

struct VertexBuffer {
    uint8_t* data = nullptr;
    uint32_t capacity = 0;         // bytes of data
    uint32_t used = 0;             // where the next vertex starts
    int32_t elementsWritten = 0;   // unchecked writers: elements of the current vertex
    int32_t elementsPerVertex = 0;
    uint32_t bitsWritten = 0;      // checked writers: elements of the current vertex
    int32_t vertexCount = 0;
    bool frozen = false;
    uint32_t buildingFormat = kVertexBufferNoFormat;
    uint32_t finishedFormat = kVertexBufferNoFormat;
    VertexFormat* format = nullptr;          // while building
    D3DVertexBuffer* device = nullptr;       // a frozen buffer's device copy
};

// The buffer of a handle, or null.
VertexBuffer* VertexBuffer_Get(int32_t handle);
int32_t VertexBuffer_TableSize();
// Releases every frozen buffer's device copy (device rebuild, shutdown); submitting makes it again.
void VertexBuffer_ReleaseFrozen();
// Frees every buffer and the table.
void VertexBuffer_FreeAll();

// The vertices of a finished buffer into the batch: in one piece when they fit, else in chunks
// of whole primitives (strips and fans repeat their shared vertices).
void VertexBuffer_SubmitToBatch(const VertexBuffer& buffer, const VertexFormat& format, int32_t type,
                                struct DeviceTexture* texture);

// Registers the vertex buffer builtins (checked writers) and tsl_release_mode.
void VertexBuffer_RegisterBuiltins();
// true: the unchecked writers, vertex_submit and vertex_freeze under the same names.
void VertexBuffer_SetReleaseMode(bool release);

// Direct routines of compiled code.
void Vertex_BeginDirect(int32_t buffer, uint32_t format);
void Vertex_EndDirect(int32_t buffer);
void Vertex_PositionDirect(int32_t buffer, float x, float y);
void Vertex_TexcoordDirect(int32_t buffer, float u, float v);
void Vertex_ColourDirect(int32_t buffer, uint32_t colour, float alpha);
