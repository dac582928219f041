// Checks of values handed to the physics library.
#include "Files/Physics/Physics_Checks.h"

#include <cmath>

#include "Files/Code/Code_Error.h"

bool PhysicsCheck_Finite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    Code_Error("Invalid physics value: %s must be a finite number", what);
    return false;
}

bool PhysicsCheck_NotNegative(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Code_Error("Invalid physics value: %s must be a finite number not below 0", what);
    return false;
}

bool PhysicsCheck_Positive(float value, const char* what) {
    if (std::isfinite(value) && value > 0.0f) return true;
    Code_Error("Invalid physics value: %s must be a finite number above 0", what);
    return false;
}

bool PhysicsCheck_AllFinite(const float* values, int32_t count, const char* what) {
    for (int32_t i = 0; i < count; ++i) {
        if (!PhysicsCheck_Finite(values[i], what)) return false;
    }
    return true;
}
