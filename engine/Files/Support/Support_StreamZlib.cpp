// zlib inflation of in-memory streams and the allocators zlib is given.
#include <zlib.h>

#include <cstdint>

#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

// zlib's working windows: input is taken and output produced in pieces of this size.
constexpr int64_t kZlibWindow = 16384;

}  // namespace

void* Zlib_Alloc(void* /*opaque*/, unsigned items, unsigned size) {
    const uint64_t bytes = uint64_t{items} * size;
    if (bytes == 0 || bytes > UINT32_MAX) return nullptr;
    return QK_ALLOC_ZERO(bytes);
}

void Zlib_Free(void* /*opaque*/, void* block) { QK_FREE(block); }

int Zlib_InflateStream(CStream* source, CStream* destination) {
    z_stream stream{};
    stream.zalloc = Zlib_Alloc;
    stream.zfree = Zlib_Free;
    // inflateInit passes the version of the zlib this engine was built with.
    const int initialised = inflateInit(&stream);
    if (initialised != Z_OK) return initialised;
    uint8_t input[kZlibWindow];
    uint8_t output[kZlibWindow];
    bool ended = false;
    int failure = 0;
    while (!ended && failure == 0) {
        const int64_t got = source->Read(input, kZlibWindow);
        if (got == 0) break;
        stream.next_in = input;
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = output;
            stream.avail_out = static_cast<uInt>(kZlibWindow);
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_NEED_DICT) failure = Z_DATA_ERROR;
            if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) failure = result;
            if (failure != 0) break;
            const int64_t produced = kZlibWindow - stream.avail_out;
            if (produced > 0 && destination->Write(output, produced) != produced) {
                failure = -1;
                break;
            }
            if (result == Z_STREAM_END) ended = true;
        } while (!ended && stream.avail_out == 0);
    }
    inflateEnd(&stream);
    if (failure != 0) return failure;
    return ended ? 0 : Z_DATA_ERROR;
}

CStream* ZDecompressStream(CStream* source) {
    int32_t length = 0;
    if (source->m_position < source->m_capacity) length = source->ReadInt32();
    // The compressed bytes are viewed in place, never copied.
    CStream compressed(0);
    compressed.m_external = true;
    if (length != 0) {
        // A damaged length word never makes the reader go past the bytes that are there.
        if (length < 0 || length > source->Remaining()) return nullptr;
        compressed.m_bytes = source->m_bytes + source->m_position;
        compressed.m_capacity = length;
        source->m_position += length;
    } else {
        compressed.m_bytes = source->m_bytes;
        compressed.m_capacity = source->m_capacity;
        source->m_position = source->m_capacity;
    }
    Console_Debug().Output("ZDecompressStream %d\n", length);
    auto* inflated = new CStream(0);
    if (Zlib_InflateStream(&compressed, inflated) != 0) {
        delete inflated;
        return nullptr;
    }
    Console_Debug().Output("Done ZDecompressStream\n");
    // The stream holds exactly the inflated bytes (its block may be larger from doubling).
    inflated->m_capacity = inflated->m_position;
    inflated->m_position = 0;
    return inflated;
}
