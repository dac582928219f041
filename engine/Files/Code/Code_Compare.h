// The engine's one three-way comparison of two values, behind every comparison operator of game
// code and every search, sort and key match of the data structures.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// The result of RValue_Compare for a number-like value (number, bool, int32, int64) or an object
// against undefined, in either order: neither equal nor ordered.
constexpr int32_t COMPARE_INCOMPARABLE = -2;

// 0 when a and b count as equal; otherwise a non-zero value whose sign orders a relative to b
// (negative: a first). Numbers within epsilon of each other are equal. arrayError asks for
// "Illegal array use" when an array meets a number-like value or an object, and for the
// conversion errors when a string that does not parse meets an int32, int64 or bool.
int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon, bool arrayError);

// The epsilon of every data-structure comparison (initially 1e-08), separate from the epsilon of
// game code's operators.
extern double g_DsPrecision;
void DS_SetPrecision(double precision);

// The direction of the sort in progress: +1 ascending, -1 descending.
extern int32_t g_DsSortDirection;

// The list sort's comparator: RValue_Compare under the ds precision, without the array error,
// times the sort direction; 0 when either value is missing.
int32_t DS_ListCompare(const RValue* a, const RValue* b);
