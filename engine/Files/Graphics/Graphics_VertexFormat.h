// Vertex formats: game code describes its own vertex layouts with the vertex_format_* builtins
// (begin, add elements in order, end) and receives an id with bit 0x1000000 set. The id is a
// layout key of the vertex batch and what vertex buffers and game shaders' input layouts are
// built from.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Function.h"
#include "layers/gpu/Gpu_Types.h"

// Element types (the engine's vertex type constants).
constexpr int32_t kVertexTypeFloat1 = 1;
constexpr int32_t kVertexTypeFloat2 = 2;
constexpr int32_t kVertexTypeFloat3 = 3;
constexpr int32_t kVertexTypeFloat4 = 4;
constexpr int32_t kVertexTypeColour = 5;
constexpr int32_t kVertexTypeUByte4 = 6;

// Element usages (the engine's vertex usage constants); up to 14.
constexpr int32_t kVertexUsagePosition = 1;
constexpr int32_t kVertexUsageColour = 2;
constexpr int32_t kVertexUsageNormal = 3;
constexpr int32_t kVertexUsageTexCoord = 4;
constexpr int32_t kVertexUsageBlendWeight = 5;
constexpr int32_t kVertexUsageBlendIndices = 6;
constexpr int32_t kVertexUsageMax = 14;

// Usage masks the batch chooses built-in shaders by.
constexpr uint32_t kUsageMaskColour = 6;         // position, colour
constexpr uint32_t kUsageMaskTextured = 22;      // + texture coordinate
constexpr uint32_t kUsageMask3D = 30;            // + normal

struct VertexElement {
    uint32_t offset;
    int32_t type;
    int32_t usage;
    uint32_t bit;
};

// The device's description of one element: usage and semantic index instead of a name (the
// shader layer names them), format and byte offset; slot 0, per vertex.
struct VertexElementDesc {
    int32_t usage;
    uint32_t semanticIndex;
    gpu::Format format;
    uint32_t offset;
};

struct VertexFormat {
    uint32_t id;
    int32_t elementCount;
    VertexElement* elements;
    uint32_t allMask;
    uint32_t stride;
    uint32_t usageMask;
    VertexElementDesc* descs;  // built when the format ends
    VertexFormat* nextInBucket;
};

// Bytes of an element type (0 for an unknown type).
uint32_t VertexFormat_TypeSize(int32_t type);
// null when the id is not a format.
VertexFormat* VertexFormat_Find(uint32_t id);
void VertexFormat_DeleteAll();
void VertexFormat_FreeElementDescs(VertexFormat* format);

// Engine-side construction, as the builtins do it (each refusal raises the builtin's error).
void VertexFormat_Begin();
void VertexFormat_Add(int32_t type, int32_t usage);
uint32_t VertexFormat_End();
void VertexFormat_Delete(uint32_t id);

// The builtins, for the builtin table.
void F_VertexFormatBegin(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddPosition(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddPosition3D(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddColour(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddNormal(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddTexcoord(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatAddCustom(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatEnd(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_VertexFormatDelete(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Adds the vertex-format builtins to the builtin table (part of the graphics area's
// registration at start-up).
void VertexFormat_RegisterBuiltins();
