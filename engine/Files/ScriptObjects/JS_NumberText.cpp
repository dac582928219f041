// Number text: shortest round-trip digits laid out by the runtime's rules, the radix digits of
// toString and the C library forms of toFixed, toExponential and toPrecision.
#include "Files/ScriptObjects/JS_NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kRadixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kRadixDigitsUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int32_t kTextMaxRadix = 36;

// Exponential form when the decimal exponent n (value = 0.d1...dk x 10^n) is at most this, or
// when more than this many zeros would follow the last digit.
constexpr int32_t kSmallExponentLimit = -6;
constexpr int32_t kTrailingZerosLimit = 20;

// The shortest digits of a finite, positive double and its decimal exponent n such that the
// value is 0.d1...dk x 10^n.
struct ShortestDigits {
    char digits[32];
    int32_t count;
    int32_t exponent;
};

ShortestDigits ShortestDigitsOf(double magnitude) {
    // The scientific form of to_chars is "d[.ddd]e<sign><digits>" with the shortest digits.
    char scientific[64];
    const auto result = std::to_chars(scientific, scientific + sizeof(scientific) - 1, magnitude,
                                      std::chars_format::scientific);
    *result.ptr = '\0';

    ShortestDigits shortest{};
    const char* cursor = scientific;
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') shortest.digits[shortest.count++] = *cursor;
    }
    shortest.digits[shortest.count] = '\0';
    shortest.exponent = std::atoi(cursor + 1) + 1;
    return shortest;
}

int32_t CopyText(char* buffer, const char* text) {
    const auto length = static_cast<int32_t>(std::strlen(text));
    std::memcpy(buffer, text, static_cast<size_t>(length) + 1);
    return length;
}

// Lays out the digits after an optional sign; returns the text's length.
int32_t LayOutDigits(const ShortestDigits& shortest, char* out) {
    const int32_t k = shortest.count;
    const int32_t n = shortest.exponent;
    char* cursor = out;
    if (n <= kSmallExponentLimit || n > k + kTrailingZerosLimit) {
        *cursor++ = shortest.digits[0];
        if (k > 1) {
            *cursor++ = '.';
            std::memcpy(cursor, shortest.digits + 1, static_cast<size_t>(k - 1));
            cursor += k - 1;
        }
        cursor += std::snprintf(cursor, 8, "e%c%d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
    } else if (n <= 0) {
        *cursor++ = '0';
        *cursor++ = '.';
        for (int32_t i = 0; i < -n; ++i) *cursor++ = '0';
        std::memcpy(cursor, shortest.digits, static_cast<size_t>(k));
        cursor += k;
    } else {
        for (int32_t i = 0; i < k; ++i) {
            if (i == n) *cursor++ = '.';
            *cursor++ = shortest.digits[i];
        }
        for (int32_t i = k; i < n; ++i) *cursor++ = '0';
    }
    *cursor = '\0';
    return static_cast<int32_t>(cursor - out);
}

void Reverse(char* text, int32_t count) {
    std::reverse(text, text + count);
}

}  // namespace

int32_t JS_NumberText(double value, char* buffer) {
    if (std::isnan(value)) return CopyText(buffer, "NaN");
    if (std::isinf(value)) return CopyText(buffer, value > 0 ? "Infinity" : "-Infinity");
    if (value == 0.0) return CopyText(buffer, "0");

    char* cursor = buffer;
    if (value < 0) *cursor++ = '-';
    const ShortestDigits shortest = ShortestDigitsOf(std::fabs(value));
    return static_cast<int32_t>(cursor - buffer) + LayOutDigits(shortest, cursor);
}

int32_t Number_IntegerDigits(double integer, char* out, int32_t size, int32_t radix) {
    int32_t count = 0;
    do {
        const auto digit = static_cast<int32_t>(std::fmod(integer, radix));
        // When the buffer is full the least significant digits already written are kept in
        // place of the rest; a double has at most 1,024 binary digits, so callers with a
        // buffer of the runtime's size never get here.
        if (count == size - 1) break;
        out[count++] = kRadixDigits[digit];
        integer = std::floor(integer / radix);
    } while (integer > 0);
    out[count] = '\0';
    Reverse(out, count);
    return count;
}

int32_t Number_FractionDigits(double fraction, char* out, int32_t size, int32_t radix,
                              double resolution) {
    int32_t count = 0;
    while (fraction > 0.0 && fraction >= resolution && count < size - 1) {
        fraction *= radix;
        resolution *= radix;
        const auto digit = static_cast<int32_t>(fraction);
        out[count++] = kRadixDigits[digit];
        fraction -= digit;
    }
    out[count] = '\0';
    return count;
}

void JS_NumberRadixText(double value, int32_t radix, char* buffer) {
    if (std::isnan(value) || std::isinf(value)) {
        JS_NumberText(value, buffer);
        return;
    }
    double integer = 0.0;
    double fraction = std::modf(value, &integer);
    char* cursor = buffer;
    char* const end = buffer + JS_RADIX_TEXT_SIZE;
    if (value < 0) {
        *cursor++ = '-';
        integer = -integer;
        fraction = -fraction;
    }
    cursor += Number_IntegerDigits(integer, cursor, static_cast<int32_t>(end - cursor), radix);
    if (fraction != 0.0 && end - cursor > 2) {
        // Half the gap to the next double: digits below it say nothing about the value. In a
        // radix that is a power of two the digits end exactly where the value's bits end.
        const double magnitude = std::fabs(value);
        const double gap = std::nextafter(magnitude, INFINITY) - magnitude;
        const double resolution = std::max(gap / 2, std::nextafter(0.0, 1.0));
        *cursor++ = '.';
        cursor += Number_FractionDigits(fraction, cursor, static_cast<int32_t>(end - cursor), radix,
                                        resolution);
    }
    *cursor = '\0';
}

void JS_NumberFixedText(double value, int32_t fractionDigits, char* buffer) {
    if (std::isnan(value)) {
        CopyText(buffer, "NaN");
    } else if (std::fabs(value) >= 1e21) {
        JS_NumberText(value, buffer);
    } else {
        // Below 1e21 the text has at most 22 integer characters and 21 more for the fraction.
        std::snprintf(buffer, JS_NUMBER_TEXT_SIZE, "%.*f", fractionDigits, value);
    }
}

void JS_NumberExponentialText(double value, int32_t fractionDigits, char* buffer) {
    if (std::isnan(value)) {
        CopyText(buffer, "NaN");
        return;
    }
    std::snprintf(buffer, JS_NUMBER_TEXT_SIZE, "%.*e", fractionDigits, value);
}

void JS_NumberPrecisionText(double value, int32_t precision, char* buffer) {
    if (std::isnan(value)) {
        CopyText(buffer, "NaN");
        return;
    }
    std::snprintf(buffer, JS_NUMBER_TEXT_SIZE, "%.*g", precision, value);
    const auto length = static_cast<int32_t>(std::strlen(buffer));
    if (precision <= length || std::strchr(buffer, '.') != nullptr) return;

    char fixed[JS_NUMBER_TEXT_SIZE];
    const int written = std::snprintf(fixed, sizeof(fixed), "%.*f", precision - length, value);
    if (written > 0 && written < JS_NUMBER_TEXT_SIZE) CopyText(buffer, fixed);
}

int32_t Number_DigitValue(int32_t ch, int32_t radix) {
    const int32_t limit = std::min(radix, kTextMaxRadix);
    for (int32_t i = 0; i < limit; ++i) {
        if (ch == kRadixDigits[i] || ch == kRadixDigitsUpper[i]) return i;
    }
    return -1;
}

uint32_t Double_ExponentBits(const double* value) {
    const auto high = static_cast<uint32_t>(std::bit_cast<uint64_t>(*value) >> 32);
    const uint32_t field = high & 0x7FF00000u;
    return field == 0x7FF00000u ? field + 1 : field;
}
