// Operators of compiled code: compound assignments and increments on values in place.
//
// The kind rules decide when integers stay integers (int32 and int64 arithmetic wraps), when a
// bool turns into a number, when a string is repeated or parsed, and which combinations are
// errors ("invalid type for += lhs=... (type=5), rhs=... (type=0)"). Two-operand forms take the
// left value in place, leave the right one unchanged and return the left; the result forms copy
// the left into a result first. When a raised error returns (errors suppressed), the operation
// leaves the left value unchanged, except that a remainder by 0.0 in the double path gives NaN.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Value.h"

// Raises "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)" with the operator text and
// each operand's text and kind.
void RValue_OperatorError(const char* op, const RValue* left, const RValue* right);

RValue* RValue_AddAssign(RValue* left, const RValue* right);  // +=
RValue* RValue_SubAssign(RValue* left, const RValue* right);  // -=
RValue* RValue_MulAssign(RValue* left, const RValue* right);  // *=
RValue* RValue_DivAssign(RValue* left, const RValue* right);  // /=
RValue* RValue_ModAssign(RValue* left, const RValue* right);  // %=
RValue* RValue_OrAssign(RValue* left, const RValue* right);   // |=

// Postfix ++: result becomes a copy of left (reference taken), then left is incremented.
RValue* RValue_PostIncrement(RValue* result, RValue* left);

// += with a constant right operand.
RValue* RValue_AddInt(RValue* left, int32_t k);
RValue* RValue_AddReal(RValue* left, double x);
RValue* RValue_AddInt64(RValue* left, int64_t k);
// A number-like left adds the text's number; a string left appends the text.
RValue* RValue_AppendCString(RValue* left, const char* text);
// |= with an int64 constant.
RValue* RValue_OrInt64(RValue* left, int64_t k);

// result := left op constant. The int32 and double constants count as number values (so an
// int32 left gives a number result), the int64 constant of RValue_SubInt64 as an int64 value.
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t k);
RValue* RValue_MulReal(RValue* result, const RValue* left, double x);
RValue* RValue_DivReal(RValue* result, const RValue* left, double x);
RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t k);
RValue* RValue_SubReal(RValue* result, const RValue* left, double x);
RValue* RValue_SubInt64(RValue* result, const RValue* left, int64_t k);
RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t k);

// Comparisons of compiled code read RValue_Compare under the math epsilon: == and != without
// the strict flag, the orderings with it. An incomparable pair (undefined against a number-like
// value or an object) makes every ordering false and != true.
inline bool RValue_OpEqual(const RValue* a, const RValue* b, double epsilon) {
    return RValue_Compare(a, b, epsilon, false) == 0;
}
inline bool RValue_OpNotEqual(const RValue* a, const RValue* b, double epsilon) {
    return RValue_Compare(a, b, epsilon, false) != 0;
}
inline bool RValue_OpLess(const RValue* a, const RValue* b, double epsilon) {
    const int32_t order = RValue_Compare(a, b, epsilon, true);
    return order < 0 && order != COMPARE_INCOMPARABLE;
}
inline bool RValue_OpLessEqual(const RValue* a, const RValue* b, double epsilon) {
    const int32_t order = RValue_Compare(a, b, epsilon, true);
    return order <= 0 && order != COMPARE_INCOMPARABLE;
}
inline bool RValue_OpGreater(const RValue* a, const RValue* b, double epsilon) {
    return RValue_Compare(a, b, epsilon, true) > 0;
}
inline bool RValue_OpGreaterEqual(const RValue* a, const RValue* b, double epsilon) {
    return RValue_Compare(a, b, epsilon, true) >= 0;
}
