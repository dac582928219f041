// In-place operators of compiled code, by the class of the left operand.
//
// Integer arithmetic is done on the unsigned types so that it wraps without undefined
// behaviour. An integer division or remainder by zero raises an error instead of reaching the
// processor's division, and the lowest integer divided by -1 wraps to itself (remainder 0).
#include "Files/Code/Code_Operators.h"

#include <cmath>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Platform/MemoryManager.h"

namespace {

// ---- Operand values ----

RValue NumberValue(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

RValue Int64Value(int64_t i) {
    RValue value;
    value.i64 = i;
    value.flags = 0;
    value.kind = KIND_INT64;
    return value;
}

bool IsKind(const RValue* value, uint32_t kind) { return RValue_KindOf(value) == kind; }

// real(r): a number's own double, any other kind through the real conversion.
double RealOf(const RValue* right) {
    return IsKind(right, KIND_NUMBER) ? right->real : RValue_ToReal(right);
}

int32_t LowBits32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// The left value changes kind in place; its flags (property attributes) stay.
void BecomeNumber(RValue* value, double real) {
    RValue_Free(value);
    value->real = real;
    value->kind = KIND_NUMBER;
}

void BecomeInt64(RValue* value, int64_t i) {
    RValue_Free(value);
    value->i64 = i;
    value->kind = KIND_INT64;
}

// The left string becomes a new string of its text followed by text (either may be missing).
void AppendToString(RValue* value, const char* text) {
    char* joined = String_Concat(RValue_GetCString(value), text);
    RefString* record = RefString_New(joined);
    QK_FREE(joined);
    RValue_Free(value);
    value->str = record;
    value->kind = KIND_STRING;
}

// ---- Wrapping integer arithmetic ----

int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Truncating division and remainder (the remainder takes the dividend's sign). False after
// raising the error of a zero divisor.
template <typename Int, typename UInt>
bool DivideIntegers(Int a, Int b, Int* quotient) {
    if (b == 0) {
        Code_Error("unable to divide by 0");
        return false;
    }
    // The lowest value divided by -1 overflows: wrap it by negating on the unsigned type.
    *quotient = b == -1 ? static_cast<Int>(UInt{0} - static_cast<UInt>(a)) : a / b;
    return true;
}

template <typename Int>
bool RemainderIntegers(Int a, Int b, Int* remainder) {
    if (b == 0) {
        Code_Error("unable to mod by 0");
        return false;
    }
    *remainder = b == -1 ? 0 : a % b;
    return true;
}

bool Div32(int32_t a, int32_t b, int32_t* out) { return DivideIntegers<int32_t, uint32_t>(a, b, out); }
bool Div64(int64_t a, int64_t b, int64_t* out) { return DivideIntegers<int64_t, uint64_t>(a, b, out); }

// The double remainder: a divisor of exactly 0 raises; when that returns, fmod gives NaN.
double RealRemainder(double dividend, double divisor) {
    if (divisor == 0.0) Code_Error("unable to mod by 0");
    return std::fmod(dividend, divisor);
}

// ---- Operator error text ----

// The text of an operand for the operator error, in a block freed with this object. Unset
// operands show no text: rendering them would raise an error of its own.
class OperandText {
public:
    explicit OperandText(const RValue* value) {
        if (RValue_KindOf(value) == KIND_UNSET) return;
        char* cursor = nullptr;
        int32_t capacity = 0;
        RValue_AppendText(&cursor, &m_block.start, &capacity, value);
    }
    const char* Text() const { return m_block.start != nullptr ? m_block.start : ""; }

private:
    // Freed even when rendering raises an error inside the constructor.
    struct Block {
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() { QK_FREE(start); }
        char* start = nullptr;
    } m_block;
};

void RaiseAddToString() { Code_Error("unable to add a number to string"); }

// result := left, then op with the constant as the right operand.
RValue* ApplyToCopy(RValue* result, const RValue* left, const RValue& constant,
                    RValue* (*op)(RValue*, const RValue*)) {
    RValue_Assign(result, left);
    return op(result, &constant);
}

}  // namespace

void RValue_OperatorError(const char* op, const RValue* left, const RValue* right) {
    const OperandText leftText(left);
    const OperandText rightText(right);
    Code_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, leftText.Text(),
               static_cast<int>(RValue_KindOf(left)), rightText.Text(),
               static_cast<int>(RValue_KindOf(right)));
}

RValue* RValue_AddAssign(RValue* left, const RValue* right) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real += RealOf(right); break;
        case KIND_STRING:
            if (IsKind(right, KIND_STRING)) {
                AppendToString(left, RValue_GetCString(right));
            } else {
                RaiseAddToString();
            }
            break;
        case KIND_INT32:
            if (IsKind(right, KIND_NUMBER)) {
                BecomeNumber(left, static_cast<double>(left->i32) + right->real);
            } else {
                left->i32 = Add32(left->i32, RValue_ToInt32(right));
            }
            break;
        case KIND_INT64:
            if (IsKind(right, KIND_NUMBER)) {
                BecomeNumber(left, static_cast<double>(left->i64) + right->real);
            } else {
                left->i64 = Add64(left->i64, RValue_ToInt64(right));
            }
            break;
        default: RValue_OperatorError("+=", left, right); break;
    }
    return left;
}

RValue* RValue_SubAssign(RValue* left, const RValue* right) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real -= RealOf(right); break;
        case KIND_STRING: {
            // Both texts are read before the left string is released (right may be left).
            const double minuend = RValue_ToReal(left);
            const double subtrahend = RealOf(right);
            BecomeNumber(left, minuend - subtrahend);
            break;
        }
        case KIND_INT32:
            if (IsKind(right, KIND_NUMBER)) {
                BecomeNumber(left, static_cast<double>(left->i32) - right->real);
            } else {
                left->i32 = Sub32(left->i32, RValue_ToInt32(right));
            }
            break;
        case KIND_INT64:
            if (IsKind(right, KIND_NUMBER)) {
                BecomeNumber(left, static_cast<double>(left->i64) - right->real);
            } else {
                left->i64 = Sub64(left->i64, RValue_ToInt64(right));
            }
            break;
        default: RValue_OperatorError("-=", left, right); break;
    }
    return left;
}

RValue* RValue_MulAssign(RValue* left, const RValue* right) {
    const uint32_t kind = RValue_KindOf(left);
    const bool numberLike =
        kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64;
    if (numberLike && IsKind(right, KIND_STRING)) {
        // A number times a string repeats the string.
        String_RepeatByNumber(left, right);
        return left;
    }
    switch (kind) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real *= RealOf(right); break;
        case KIND_INT32:
            if (IsKind(right, KIND_INT64)) {
                BecomeInt64(left, Mul64(left->i32, right->i64));
            } else if (IsKind(right, KIND_INT32)) {
                left->i32 = Mul32(left->i32, right->i32);
            } else {
                BecomeNumber(left, static_cast<double>(left->i32) * RealOf(right));
            }
            break;
        case KIND_INT64:
            if (IsKind(right, KIND_INT64)) {
                left->i64 = Mul64(left->i64, right->i64);
            } else if (IsKind(right, KIND_INT32)) {
                left->i64 = Mul64(left->i64, right->i32);
            } else {
                BecomeNumber(left, static_cast<double>(left->i64) * RealOf(right));
            }
            break;
        default: RValue_OperatorError("*=", left, right); break;
    }
    return left;
}

RValue* RValue_DivAssign(RValue* left, const RValue* right) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL:
            // IEEE division: a zero divisor gives an infinity or NaN without an error.
            if (IsKind(right, KIND_PTR)) {
                RValue_OperatorError("/=", left, right);
            } else {
                left->real /= RealOf(right);
            }
            break;
        case KIND_STRING: {
            const double dividend = RValue_ToReal(left);
            const double divisor = RealOf(right);
            BecomeNumber(left, dividend / divisor);
            break;
        }
        case KIND_INT32:
            if (IsKind(right, KIND_INT64)) {
                int64_t quotient = 0;
                if (Div64(left->i32, right->i64, &quotient)) BecomeInt64(left, quotient);
            } else if (IsKind(right, KIND_INT32)) {
                int32_t quotient = 0;
                if (Div32(left->i32, right->i32, &quotient)) left->i32 = quotient;
            } else {
                BecomeNumber(left, static_cast<double>(left->i32) / RealOf(right));
            }
            break;
        case KIND_INT64:
            if (IsKind(right, KIND_PTR)) {
                RValue_OperatorError("/=", left, right);
            } else if (IsKind(right, KIND_INT64) || IsKind(right, KIND_INT32)) {
                const int64_t divisor = IsKind(right, KIND_INT64) ? right->i64 : right->i32;
                int64_t quotient = 0;
                if (Div64(left->i64, divisor, &quotient)) left->i64 = quotient;
            } else {
                BecomeNumber(left, static_cast<double>(left->i64) / RealOf(right));
            }
            break;
        default: RValue_OperatorError("/=", left, right); break;
    }
    return left;
}

RValue* RValue_ModAssign(RValue* left, const RValue* right) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL:
            if (IsKind(right, KIND_PTR)) {
                RValue_OperatorError("%=", left, right);
            } else {
                left->real = RealRemainder(left->real, RealOf(right));
            }
            break;
        case KIND_STRING: {
            const double divisor = RealOf(right);
            if (divisor == 0.0) Code_Error("unable to mod by 0");
            BecomeNumber(left, std::fmod(RValue_ToReal(left), divisor));
            break;
        }
        case KIND_INT32:
        case KIND_INT64: {
            const bool left64 = IsKind(left, KIND_INT64);
            const int64_t dividend = left64 ? left->i64 : left->i32;
            if (IsKind(right, KIND_PTR)) {
                RValue_OperatorError("%=", left, right);
            } else if (IsKind(right, KIND_INT64) || (left64 && IsKind(right, KIND_INT32))) {
                // 64-bit remainder: either side is an int64.
                const int64_t divisor = IsKind(right, KIND_INT64) ? right->i64 : right->i32;
                int64_t remainder = 0;
                if (RemainderIntegers(dividend, divisor, &remainder)) BecomeInt64(left, remainder);
            } else if (IsKind(right, KIND_INT32)) {
                int32_t remainder = 0;
                if (RemainderIntegers(left->i32, right->i32, &remainder)) left->i32 = remainder;
            } else {
                BecomeNumber(left, RealRemainder(static_cast<double>(dividend), RealOf(right)));
            }
            break;
        }
        default: RValue_OperatorError("%=", left, right); break;
    }
    return left;
}

RValue* RValue_OrAssign(RValue* left, const RValue* right) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: {
            const int64_t bits = Real_TruncateToInt64(left->real) | RValue_ToInt64(right);
            left->real = static_cast<double>(bits);
            break;
        }
        case KIND_INT32: left->i32 |= RValue_ToInt32(right); break;
        case KIND_INT64: left->i64 |= RValue_ToInt64(right); break;
        default: RValue_OperatorError("|=", left, right); break;
    }
    return left;
}

RValue* RValue_PostIncrement(RValue* result, RValue* left) {
    RValue_Assign(result, left);
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER: left->real += 1.0; break;
        case KIND_BOOL: BecomeNumber(left, left->real + 1.0); break;
        case KIND_STRING: BecomeNumber(left, RValue_ToReal(left) + 1.0); break;
        case KIND_INT32: left->i32 = Add32(left->i32, 1); break;
        case KIND_INT64: left->i64 = Add64(left->i64, 1); break;
        default: RValue_OperatorError("++", left, left); break;
    }
    return left;
}

RValue* RValue_AddInt(RValue* left, int32_t k) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real += k; break;
        case KIND_STRING: RaiseAddToString(); break;
        case KIND_INT32: left->i32 = Add32(left->i32, k); break;
        case KIND_INT64: left->i64 = Add64(left->i64, k); break;
        default: {
            const RValue right = NumberValue(k);
            RValue_OperatorError("+=", left, &right);
            break;
        }
    }
    return left;
}

RValue* RValue_AddReal(RValue* left, double x) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real += x; break;
        case KIND_STRING: RaiseAddToString(); break;
        case KIND_INT32: BecomeNumber(left, static_cast<double>(left->i32) + x); break;
        case KIND_INT64: BecomeNumber(left, static_cast<double>(left->i64) + x); break;
        default: {
            const RValue right = NumberValue(x);
            RValue_OperatorError("+=", left, &right);
            break;
        }
    }
    return left;
}

RValue* RValue_AddInt64(RValue* left, int64_t k) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real += static_cast<double>(k); break;
        case KIND_STRING: RaiseAddToString(); break;
        case KIND_INT32: left->i32 = Add32(left->i32, LowBits32(k)); break;
        case KIND_INT64: left->i64 = Add64(left->i64, k); break;
        default: {
            const RValue right = Int64Value(k);
            RValue_OperatorError("+=", left, &right);
            break;
        }
    }
    return left;
}

RValue* RValue_AppendCString(RValue* left, const char* text) {
    if (IsKind(left, KIND_STRING)) {
        AppendToString(left, text);
        return left;
    }
    ScopedRValue right;
    RValue_InitString(&right.value, text);
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL:
        case KIND_INT32:
        case KIND_INT64: RValue_AddAssign(left, &right.value); break;
        default: RValue_OperatorError("+=", left, &right.value); break;
    }
    return left;
}

RValue* RValue_OrInt64(RValue* left, int64_t k) {
    switch (RValue_KindOf(left)) {
        case KIND_NUMBER:
        case KIND_BOOL: left->real = static_cast<double>(Real_TruncateToInt64(left->real) | k); break;
        case KIND_INT32: left->i32 |= LowBits32(k); break;
        case KIND_INT64: left->i64 |= k; break;
        default: {
            const RValue right = Int64Value(k);
            RValue_OperatorError("|=", left, &right);
            break;
        }
    }
    return left;
}

RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t k) {
    return ApplyToCopy(result, left, NumberValue(k), RValue_MulAssign);
}

RValue* RValue_MulReal(RValue* result, const RValue* left, double x) {
    return ApplyToCopy(result, left, NumberValue(x), RValue_MulAssign);
}

RValue* RValue_DivReal(RValue* result, const RValue* left, double x) {
    return ApplyToCopy(result, left, NumberValue(x), RValue_DivAssign);
}

RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t k) {
    return ApplyToCopy(result, left, NumberValue(k), RValue_SubAssign);
}

RValue* RValue_SubReal(RValue* result, const RValue* left, double x) {
    return ApplyToCopy(result, left, NumberValue(x), RValue_SubAssign);
}

RValue* RValue_SubInt64(RValue* result, const RValue* left, int64_t k) {
    return ApplyToCopy(result, left, Int64Value(k), RValue_SubAssign);
}

RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t k) {
    return ApplyToCopy(result, left, NumberValue(k), RValue_ModAssign);
}
