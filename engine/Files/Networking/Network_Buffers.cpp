// The buffers of the network code. Until buffers have their table, received payloads and the
// bytes the send builtins read live in this small table of byte blocks with the same handles.
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Networking/Network_Table.h"

namespace {

std::mutex g_NetworkBufferLock;
std::vector<std::unique_ptr<std::vector<uint8_t>>> g_NetworkBuffers;  // null: a free handle

}  // namespace

void NetworkBuffer_InstallRelease() { Async_SetBufferRelease(NetworkBuffer_Free); }

int32_t NetworkBuffer_CreateWithBytes(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    size_t index = 0;
    while (index < g_NetworkBuffers.size() && g_NetworkBuffers[index] != nullptr) ++index;
    if (index == g_NetworkBuffers.size()) g_NetworkBuffers.emplace_back();
    g_NetworkBuffers[index] = std::make_unique<std::vector<uint8_t>>(data, data + size);
    return static_cast<int32_t>(index);
}

bool NetworkBuffer_Bytes(int32_t index, const uint8_t** data, int64_t* size) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    if (index < 0 || static_cast<size_t>(index) >= g_NetworkBuffers.size() || g_NetworkBuffers[index] == nullptr) return false;
    *data = g_NetworkBuffers[index]->data();
    *size = static_cast<int64_t>(g_NetworkBuffers[index]->size());
    return true;
}

void NetworkBuffer_Free(int32_t index) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    if (index >= 0 && static_cast<size_t>(index) < g_NetworkBuffers.size()) g_NetworkBuffers[index].reset();
}
