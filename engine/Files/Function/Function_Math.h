// The math area: numeric, trigonometric, geometric and random builtins, the math epsilon, and
// the direct entry points compiled game code calls when it knows its argument types.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The math epsilon: trigonometric results smaller than it in magnitude become 0, and every
// value comparison of game code treats numbers closer than it as equal (the comparison
// operators of compiled code and RValue_Compare take it as their epsilon argument). 0.00001 at
// start; only math_set_epsilon changes it, and a game restart keeps it.
extern double g_MathEpsilon;

// Registers the math area's builtins in their fixed order (their indices in the builtin table
// follow from it): the type, array, method and weak-reference builtins, the random and numeric
// builtins and the string builtins.
void Function_Math_Init();

// A uniform value from 0 towards n, n excluded, on n's side of zero (from two generator draws,
// always both); 0 for n = 0.
int64_t Random_Int64Below(int64_t n);

// Direct entry points: the builtin of the same name on plain arguments.
double Math_AbsDirect(double x);
double Math_SignDirect(double x);
double Math_DegToRadDirect(double x);
// The cosine of the double itself, without the builtin's single-precision rounding.
double Math_CosDirect(double radians);
double Math_RandomDirect(double x);
double Math_RandomRangeDirect(double a, double b);
// The bound n + 1 (n - 1 for negative n) is formed in double precision and truncated back.
double Math_IRandomDirect(int64_t n);
double Math_IRandomRangeDirect(int64_t a, int64_t b);
float Math_LengthdirXDirect(float length, float direction);
float Math_LengthdirYDirect(float length, float direction);
float Math_PointDirectionDirect(float x1, float y1, float x2, float y2);
// These write a copy of the chosen value into result (releasing what it held) and return it;
// min and max of no values give the number 0.
RValue* Math_MinDirect(RValue* result, int32_t count, RValue** values);
RValue* Math_MaxDirect(RValue* result, int32_t count, RValue** values);
RValue* Math_ChooseDirect(RValue* result, int32_t count, RValue** values);
