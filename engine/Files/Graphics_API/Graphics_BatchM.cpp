// The vertex batch and the ring of dynamic vertex buffers it is drawn from.
#include "Files/Graphics_API/Graphics_BatchM.h"

#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

struct Batch {
    uint8_t* vertices = nullptr;  // grows in power-of-two sizes, never shrinks
    uint32_t bytes = 0;
    uint32_t capacity = 0;  // in vertices of the current stride
    uint32_t count = 0;
    int32_t type = -1;  // -1: empty
    DeviceTexture* texture = nullptr;
    uint32_t key = 0;
    uint32_t stride = 1;
    bool strip = true;
};

struct Ring {
    D3DVertexBuffer* head = nullptr;
    D3DVertexBuffer* tail = nullptr;
    D3DVertexBuffer* current = nullptr;
    int32_t count = 0;
};

constexpr uint64_t kLargestBatchBytes = 0x40000000;  // 1 GiB
constexpr uint32_t kSmallestBatchBytes = 64 * 1024;

Batch g_batch;
Ring g_ring;
uint64_t g_frame = 0;
BatchStats g_stats;

uint32_t RoundUpToPowerOfTwo(uint32_t value) {
    uint32_t power = 1;
    while (power < value) power <<= 1;
    return power;
}

bool IsStripType(int32_t type) { return type == kPrimLineStrip || type == kPrimTriangleStrip || type == kPrimTriangleFan; }

// Grows the array towards the largest run seen: a run that overflowed the capacity and still
// fits in one batch keeps the earlier vertices' room as well. False when the room cannot be had.
bool Reserve(uint32_t count, uint32_t previousCount) {
    uint32_t needed = count;
    if (previousCount + count > g_batch.capacity && previousCount + count <= uint32_t(GR_MaxBatchVertices())) {
        needed += previousCount;
    }
    const uint64_t neededBytes = uint64_t(needed) * g_batch.stride;
    if (neededBytes > g_batch.bytes) {
        if (neededBytes > kLargestBatchBytes) return false;
        // Small first requests still get a block with room for the draws that follow them, so
        // consecutive small draws share one batch instead of flushing while the block grows.
        const uint32_t size = std::max(RoundUpToPowerOfTwo(uint32_t(neededBytes)), kSmallestBatchBytes);
        void* grown = QK_REALLOC(g_batch.vertices, size);
        if (grown == nullptr) return false;
        g_batch.vertices = static_cast<uint8_t*>(grown);
        g_batch.bytes = size;
    }
    g_batch.capacity = g_batch.bytes / g_batch.stride;
    return true;
}

void Empty() {
    g_batch.type = -1;
    g_batch.count = 0;
    g_batch.strip = true;
}

void AppendToRing(D3DVertexBuffer* buffer) {
    if (g_ring.tail != nullptr) {
        g_ring.tail->next = buffer;
    } else {
        g_ring.head = buffer;
    }
    g_ring.tail = buffer;
    ++g_ring.count;
}

// The buffer and offset the next bytes go to: the current buffer when they fit after what it
// holds; else the first buffer, walking on from the current one, that is big enough and was not
// written this frame; else a new buffer.
D3DVertexBuffer* ChooseBuffer(uint32_t bytes, uint32_t stride, uint32_t key) {
    uint32_t tried = 0;
    if (D3DVertexBuffer* current = g_ring.current) {
        current->offset = (current->offset + stride - 1) / stride * stride;
        ++tried;
        if (uint64_t(current->offset) + bytes <= current->size) return current;
        for (D3DVertexBuffer* buffer = current->next != nullptr ? current->next : g_ring.head; buffer != current;
             buffer = buffer->next != nullptr ? buffer->next : g_ring.head) {
            ++tried;
            if (buffer->size >= bytes && buffer->frame + 1 <= g_frame) {
                buffer->offset = 0;
                g_stats.mostBuffersTried = std::max(g_stats.mostBuffersTried, tried);
                return g_ring.current = buffer;
            }
        }
    }
    g_stats.mostBuffersTried = std::max(g_stats.mostBuffersTried, tried);
    auto* buffer = new D3DVertexBuffer;
    const uint32_t vertices = std::max(bytes, GR_MinVertexRingBytes()) / stride;
    if (!buffer->Create(key, vertices, kVertexBufferDynamic)) {
        delete buffer;
        return nullptr;
    }
    AppendToRing(buffer);
    return g_ring.current = buffer;
}

void CopyVertices(uint8_t* destination, uint32_t drawCount) {
    const uint32_t stride = g_batch.stride;
    if (g_batch.type != kPrimTriangleFan) {
        std::memcpy(destination, g_batch.vertices, size_t(drawCount) * stride);
        return;
    }
    // Each triangle of the fan: the first vertex and the next pair.
    for (uint32_t i = 1; i + 1 < g_batch.count; ++i) {
        std::memcpy(destination, g_batch.vertices, stride);
        std::memcpy(destination + stride, g_batch.vertices + size_t(i) * stride, size_t(stride) * 2);
        destination += size_t(stride) * 3;
    }
}

// A batch whose layout is a vertex-format id no longer in the table is dropped.
bool Drawable() {
    if (g_batch.type == -1 || g_batch.count == 0 || !GR_D3D_Device) return false;
    return (g_batch.key & kVertexFormatIdBit) == 0 || VertexFormat_Find(g_batch.key) != nullptr;
}

}  // namespace


uint32_t GR_VertexStride(uint32_t key) {
    if ((key & kVertexFormatIdBit) == 0) return key != 0 ? key : 1;
    if (const VertexFormat* format = VertexFormat_Find(key)) return format->stride;
    Console_Debug().Output("Invalid vertex format: 0x%x\n", key);
    return 1;
}

void* GR_Batch_AllocVertices(int32_t type, DeviceTexture* texture, uint32_t key, int32_t count) {
    ++g_stats.allocations;
    if (count <= 0) return nullptr;
    const uint32_t wanted = uint32_t(count);
    const bool same = type == g_batch.type && texture == g_batch.texture && key == g_batch.key;
    if (!same || RenderState::DirtySummary() != 0 || g_batch.strip || wanted + g_batch.count > g_batch.capacity) {
        const uint32_t previousCount = g_batch.count;
        GR_Batch_Flush();
        g_batch.type = type;
        g_batch.texture = texture;
        g_batch.key = key;
        g_batch.stride = GR_VertexStride(key);
        g_batch.strip = IsStripType(type);
        if (!Reserve(wanted, previousCount)) {
            Empty();
            return nullptr;
        }
    }
    void* room = g_batch.vertices + size_t(g_batch.count) * g_batch.stride;
    g_batch.count += wanted;
    return room;
}

BatchPending GR_Batch_Pending() {
    return BatchPending{g_batch.type, g_batch.texture, g_batch.key, g_batch.count, g_batch.vertices};
}

void GR_Batch_Flush() {
    if (Drawable()) {
        g_stats.largestBatch = std::max(g_stats.largestBatch, g_batch.count);
        const bool fan = g_batch.type == kPrimTriangleFan;
        const int32_t drawType = fan ? kPrimTriangleList : g_batch.type;
        const uint32_t drawCount = fan ? (g_batch.count >= 2 ? (g_batch.count - 2) * 3 : 0) : g_batch.count;
        const uint32_t bytes = drawCount * g_batch.stride;
        D3DVertexBuffer* buffer = drawCount > 0 ? ChooseBuffer(bytes, g_batch.stride, g_batch.key) : nullptr;
        gpu::MappedSubresource mapped;
        if (buffer != nullptr) {
            const gpu::MapType mapType = buffer->offset > 0 ? gpu::MapType::WriteNoOverwrite : gpu::MapType::WriteDiscard;
            const gpu::Result result = GR_D3D_Context->Map(buffer->buffer, 0, mapType, &mapped);
            GR_D3D_CHECK(result, "GR_D3D_Context->Map");
            if (gpu::Result_Failed(result)) buffer = nullptr;
        }
        if (buffer != nullptr) {
            buffer->frame = g_frame;
            CopyVertices(static_cast<uint8_t*>(mapped.data) + buffer->offset, drawCount);
            GR_D3D_Context->Unmap(buffer->buffer, 0);
            const int32_t baseRegister = Shader_GetBaseTextureRegister();
            GR_D3D_SetTexture(baseRegister >= 0 ? baseRegister : 0, g_batch.texture);
            GR_D3D_DrawPrimitive(drawType, int32_t(drawCount), buffer->offset, g_batch.key, buffer);
            buffer->offset += bytes;
            g_stats.verticesThisFrame += drawCount;
        }
    }
    Empty();
    RenderState::Flush();
}

void GR_Batch_Unalloc(int32_t count) {
    if (count <= 0) return;
    g_batch.count -= std::min(uint32_t(count), g_batch.count);
}

void GR_Batch_Discard() {
    Empty();
    g_batch.texture = nullptr;
}

void GR_Batch_DropTexture(DeviceTexture* texture) {
    if (texture != nullptr && g_batch.texture == texture) {
        GR_Batch_Flush();
        g_batch.texture = nullptr;
    }
}

void GR_Batch_EndFrame() {
    ++g_frame;
    g_stats.mostVertices = std::max(g_stats.mostVertices, g_stats.verticesThisFrame);
    g_stats.verticesThisFrame = 0;
    Empty();
}

uint64_t GR_Batch_FrameNumber() { return g_frame; }

BatchStats& GR_Batch_Stats() { return g_stats; }

const D3DVertexBuffer* GR_Batch_RingHead() { return g_ring.head; }

int32_t GR_Batch_RingCount() { return g_ring.count; }

void GR_Batch_FreeRing() {
    while (g_ring.head != nullptr) {
        D3DVertexBuffer* next = g_ring.head->next;
        delete g_ring.head;
        g_ring.head = next;
    }
    g_ring = Ring{};
}

// ------------------------------------------------------------------------------------------------
// Device vertex buffers.

bool D3DVertexBuffer::Create(uint32_t layoutKey, uint32_t vertexCount, uint32_t createFlags) {
    if (!GR_D3D_Device) return false;
    key = layoutKey;
    stride = GR_VertexStride(layoutKey);
    flags = createFlags;
    size = vertexCount * stride;
    offset = 0;
    gpu::BufferDesc desc;
    desc.byteWidth = size;
    desc.bindFlags = gpu::bind::VertexBuffer;
    if ((createFlags & kVertexBufferDynamic) != 0) {
        desc.usage = gpu::Usage::Dynamic;
        desc.cpuAccessFlags = gpu::cpu_access::Write;
    }
    buffer.reset();
    GR_D3D_CHECK(GR_D3D_Device->CreateBuffer(desc, nullptr, &buffer), "GR_D3D_Device->CreateBuffer");
    return buffer != nullptr;
}

void D3DVertexBuffer::Update(const void* data, uint32_t length) {
    if (!buffer || !GR_D3D_Context || (flags & kVertexBufferDynamic) != 0 || data == nullptr) return;
    const gpu::Box box{0, 0, 0, std::min(length, size), 1, 1};
    GR_D3D_Context->UpdateSubresource(buffer, 0, &box, data, 0);
}
