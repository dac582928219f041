#include "Files/Buffer/Buffer_Manager.h"

#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_Thread.h"

namespace {

struct BufferSlot {
    IBuffer* buffer = nullptr;
    bool reserved = false;  // handed out, about to be filled
};

constexpr size_t kBufferTableFirstCapacity = 32;

std::vector<BufferSlot> g_bufferSlots;
Mutex g_bufferAllocMutex;

bool BufferKnownType(int32_t type) { return type >= BUFFER_FIXED && type <= BUFFER_VBUFFER; }

IBuffer* BufferNew(int32_t size, int32_t type, int32_t alignment) {
    if (type == BUFFER_FAST) return new Buffer_Fast(size, type, alignment);
    return new Buffer_Standard(size, type, alignment);
}

}  // namespace

int32_t Buffer_Reserve() {
    g_bufferAllocMutex.Lock();
    size_t slot = 0;
    while (slot < g_bufferSlots.size() && (g_bufferSlots[slot].buffer != nullptr || g_bufferSlots[slot].reserved)) {
        ++slot;
    }
    if (slot == g_bufferSlots.size()) {
        g_bufferSlots.resize(g_bufferSlots.empty() ? kBufferTableFirstCapacity : g_bufferSlots.size() * 2);
    }
    g_bufferSlots[slot].reserved = true;
    g_bufferAllocMutex.Unlock();
    return static_cast<int32_t>(slot);
}

void Buffer_Place(int32_t handle, IBuffer* buffer) {
    g_bufferSlots[static_cast<size_t>(handle)] = {buffer, false};
}

void Buffer_Unreserve(int32_t handle) {
    g_bufferAllocMutex.Lock();
    g_bufferSlots[static_cast<size_t>(handle)] = {};
    g_bufferAllocMutex.Unlock();
}

int32_t Buffer_Adopt(IBuffer* buffer) {
    const int32_t handle = Buffer_Reserve();
    Buffer_Place(handle, buffer);
    return handle;
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
    if (!BufferKnownType(type)) {
        Code_Error("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                   "buffer_vbuffer");
        return -1;
    }
    IBuffer* buffer = BufferNew(size, type, alignment);
    if (buffer->m_data == nullptr) {
        delete buffer;
        return -1;
    }
    return Buffer_Adopt(buffer);
}

int32_t Buffer_CreateFromMemory(uint8_t* block, int32_t size, bool owns, int32_t type, int32_t alignment) {
    if (!BufferKnownType(type)) return -1;
    IBuffer* buffer;
    if (type == BUFFER_FAST) {
        buffer = new Buffer_Fast(size, type, alignment);
        if (buffer->m_data == nullptr) {
            delete buffer;
            return -1;
        }
        buffer->WriteArray(BUFFER_U8, block, size);
    } else {
        buffer = new Buffer_Standard(block, size, type, alignment, owns);
    }
    buffer->m_used = buffer->m_size;
    return Buffer_Adopt(buffer);
}

IBuffer* Buffer_Get(int32_t handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= g_bufferSlots.size()) return nullptr;
    return g_bufferSlots[static_cast<size_t>(handle)].buffer;
}

void Buffer_Free(int32_t handle) {
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) return;
    g_bufferSlots[static_cast<size_t>(handle)] = {};
    delete buffer;
}

void Buffer_FreeAll() {
    for (size_t slot = 0; slot < g_bufferSlots.size(); ++slot) Buffer_Free(static_cast<int32_t>(slot));
}

int32_t Buffer_CountUsed() {
    int32_t count = 0;
    for (const BufferSlot& slot : g_bufferSlots) count += slot.buffer != nullptr ? 1 : 0;
    return count;
}

int32_t Buffer_WriteBytesAt(int32_t handle, const uint8_t* bytes, int32_t count) {
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("Illegal Buffer Index %d", handle);
        return -1;
    }
    return buffer->WriteArray(BUFFER_U8, bytes, count);
}

int32_t Buffer_WriteDirect(int32_t handle, int32_t type, const RValue* value) {
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) {
        Code_Error("Illegal Buffer Index %d", handle);
        return -1;
    }
    return buffer->Write(type, value);
}
