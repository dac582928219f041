// parseInt and parseFloat over number texts.
#include "Files/ScriptObjects/JS_Parse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_NumberText.h"

namespace {

constexpr int32_t kMinRadix = 2;
constexpr int32_t kMaxRadix = 36;

// The white space both parsers skip: vertical tab and the other Unicode spaces are not skipped.
const char* SkipLeadingBlanks(const char* text) {
    while (*text == '\t' || *text == '\n' || *text == '\f' || *text == '\r' || *text == ' ') {
        ++text;
    }
    return text;
}

bool HasHexPrefix(const char* text) { return text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

}  // namespace

double JS_ParseIntText(const char* text, int32_t radix) {
    if (text == nullptr) return JS_NaN();
    const char* cursor = SkipLeadingBlanks(text);
    double sign = 1.0;
    if (*cursor == '-') sign = -1.0;
    if (*cursor == '-' || *cursor == '+') ++cursor;

    if (radix != 0) {
        if (radix < kMinRadix || radix > kMaxRadix) return JS_NaN();
        if (radix == 16 && HasHexPrefix(cursor)) cursor += 2;
    } else {
        radix = 10;
        if (HasHexPrefix(cursor)) {
            radix = 16;
            cursor += 2;
        }
    }
    if (!Number_IsRadixDigit(static_cast<unsigned char>(*cursor), radix)) return JS_NaN();

    uint32_t accumulated = 0;
    for (int32_t digit = 0;
         (digit = Number_DigitValue(static_cast<unsigned char>(*cursor), radix)) != -1; ++cursor) {
        accumulated = accumulated * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    }
    return sign * static_cast<double>(static_cast<int32_t>(accumulated));
}

double JS_ParseFloatText(const char* text) {
    if (text == nullptr) return JS_NaN();
    const char* start = SkipLeadingBlanks(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    if (end == start) return JS_NaN();
    if (errno == ERANGE && std::isinf(value)) return JS_NaN();
    return value;
}
