#include "Files/Function/Function_UTF8.h"

#include <cstring>

namespace {

// Bytes of the sequence that starts with this lead byte.
int32_t SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xF8) == 0xF0) return 4;
    if (lead & 0x20) return 3;
    return 2;
}

// The payload bits of the lead byte of a sequence of that length.
int32_t LeadBits(uint8_t lead, int32_t length) {
    switch (length) {
        case 4: return lead & 0x07;
        case 3: return lead & 0x0F;
        case 2: return lead & 0x1F;
        default: return lead;
    }
}

bool IsContinuationByte(uint8_t byte) { return (byte & 0xC0) == 0x80; }

int32_t AsciiLower(int32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

int32_t UTF8_Decode(const char** text) {
    const auto* p = reinterpret_cast<const uint8_t*>(*text);
    if (*p == 0) return 0;
    const int32_t length = SequenceLength(*p);
    int32_t codePoint = LeadBits(*p, length);
    int32_t used = 1;
    for (; used < length; ++used) {
        const uint8_t byte = p[used];
        if (byte == 0) {
            // Cut short by the end of the text: the missing bits read as zero.
            codePoint <<= 6 * (length - used);
            break;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    *text += used;
    return codePoint;
}

std::vector<uint16_t> UTF8_ToUTF16Units(const char* text) {
    size_t count = 0;
    for (const char* p = text;;) {
        const int32_t codePoint = UTF8_Decode(&p);
        if (codePoint == 0) break;
        count += codePoint > 0xFFFF ? 2 : 1;
    }
    std::vector<uint16_t> units;
    units.reserve(count);
    for (const char* p = text;;) {
        const int32_t codePoint = UTF8_Decode(&p);
        if (codePoint == 0) break;
        units.push_back(static_cast<uint16_t>(codePoint & 0xFFFF));
        if (codePoint > 0xFFFF) units.push_back(static_cast<uint16_t>(codePoint >> 16));
    }
    return units;
}

int32_t UTF8_EncodedLength(uint32_t codePoint) {
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

void UTF8_Encode(char** write, uint32_t codePoint) {
    auto* out = reinterpret_cast<uint8_t*>(*write);
    switch (UTF8_EncodedLength(codePoint)) {
        case 1: out[0] = static_cast<uint8_t>(codePoint); break;
        case 2:
            out[0] = static_cast<uint8_t>(0xC0 | ((codePoint >> 6) & 0x1F));
            out[1] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
            break;
        case 3:
            out[0] = static_cast<uint8_t>(0xE0 | ((codePoint >> 12) & 0x0F));
            out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
            break;
        default:
            out[0] = static_cast<uint8_t>(0xF0 | ((codePoint >> 18) & 0x07));
            out[1] = static_cast<uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
            out[3] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
            break;
    }
    *write += UTF8_EncodedLength(codePoint);
}

void UTF8_Append(std::string& text, uint32_t codePoint) {
    char bytes[4];
    char* write = bytes;
    UTF8_Encode(&write, codePoint);
    text.append(bytes, static_cast<size_t>(write - bytes));
}

int32_t UTF8_Length(const char* text) {
    int32_t count = 0;
    while (*text != '\0') {
        UTF8_Decode(&text);
        ++count;
    }
    return count;
}

const char* UTF8_Skip(const char* text, int32_t count) {
    for (; count > 0 && *text != '\0'; --count) UTF8_Decode(&text);
    return text;
}

int32_t UTF8_StrNCmp(const char* a, const char* b, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ca = UTF8_Decode(&a);
        const int32_t cb = UTF8_Decode(&b);
        if (ca != cb) return ca - cb;
        if (ca == 0) break;  // both ended: the rest agrees as well
    }
    return 0;
}

int32_t UTF8_StrCaseCmp(const char* a, const char* b) {
    // Only ASCII letters fold: the C library's single-character tolower knows no more in the
    // "C" locale the engine runs under, and it is undefined for values beyond a byte.
    for (;;) {
        const int32_t ca = UTF8_Decode(&a);
        const int32_t cb = UTF8_Decode(&b);
        if (AsciiLower(ca) != AsciiLower(cb) || ca == 0 || cb == 0) return ca - cb;
    }
}

const char* UTF8_FindSubstring(const char* text, const char* needle) {
    const int32_t needleLength = UTF8_Length(needle);
    while (*text != '\0') {
        if (UTF8_StrNCmp(text, needle, needleLength) == 0) return text;
        UTF8_Decode(&text);
    }
    return nullptr;
}

const char* UTF8_FindLastOf2(const char* text, int32_t c1, int32_t c2) {
    const char* p = text + std::strlen(text);
    if (c1 == 0 || c2 == 0) return p;
    while (p > text) {
        --p;
        while (p > text && IsContinuationByte(static_cast<uint8_t>(*p))) --p;
        const char* read = p;
        const int32_t c = UTF8_Decode(&read);
        if (c == c1 || c == c2) return p;
    }
    return nullptr;
}

int32_t UTF8_IndexOf(const char* needle, const char* text) {
    if (*needle == '\0' || *text == '\0') return -1;
    const int32_t needleLength = UTF8_Length(needle);
    for (int32_t index = 0; *text != '\0'; ++index) {
        if (UTF8_StrNCmp(text, needle, needleLength) == 0) return index;
        UTF8_Decode(&text);
    }
    return -1;
}

void UTF8_DeleteChars(char* text, int32_t position, int32_t count) {
    if (position < 1 || count <= 0) return;
    const int32_t length = UTF8_Length(text);
    const int32_t first = position - 1;
    if (first >= length) return;
    if (count > length - first) count = length - first;
    char* from = const_cast<char*>(UTF8_Skip(text, first));
    const char* to = UTF8_Skip(from, count);
    std::memmove(from, to, std::strlen(to) + 1);
}

std::string String_Replace(const char* text, const char* needle, const char* replacement,
                           bool all) {
    std::string built;
    const size_t needleBytes = std::strlen(needle);
    if (needleBytes == 0) return text;
    const char* p = text;
    while (*p != '\0') {
        if (std::strncmp(p, needle, needleBytes) == 0) {
            if (replacement != nullptr) built += replacement;
            p += needleBytes;
            if (!all) {
                built += p;
                break;
            }
            continue;
        }
        const char* start = p;
        UTF8_Decode(&p);
        built.append(start, static_cast<size_t>(p - start));
    }
    return built;
}
