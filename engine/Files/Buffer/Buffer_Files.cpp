// Buffers saved to and loaded from files of the save and program folders.
#include <cstring>
#include <string>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

bool IBuffer::Save(const char* name, int32_t offset, int32_t count) {
    int32_t size = 0;
    uint8_t* range = CopyRangeOut(offset, count, &size);
    // Nothing used gives an empty file.
    static const uint8_t kBufferNoBytes[1] = {0};
    const bool written = File_WriteToSave(name, range != nullptr ? range : kBufferNoBytes, static_cast<size_t>(size));
    QK_FREE(range);
    return written;
}

bool IBuffer::Load(const char* name, int32_t sourceOffset, int32_t count, int32_t destinationOffset) {
    if (name == nullptr) return false;
    // Web addresses are never file names: nothing is looked up for them.
    if (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0) return false;
    std::string bytes;
    if (File_ExistsInSave(name)) {
        if (!File_ReadFromSave(name, bytes)) return false;
    } else if (File_ExistsInBundle(name)) {
        if (!File_ReadFromBundle(name, bytes)) return false;
    } else {
        return false;
    }
    CopyFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), sourceOffset,
                   count, destinationOffset);
    return true;
}
