// Checks of values handed to the physics library. The library's own checks end the process, so
// every value it would reject is refused here first with a runtime error; each check answers
// false after raising it (when errors are suppressed the error only becomes pending).
#pragma once

#include <cstdint>

// what names the value in the message, for example "density".
bool PhysicsCheck_Finite(float value, const char* what);
// Finite and not below 0.
bool PhysicsCheck_NotNegative(float value, const char* what);
// Finite and above 0.
bool PhysicsCheck_Positive(float value, const char* what);
// Every value of the list finite.
bool PhysicsCheck_AllFinite(const float* values, int32_t count, const char* what);
