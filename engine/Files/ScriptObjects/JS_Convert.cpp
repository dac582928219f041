// Number conversion (kinds, the number-text grammar and the white-space test), the integer
// conversions and the truth value.
#include "Files/ScriptObjects/JS_Convert.h"

#include <utf8proc.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"

JSObjectToNumberFn g_JSObjectToNumber = nullptr;

double JS_NaN() { return std::bit_cast<double>(uint64_t{0x7FFFFFFFFFFFFFFF}); }

bool JS_IsWhiteSpace(int32_t codePoint) {
    switch (codePoint) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x2028:
            return true;
        default: break;
    }
    if (codePoint <= 0xA0 || codePoint > 0x10FFFF) return false;
    switch (utf8proc_category(codePoint)) {
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO: return true;
        default: return false;
    }
}

namespace {

// The code point at text and its byte length. A byte that does not start a complete UTF-8
// sequence stands for itself (length 1), so damaged text never reads past its NUL.
int32_t DecodeCodePoint(const char* text, int32_t* length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    int32_t count = 0;
    int32_t codePoint = 0;
    if (lead >= 0xF0 && lead < 0xF8) {
        count = 4;
        codePoint = lead & 0x07;
    } else if (lead >= 0xE0) {
        count = lead < 0xF0 ? 3 : 0;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xC0) {
        count = 2;
        codePoint = lead & 0x1F;
    }
    for (int32_t i = 1; i < count; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            count = 0;
            break;
        }
        codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
    }
    if (count == 0) {
        *length = 1;
        return lead;
    }
    *length = count;
    return codePoint;
}

const char* SkipWhiteSpace(const char* text) {
    while (*text != '\0') {
        int32_t length = 0;
        if (!JS_IsWhiteSpace(DecodeCodePoint(text, &length))) break;
        text += length;
    }
    return text;
}

int32_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct ParsedNumber {
    bool isInt64 = false;
    double real = 0.0;
    int64_t i64 = 0;
};

// Hexadecimal digits after "0x": wrapping 64-bit accumulation; an int64 result beyond the
// int32 range (or whenever asked); null when no digit follows the prefix.
const char* ParseHex(const char* digits, bool hexAsInt64, ParsedNumber* parsed) {
    if (HexDigitValue(*digits) < 0) return nullptr;
    uint64_t accumulated = 0;
    for (; HexDigitValue(*digits) >= 0; ++digits) {
        accumulated = (accumulated << 4) | static_cast<uint64_t>(HexDigitValue(*digits));
    }
    const auto value = static_cast<int64_t>(accumulated);
    if (hexAsInt64 || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        parsed->isInt64 = true;
        parsed->i64 = value;
    } else {
        parsed->real = static_cast<double>(value);
    }
    return digits;
}

// strtod from text; null when nothing converts.
const char* ParseDecimal(const char* text, ParsedNumber* parsed) {
    char* end = nullptr;
    parsed->real = std::strtod(text, &end);
    return end != text ? end : nullptr;
}

const char* ParseInfinity(const char* text, double sign, ParsedNumber* parsed) {
    constexpr size_t kLength = sizeof("Infinity") - 1;
    if (std::strncmp(text, "Infinity", kLength) != 0) return nullptr;
    parsed->real = sign * std::numeric_limits<double>::infinity();
    return text + kLength;
}

// The number a text reads as: white space around a number is allowed, anything else makes NaN.
ParsedNumber ParseNumberText(const char* text, bool hexAsInt64) {
    ParsedNumber parsed;
    if (text == nullptr) return parsed;
    const char* start = SkipWhiteSpace(text);
    if (*start == '\0') return parsed;

    const char first = *start;
    const char next = start[1];
    const char* end = nullptr;
    if (first == '0' && (next == 'x' || next == 'X')) {
        end = ParseHex(start + 2, hexAsInt64, &parsed);
    } else if (first == 'I') {
        end = ParseInfinity(start, 1.0, &parsed);
    } else if (first == '-' || first == '+') {
        end = ParseInfinity(start + 1, first == '-' ? -1.0 : 1.0, &parsed);
        if (end == nullptr) end = ParseDecimal(start, &parsed);
    } else if ((first >= '0' && first <= '9') || first == '.') {
        end = ParseDecimal(start, &parsed);
    }
    if (end == nullptr || *SkipWhiteSpace(end) != '\0') {
        parsed = ParsedNumber{};
        parsed.real = JS_NaN();
    }
    return parsed;
}

}  // namespace

int32_t F_JS_ToNumber(RValue* out, const RValue* value, bool hexAsInt64) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: RValue_SetReal(out, value->real); break;
        case KIND_INT32: RValue_SetReal(out, static_cast<double>(value->i32)); break;
        case KIND_INT64: RValue_SetReal(out, static_cast<double>(value->i64)); break;
        case KIND_NULL: RValue_SetReal(out, 0.0); break;
        case KIND_UNDEFINED: RValue_SetReal(out, JS_NaN()); break;
        case KIND_STRING: {
            const ParsedNumber parsed = ParseNumberText(RValue_GetCString(value), hexAsInt64);
            if (parsed.isInt64) {
                RValue_Free(out);
                out->i64 = parsed.i64;
                out->flags = 0;
                out->kind = KIND_INT64;
            } else {
                RValue_SetReal(out, parsed.real);
            }
            break;
        }
        case KIND_OBJECT:
            if (g_JSObjectToNumber == nullptr) return JS_STATUS_FAILED;
            return g_JSObjectToNumber(out, value, hexAsInt64);
        default:
            // Arrays, pointers, accessors, iterators and unset values have no number.
            break;
    }
    return JS_STATUS_OK;
}

// ---- Integers, truth values and kinds --------------------------------------------------------

namespace {

// ToNumber as a double: an int64 result by its value, a kind without a number as NaN.
int32_t NumberOf(const RValue* value, double* number) {
    ScopedRValue converted;
    const int32_t status = F_JS_ToNumber(&converted.value, value, false);
    switch (RValue_KindOf(&converted.value)) {
        case KIND_NUMBER: *number = converted.value.real; break;
        case KIND_INT64: *number = static_cast<double>(converted.value.i64); break;
        default: *number = JS_NaN(); break;
    }
    return status;
}

// The low 32 bits of the number truncated toward zero; NaN, infinities and magnitudes of 2^63
// and more give 0.
uint32_t Low32Bits(double number) {
    if (!std::isfinite(number) || number == 0.0) return 0;
    const double truncated = std::trunc(number);
    if (std::fabs(truncated) >= 9223372036854775808.0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(truncated)));
}

}  // namespace

double F_JS_ToInteger(const RValue* value) {
    double number = 0.0;
    if (NumberOf(value, &number) != JS_STATUS_OK) return 0.0;
    if (std::isnan(number)) return 0.0;
    if (std::isinf(number)) return number;
    return std::trunc(number);
}

int32_t F_JS_ToInt32(RValue* out, const RValue* value) {
    double number = 0.0;
    const int32_t status = NumberOf(value, &number);
    if (status != JS_STATUS_OK) return status;
    RValue_SetReal(out, static_cast<double>(static_cast<int32_t>(Low32Bits(number))));
    return JS_STATUS_OK;
}

int32_t F_JS_ToUint32(RValue* out, const RValue* value) {
    double number = 0.0;
    const int32_t status = NumberOf(value, &number);
    if (status != JS_STATUS_OK) return status;
    RValue_SetReal(out, static_cast<double>(Low32Bits(number)));
    return JS_STATUS_OK;
}

bool JS_ToBoolean(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    switch (kind) {
        case KIND_NUMBER: return value->real != 0.0 && !std::isnan(value->real);
        case KIND_INT32: return value->i32 != 0;
        case KIND_INT64: return value->i64 != 0;
        case KIND_UNDEFINED:
        case KIND_NULL: return false;
        case KIND_STRING: {
            const char* text = RValue_GetCString(value);
            return text != nullptr && *text != '\0';
        }
        case KIND_BOOL: return value->real != 0.0;
        case KIND_OBJECT: return true;
        default:
            Code_Error("unhandled type (%d) for JS_ToBoolean", static_cast<int>(kind));
            return false;
    }
}

bool JS_IsPrimitive(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_STRING:
        case KIND_UNDEFINED:
        case KIND_INT32:
        case KIND_INT64:
        case KIND_NULL:
        case KIND_BOOL: return true;
        default: return false;
    }
}

int32_t JS_TypeDiffers(uint32_t kindA, uint32_t kindB) {
    const auto numeric = [](uint32_t kind) {
        return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
    };
    return kindA == kindB || (numeric(kindA) && numeric(kindB)) ? 0 : 1;
}

void JS_isNaN(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double number = 0.0;
    if (NumberOf(argc > 0 ? &args[0] : &g_UndefinedValue, &number) != JS_STATUS_OK) number = 0.0;
    RValue_Free(result);
    result->real = std::isnan(number) ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

void JS_isFinite(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double number = 0.0;
    if (NumberOf(argc > 0 ? &args[0] : &g_UndefinedValue, &number) != JS_STATUS_OK) number = 0.0;
    RValue_Free(result);
    result->real = std::isfinite(number) ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = KIND_BOOL;
}

double JS_ConvertedNumberOr(const RValue* value, double otherwise) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER:
        case KIND_BOOL: return value->real;
        case KIND_INT32: return value->i32;
        case KIND_INT64: return static_cast<double>(value->i64);
        default: return otherwise;
    }
}
