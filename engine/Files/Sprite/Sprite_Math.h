// Small numeric helpers shared by sprites and the instances that show them.
#pragma once

#include <cstdint>

// a modulo b in [0, b) for reals, in single precision; a itself when b <= 0 (frame wrapping).
float Math_FModPositive(float a, float b);

// The processor's conversion of a float to the nearest integer, ties to even. NaN and values
// outside the int32 range give the lowest int32, as the conversion instruction does.
int32_t Math_NearestInt32(float value);
