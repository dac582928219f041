// parseInt and parseFloat over number texts.
#include "Files/ScriptObjects/JS_Parse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_NumberText.h"
#include "Files/ScriptObjects/JS_Throw.h"

namespace {

constexpr int32_t kParseMinRadix = 2;
constexpr int32_t kParseMaxRadix = 36;

// The white space both parsers skip: vertical tab and the other Unicode spaces are not skipped.
const char* SkipLeadingBlanks(const char* text) {
    while (*text == '\t' || *text == '\n' || *text == '\f' || *text == '\r' || *text == ' ') {
        ++text;
    }
    return text;
}

bool HasHexPrefix(const char* text) {
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The text of argument 0 into text; false (after raising the TypeError with message when the
// conversion failed) when the caller must stop.
bool ArgumentText(int32_t argc, RValue* args, RValue* text, const char* message) {
    const int32_t status = F_JS_ToString(text, argc > 0 ? &args[0] : &g_UndefinedValue);
    if (status == JS_STATUS_FAILED) JS_ThrowTypeError(message);
    return status == JS_STATUS_OK;
}

}  // namespace

double JS_ParseIntText(const char* text, int32_t radix) {
    if (text == nullptr) return JS_NaN();
    const char* cursor = SkipLeadingBlanks(text);
    double sign = 1.0;
    if (*cursor == '-') sign = -1.0;
    if (*cursor == '-' || *cursor == '+') ++cursor;

    if (radix != 0) {
        if (radix < kParseMinRadix || radix > kParseMaxRadix) return JS_NaN();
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

void JS_parseInt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_NaN());
    if (argc < 1) return;
    ScopedRValue text;
    if (!ArgumentText(argc, args, &text.value, "parseInt expects a string as the first argument")) {
        return;
    }
    ScopedRValue radix;
    const int32_t status = F_JS_ToInt32(&radix.value, argc > 1 ? &args[1] : &g_UndefinedValue);
    if (status == JS_STATUS_EXCEPTION) return;
    const int32_t radixValue = status == JS_STATUS_OK && RValue_KindOf(&radix.value) == KIND_NUMBER
                                   ? static_cast<int32_t>(radix.value.real)
                                   : 0;
    RValue_SetReal(result, JS_ParseIntText(RValue_GetCString(&text.value), radixValue));
}

void JS_parseFloat(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, JS_NaN());
    if (argc < 1) return;
    ScopedRValue text;
    if (!ArgumentText(argc, args, &text.value,
                      "parseFloat expects a string as the first argument")) {
        return;
    }
    RValue_SetReal(result, JS_ParseFloatText(RValue_GetCString(&text.value)));
}
