// The Math object: eight constants and eighteen functions on doubles, all read-only, hidden
// and permanent, every function with "length" 0.
#pragma once

#include <cstdint>

// pow with its special values; y is an integer only when its int32 truncation gives it back.
double JS_Math_Pow(double x, double y);
// round: halves away from zero; results outside the int32 range, NaN and infinities give 0.
double JS_Math_Round(double x);

void JS_SetupMath();
