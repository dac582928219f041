// UTF-16 copies of UTF-8 text and the UTF-8 code-point reader.
#include "Files/ScriptObjects/JS_String16.h"

#include <cstring>

#include "Files/Code/Code_String.h"
#include "Platform/MemoryManager.h"

namespace {

// The code point at text and the bytes it takes. A sequence cut short by the terminator reads
// its missing bytes as 0 and ends at the terminator, so damaged text is never read past its end.
int32_t DecodeUTF8(const char* text, int32_t* bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = p[0];
    int32_t count = 2;
    int32_t codePoint = lead & 0x1F;
    if (lead < 0x80) {
        *bytes = 1;
        return lead;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        count = 4;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        codePoint = lead & 0x0F;
    }
    int32_t used = 1;
    for (int32_t i = 1; i < count; ++i) {
        const unsigned char next = p[used];
        if (next != 0) ++used;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    *bytes = used;
    return codePoint;
}

int32_t UnitsOf(int32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }
uint16_t HighSurrogate(int32_t codePoint) {
    return static_cast<uint16_t>(0xD800 | (((codePoint - 0x10000) >> 10) & 0x3FF));
}
uint16_t LowSurrogate(int32_t codePoint) {
    return static_cast<uint16_t>(0xDC00 | (codePoint & 0x3FF));
}

// Appends the UTF-8 encoding of a code point; code points of 0x200000 and above write nothing.
char* EncodeUTF8(char* out, uint32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x200000) {
        *out++ = static_cast<char>(0xF0 | ((c >> 18) & 7));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

C_UTF16String::C_UTF16String(const char* utf8) {
    if (utf8 == nullptr) return;
    int32_t bytes = 0;
    for (const char* p = utf8;; p += bytes) {
        const int32_t codePoint = DecodeUTF8(p, &bytes);
        if (codePoint == 0) break;
        length += UnitsOf(codePoint);
    }
    if (length == 0) return;
    units = static_cast<uint16_t*>(MemoryManager_Alloc(
        static_cast<uint32_t>(sizeof(uint16_t) * size_t(length)), "Platform/MemoryManager", 69, true));
    int32_t i = 0;
    for (const char* p = utf8;; p += bytes) {
        const int32_t codePoint = DecodeUTF8(p, &bytes);
        if (codePoint == 0) break;
        if (codePoint < 0x10000) {
            units[i++] = static_cast<uint16_t>(codePoint);
        } else {
            units[i++] = HighSurrogate(codePoint);
            units[i++] = LowSurrogate(codePoint);
        }
    }
}

C_UTF16String::~C_UTF16String() {
    if (units != nullptr) MemoryManager_Free(units);
    units = nullptr;
}

int32_t C_UTF16String::IndexOf(const C_UTF16String* needle, int32_t from) const {
    if (needle->length == 0) return from < length ? from : length;
    if (from >= length) return -1;
    const size_t bytes = sizeof(uint16_t) * size_t(needle->length);
    for (int32_t p = from; p + needle->length <= length; ++p) {
        if (std::memcmp(units + p, needle->units, bytes) == 0) return p;
    }
    return -1;
}

void C_UTF16String::ToUTF8(RValue* out, int32_t start, int32_t count) const {
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (start > length) start = length;
    if (count > length - start) count = length - start;
    if (count < 0) count = 0;

    char* buffer = static_cast<char*>(QK_ALLOC_ZERO(size_t(count) * 6 + 1));
    char* cursor = buffer;
    const int32_t end = start + count;
    for (int32_t i = start; i < end; ++i) {
        const uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < end) {
            const uint32_t next = units[i + 1];
            if (next >= 0xDC00 && next <= 0xDFFF) {
                cursor = EncodeUTF8(cursor, (unit - 0xD800) * 0x400 + (next - 0xDC00) + 0x10000);
                ++i;
            }
            // A high surrogate followed by anything else is dropped.
            continue;
        }
        cursor = EncodeUTF8(cursor, unit);
    }
    RValue_SetString(out, buffer);
    QK_FREE(buffer);
}

int32_t UTF8_Reader::Next() {
    int32_t bytes = 0;
    const int32_t codePoint = DecodeUTF8(position, &bytes);
    if (codePoint != 0) position += bytes;
    return codePoint;
}

int32_t UTF16_CodeUnitAt(const RValue* string, int32_t index) {
    const char* text = RValue_GetCString(string);
    if (text == nullptr || index < 0) return 0;
    int32_t unit = 0;
    int32_t bytes = 0;
    for (const char* p = text;; p += bytes) {
        const int32_t codePoint = DecodeUTF8(p, &bytes);
        if (codePoint == 0) return 0;
        const int32_t units = UnitsOf(codePoint);
        if (index < unit + units) {
            if (units == 1) return codePoint;
            return index == unit ? HighSurrogate(codePoint) : LowSurrogate(codePoint);
        }
        unit += units;
    }
}
