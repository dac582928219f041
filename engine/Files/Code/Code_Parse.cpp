// Text parsers behind the string conversions: strtod / strtoll, accepted when at least one
// character was consumed.
#include <cstdint>
#include <cstdlib>

#include "Files/Code/Code_String.h"

namespace {

// Whole-text match, ASCII letters compared without regard to case.
bool EqualsIgnoringCase(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *word) return false;
    }
    return *text == '\0';
}

}  // namespace

bool String_ToReal(const char* text, double* out) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text) return false;
    *out = number;
    return true;
}

bool String_ToBool(const char* text, bool* out) {
    double number = 0.0;
    if (String_ToReal(text, &number)) {
        *out = number > 0.5;
        return true;
    }
    if (text == nullptr) return false;
    if (EqualsIgnoringCase(text, "true")) {
        *out = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        *out = false;
        return true;
    }
    return false;
}

bool String_ToInt64(const char* text, int64_t* out) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text) return false;
    *out = static_cast<int64_t>(number);
    return true;
}

bool String_ToInt32(const char* text, int32_t* out) {
    int64_t number = 0;
    if (!String_ToInt64(text, &number)) return false;
    // A 32-bit strtol saturates at the int32 range.
    if (number > INT32_MAX) number = INT32_MAX;
    if (number < INT32_MIN) number = INT32_MIN;
    *out = static_cast<int32_t>(number);
    return true;
}
