// tsl::Value: the value type of game code written in C++. It owns one RValue and releases it
// when it goes out of scope, also when an exception passes, so a temporary can neither leak nor
// be released twice. Copies take a reference; moves hand the reference over.
//
// The operators are those of the scripting language: + - * / % on values of any kind (numbers,
// strings, int32, int64, bools) with the runtime's rules and errors, comparisons with the math
// epsilon, truth as numbers above 0.5.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Operators.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Math.h"

namespace tsl {

struct VarSlot;
template <typename Place>
class Ref;
namespace detail {
struct LocalPlace;
struct TargetPlace;
template <typename Parent>
struct ElementPlace;
}  // namespace detail

class Value {
public:
    Value() { RValue_InitUndefined(&m_value); }
    Value(double real) { SetNumber(real); }
    Value(int real) { SetNumber(real); }
    Value(int64_t i) {
        m_value.i64 = i;
        m_value.flags = 0;
        m_value.kind = KIND_INT64;
    }
    Value(bool truth) {
        m_value.real = truth ? 1.0 : 0.0;
        m_value.flags = 0;
        m_value.kind = KIND_BOOL;
    }
    Value(const char* text) {
        RValue_InitUndefined(&m_value);
        RValue_InitString(&m_value, text);
    }
    // A copy of a runtime value, with its own reference.
    explicit Value(const RValue& value) { CopyFrom(value); }
    Value(const Value& other) { CopyFrom(other.m_value); }
    Value(Value&& other) noexcept : m_value(other.m_value) { RValue_InitUndefined(&other.m_value); }
    ~Value() { RValue_Free(&m_value); }

    Value& operator=(const Value& other) {
        RValue_Assign(&m_value, &other.m_value);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            RValue_Free(&m_value);
            m_value = other.m_value;
            RValue_InitUndefined(&other.m_value);
        }
        return *this;
    }

    // Takes over a value whose reference the caller holds (a builtin's result, a read).
    static Value Adopt(RValue& value) {
        Value adopted;
        adopted.m_value = value;
        RValue_InitUndefined(&value);
        return adopted;
    }
    // Hands the reference to a fresh result value of a compiled function.
    void MoveInto(RValue* result) {
        *result = m_value;
        RValue_InitUndefined(&m_value);
    }

    // The runtime's view, for calls into the engine.
    const RValue* Raw() const { return &m_value; }
    RValue* Raw() { return &m_value; }

    uint32_t Kind() const { return RValue_KindOf(&m_value); }
    bool IsUndefined() const { return Kind() == KIND_UNDEFINED; }
    bool IsNumber() const { return Kind() == KIND_NUMBER; }
    bool IsString() const { return Kind() == KIND_STRING; }
    bool IsArray() const { return Kind() == KIND_ARRAY; }
    bool IsStruct() const { return Kind() == KIND_OBJECT; }

    double Real() const { return Kind() == KIND_NUMBER ? m_value.real : RValue_ToReal(&m_value); }
    int32_t Int() const {
        return Kind() == KIND_NUMBER ? Real_TruncateToInt32(m_value.real) : RValue_ToInt32(&m_value);
    }
    int64_t Int64() const { return RValue_ToInt64(&m_value); }
    bool Truth() const { return Kind() == KIND_NUMBER ? m_value.real > 0.5 : RValue_ToBool(&m_value); }
    explicit operator bool() const { return Truth(); }
    // The text of a string value; null for any other kind.
    const char* Text() const { return RValue_GetCString(&m_value); }

    // An element of the array this value holds (written elements copy a shared array first).
    Ref<detail::ElementPlace<detail::LocalPlace>> operator[](int32_t index);
    Ref<detail::ElementPlace<detail::LocalPlace>> operator[](const Value& index);
    // A variable of the struct or instance this value names.
    Ref<detail::TargetPlace> operator[](const VarSlot& slot) const;

    // Compound assignment with the runtime's rules (a number and a number stay on the fast path).
    Value& operator+=(const Value& right) {
        if (BothNumbers(right)) {
            m_value.real += right.m_value.real;
        } else {
            RValue_AddAssign(&m_value, &right.m_value);
        }
        return *this;
    }
    Value& operator-=(const Value& right) {
        if (BothNumbers(right)) {
            m_value.real -= right.m_value.real;
        } else {
            RValue_SubAssign(&m_value, &right.m_value);
        }
        return *this;
    }
    Value& operator*=(const Value& right) {
        if (BothNumbers(right)) {
            m_value.real *= right.m_value.real;
        } else {
            RValue_MulAssign(&m_value, &right.m_value);
        }
        return *this;
    }
    Value& operator/=(const Value& right) {
        if (BothNumbers(right)) {
            m_value.real /= right.m_value.real;
        } else {
            RValue_DivAssign(&m_value, &right.m_value);
        }
        return *this;
    }
    Value& operator%=(const Value& right) {
        RValue_ModAssign(&m_value, &right.m_value);
        return *this;
    }
    Value& operator|=(const Value& right) {
        RValue_OrAssign(&m_value, &right.m_value);
        return *this;
    }
    Value& operator++() {
        Value old;
        RValue_PostIncrement(old.Raw(), &m_value);
        return *this;
    }
    Value operator++(int) {
        Value old;
        RValue_PostIncrement(old.Raw(), &m_value);
        return old;
    }
    Value& operator--() { return *this -= Value(1.0); }
    Value operator--(int) {
        Value old(*this);
        *this -= Value(1.0);
        return old;
    }

private:
    void SetNumber(double real) {
        m_value.real = real;
        m_value.flags = 0;
        m_value.kind = KIND_NUMBER;
    }
    void CopyFrom(const RValue& value) {
        m_value.kind = value.kind & RVALUE_KIND_MASK;
        m_value.flags = value.flags;
        if (RValue_IsCountedKind(value.kind)) {
            RValue_CopyRef(&m_value, &value);
        } else {
            m_value.i64 = value.i64;
        }
    }
    bool BothNumbers(const Value& right) const {
        return m_value.kind == KIND_NUMBER && right.m_value.kind == KIND_NUMBER;
    }

    RValue m_value;
};

namespace detail {

// A number that keeps the property flags of the operand it came from, as the runtime's
// operators keep their left operand's flags. Written field by field into the result, so that
// the result's fields are read back from where they were just stored.
inline Value NumberKeepingFlags(double real, const Value& from) {
    Value number(real);
    number.Raw()->flags = from.Raw()->flags;
    return number;
}
inline bool BothNumbers(const Value& left, const Value& right) {
    return left.Raw()->kind == KIND_NUMBER && right.Raw()->kind == KIND_NUMBER;
}

// left op right for operands that are not both numbers: a copy of left, combined in place with
// the runtime's rules. Out of line: the operators inline only their number case.
enum class ValueOp { Add, Sub, Mul, Div, Mod };
Value CombineValues(const Value& left, const Value& right, ValueOp op);

}  // namespace detail

// Two numbers give their sum directly; anything else takes the runtime's rules.
inline Value operator+(const Value& left, const Value& right) {
    if (detail::BothNumbers(left, right)) {
        return detail::NumberKeepingFlags(left.Raw()->real + right.Raw()->real, left);
    }
    return detail::CombineValues(left, right, detail::ValueOp::Add);
}
inline Value operator-(const Value& left, const Value& right) {
    if (detail::BothNumbers(left, right)) {
        return detail::NumberKeepingFlags(left.Raw()->real - right.Raw()->real, left);
    }
    return detail::CombineValues(left, right, detail::ValueOp::Sub);
}
inline Value operator*(const Value& left, const Value& right) {
    if (detail::BothNumbers(left, right)) {
        return detail::NumberKeepingFlags(left.Raw()->real * right.Raw()->real, left);
    }
    return detail::CombineValues(left, right, detail::ValueOp::Mul);
}
inline Value operator/(const Value& left, const Value& right) {
    if (detail::BothNumbers(left, right)) {
        return detail::NumberKeepingFlags(left.Raw()->real / right.Raw()->real, left);
    }
    return detail::CombineValues(left, right, detail::ValueOp::Div);
}
inline Value operator%(const Value& left, const Value& right) {
    return detail::CombineValues(left, right, detail::ValueOp::Mod);
}
inline Value operator-(const Value& operand) { return Value(0.0) - operand; }
inline bool operator!(const Value& operand) { return !operand.Truth(); }

namespace detail {

// The runtime's order of two numbers under the math epsilon, inline (RValue_Compare's number
// case): equal within the epsilon; two infinities of one sign are equal; a NaN difference
// orders after.
inline int32_t NumberOrder(double a, double b) {
    double d = a - b;
    if (std::isnan(d) && std::isinf(a) && std::isinf(b)) d = 0.0;
    if (g_MathEpsilon >= std::fabs(d)) return 0;
    return d < 0.0 ? -1 : 1;
}

}  // namespace detail

// Two numbers compare inline; anything else takes the runtime's comparison.
inline bool operator==(const Value& a, const Value& b) {
    if (detail::BothNumbers(a, b)) return detail::NumberOrder(a.Raw()->real, b.Raw()->real) == 0;
    return RValue_OpEqual(a.Raw(), b.Raw(), g_MathEpsilon);
}
inline bool operator!=(const Value& a, const Value& b) { return !(a == b); }
inline bool operator<(const Value& a, const Value& b) {
    if (detail::BothNumbers(a, b)) return detail::NumberOrder(a.Raw()->real, b.Raw()->real) < 0;
    return RValue_OpLess(a.Raw(), b.Raw(), g_MathEpsilon);
}
inline bool operator<=(const Value& a, const Value& b) {
    if (detail::BothNumbers(a, b)) return detail::NumberOrder(a.Raw()->real, b.Raw()->real) <= 0;
    return RValue_OpLessEqual(a.Raw(), b.Raw(), g_MathEpsilon);
}
inline bool operator>(const Value& a, const Value& b) {
    if (detail::BothNumbers(a, b)) return detail::NumberOrder(a.Raw()->real, b.Raw()->real) > 0;
    return RValue_OpGreater(a.Raw(), b.Raw(), g_MathEpsilon);
}
inline bool operator>=(const Value& a, const Value& b) {
    if (detail::BothNumbers(a, b)) return detail::NumberOrder(a.Raw()->real, b.Raw()->real) >= 0;
    return RValue_OpGreaterEqual(a.Raw(), b.Raw(), g_MathEpsilon);
}

// The undefined value, as a script writes `undefined`.
inline const Value undefined{};

// An array literal: [a, b, c].
inline Value MakeArray(std::initializer_list<Value> elements) {
    Value array;
    RefDynamicArrayOfRValue* made = Array_New();
    array.Raw()->array = made;
    array.Raw()->kind = KIND_ARRAY;
    Array_ClaimOwner(made);
    if (elements.size() > 0) Array_Resize(made, static_cast<int32_t>(elements.size()));
    GCContext_Push(made);
    int32_t i = 0;
    for (const Value& element : elements) RValue_Assign(&made->items[i++], element.Raw());
    GCContext_PopOne();
    return array;
}

// An empty struct literal: {}. Members are then written through operator[] with a variable slot.
inline Value MakeStruct() {
    Value made;
    RValue_NewStruct(made.Raw());
    return made;
}

}  // namespace tsl
