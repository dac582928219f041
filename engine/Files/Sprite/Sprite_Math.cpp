#include "Files/Sprite/Sprite_Math.h"

#include <cmath>

float Math_FModPositive(float a, float b) {
    if (!(b > 0.0f)) return a;
    return std::fmod(std::fmod(a, b) + b, b);
}

int32_t Math_NearestInt32(float value) {
    const float rounded = std::nearbyint(value);
    if (rounded >= -2147483648.0f && rounded < 2147483648.0f) return static_cast<int32_t>(rounded);
    return INT32_MIN;
}
