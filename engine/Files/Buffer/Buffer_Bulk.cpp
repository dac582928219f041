// IBuffer's bulk operations: the copy rule, fill, base64, digests and CRC-32, and zlib
// compression and decompression of the used bytes.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_Element.h"
#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Base64.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Crc32.h"
#include "Files/Support/Support_Digest.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

// Sizes stay below this so that size plus the largest alignment is a 32-bit count.
constexpr int64_t kBulkLargestSize = INT32_MAX - BUFFER_MAX_ALIGNMENT;

// The source half of the copy rule: a wrapping source offset is brought into [0, length); a
// plain one is clamped and the count cut to the bytes after it.
void BulkNormaliseSource(int32_t sourceLength, bool sourceWraps, int64_t* sourceOffset, int64_t* count) {
    if (sourceWraps) {
        const int64_t reduced = *sourceOffset % sourceLength;
        *sourceOffset = reduced < 0 ? reduced + sourceLength : reduced;
        return;
    }
    *sourceOffset = std::clamp<int64_t>(*sourceOffset, 0, sourceLength - 1);
    *count = std::min(*count, sourceLength - *sourceOffset);
}

// The destination half of the copy rule on a plain block: returns the end offset (the final
// offset after wrapping in a wrapping destination) or -1; used, when given, is raised to the end
// of every stretch copied.
int32_t BulkCopyIntoBlock(uint8_t* destination, int32_t destinationSize, int64_t destinationOffset,
                          bool destinationWraps, const uint8_t* source, int32_t sourceLength, int64_t sourceOffset,
                          int64_t count, bool sourceWraps, int32_t* used) {
    if (destinationSize < 1) return -1;
    int64_t at = std::max<int64_t>(destinationOffset, 0);
    if (destinationWraps) {
        const int64_t reduced = destinationOffset % destinationSize;
        at = reduced < 0 ? reduced + destinationSize : reduced;
    } else {
        if (at >= destinationSize) return -1;
        count = std::min(count, destinationSize - at);
    }
    while (count > 0) {
        int64_t n = std::min(count, destinationSize - at);
        if (sourceWraps) n = std::min(n, sourceLength - sourceOffset);
        std::memmove(destination + at, source + sourceOffset, static_cast<size_t>(n));
        at += n;
        if (used != nullptr && at > *used) *used = static_cast<int32_t>(std::min<int64_t>(at, destinationSize));
        if (destinationWraps && at == destinationSize) at = 0;
        sourceOffset += n;
        if (sourceWraps && sourceOffset == sourceLength) sourceOffset = 0;
        count -= n;
    }
    if (used != nullptr && at > *used) *used = static_cast<int32_t>(std::min<int64_t>(at, destinationSize));
    return static_cast<int32_t>(at);
}

// Calls visit(bytes, n) for each stretch of the size range of the digests: in a wrap buffer the
// range starts inside the block and continues at 0 for the whole count; elsewhere the offset is
// clamped and the count cut at the end. A buffer without bytes gives no stretch.
template <typename Visit>
void BulkForEachInSizeRange(const IBuffer& buffer, int32_t offset, int32_t count, Visit visit) {
    const int32_t size = buffer.m_size;
    if (size <= 0 || buffer.m_data == nullptr) return;
    int64_t remaining = count < 0 ? size : count;
    if (buffer.m_type == BUFFER_WRAP) {
        int64_t at = offset % size;
        if (at < 0) at += size;
        while (remaining > 0) {
            const int64_t n = std::min(remaining, size - at);
            visit(buffer.m_data + at, static_cast<size_t>(n));
            remaining -= n;
            at = 0;
        }
        return;
    }
    const int64_t at = std::clamp<int32_t>(offset, 0, size - 1);
    remaining = std::min(remaining, size - at);
    if (remaining > 0) visit(buffer.m_data + at, static_cast<size_t>(remaining));
}

// The gap boundary of a fill: the next multiple of the alignment at or after the offset.
int64_t BulkNextMultiple(int64_t offset, int32_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

}  // namespace

// ---- The copy rule ----

int32_t Memory_CopyWrapped(uint8_t* destination, int32_t destinationSize, const uint8_t* source,
                           int32_t sourceSize, int32_t sourceOffset, int32_t count, int32_t destinationOffset,
                           bool destinationWraps, bool sourceWraps) {
    if (destination == nullptr || source == nullptr || sourceSize < 1) return -1;
    int64_t from = sourceOffset;
    int64_t n = count < 0 ? sourceSize : count;
    BulkNormaliseSource(sourceSize, sourceWraps, &from, &n);
    return BulkCopyIntoBlock(destination, destinationSize, destinationOffset, destinationWraps, source, sourceSize,
                             from, n, sourceWraps, nullptr);
}

int32_t Buffer_CopyMemoryIn(IBuffer* destination, const uint8_t* source, int32_t sourceLength,
                            int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool mayGrow,
                            bool destinationWraps, bool sourceWraps) {
    if (destination == nullptr || source == nullptr || sourceLength < 1) return -1;
    int64_t from = sourceOffset;
    int64_t n = count < 0 ? sourceLength : count;
    BulkNormaliseSource(sourceLength, sourceWraps, &from, &n);
    if (mayGrow && destination->m_type == BUFFER_GROW) {
        const int64_t end = std::max(destinationOffset, 0) + n;
        if (end > destination->m_size && (end > kBulkLargestSize || !destination->Resize(static_cast<int32_t>(end)))) {
            return -1;
        }
        destinationWraps = false;
    }
    return BulkCopyIntoBlock(destination->m_data, destination->m_size, destinationOffset, destinationWraps, source,
                             sourceLength, from, n, sourceWraps, &destination->m_used);
}

bool IBuffer::CopyFromMemory(const uint8_t* block, int32_t blockSize, int32_t sourceOffset, int32_t count,
                             int32_t destinationOffset) {
    if (block == nullptr) return false;
    Buffer_CopyMemoryIn(this, block, blockSize, sourceOffset, count, destinationOffset,
                        m_type == BUFFER_GROW || m_size == 0, m_type == BUFFER_WRAP, false);
    return true;
}

void IBuffer::Copy(int32_t offset, int32_t count, IBuffer* destination, int32_t destinationOffset) {
    if (destination == nullptr || m_data == nullptr) return;
    const bool mayGrow = destination->m_type == BUFFER_GROW || destination->m_size == 0;
    // Growing a buffer moves its bytes: a copy within one buffer reads from a copy of them.
    std::vector<uint8_t> ownBytes;
    const uint8_t* source = m_data;
    if (destination == this) {
        ownBytes.assign(m_data, m_data + m_size);
        source = ownBytes.data();
    }
    Buffer_CopyMemoryIn(destination, source, m_size, offset, count, destinationOffset, mayGrow,
                        destination->m_type == BUFFER_WRAP, m_type == BUFFER_WRAP);
}

uint8_t* IBuffer::CopyRangeOut(int32_t offset, int32_t count, int32_t* outSize) const {
    *outSize = 0;
    if (m_used <= 0 || m_data == nullptr) return nullptr;
    const int32_t from = std::clamp(offset, 0, m_used - 1);
    const int32_t n = std::min(count < 0 ? m_used : count, m_used - from);
    if (n <= 0) return nullptr;
    auto* block = static_cast<uint8_t*>(QK_ALLOC(static_cast<uint32_t>(n)));
    if (block == nullptr) return nullptr;
    std::memcpy(block, m_data + from, static_cast<size_t>(n));
    *outSize = n;
    return block;
}

// ---- Fill ----

void IBuffer::Fill(int32_t offset, int32_t count, int32_t type, const RValue* value, int32_t stride, bool zeroGaps) {
    if (m_size <= 0 || m_data == nullptr) return;
    BufferElement element;
    if (!BufferElement_Build(type, value, true, &element) || element.length <= 0) return;
    int64_t start = offset;
    int64_t total = count < 0 ? m_size : count;
    if (m_type == BUFFER_WRAP) {
        start = WrapOffset(start);
    } else {
        if (start < 0 || start >= m_size) return;
        total = std::min<int64_t>(total, m_size - start);
    }
    const int64_t end = start + total;
    const int32_t length = stride > 0 ? std::min(element.length, stride) : element.length;
    const std::vector<uint8_t> zeros(zeroGaps ? static_cast<size_t>(std::min<int64_t>(total, 65536)) : 0, 0);

    int64_t at = start;
    int64_t covered = 0;
    int64_t gapEnd = start;  // where the previous gap ended; the fill's start before the first
    bool inElement = total >= length && (stride > 0 || start % m_alignment == 0);
    while (covered < total) {
        if (inElement) {
            PutWrapped(at, element.data, length);
            at += length;
            covered += length;
            MarkUsed(at);
            inElement = false;
            continue;
        }
        const int64_t boundary = std::min(stride > 0 ? gapEnd + stride : BulkNextMultiple(at, m_alignment), end);
        const int64_t gap = boundary - at;
        // On a boundary with less left than one element: the rest stays as it is.
        if (gap <= 0 && covered + length > total) break;
        for (int64_t done = 0; zeroGaps && done < gap;) {
            const int32_t n = static_cast<int32_t>(std::min<int64_t>(gap - done, static_cast<int64_t>(zeros.size())));
            PutWrapped(at + done, zeros.data(), n);
            done += n;
        }
        at += std::max<int64_t>(gap, 0);
        covered += std::max<int64_t>(gap, 0);
        MarkUsed(at);
        gapEnd = at;
        inElement = covered + length <= total;
    }
}

// ---- Base64 ----

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t count) {
    if (out == nullptr) return;
    int32_t n = 0;
    uint8_t* range = CopyRangeOut(offset, count, &n);
    std::vector<char> text(4 * ((static_cast<size_t>(n) + 2) / 3) + 1);
    Base64_Encode(range, n, text.data());
    RValue_SetString(out, text.data());
    QK_FREE(range);
}

bool IBuffer::Base64Decode(const char* text, int32_t offset, int32_t count) {
    if (text == nullptr) return false;
    const int32_t length = Base64_DecodedLength(text);
    if (length <= 0) return false;
    auto* block = static_cast<uint8_t*>(QK_ALLOC_ZERO(static_cast<uint32_t>(length) + 1));
    if (block == nullptr) return false;
    Base64_Decode(text, block, length + 1);
    CopyFromMemory(block, length, 0, count, offset);
    QK_FREE(block);
    return true;
}

// ---- Digests and checksum ----

void IBuffer::MD5(RValue* out, int32_t offset, int32_t count) {
    if (out == nullptr || m_size == 0) return;
    MD5Context context;
    MD5_Init(&context);
    BulkForEachInSizeRange(*this, offset, count, [&](const uint8_t* bytes, size_t n) { MD5_Update(&context, bytes, n); });
    MD5_Final(&context);
    RValue_SetString(out, MD5_HexText(context).c_str());
}

void IBuffer::SHA1(RValue* out, int32_t offset, int32_t count) {
    if (out == nullptr) return;
    SHA1Context context;
    SHA1_Init(&context);
    BulkForEachInSizeRange(*this, offset, count, [&](const uint8_t* bytes, size_t n) { SHA1_Update(&context, bytes, n); });
    SHA1_Final(&context);
    RValue_SetString(out, SHA1_HexText(context).c_str());
}

void IBuffer::CRC32(RValue* out, int32_t offset, int32_t count) {
    if (out == nullptr) return;
    uint32_t crc = kCrc32Start;
    BulkForEachInSizeRange(*this, offset, count, [&](const uint8_t* bytes, size_t n) { crc = Crc32_Update(crc, bytes, n); });
    RValue_SetReal(out, crc);
}

// ---- Compression ----

uint8_t* IBuffer::Compress(int32_t offset, int32_t count, int32_t* outSize) {
    *outSize = 0;
    int32_t n = 0;
    uint8_t* range = CopyRangeOut(offset, count, &n);
    if (range == nullptr) return nullptr;
    uLongf capacity = static_cast<uLongf>(n) / 100 + static_cast<uLongf>(n) + 12;
    capacity = std::max<uLongf>(capacity, compressBound(static_cast<uLong>(n)));
    auto* block = static_cast<uint8_t*>(QK_ALLOC(static_cast<uint32_t>(std::min<uLongf>(capacity, UINT32_MAX))));
    if (block != nullptr && compress(block, &capacity, range, static_cast<uLong>(n)) == Z_OK) {
        *outSize = static_cast<int32_t>(capacity);
    } else {
        QK_FREE(block);
        block = nullptr;
    }
    QK_FREE(range);
    return block;
}

uint8_t* IBuffer::Decompress(int32_t* outSize) {
    *outSize = 0;
    if (m_data == nullptr || m_used <= 0) return nullptr;
    z_stream stream{};
    stream.zalloc = Zlib_Alloc;
    stream.zfree = Zlib_Free;
    stream.next_in = m_data;
    stream.avail_in = static_cast<uInt>(m_used);
    const int initialised = inflateInit(&stream);
    if (initialised != Z_OK) {
        Console_Debug().Output("inflateInit failed with error:%d\n", initialised);
        return nullptr;
    }
    // The output starts at twice the input and grows by that step: bounded by the largest
    // buffer, never by what the stream claims.
    const int64_t step = 2 * int64_t{m_used} <= 8192 ? 8192 : 2 * int64_t{m_used};
    int64_t capacity = std::min(step, kBulkLargestSize);
    auto* block = static_cast<uint8_t*>(QK_ALLOC(static_cast<uint32_t>(capacity)));
    bool ended = false;
    while (block != nullptr) {
        stream.next_out = block + stream.total_out;
        stream.avail_out = static_cast<uInt>(capacity - static_cast<int64_t>(stream.total_out));
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended = true;
            break;
        }
        if (result != Z_OK) {
            Console_Debug().Output("inflate failed with error:%d %s\n", result, stream.msg != nullptr ? stream.msg : "");
            break;
        }
        if (static_cast<int64_t>(stream.total_out) < capacity) continue;
        if (capacity >= kBulkLargestSize) {
            Console_Debug().Output("inflate failed with error:%d %s\n", Z_MEM_ERROR, "output too large");
            break;
        }
        capacity = std::min(capacity + step, kBulkLargestSize);
        auto* grown = static_cast<uint8_t*>(QK_REALLOC(block, static_cast<uint32_t>(capacity)));
        if (grown == nullptr) break;
        block = grown;
    }
    const int64_t total = static_cast<int64_t>(stream.total_out);
    inflateEnd(&stream);
    if (!ended) {
        QK_FREE(block);
        return nullptr;
    }
    *outSize = static_cast<int32_t>(total);
    return block;
}
