#include "Files/Support/Support_Text.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"

namespace {

char* CopyRange(const char* start, size_t length) {
    auto* copy = static_cast<char*>(QK_ALLOC(length + 1));
    if (length > 0) std::memcpy(copy, start, length);
    copy[length] = '\0';
    return copy;
}

bool IsTrimmed(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

}  // namespace

void String_AssignTrimmed(char** target, const char* text) {
    if (*target) QK_FREE(*target);
    size_t length = text ? std::strlen(text) : 0;
    size_t start = 0;
    while (start < length && IsTrimmed(text[start])) ++start;
    size_t end = length;
    while (end > start && IsTrimmed(text[end - 1])) --end;
    *target = CopyRange(text ? text + start : "", end - start);
}

char* Common_WideToNarrow(const char16_t* text) {
    if (!text) return nullptr;
    size_t length = 0;
    while (text[length] != 0) ++length;
    auto* narrow = static_cast<char*>(QK_ALLOC(length + 1));
    for (size_t i = 0; i < length; ++i) narrow[i] = static_cast<char>(text[i] & 0xFF);
    narrow[length] = '\0';
    return narrow;
}

char* Path_GetDirectory(const char* path, bool withSeparator) {
    if (!path) return CopyRange("", 0);
    const char* lastSeparator = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') lastSeparator = p;
    }
    if (!lastSeparator) return CopyRange("", 0);
    size_t length = static_cast<size_t>(lastSeparator - path) + (withSeparator ? 1 : 0);
    return CopyRange(path, length);
}

int Text_ConvertHashNewlines(char* text, bool version2Game) {
    if (!text) return 0;
    if (version2Game) return static_cast<int>(std::strlen(text));
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (in[0] == '\\' && in[1] == '#') {
            *out++ = '#';
            ++in;
        } else if (*in == '#') {
            *out++ = '\n';
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
    return static_cast<int>(out - text);
}

size_t Text_ReadDecimalPrefix(const char* text, size_t length, double* out) {
    *out = 0.0;
    const auto at = [&](size_t i) -> int { return i < length ? static_cast<unsigned char>(text[i]) : -1; };
    const auto isDigit = [&](size_t i) { return at(i) >= '0' && at(i) <= '9'; };
    size_t end = 0;
    if (at(end) == '+' || at(end) == '-') ++end;
    size_t digits = 0;
    for (; isDigit(end); ++end) ++digits;
    if (at(end) == '.') {
        for (++end; isDigit(end); ++end) ++digits;
    }
    if (digits == 0) return 0;
    if (at(end) == 'e' || at(end) == 'E') {
        size_t exponent = end + 1;
        if (at(exponent) == '+' || at(exponent) == '-') ++exponent;
        if (isDigit(exponent)) {
            while (isDigit(exponent)) ++exponent;
            end = exponent;
        }
    }
    const std::string number(text, end);
    *out = std::strtod(number.c_str(), nullptr);
    return end;
}
