#include "Files/Graphics/Graphics_VertexFormat.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kBuckets = 128;
constexpr int32_t kMaxElements = 32;

VertexFormat* g_buckets[kBuckets];
VertexFormat* g_lastFound = nullptr;
uint32_t g_nextNumber = 0;

// The format under construction, held apart from the table.
VertexFormat* g_building = nullptr;
uint32_t g_nextBit = 1;

gpu::Format DeviceFormat(int32_t type) {
    switch (type) {
        case kVertexTypeFloat1: return gpu::Format::R32_Float;
        case kVertexTypeFloat2: return gpu::Format::R32G32_Float;
        case kVertexTypeFloat3: return gpu::Format::R32G32B32_Float;
        case kVertexTypeFloat4: return gpu::Format::R32G32B32A32_Float;
        case kVertexTypeColour: return gpu::Format::R8G8B8A8_UNorm;
        case kVertexTypeUByte4: return gpu::Format::R8G8B8A8_UInt;
        default: return gpu::Format::Unknown;
    }
}

void FreeFormat(VertexFormat* format) {
    VertexFormat_FreeElementDescs(format);
    QK_FREE(format->elements);
    QK_FREE(format);
}

void AppendElement(VertexFormat* format, int32_t type, int32_t usage) {
    if (usage == kVertexUsageBlendWeight || usage == kVertexUsageBlendIndices) usage = kVertexUsageTexCoord;
    const uint32_t offset = format->stride;
    format->elements = static_cast<VertexElement*>(
        QK_REALLOC(format->elements, sizeof(VertexElement) * uint32_t(format->elementCount + 1)));
    format->elements[format->elementCount++] = VertexElement{offset, type, usage, g_nextBit};
    format->allMask |= g_nextBit;
    format->stride = offset + VertexFormat_TypeSize(type);
    format->usageMask |= 1u << usage;
    g_nextBit <<= 1;
}

void BuildElementDescs(VertexFormat* format) {
    format->descs = static_cast<VertexElementDesc*>(QK_ALLOC_ZERO(sizeof(VertexElementDesc) * uint32_t(format->elementCount)));
    for (int32_t i = 0; i < format->elementCount; ++i) {
        const VertexElement& element = format->elements[i];
        uint32_t semanticIndex = 0;
        for (int32_t j = 0; j < i; ++j) semanticIndex += format->elements[j].usage == element.usage ? 1 : 0;
        format->descs[i] = VertexElementDesc{element.usage, semanticIndex, DeviceFormat(element.type), element.offset};
    }
}

// The named adders check that a format is being made and that it has room for another element.
void AddNamed(const char* builtin, int32_t type, int32_t usage) {
    if (g_building == nullptr) {
        Code_Error("%s(): haven't started a new format.", builtin);
        return;
    }
    if (g_nextBit == 0) {
        Code_Error("%s(): Too many elements", builtin);
        return;
    }
    AppendElement(g_building, type, usage);
}

}  // namespace

uint32_t VertexFormat_TypeSize(int32_t type) {
    switch (type) {
        case kVertexTypeFloat1: return 4;
        case kVertexTypeFloat2: return 8;
        case kVertexTypeFloat3: return 12;
        case kVertexTypeFloat4: return 16;
        case kVertexTypeColour: return 4;
        case kVertexTypeUByte4: return 4;
        default: return 0;
    }
}

VertexFormat* VertexFormat_Find(uint32_t id) {
    if (g_lastFound != nullptr && g_lastFound->id == id) return g_lastFound;
    for (VertexFormat* format = g_buckets[id & (kBuckets - 1)]; format != nullptr; format = format->nextInBucket) {
        if (format->id == id) {
            g_lastFound = format;
            return format;
        }
    }
    g_lastFound = nullptr;
    return nullptr;
}

void VertexFormat_FreeElementDescs(VertexFormat* format) {
    QK_FREE(format->descs);
    format->descs = nullptr;
}

void VertexFormat_DeleteAll() {
    GR_Batch_Flush();
    for (VertexFormat*& bucket : g_buckets) {
        while (bucket != nullptr) {
            VertexFormat* next = bucket->nextInBucket;
            FreeFormat(bucket);
            bucket = next;
        }
    }
    g_lastFound = nullptr;
    if (g_building != nullptr) FreeFormat(g_building);
    g_building = nullptr;
    g_nextBit = 1;
}

void VertexFormat_Begin() {
    if (g_building != nullptr) {
        Code_Error("vertex_format_begin(): Can't start a new format, still creating another one.");
        return;
    }
    g_building = static_cast<VertexFormat*>(QK_ALLOC_ZERO(sizeof(VertexFormat)));
    g_nextBit = 1;
}

// The custom adder checks only the type and usage ranges; while no format is being made, or
// once it holds 32 elements, it refuses with the named adders' messages.
void VertexFormat_Add(int32_t type, int32_t usage) {
    if (type < kVertexTypeFloat1 || type > kVertexTypeUByte4) {
        Code_Error("vertex_format_add_custom(): illegal types");
        return;
    }
    if (usage < kVertexUsagePosition || usage > kVertexUsageMax) {
        Code_Error("vertex_format_add_custom(): illegal usage");
        return;
    }
    AddNamed("vertex_format_add_custom", type, usage);
}

uint32_t VertexFormat_End() {
    if (g_building == nullptr) {
        Code_Error("vertex_format_end(): Can't end format, you haven't started one yet.");
        return 0;
    }
    VertexFormat* format = g_building;
    format->id = g_nextNumber++ | kVertexFormatIdBit;
    VertexFormat** tail = &g_buckets[format->id & (kBuckets - 1)];
    while (*tail != nullptr) tail = &(*tail)->nextInBucket;
    *tail = format;
    BuildElementDescs(format);
    g_building = nullptr;
    g_nextBit = 1;
    return format->id;
}

// Vertex buffers that still name the id are left alone: their submits report it as invalid.
void VertexFormat_Delete(uint32_t id) {
    GR_Batch_Flush();
    VertexFormat* format = VertexFormat_Find(id);
    if (format == nullptr) return;
    if (g_lastFound == format) g_lastFound = nullptr;
    VertexFormat** link = &g_buckets[id & (kBuckets - 1)];
    while (*link != format) link = &(*link)->nextInBucket;
    *link = format->nextInBucket;
    FreeFormat(format);
}

// ------------------------------------------------------------------------------------------------
// Builtins.

void F_VertexFormatBegin(RValue*, CInstance*, CInstance*, int32_t argc, RValue*) {
    if (argc != 0) {
        Code_Error("vertex_format_begin(): Illegal argument count");
        return;
    }
    VertexFormat_Begin();
}

void F_VertexFormatAddPosition(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    AddNamed("vertex_format_add_position", kVertexTypeFloat2, kVertexUsagePosition);
}

void F_VertexFormatAddPosition3D(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    AddNamed("vertex_format_add_position_3d", kVertexTypeFloat3, kVertexUsagePosition);
}

void F_VertexFormatAddColour(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    AddNamed("vertex_format_add_colour", kVertexTypeColour, kVertexUsageColour);
}

void F_VertexFormatAddNormal(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    AddNamed("vertex_format_add_normal", kVertexTypeFloat3, kVertexUsageNormal);
}

void F_VertexFormatAddTexcoord(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    AddNamed("vertex_format_add_textcoord", kVertexTypeFloat2, kVertexUsageTexCoord);
}

void F_VertexFormatAddCustom(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    VertexFormat_Add(QKGetInt32(args, 0), QKGetInt32(args, 1));
}

void F_VertexFormatEnd(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const uint32_t id = VertexFormat_End();
    if (id != 0) RValue_SetReal(result, double(id));
}

void F_VertexFormatDelete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    VertexFormat_Delete(QKGetUint32(args, 0));
}

void VertexFormat_RegisterBuiltins() {
    Function_Add("vertex_format_begin", F_VertexFormatBegin, 0);
    Function_Add("vertex_format_add_position", F_VertexFormatAddPosition, 0);
    Function_Add("vertex_format_add_position_3d", F_VertexFormatAddPosition3D, 0);
    Function_Add("vertex_format_add_colour", F_VertexFormatAddColour, 0);
    Function_Add("vertex_format_add_color", F_VertexFormatAddColour, 0);
    Function_Add("vertex_format_add_normal", F_VertexFormatAddNormal, 0);
    Function_Add("vertex_format_add_textcoord", F_VertexFormatAddTexcoord, 0);
    Function_Add("vertex_format_add_texcoord", F_VertexFormatAddTexcoord, 0);
    Function_Add("vertex_format_add_custom", F_VertexFormatAddCustom, 2);
    Function_Add("vertex_format_end", F_VertexFormatEnd, 0);
    Function_Add("vertex_format_delete", F_VertexFormatDelete, 1);
}
