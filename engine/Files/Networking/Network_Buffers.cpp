// The buffers of the network code, in the buffer table: received payloads arrive in new fixed
// buffers (alignment 1) freed after their event; sends read the buffers game code names.
#include <algorithm>
#include <cstring>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Networking/Network_Table.h"

int32_t NetworkBuffer_CreateWithBytes(const uint8_t* data, size_t size) {
    // An empty payload still gets a buffer to name (of one byte: empty blocks cannot be had).
    const int32_t handle = Buffer_Create(std::max<int32_t>(static_cast<int32_t>(size), 1), BUFFER_FIXED, 1);
    IBuffer* buffer = Buffer_Get(handle);
    if (buffer == nullptr) return -1;
    if (size > 0) {
        buffer->WriteArray(BUFFER_U8, data, static_cast<int32_t>(size));
        buffer->Seek(BUFFER_SEEK_START, 0);
    }
    return handle;
}

bool NetworkBuffer_Bytes(int32_t index, const uint8_t** data, int64_t* size) {
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr) return false;
    *data = buffer->m_data;
    *size = buffer->m_size;
    return true;
}

void NetworkBuffer_Free(int32_t index) { Buffer_Free(index); }
