// The buffers of the network code. Until buffers have their table, received payloads and the
// bytes the send builtins read live in this small table of byte blocks with the same handles.
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Networking/Network_Table.h"

namespace {

std::mutex g_NetworkBufferLock;
std::map<int32_t, std::vector<uint8_t>> g_NetworkBuffers;

void NetworkBufferRelease(int32_t index) { NetworkBuffer_Free(index); }

}  // namespace

int32_t NetworkBuffer_CreateWithBytes(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    int32_t index = 0;
    while (g_NetworkBuffers.count(index) != 0) ++index;
    std::vector<uint8_t>& bytes = g_NetworkBuffers[index];
    bytes.assign(data, data + size);
    Async_SetBufferRelease(NetworkBufferRelease);
    return index;
}

bool NetworkBuffer_Bytes(int32_t index, const uint8_t** data, int64_t* size) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    auto found = g_NetworkBuffers.find(index);
    if (found == g_NetworkBuffers.end()) return false;
    *data = found->second.data();
    *size = static_cast<int64_t>(found->second.size());
    return true;
}

void NetworkBuffer_Free(int32_t index) {
    std::lock_guard<std::mutex> guard(g_NetworkBufferLock);
    g_NetworkBuffers.erase(index);
}
