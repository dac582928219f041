#include "Files/Graphics/Graphics_VertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureRef.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kVertexBufferDefaultBytes = 32768;
constexpr uint32_t kVertexBufferMinimumBytes = 256;
constexpr int32_t kVertexBufferFirstTable = 32;

std::vector<VertexBuffer*> g_vertexBuffers;

int32_t VertexBuffer_Add(uint32_t capacity) {
    auto* buffer = new VertexBuffer();
    buffer->data = static_cast<uint8_t*>(QK_ALLOC_ZERO(capacity));
    buffer->capacity = capacity;
    auto empty = std::find(g_vertexBuffers.begin(), g_vertexBuffers.end(), nullptr);
    if (empty != g_vertexBuffers.end()) {
        *empty = buffer;
        return int32_t(empty - g_vertexBuffers.begin());
    }
    const size_t first = g_vertexBuffers.size();
    g_vertexBuffers.resize(first == 0 ? kVertexBufferFirstTable : first * 2, nullptr);
    g_vertexBuffers[first] = buffer;
    return int32_t(first);
}

void VertexBuffer_Destroy(VertexBuffer* buffer) {
    if (buffer == nullptr) return;
    QK_FREE(buffer->data);
    delete buffer->device;
    delete buffer;
}

// Room for one more vertex (and for `extra` bytes at the write position).
void VertexBuffer_Grow(VertexBuffer& buffer, uint32_t stride) {
    if (uint64_t(buffer.capacity) >= uint64_t(buffer.used) + stride) return;
    const uint64_t grown = uint64_t(buffer.capacity) + buffer.capacity / 2 + stride;
    const uint32_t capacity = uint32_t(std::min<uint64_t>(grown, 0xFFFFFFF0u));
    auto* data = static_cast<uint8_t*>(QK_ALLOC_ZERO(capacity));
    if (buffer.data != nullptr) std::memcpy(data, buffer.data, buffer.used);
    QK_FREE(buffer.data);
    buffer.data = data;
    buffer.capacity = capacity;
}

uint32_t VertexBuffer_ColourWord(int32_t colour, double alpha) {
    const double scaled = alpha * 255.0;
    const uint32_t byte = scaled >= 256.0 ? 255u : scaled < 0.0 ? 0u : uint32_t(scaled);
    return (byte << 24) | (uint32_t(colour) & 0xFFFFFFu);
}

// ------------------------------------------------------------------------------------------------
// The element writers.

// What a writer writes: its type and usage (0: any usage) and its values as bytes.
struct VertexElementWrite {
    const char* builtin;
    int32_t type;
    int32_t usage;      // 0: the first element of the type, whatever its usage
    int32_t argCount;   // as registered, with the buffer
    uint8_t bytes[16];
    uint32_t size;
};

void VertexWrite_Floats(VertexElementWrite& write, const RValue* args, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const float value = QKGetFloat(args, i + 1);
        std::memcpy(write.bytes + i * 4, &value, 4);
    }
    write.size = uint32_t(count) * 4;
}

void VertexWrite_Word(VertexElementWrite& write, uint32_t word) {
    std::memcpy(write.bytes, &word, 4);
    write.size = 4;
}

// The values of a writer's arguments; false for a writer name this file does not know.
void VertexWrite_Read(VertexElementWrite& write, const RValue* args) {
    switch (write.type) {
        case kVertexTypeFloat1: VertexWrite_Floats(write, args, 1); break;
        case kVertexTypeFloat2: VertexWrite_Floats(write, args, 2); break;
        case kVertexTypeFloat3: VertexWrite_Floats(write, args, 3); break;
        case kVertexTypeFloat4: VertexWrite_Floats(write, args, 4); break;
        case kVertexTypeColour:
            if (write.argCount == 3) {
                VertexWrite_Word(write, VertexBuffer_ColourWord(QKGetInt32(args, 1), QKGetReal(args, 2)));
            } else {
                VertexWrite_Word(write, QKGetUint32(args, 1));
            }
            break;
        case kVertexTypeUByte4: {
            uint32_t word = 0;
            for (int32_t i = 0; i < 4; ++i) word |= (uint32_t(QKGetInt32(args, i + 1)) & 0xFFu) << (8 * i);
            VertexWrite_Word(write, word);
            break;
        }
        default: write.size = 0;
    }
}

// Checked: the element of the format the writer fills, at its format offset.
void VertexWrite_Checked(VertexElementWrite& write, int32_t argc, RValue* args) {
    if (argc != write.argCount) {
        Code_Error("VERTEX BUILDER: Illegal argument count");
        return;
    }
    VertexBuffer* buffer = VertexBuffer_Get(QKGetInt32(args, 0));
    if (buffer == nullptr || buffer->frozen) {
        Code_Error("VERTEX BUILDER: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->buildingFormat == kVertexBufferNoFormat) {
        Code_Error("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return;
    }
    const VertexFormat* format = buffer->format;
    if (format == nullptr) {
        Code_Error("VERTEX BUILDER: vertex format invalid\n\n");
        return;
    }
    if (buffer->bitsWritten == 0) VertexBuffer_Grow(*buffer, format->stride);
    const VertexElement* found = nullptr;
    bool onlyWritten = false;
    for (int32_t i = 0; i < format->elementCount && found == nullptr; ++i) {
        const VertexElement& element = format->elements[i];
        if (element.type != write.type || (write.usage != 0 && element.usage != write.usage)) continue;
        if ((buffer->bitsWritten & element.bit) != 0) {
            onlyWritten = true;
            continue;
        }
        found = &element;
    }
    if (found == nullptr) {
        Code_Error(onlyWritten ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                               : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
        return;
    }
    VertexWrite_Read(write, args);
    buffer->bitsWritten |= found->bit;
    if (write.usage != 0) {
        for (const VertexElement* earlier = format->elements; earlier != found; ++earlier) {
            if ((buffer->bitsWritten & earlier->bit) == 0) {
                Console_Debug().Output(
                    "warning - %s - vertex buffer is being filled out of order, should be filled in same order as "
                    "format declaration\n",
                    write.builtin);
            }
        }
    }
    uint8_t* at = buffer->data + buffer->used + found->offset;
    if (buffer->bitsWritten == format->allMask) {
        buffer->bitsWritten = 0;
        ++buffer->vertexCount;
        buffer->used += format->stride;
    }
    std::memcpy(at, write.bytes, std::min<uint32_t>(write.size, VertexFormat_TypeSize(found->type)));
}

// Unchecked: the values at the write position, in call order. A handle naming no buffer being
// built is ignored rather than trusted.
void VertexWrite_Unchecked(VertexBuffer* buffer, const uint8_t* bytes, uint32_t size) {
    if (buffer == nullptr || buffer->frozen || buffer->format == nullptr) return;
    VertexBuffer_Grow(*buffer, std::max(buffer->format->stride, size));
    if (uint64_t(buffer->capacity) < uint64_t(buffer->used) + size) return;
    std::memcpy(buffer->data + buffer->used, bytes, size);
    buffer->used += size;
    if (++buffer->elementsWritten >= buffer->elementsPerVertex) {
        ++buffer->vertexCount;
        buffer->elementsWritten = 0;
    }
}

void VertexWrite_UncheckedBuiltin(VertexElementWrite& write, int32_t argc, RValue* args) {
    CBuiltinArgs<5> a(argc, args);
    VertexWrite_Read(write, a.Values());
    VertexWrite_Unchecked(VertexBuffer_Get(QKGetInt32(a.Values(), 0)), write.bytes, write.size);
}

#define VERTEX_WRITER(routine, name, type, usage, count)                                        \
    QK_BUILTIN(F_##routine##_checked) {                                                        \
        VertexElementWrite write{name, type, usage, count, {}, 0};                              \
        VertexWrite_Checked(write, argc, args);                                                 \
    }                                                                                           \
    QK_BUILTIN(F_##routine##_unchecked) {                                                      \
        VertexElementWrite write{name, type, usage, count, {}, 0};                              \
        VertexWrite_UncheckedBuiltin(write, argc, args);                                        \
    }

VERTEX_WRITER(vertex_position, "vertex_position", kVertexTypeFloat2, kVertexUsagePosition, 3)
VERTEX_WRITER(vertex_position_3d, "vertex_position_3d", kVertexTypeFloat3, kVertexUsagePosition, 4)
VERTEX_WRITER(vertex_colour, "vertex_colour", kVertexTypeColour, kVertexUsageColour, 3)
VERTEX_WRITER(vertex_argb, "vertex_argb", kVertexTypeColour, kVertexUsageColour, 2)
VERTEX_WRITER(vertex_texcoord, "vertex_texcoord", kVertexTypeFloat2, kVertexUsageTexCoord, 3)
VERTEX_WRITER(vertex_normal, "vertex_normal", kVertexTypeFloat3, kVertexUsageNormal, 4)
VERTEX_WRITER(vertex_float1, "vertex_float1", kVertexTypeFloat1, 0, 2)
VERTEX_WRITER(vertex_float2, "vertex_float2", kVertexTypeFloat2, 0, 3)
VERTEX_WRITER(vertex_float3, "vertex_float3", kVertexTypeFloat3, 0, 4)
VERTEX_WRITER(vertex_float4, "vertex_float4", kVertexTypeFloat4, 0, 5)
VERTEX_WRITER(vertex_ubyte4, "vertex_ubyte4", kVertexTypeUByte4, 0, 5)

#undef VERTEX_WRITER

// ------------------------------------------------------------------------------------------------
// Creating, building and deleting.

QK_BUILTIN(F_vertex_create_buffer) {
    if (argc != 0) {
        Code_Error("vertex_create_buffer: Illegal argument count");
        return;
    }
    Builtin_ReturnReal(result, VertexBuffer_Add(kVertexBufferDefaultBytes));
}

QK_BUILTIN(F_vertex_create_buffer_ext) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, VertexBuffer_Add(std::max(QKGetUint32(a.Values(), 0), kVertexBufferMinimumBytes)));
}

// A new finished buffer holding `bytes` bytes of a byte buffer from `offset` (continuing at its
// start when it wraps); -1 after the builtin's error.
int32_t VertexBuffer_FromBytes(const char* builtin, int32_t byteBuffer, uint32_t formatId, int64_t offset,
                               int64_t vertices, bool exactSize) {
    IBuffer* source = Buffer_Get(byteBuffer);
    if (source == nullptr) {
        Code_Error("%s: specified buffer doesn't exists", builtin);
        return -1;
    }
    const VertexFormat* format = VertexFormat_Find(formatId);
    if (format == nullptr) {
        Code_Error("%s: specified vertex format doesn't exist", builtin);
        return -1;
    }
    const int64_t bytes = vertices < 0 ? source->m_used : vertices * int64_t(format->stride);
    const bool wraps = source->m_type == BUFFER_WRAP && source->m_size > 0;
    const bool inside = offset >= 0 && bytes >= 0 && (wraps || offset + bytes <= source->m_size);
    if (!inside || bytes > 0x7FFFFFF0) {
        Code_Error("%s: could not create vertex buffer", builtin);
        return -1;
    }
    const uint32_t capacity = exactSize ? std::max<uint32_t>(uint32_t(bytes), 1) : std::max(uint32_t(bytes), kVertexBufferMinimumBytes);
    const int32_t handle = VertexBuffer_Add(capacity);
    VertexBuffer& buffer = *g_vertexBuffers[size_t(handle)];
    for (int64_t i = 0; i < bytes; ++i) {
        buffer.data[i] = source->m_data[wraps ? (offset + i) % source->m_size : offset + i];
    }
    buffer.used = uint32_t(bytes);
    buffer.vertexCount = format->stride > 0 ? int32_t(bytes / format->stride) : 0;
    buffer.finishedFormat = formatId;
    return handle;
}

QK_BUILTIN(F_vertex_create_buffer_from_buffer) {
    Builtin_ReturnReal(result, -1);
    if (argc != 2) {
        Code_Error("vertex_create_buffer_from_buffer: Illegal argument count");
        return;
    }
    Builtin_ReturnReal(result, VertexBuffer_FromBytes("vertex_create_buffer_from_buffer", QKGetInt32(args, 0),
                                                      QKGetUint32(args, 1), 0, -1, false));
}

QK_BUILTIN(F_vertex_create_buffer_from_buffer_ext) {
    Builtin_ReturnReal(result, -1);
    if (argc != 4) {
        Code_Error("vertex_create_buffer_from_buffer_ext: Illegal argument count");
        return;
    }
    Builtin_ReturnReal(result, VertexBuffer_FromBytes("vertex_create_buffer_from_buffer_ext", QKGetInt32(args, 0),
                                                      QKGetUint32(args, 1), QKGetInt64(args, 2),
                                                      std::max<int64_t>(QKGetInt64(args, 3), 0), true));
}

QK_BUILTIN(F_vertex_delete_buffer) {
    if (argc != 1) {
        Code_Error("vertex_delete_buffer: Illegal argument count");
        return;
    }
    const int32_t handle = QKGetInt32(args, 0);
    VertexBuffer* buffer = VertexBuffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    VertexBuffer_Destroy(buffer);
    g_vertexBuffers[size_t(handle)] = nullptr;
}

void VertexBuffer_Begin(int32_t handle, uint32_t formatId) {
    VertexBuffer* buffer = VertexBuffer_Get(handle);
    if (buffer == nullptr || buffer->frozen) {
        Code_Error("Illegal vertex buffer specified");
        return;
    }
    VertexFormat* format = VertexFormat_Find(formatId);
    if (format == nullptr) {
        Code_Error("Illegal vertex format specified");
        return;
    }
    buffer->used = 0;
    buffer->vertexCount = 0;
    buffer->elementsWritten = 0;
    buffer->bitsWritten = 0;
    buffer->elementsPerVertex = format->elementCount;
    buffer->buildingFormat = formatId;
    buffer->format = format;
}

void VertexBuffer_End(int32_t handle) {
    VertexBuffer* buffer = VertexBuffer_Get(handle);
    if (buffer == nullptr || buffer->frozen) {
        Code_Error("Illegal vertex buffer specified.");
        return;
    }
    if (buffer->bitsWritten != 0) {
        Code_Error("Must finish writing vertex before end.");
        return;
    }
    buffer->finishedFormat = buffer->buildingFormat;
    buffer->buildingFormat = kVertexBufferNoFormat;
    buffer->format = nullptr;
}

QK_BUILTIN(F_vertex_begin) {
    CBuiltinArgs<2> a(argc, args);
    VertexBuffer_Begin(QKGetInt32(a.Values(), 0), QKGetUint32(a.Values(), 1));
}

QK_BUILTIN(F_vertex_end) {
    CBuiltinArgs<1> a(argc, args);
    VertexBuffer_End(QKGetInt32(a.Values(), 0));
}

// ------------------------------------------------------------------------------------------------
// Submitting and freezing.

// The texture a submit names: a texture id, a page entry the engine holds, or none.
DeviceTexture* VertexBuffer_Texture(intptr_t reference) {
    const TextureRefTarget target = TextureRef_Resolve(reference);
    if (target.kind != TextureRefKind::Id && target.kind != TextureRefKind::Entry) return nullptr;
    return GR_Texture_Exists(target.textureId) ? GR_Texture_GetHandle(target.textureId) : nullptr;
}

bool VertexBuffer_MakeDevice(VertexBuffer& buffer) {
    if (buffer.device != nullptr) return true;
    auto* device = new D3DVertexBuffer();
    if (!device->Create(buffer.finishedFormat, uint32_t(std::max(buffer.vertexCount, 1)), 0)) {
        delete device;
        return false;
    }
    device->Update(buffer.data, buffer.used);
    buffer.device = device;
    return true;
}

void VertexBuffer_Submit(VertexBuffer& buffer, int32_t type, DeviceTexture* texture, bool checked) {
    if (buffer.frozen && type != kPrimTriangleFan) {
        if (!VertexBuffer_MakeDevice(buffer)) return;
        GR_Batch_Flush();
        GR_D3D_DrawVertexBuffer(type, buffer.vertexCount, 0, buffer.finishedFormat, texture, buffer.device);
        return;
    }
    const VertexFormat* format = VertexFormat_Find(buffer.finishedFormat);
    if (format == nullptr) {
        if (checked) Code_Error("vertex_submit: vertex format invalid");
        return;
    }
    if (Shader_GetApplied() == nullptr && (format->usageMask & kUsageMaskColour) != kUsageMaskColour) {
        if (checked) {
            Code_Error("vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need "
                       "position and colour)");
        }
        return;
    }
    VertexBuffer_SubmitToBatch(buffer, *format, type, texture);
}

void VertexBuffer_SubmitBuiltin(RValue* result, int32_t argc, RValue* args, bool checked) {
    Builtin_ReturnReal(result, -1);
    if (checked && argc != 3) {
        Code_Error("vertex_submit: Illegal argument count");
        return;
    }
    CBuiltinArgs<3> a(argc, args);
    VertexBuffer* buffer = VertexBuffer_Get(QKGetInt32(a.Values(), 0));
    if (buffer == nullptr) {
        if (checked) Code_Error("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->finishedFormat == kVertexBufferNoFormat) {
        if (checked) Code_Error("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    const int32_t type = QKGetInt32(a.Values(), 1);
    if (type < kPrimPointList || type > (buffer->frozen ? kPrimTriangleStrip : kPrimTriangleFan)) {
        if (checked) Code_Error("vertex_submit: Primitive type error.");
        return;
    }
    VertexBuffer_Submit(*buffer, type, VertexBuffer_Texture(QKGetPtrOrInt(a.Values(), 2)), checked);
}

QK_BUILTIN(F_vertex_submit_checked) { VertexBuffer_SubmitBuiltin(result, argc, args, true); }
QK_BUILTIN(F_vertex_submit_unchecked) { VertexBuffer_SubmitBuiltin(result, argc, args, false); }

void VertexBuffer_FreezeBuiltin(RValue* result, int32_t argc, RValue* args, bool checked) {
    Builtin_ReturnReal(result, -1);
    if (checked && argc != 1) {
        Code_Error("vertex_freeze: Illegal argument count");
        return;
    }
    CBuiltinArgs<1> a(argc, args);
    VertexBuffer* buffer = VertexBuffer_Get(QKGetInt32(a.Values(), 0));
    if (buffer == nullptr || buffer->frozen) {
        if (checked) Code_Error("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    if (buffer->finishedFormat == kVertexBufferNoFormat || buffer->buildingFormat != kVertexBufferNoFormat) {
        if (checked) Code_Error("vertex_freeze: must end the vertex builder first");
        return;
    }
    // The bytes stay: a device rebuild makes the device copy again from them.
    VertexBuffer_MakeDevice(*buffer);
    buffer->frozen = true;
}

QK_BUILTIN(F_vertex_freeze_checked) { VertexBuffer_FreezeBuiltin(result, argc, args, true); }
QK_BUILTIN(F_vertex_freeze_unchecked) { VertexBuffer_FreezeBuiltin(result, argc, args, false); }

QK_BUILTIN(F_vertex_get_number) {
    if (argc != 1) {
        Code_Error("vertex_get_number: Illegal argument count");
        return;
    }
    const VertexBuffer* buffer = VertexBuffer_Get(QKGetInt32(args, 0));
    if (buffer == nullptr) {
        Code_Error("vertex_get_number: specified vertex buffer doesn't exists");
        return;
    }
    Builtin_ReturnReal(result, buffer->vertexCount);
}

QK_BUILTIN(F_vertex_get_buffer_size) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t handle = QKGetInt32(a.Values(), 0);
    Builtin_ReturnReal(result, -1);
    if (handle < 0 || size_t(handle) >= g_vertexBuffers.size()) {
        Code_Error("Vertex Buffer index is out of range");
        return;
    }
    if (const VertexBuffer* buffer = g_vertexBuffers[size_t(handle)]) Builtin_ReturnReal(result, buffer->capacity);
}

QK_BUILTIN(F_tsl_release_mode) {
    CBuiltinArgs<1> a(argc, args);
    VertexBuffer_SetReleaseMode(QKGetReal(a.Values(), 0) >= 0.5);
}

struct VertexBufferSwap {
    const char* name;
    QKBuiltinRoutine checked;
    QKBuiltinRoutine unchecked;
    int32_t argCount;
};

const VertexBufferSwap kVertexBufferSwaps[] = {
    {"vertex_position", F_vertex_position_checked, F_vertex_position_unchecked, 3},
    {"vertex_position_3d", F_vertex_position_3d_checked, F_vertex_position_3d_unchecked, 4},
    {"vertex_colour", F_vertex_colour_checked, F_vertex_colour_unchecked, 3},
    {"vertex_color", F_vertex_colour_checked, F_vertex_colour_unchecked, 3},
    {"vertex_argb", F_vertex_argb_checked, F_vertex_argb_unchecked, 2},
    {"vertex_texcoord", F_vertex_texcoord_checked, F_vertex_texcoord_unchecked, 3},
    {"vertex_normal", F_vertex_normal_checked, F_vertex_normal_unchecked, 4},
    {"vertex_float1", F_vertex_float1_checked, F_vertex_float1_unchecked, 2},
    {"vertex_float2", F_vertex_float2_checked, F_vertex_float2_unchecked, 3},
    {"vertex_float3", F_vertex_float3_checked, F_vertex_float3_unchecked, 4},
    {"vertex_float4", F_vertex_float4_checked, F_vertex_float4_unchecked, 5},
    {"vertex_ubyte4", F_vertex_ubyte4_checked, F_vertex_ubyte4_unchecked, 5},
    {"vertex_submit", F_vertex_submit_checked, F_vertex_submit_unchecked, 3},
    {"vertex_freeze", F_vertex_freeze_checked, F_vertex_freeze_unchecked, 1},
};

const BuiltinTableEntry kVertexBufferRows[] = {
    {"vertex_create_buffer", F_vertex_create_buffer, 0},
    {"vertex_create_buffer_ext", F_vertex_create_buffer_ext, 1},
    {"vertex_create_buffer_from_buffer", F_vertex_create_buffer_from_buffer, 2},
    {"vertex_create_buffer_from_buffer_ext", F_vertex_create_buffer_from_buffer_ext, 4},
    {"vertex_delete_buffer", F_vertex_delete_buffer, 1},
    {"vertex_begin", F_vertex_begin, 2},
    {"vertex_end", F_vertex_end, 1},
    {"vertex_get_number", F_vertex_get_number, 1},
    {"vertex_get_buffer_size", F_vertex_get_buffer_size, 1},
    {"tsl_release_mode", F_tsl_release_mode, 1},
};

// Copies `count` vertices from `first` into one batch allocation, fans led by vertex 0.
bool VertexBuffer_CopyRun(const VertexBuffer& buffer, uint32_t stride, int32_t type, DeviceTexture* texture,
                          uint32_t key, int32_t first, int32_t count, bool fanLead) {
    const int32_t total = count + (fanLead ? 1 : 0);
    auto* out = static_cast<uint8_t*>(GR_Batch_AllocVertices(type, texture, key, total));
    if (out == nullptr) return false;
    if (fanLead) {
        std::memcpy(out, buffer.data, stride);
        out += stride;
    }
    std::memcpy(out, buffer.data + size_t(first) * stride, size_t(count) * stride);
    return true;
}

}  // namespace

VertexBuffer* VertexBuffer_Get(int32_t handle) {
    return (handle >= 0 && size_t(handle) < g_vertexBuffers.size()) ? g_vertexBuffers[size_t(handle)] : nullptr;
}

int32_t VertexBuffer_TableSize() { return int32_t(g_vertexBuffers.size()); }

void VertexBuffer_ReleaseFrozen() {
    for (VertexBuffer* buffer : g_vertexBuffers) {
        if (buffer == nullptr || buffer->device == nullptr) continue;
        delete buffer->device;
        buffer->device = nullptr;
    }
}

void VertexBuffer_FreeAll() {
    for (VertexBuffer* buffer : g_vertexBuffers) VertexBuffer_Destroy(buffer);
    g_vertexBuffers.clear();
}

void VertexBuffer_SubmitToBatch(const VertexBuffer& buffer, const VertexFormat& format, int32_t type,
                                DeviceTexture* texture) {
    const uint32_t stride = std::max<uint32_t>(format.stride, 1);
    const int32_t count = std::min<int32_t>(buffer.vertexCount, int32_t(buffer.used / stride));
    if (count <= 0) return;
    if (uint64_t(stride) * uint64_t(count) < GR_MinVertexRingBytes() && count < GR_MaxBatchVertices()) {
        VertexBuffer_CopyRun(buffer, stride, type, texture, format.id, 0, count, false);
        return;
    }
    const int32_t largest = std::min<int32_t>(int32_t(GR_MinVertexRingBytes() / stride), GR_MaxBatchVertices());
    switch (type) {
        case kPrimPointList:
        case kPrimLineList:
        case kPrimTriangleList: {
            const int32_t perPrimitive = type == kPrimPointList ? 1 : type == kPrimLineList ? 2 : 3;
            // Every chunk but the last holds whole primitives.
            const int32_t chunk = largest - largest % perPrimitive;
            for (int32_t first = 0; first < count && chunk > 0; first += chunk) {
                if (!VertexBuffer_CopyRun(buffer, stride, type, texture, format.id, first, std::min(chunk, count - first),
                                          false)) {
                    return;
                }
            }
            return;
        }
        case kPrimLineStrip:
        case kPrimTriangleStrip: {
            // Each piece repeats the vertices it shares with the one before; triangle strips
            // advance by an even count so that every piece keeps the winding.
            const int32_t overlap = type == kPrimLineStrip ? 1 : 2;
            int32_t chunk = largest;
            if (type == kPrimTriangleStrip && chunk % 2 != 0) --chunk;
            for (int32_t first = 0; first + overlap < count; first += chunk - overlap) {
                if (!VertexBuffer_CopyRun(buffer, stride, type, texture, format.id, first, std::min(chunk, count - first),
                                          false)) {
                    return;
                }
            }
            return;
        }
        case kPrimTriangleFan: {
            // Each piece is vertex 0 and a run that starts at the last vertex of the run before.
            // The batch draws fans as lists of three vertices per triangle, so pieces stay small.
            const int32_t run = std::max<int32_t>(largest / 3, 3);
            for (int32_t first = 1; first + 1 < count; first += run - 1) {
                GR_Batch_Flush();
                if (!VertexBuffer_CopyRun(buffer, stride, type, texture, format.id, first,
                                          std::min(run, count - first), true)) {
                    return;
                }
            }
            GR_Batch_Flush();
            return;
        }
        default: return;
    }
}

void VertexBuffer_RegisterBuiltins() {
    Function_AddRows(kVertexBufferRows);
    for (const VertexBufferSwap& swap : kVertexBufferSwaps) Function_Add(swap.name, swap.checked, swap.argCount);
}

void VertexBuffer_SetReleaseMode(bool release) {
    for (const VertexBufferSwap& swap : kVertexBufferSwaps) {
        Function_Replace(swap.name, release ? swap.unchecked : swap.checked);
    }
}

void Vertex_BeginDirect(int32_t buffer, uint32_t format) { VertexBuffer_Begin(buffer, format); }

void Vertex_EndDirect(int32_t buffer) { VertexBuffer_End(buffer); }

void Vertex_PositionDirect(int32_t buffer, float x, float y) {
    const float values[2] = {x, y};
    VertexWrite_Unchecked(VertexBuffer_Get(buffer), reinterpret_cast<const uint8_t*>(values), sizeof values);
}

void Vertex_TexcoordDirect(int32_t buffer, float u, float v) {
    const float values[2] = {u, v};
    VertexWrite_Unchecked(VertexBuffer_Get(buffer), reinterpret_cast<const uint8_t*>(values), sizeof values);
}

void Vertex_ColourDirect(int32_t buffer, uint32_t colour, float alpha) {
    const uint32_t word = VertexBuffer_ColourWord(int32_t(colour), alpha);
    VertexWrite_Unchecked(VertexBuffer_Get(buffer), reinterpret_cast<const uint8_t*>(&word), sizeof word);
}
