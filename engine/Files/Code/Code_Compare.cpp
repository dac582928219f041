// Three-way comparison of values, by the pair of kinds.
//
// Numbers of every numeric kind compare by value within the epsilon (an int32 against a number
// in single precision); strings by their bytes; strings against numbers by the number the text
// reads as; arrays, pointers and objects by identity; undefined equals only undefined and is
// incomparable with numbers and objects; unset values cannot be compared.
#include "Files/Code/Code_Compare.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"

double g_DsPrecision = 1e-08;
int32_t g_DsSortDirection = 1;

void DS_SetPrecision(double precision) { g_DsPrecision = std::fabs(precision); }

int32_t DS_ListCompare(const RValue* a, const RValue* b) {
    if (a == nullptr || b == nullptr) return 0;
    return RValue_Compare(a, b, g_DsPrecision, false) * g_DsSortDirection;
}

namespace {

bool IsNumberLike(uint32_t kind) {
    return kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64;
}

bool IsRealKind(uint32_t kind) { return kind == KIND_NUMBER || kind == KIND_BOOL; }

template <typename T>
int32_t Order(T a, T b) {
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

// Equal within epsilon, else the sign of d; a NaN difference is unequal and orders after.
int32_t SignBeyondEpsilon(double d, double epsilon) {
    if (epsilon >= std::fabs(d)) return 0;
    return d < 0.0 ? -1 : 1;
}

// a - b, where two infinities of the same sign differ by 0 rather than NaN.
double RealDifference(double a, double b) {
    const double d = a - b;
    if (std::isnan(d) && std::isinf(a) && std::isinf(b)) return 0.0;
    return d;
}

int32_t CompareSingles(float a, float b, double epsilon) {
    const float d = a - b;
    return SignBeyondEpsilon(static_cast<double>(d), epsilon);
}

// The integer a bool's stored number stands for (truncated toward zero).
int64_t BoolAsInteger(double real) { return Real_TruncateToInt64(real); }

const char* TextForMessage(const char* text) { return text != nullptr ? text : ""; }

// A string against a number: the text's number stands in for the string; equal only when the
// difference is exactly 0; a text that does not parse orders after.
int32_t CompareStringWithReal(const char* text, double real, bool stringIsLeft) {
    double parsed = 0.0;
    if (!String_ToReal(text, &parsed)) return 1;
    const double d = stringIsLeft ? RealDifference(parsed, real) : RealDifference(real, parsed);
    if (d == 0.0) return 0;
    if (std::isnan(d)) return -1;
    return d < 0.0 ? -1 : 1;
}

int32_t CompareStrings(const char* a, const char* b) {
    const bool aEmpty = a == nullptr || a[0] == '\0';
    const bool bEmpty = b == nullptr || b[0] == '\0';
    if (a == nullptr || b == nullptr) return aEmpty && bEmpty ? 0 : 1;
    // strcmp compares as unsigned bytes.
    const int order = std::strcmp(a, b);
    if (order < 0) return -1;
    return order > 0 ? 1 : 0;
}

// A string against an int32, int64 or bool; the string's side is a's when stringIsLeft.
// The text is read as an integer (int32 against an int32, through its low 32 bits) or as a
// bool (0 or 1); a text that does not parse orders after, and raises under strict comparison.
int32_t CompareStringWithInteger(const char* text, const RValue* number, bool stringIsLeft,
                                 bool strict) {
    const uint32_t kind = RValue_KindOf(number);
    int64_t parsed = 0;
    int64_t other = 0;
    if (kind == KIND_BOOL) {
        bool flag = false;
        if (!String_ToBool(text, &flag)) {
            if (strict) {
                Code_Error("unable to convert string \"%s\" to bool", TextForMessage(text));
            }
            return 1;
        }
        parsed = flag ? 1 : 0;
        other = BoolAsInteger(number->real);
    } else {
        if (!String_ToInt64(text, &parsed)) {
            if (strict) {
                Code_Error("unable to convert string \"%s\" to int64", TextForMessage(text));
            }
            return 1;
        }
        if (kind == KIND_INT32) {
            parsed = static_cast<int32_t>(static_cast<uint32_t>(parsed));
            other = number->i32;
        } else {
            other = number->i64;
        }
    }
    return stringIsLeft ? Order(parsed, other) : Order(other, parsed);
}

// int32, int64 and bool among themselves (bool with bool compares as numbers, elsewhere).
int64_t IntegerValue(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_INT32: return value->i32;
        case KIND_INT64: return value->i64;
        default: return BoolAsInteger(value->real);
    }
}

// Number against number-like, by kind pair; both kinds are number-like.
int32_t CompareNumberLike(const RValue* a, const RValue* b, double epsilon) {
    const uint32_t ka = RValue_KindOf(a);
    const uint32_t kb = RValue_KindOf(b);
    if (IsRealKind(ka) && IsRealKind(kb)) {
        return SignBeyondEpsilon(RealDifference(a->real, b->real), epsilon);
    }
    if (ka == KIND_NUMBER && kb == KIND_INT32) {
        return CompareSingles(Real_ToSingle(a->real), static_cast<float>(b->i32), epsilon);
    }
    if (ka == KIND_INT32 && kb == KIND_NUMBER) {
        return CompareSingles(static_cast<float>(a->i32), Real_ToSingle(b->real), epsilon);
    }
    if (ka == KIND_NUMBER && kb == KIND_INT64) {
        return SignBeyondEpsilon(a->real - static_cast<double>(b->i64), epsilon);
    }
    if (ka == KIND_INT64 && kb == KIND_NUMBER) {
        return SignBeyondEpsilon(static_cast<double>(a->i64) - b->real, epsilon);
    }
    // int32, int64 and bool among themselves, as integers by their order.
    return Order(IntegerValue(a), IntegerValue(b));
}

}  // namespace

int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon, bool arrayError) {
    const uint32_t ka = RValue_KindOf(a);
    const uint32_t kb = RValue_KindOf(b);

    if (ka == KIND_UNSET || kb == KIND_UNSET) {
        const uint32_t other = ka == KIND_UNSET ? kb : ka;
        if (other == KIND_UNSET || IsNumberLike(other) || other == KIND_ARRAY ||
            other == KIND_OBJECT) {
            Code_Error("Cannot compare unset variables");
            return 0;
        }
        return ka == KIND_NUMBER ? -1 : 1;
    }

    if (IsNumberLike(ka) && IsNumberLike(kb)) return CompareNumberLike(a, b, epsilon);

    if (ka == KIND_STRING && kb == KIND_STRING) {
        return CompareStrings(RValue_GetCString(a), RValue_GetCString(b));
    }
    if (ka == KIND_STRING && kb == KIND_NUMBER) {
        return CompareStringWithReal(RValue_GetCString(a), b->real, true);
    }
    if (ka == KIND_NUMBER && kb == KIND_STRING) {
        return CompareStringWithReal(RValue_GetCString(b), a->real, false);
    }
    if (ka == KIND_STRING && IsNumberLike(kb)) {
        return CompareStringWithInteger(RValue_GetCString(a), b, true, arrayError);
    }
    if (IsNumberLike(ka) && kb == KIND_STRING) {
        return CompareStringWithInteger(RValue_GetCString(b), a, false, arrayError);
    }

    if (ka == KIND_ARRAY || kb == KIND_ARRAY) {
        if (ka == KIND_ARRAY && kb == KIND_ARRAY) {
            return a->array != nullptr && a->array == b->array ? 0 : 1;
        }
        const uint32_t other = ka == KIND_ARRAY ? kb : ka;
        if (IsNumberLike(other) || other == KIND_OBJECT) {
            if (arrayError) Code_Error("Illegal array use");
            return 1;
        }
        if (other == KIND_UNDEFINED) {
            const RValue* arrayValue = ka == KIND_ARRAY ? a : b;
            return arrayValue->array != nullptr ? 1 : 0;
        }
    }

    if (ka == KIND_UNDEFINED || kb == KIND_UNDEFINED) {
        if (ka == kb) return 0;
        const uint32_t other = ka == KIND_UNDEFINED ? kb : ka;
        if (IsNumberLike(other) || other == KIND_OBJECT) return COMPARE_INCOMPARABLE;
    }

    if ((ka == KIND_PTR && kb == KIND_PTR) || (ka == KIND_OBJECT && kb == KIND_OBJECT)) {
        const auto pa = reinterpret_cast<uintptr_t>(a->ptr);
        const auto pb = reinterpret_cast<uintptr_t>(b->ptr);
        if (pa == pb) return 0;
        return pa < pb ? 1 : -1;
    }

    return ka == KIND_NUMBER ? -1 : 1;
}
