// Binary16 (half precision) conversions of buffer_f16 values.
#include <cstring>

#include "Files/Buffer/Buffer_IBuffer.h"

uint16_t Half_FromFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    const uint32_t mantissa = bits & 0x7FFFFFu;
    // Half a unit of the last kept place is added when the highest dropped bit is set: ties go
    // away from zero, and a carry may run on into the exponent.
    const uint32_t rounded = mantissa + 2u * (mantissa & 0x1000u);
    uint32_t half;
    if (exponent == 255) {
        half = mantissa == 0 ? 0x7C00u : 0x7E00u;
    } else if (exponent >= 143) {
        half = 0x7C00u;
    } else if (exponent >= 113) {
        half = ((exponent - 112) << 10) + (rounded >> 13);
    } else {
        const uint32_t shift = 126 - exponent;
        half = shift >= 32 ? 0u : (0x800000u + rounded) >> shift;
    }
    return static_cast<uint16_t>(sign | half);
}
