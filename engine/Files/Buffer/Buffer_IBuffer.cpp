// IBuffer's storage, typed access (write, read, seek, peek, poke, raw writes, resize) and the
// block and string helpers, and the byte-only buffer type.
#include "Files/Buffer/Buffer_IBuffer.h"

#include <algorithm>
#include <cstring>

#include "Files/Buffer/Buffer_Element.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

namespace {

// The largest size a buffer takes: size plus alignment stays a 32-bit count.
constexpr int64_t kBufferLargestSize = INT32_MAX - BUFFER_MAX_ALIGNMENT;

uint8_t* BufferAlignedStart(uint8_t* storage, int32_t alignment) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(storage);
    const uintptr_t mask = static_cast<uintptr_t>(alignment) - 1;
    return reinterpret_cast<uint8_t*>((address + mask) & ~mask);
}

// A zero-filled block of size + alignment bytes; null when it cannot be had.
uint8_t* BufferAllocateStorage(int64_t size, int32_t alignment) {
    if (size < 0 || size > kBufferLargestSize) return nullptr;
    return static_cast<uint8_t*>(QK_ALLOC_ZERO(static_cast<uint32_t>(size + alignment)));
}

int32_t BufferClampPosition(int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, INT32_MAX));
}

int64_t BufferRoundUp(int64_t value, int32_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

int32_t Buffer_AlignmentFor(int32_t requested) {
    int32_t alignment = 1;
    while (alignment < requested && alignment < BUFFER_MAX_ALIGNMENT) alignment <<= 1;
    return alignment;
}

// ---- Life cycle ----

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment)
    : m_alignment(Buffer_AlignmentFor(alignment)), m_type(type) {
    RValue_InitUndefined(&m_scratch);
    m_storage = BufferAllocateStorage(std::max(size, 0), m_alignment);
    if (m_storage == nullptr) return;
    m_storageBytes = std::max(size, 0) + m_alignment;
    m_data = BufferAlignedStart(m_storage, m_alignment);
    m_size = std::max(size, 0);
}

IBuffer::IBuffer(uint8_t* data, int32_t size, int32_t type, int32_t alignment, bool owns)
    : m_storage(data), m_data(data), m_size(data != nullptr ? std::max(size, 0) : 0),
      m_alignment(Buffer_AlignmentFor(alignment)), m_type(type), m_owns(owns) {
    RValue_InitUndefined(&m_scratch);
}

IBuffer::IBuffer() { RValue_InitUndefined(&m_scratch); }

IBuffer::~IBuffer() {
    if (m_owns && m_storage != nullptr) QK_FREE(m_storage);
    m_storage = nullptr;
    m_data = nullptr;
    m_size = 0;
    m_used = 0;
    RValue_Free(&m_scratch);
}

bool IBuffer::Resize(int32_t newSize) {
    uint8_t* storage = BufferAllocateStorage(newSize, m_alignment);
    if (storage == nullptr) return false;
    uint8_t* data = BufferAlignedStart(storage, m_alignment);
    const int32_t kept = std::min(m_size, newSize);
    if (kept > 0) std::memcpy(data, m_data, static_cast<size_t>(kept));
    if (m_owns && m_storage != nullptr) QK_FREE(m_storage);
    m_storage = storage;
    m_storageBytes = newSize + m_alignment;
    m_data = data;
    m_size = newSize;
    m_owns = true;
    if (m_position >= newSize) {
        m_position = 0;
        m_phase = 0;
    }
    m_used = std::min(std::max(m_position, m_used), newSize);
    return true;
}

// ---- Position helpers ----

void IBuffer::MarkUsed(int64_t end) {
    if (end > m_used) m_used = static_cast<int32_t>(std::min<int64_t>(end, m_size));
}

void IBuffer::WrapPosition() { WrapPositionFrom(m_position); }

void IBuffer::WrapPositionFrom(int64_t position) {
    if (m_size <= 0 || position < m_size) {
        m_position = static_cast<int32_t>(position);
        return;
    }
    // Each pass over the end adds the size to the wrapped total that the phase counts.
    const int64_t passes = position / m_size;
    m_position = static_cast<int32_t>(position - passes * m_size);
    m_phase = static_cast<int32_t>((m_phase + passes % m_alignment * (m_size % m_alignment)) % m_alignment);
}

void IBuffer::AlignPosition() {
    if (m_alignment > 1) {
        m_position = BufferClampPosition(BufferRoundUp(int64_t{m_position} + m_phase, m_alignment) - m_phase);
    }
    if (Wraps()) WrapPosition();
}

int32_t IBuffer::WrapOffset(int64_t offset) const {
    const int64_t reduced = offset % m_size;
    return static_cast<int32_t>(reduced < 0 ? reduced + m_size : reduced);
}

bool IBuffer::GrowToHold(int64_t needed) {
    if (needed <= m_size) return true;
    if (needed > kBufferLargestSize) return false;
    int64_t size = m_size;
    if (size == 0) {
        size = needed;
    } else {
        while (size < needed) size *= 2;
        size = std::min(size, kBufferLargestSize);
    }
    return Resize(static_cast<int32_t>(size));
}

void IBuffer::PutWrapped(int64_t offset, const uint8_t* bytes, int32_t count) {
    int32_t at = WrapOffset(offset);
    while (count > 0) {
        const int32_t n = std::min(count, m_size - at);
        std::memcpy(m_data + at, bytes, static_cast<size_t>(n));
        MarkUsed(int64_t{at} + n);
        bytes += n;
        count -= n;
        at = at + n == m_size ? 0 : at + n;
    }
}

void IBuffer::GetWrapped(int64_t offset, uint8_t* bytes, int32_t count) const {
    int32_t at = WrapOffset(offset);
    while (count > 0) {
        const int32_t n = std::min(count, m_size - at);
        std::memcpy(bytes, m_data + at, static_cast<size_t>(n));
        bytes += n;
        count -= n;
        at = at + n == m_size ? 0 : at + n;
    }
}

// ---- Typed access ----

int32_t IBuffer::Write(int32_t type, const RValue* value) {
    // The common case first, without a call: a number of a fixed-width type that fits at an
    // unaligned position of a buffer that does not wrap.
    const int32_t width = Buffer_SizeOfType(type);
    if (m_alignment == 1 && !Wraps() && RValue_KindOf(value) == KIND_NUMBER && width > 0 &&
        int64_t{m_position} + width <= m_size &&
        BufferElement_EncodeNumber(type, value->real, false, m_data + m_position)) {
        m_position += width;
        if (m_position > m_used) m_used = m_position;
        return BUFFER_STATUS_DONE;
    }
    return WriteAtEdge(type, value);
}

int32_t IBuffer::WriteAtEdge(int32_t type, const RValue* value) {
    if (m_alignment > 1 || Wraps()) AlignPosition();
    const int32_t width = Buffer_SizeOfType(type);
    if (width > 0 && !Wraps() && int64_t{m_position} + width <= m_size) {
        BufferElement_EncodeFixed(type, value, false, m_data + m_position);
        m_position += width;
        MarkUsed(m_position);
        return BUFFER_STATUS_DONE;
    }
    // A wrap buffer without bytes holds nothing: there is no start to continue at.
    if (Wraps() && m_size == 0) return BUFFER_STATUS_NO_ROOM;
    if (m_position >= m_size && m_type != BUFFER_GROW) return BUFFER_STATUS_NO_ROOM;
    BufferElement element;
    if (!BufferElement_Build(type, value, false, &element)) return BUFFER_STATUS_BAD_TYPE;
    const int64_t end = int64_t{m_position} + element.length;
    if (end > m_size) {
        if (m_type == BUFFER_GROW) {
            if (!GrowToHold(end)) return BUFFER_STATUS_NO_ROOM;
        } else if (!Wraps()) {
            return BUFFER_STATUS_NO_ROOM;
        }
    }
    if (Wraps()) {
        // Byte by byte in effect: every pass over the end returns to 0 and moves the phase.
        PutWrapped(m_position, element.data, element.length);
        WrapPositionFrom(end);
    } else {
        if (element.length > 0) std::memcpy(m_data + m_position, element.data, static_cast<size_t>(element.length));
        m_position = static_cast<int32_t>(end);
    }
    MarkUsed(m_position);
    return BUFFER_STATUS_DONE;
}

int32_t IBuffer::Read(int32_t type, RValue* out) {
    // The common case first, without a call: a fixed-width value inside a buffer that neither
    // aligns nor wraps, read over a result that holds nothing to release.
    const int32_t width = Buffer_SizeOfType(type);
    if (m_alignment == 1 && !Wraps() && width > 0 && int64_t{m_position} + width <= m_size &&
        !RValue_NeedsRelease(out)) {
        BufferElement_LoadValue(type, m_data + m_position, out);
        m_position += width;
        return BUFFER_STATUS_DONE;
    }
    return ReadAtEdge(type, out);
}

int32_t IBuffer::ReadAtEdge(int32_t type, RValue* out) {
    if (m_alignment > 1 || Wraps()) AlignPosition();
    const int32_t width = Buffer_SizeOfType(type);
    if (width > 0 && int64_t{m_position} + width <= m_size) {
        BufferElement_ToValue(type, m_data + m_position, out);
        m_position += width;
        return BUFFER_STATUS_DONE;
    }
    RValue_SetReal(out, 0.0);
    if (m_position >= m_size) {
        RValue_SetReal(out, BUFFER_READ_OUTSIDE);
        return BUFFER_STATUS_BAD_TYPE;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const uint8_t* start = m_data + m_position;
        const void* zero = std::memchr(start, 0, static_cast<size_t>(m_size - m_position));
        const int32_t length = static_cast<int32_t>(zero != nullptr ? static_cast<const uint8_t*>(zero) - start
                                                                    : m_size - m_position);
        BufferElement_SetText(out, start, length);
        m_position += length + 1;
        return BUFFER_STATUS_DONE;
    }
    if (width == 0) return BUFFER_STATUS_BAD_TYPE;
    if (!Wraps()) {
        RValue_SetReal(out, BUFFER_READ_OUTSIDE);
        return BUFFER_STATUS_BAD_TYPE;
    }
    uint8_t bytes[8];
    for (int32_t i = 0; i < width; ++i) {
        bytes[i] = m_data[m_position];
        if (++m_position == m_size) {
            m_position = 0;
            m_phase = (m_phase + m_size) % m_alignment;
        }
    }
    BufferElement_ToValue(type, bytes, out);
    return BUFFER_STATUS_DONE;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case BUFFER_SEEK_START:
            m_position = std::max(offset, 0);
            m_phase = 0;
            break;
        case BUFFER_SEEK_RELATIVE: {
            const int64_t target = int64_t{m_position} + offset;
            if (!Wraps()) {
                m_position = BufferClampPosition(target);
            } else if (m_size == 0) {
                m_position = 0;
            } else {
                // Each pass forward over the end adds the size to the phase; each pass back
                // takes it away again.
                const int64_t passes = target >= 0 ? target / m_size : -((-target + m_size - 1) / m_size);
                m_position = static_cast<int32_t>(target - passes * m_size);
                const int64_t step = passes % m_alignment * (m_size % m_alignment);
                m_phase = static_cast<int32_t>(((m_phase + step) % m_alignment + m_alignment) % m_alignment);
            }
            break;
        }
        case BUFFER_SEEK_END:
            m_position = m_size - std::min(m_size, std::max(offset, 0));
            m_phase = 0;
            break;
        default: break;
    }
    return m_position;
}

void IBuffer::Peek(int32_t offset, int32_t type, RValue* out) {
    if (offset < 0) return;
    const int32_t width = Buffer_SizeOfType(type);
    if (Wraps()) {
        if (m_size == 0) return;
        offset = WrapOffset(offset);
    } else if (int64_t{offset} > int64_t{m_size} - width) {
        return;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const uint8_t* start = m_data + offset;
        const void* zero = std::memchr(start, 0, static_cast<size_t>(m_size - offset));
        BufferElement_SetText(out, start, static_cast<int32_t>(zero != nullptr ? static_cast<const uint8_t*>(zero) - start
                                                                              : m_size - offset));
        return;
    }
    if (width == 0) {
        RValue_SetReal(out, 0.0);
        return;
    }
    uint8_t bytes[8];
    GetWrapped(offset, bytes, width);
    BufferElement_ToValue(type, bytes, out);
}

void IBuffer::Poke(int32_t offset, int32_t type, const RValue* value) {
    if (offset < 0 || type < BUFFER_U8 || type > BUFFER_TEXT) return;
    BufferElement element;
    if (!BufferElement_Build(type, value, false, &element)) return;
    if (Wraps()) {
        if (m_size == 0) return;
        const int32_t at = WrapOffset(offset);
        PutWrapped(at, element.data, element.length);
        MarkUsed(int64_t{at} + element.length);
        return;
    }
    if (int64_t{offset} > int64_t{m_size} - element.length) return;
    if (element.length > 0) std::memcpy(m_data + offset, element.data, static_cast<size_t>(element.length));
    MarkUsed(int64_t{offset} + element.length);
}

int32_t IBuffer::WriteArray(int32_t type, const uint8_t* bytes, int32_t count) {
    if (type != BUFFER_U8) return BUFFER_STATUS_U8_ONLY;
    if (count < 0 || (bytes == nullptr && count > 0)) return BUFFER_STATUS_BAD_TYPE;
    const int64_t end = int64_t{m_position} + count;
    if (end > m_size) {
        if (m_type != BUFFER_GROW || end > kBufferLargestSize) return BUFFER_STATUS_NO_ROOM;
        if (!Resize(static_cast<int32_t>(std::min(std::max(2 * int64_t{m_size}, end), kBufferLargestSize)))) {
            return BUFFER_STATUS_NO_ROOM;
        }
    }
    if (count > 0) std::memcpy(m_data + m_position, bytes, static_cast<size_t>(count));
    m_position = static_cast<int32_t>(end);
    MarkUsed(m_position);
    return BUFFER_STATUS_DONE;
}

// ---- Block and string helpers ----

int32_t IBuffer::WriteBlock(const void* bytes, int32_t size, int32_t count) {
    if (bytes == nullptr) return 0;
    const int64_t total = int64_t{size} * count;
    if (total <= 0) {
        MarkUsed(m_position);
        return 0;
    }
    const auto* source = static_cast<const uint8_t*>(bytes);
    int64_t written = 0;
    if (m_type == BUFFER_GROW) {
        const int64_t end = int64_t{std::max(m_position, 0)} + total;
        if (end > m_size && (end > kBufferLargestSize || !Resize(static_cast<int32_t>(end)))) return 0;
        written = total;
        std::memcpy(m_data + m_position, source, static_cast<size_t>(written));
        m_position = static_cast<int32_t>(end);
    } else if (Wraps()) {
        if (m_size == 0 || total > INT32_MAX) return 0;
        WrapPosition();
        written = total;
        PutWrapped(m_position, source, static_cast<int32_t>(written));
        m_position = static_cast<int32_t>((m_position + written) % m_size);
    } else {
        if (m_position >= m_size) return 0;
        written = std::min<int64_t>(total, m_size - m_position);
        std::memcpy(m_data + m_position, source, static_cast<size_t>(written));
        m_position += static_cast<int32_t>(written);
    }
    MarkUsed(m_position);
    return static_cast<int32_t>(written);
}

int32_t IBuffer::ReadBlock(void* bytes, int32_t size, int32_t count) {
    const int64_t total = int64_t{size} * count;
    if (bytes == nullptr || total <= 0) return 0;
    auto* destination = static_cast<uint8_t*>(bytes);
    if (Wraps()) {
        if (m_size == 0 || total > INT32_MAX) return 0;
        WrapPosition();
        GetWrapped(m_position, destination, static_cast<int32_t>(total));
        m_position = static_cast<int32_t>((m_position + total) % m_size);
        return static_cast<int32_t>(total);
    }
    const int32_t start = std::max(m_position, 0);
    if (start >= m_size) return 0;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(total, m_size - start));
    std::memcpy(destination, m_data + start, static_cast<size_t>(n));
    m_position = start + n;
    return n;
}

void IBuffer::WriteString(const char* text) {
    static const char kNullText[] = {4, 0};
    RValue_SetString(&m_scratch, text != nullptr ? text : kNullText);
    Write(BUFFER_STRING, &m_scratch);
    RValue_Free(&m_scratch);
    RValue_InitUndefined(&m_scratch);
}

char* IBuffer::ReadStringCopy() {
    char* copy = nullptr;
    if (Read(BUFFER_STRING, &m_scratch) == BUFFER_STATUS_DONE) copy = QKStrDup(RValue_GetCStringOrEmpty(&m_scratch));
    RValue_Free(&m_scratch);
    RValue_InitUndefined(&m_scratch);
    return copy;
}

// ---- Byte-only buffers ----

int32_t Buffer_Fast::Write(int32_t type, const RValue* value) {
    if (type != BUFFER_U8) return BUFFER_STATUS_U8_ONLY;
    if (m_position >= m_size) return BUFFER_STATUS_NO_ROOM;
    const int32_t byte = QKGetInt32(value, 0);
    m_used = std::max(m_used, m_position + 1);
    m_data[m_position++] = static_cast<uint8_t>(byte);
    return BUFFER_STATUS_DONE;
}

int32_t Buffer_Fast::Read(int32_t type, RValue* out) {
    RValue_SetReal(out, 0.0);
    if (type != BUFFER_U8) return BUFFER_STATUS_U8_ONLY;
    if (m_position >= m_size) return BUFFER_STATUS_NO_ROOM;
    RValue_SetReal(out, m_data[m_position++]);
    return BUFFER_STATUS_DONE;
}

void Buffer_Fast::Peek(int32_t offset, int32_t type, RValue* out) {
    const bool inside = type == BUFFER_U8 && offset >= 0 && offset < m_size;
    RValue_SetReal(out, inside ? m_data[offset] : 0.0);
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, const RValue* value) {
    if (type != BUFFER_U8 || offset < 0 || offset >= m_size) return;
    const int32_t byte = QKGetInt32(value, 0);
    m_used = std::max(m_used, offset + 1);
    m_data[offset] = static_cast<uint8_t>(byte);
}
