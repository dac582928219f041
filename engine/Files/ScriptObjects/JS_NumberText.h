// Number text of the script-object runtime: the decimal text every number-to-string conversion
// shows, the radix, fixed, exponential and precision forms behind Number.prototype, and the
// digit helpers of the number readers.
//
// The decimal text uses the shortest digit string that reads back as the same double; its
// layout follows the runtime's rules: exponential form below 1e-6 and when the value has more
// than 20 zeros after its last significant digit, fixed form otherwise.
#pragma once

#include <cstdint>

// Buffer sizes, terminating NUL included: the decimal, fixed, exponential and precision texts,
// and the radix form of toString.
constexpr int32_t JS_NUMBER_TEXT_SIZE = 256;
constexpr int32_t JS_RADIX_TEXT_SIZE = 1280;

// Writes the decimal text of value into buffer (JS_NUMBER_TEXT_SIZE bytes) and returns its
// length. NaN gives "NaN", the infinities "Infinity" and "-Infinity", both zeros "0".
int32_t JS_NumberText(double value, char* buffer);

// The radix form of toString (radix 2 ... 36, lower-case digits) into buffer
// (JS_RADIX_TEXT_SIZE bytes): NaN gives "NaN", infinities their decimal text, otherwise the
// integer digits and, when the value has a fraction, "." and the fraction digits. Fractions that
// do not end in the radix stop once further digits would be below the value's precision.
void JS_NumberRadixText(double value, int32_t radix, char* buffer);

// The forms of toFixed, toExponential and toPrecision into buffer (JS_NUMBER_TEXT_SIZE bytes).
// Callers check the digit counts first: fixed and exponential take 0 ... 20, precision 1 ... 20.
// Fixed: "NaN", the decimal text from a magnitude of 1e21 on, else the C "%.*f" form.
void JS_NumberFixedText(double value, int32_t fractionDigits, char* buffer);
// Exponential: "NaN", else the C "%.*e" form (two exponent digits at least; "inf", "-inf").
void JS_NumberExponentialText(double value, int32_t fractionDigits, char* buffer);
// Precision: "NaN", else the C "%.*g" form, printed again in fixed form with the missing
// digits as fraction digits when it is shorter than the precision and has no ".". A fixed form
// that would not fit the buffer (magnitudes of about 1e235 and above) keeps the "%.*g" text.
void JS_NumberPrecisionText(double value, int32_t precision, char* buffer);

// The digits of a non-negative integral double in radix, most significant first, NUL-terminated
// (at most size - 1 digits are kept, the least significant ones dropped). Returns the count.
int32_t Number_IntegerDigits(double integer, char* out, int32_t size, int32_t radix);
// The digits of a fraction in [0, 1) in radix, NUL-terminated, at most size - 1 of them: digits
// are produced while the remaining fraction is at least resolution, which grows by the radix
// with every digit (pass half the distance from the whole value to its next double, so that no
// digit below the value's own precision is written). Returns the count.
int32_t Number_FractionDigits(double fraction, char* out, int32_t size, int32_t radix,
                              double resolution);

// The value of a digit character in radix (at most 36): 0-9, then a-z or A-Z for 10 to 35;
// -1 when ch is no digit of that radix.
int32_t Number_DigitValue(int32_t ch, int32_t radix);
inline bool Number_IsRadixDigit(int32_t ch, int32_t radix) {
    return Number_DigitValue(ch, radix) != -1;
}

// The exponent field of the double's high word (high word AND 0x7FF00000), plus 1 when the
// field is all ones: the low byte of the result is non-zero exactly for infinities and NaN.
uint32_t Double_ExponentBits(const double* value);
inline bool Double_IsNotFinite(double value) {
    return (Double_ExponentBits(&value) & 0xFF) != 0;
}
