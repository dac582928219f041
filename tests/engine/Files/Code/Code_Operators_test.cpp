#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Code_TestSupport.h"
#include "Files/Code/Code_Operators.h"
#include "support/Test_Numbers.h"

namespace {

// A value holding its own reference (a copy of a test string takes one); released at the end.
class Held {
public:
    explicit Held(const RValue& value) {
        RValue_InitUndefined(&value_);
        RValue_Assign(&value_, &value);
    }
    ~Held() { RValue_Free(&value_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    RValue* operator->() { return &value_; }
    RValue value_;
};

void ExpectValue(const RValue& actual, const RValue& expected, const std::string& name) {
    ASSERT_EQ(RValue_KindOf(&actual), RValue_KindOf(&expected)) << name;
    switch (RValue_KindOf(&expected)) {
        case KIND_NUMBER:
        case KIND_BOOL:
            if (std::isnan(expected.real)) {
                EXPECT_TRUE(std::isnan(actual.real)) << name;
            } else {
                EXPECT_EQ(actual.real, expected.real) << name;
            }
            break;
        case KIND_INT32: EXPECT_EQ(actual.i32, expected.i32) << name; break;
        case KIND_INT64: EXPECT_EQ(actual.i64, expected.i64) << name; break;
        case KIND_STRING:
            EXPECT_STREQ(RValue_GetCString(&actual), RValue_GetCString(&expected)) << name;
            break;
        default: EXPECT_EQ(actual.i64, expected.i64) << name; break;
    }
}

using BinaryOp = RValue* (*)(RValue*, const RValue*);

struct OpCase {
    const char* name;
    RValue left;
    BinaryOp op;
    RValue right;
    RValue expected;
};

void ExpectOps(const std::vector<OpCase>& cases) {
    for (const OpCase& c : cases) {
        Held left(c.left);
        EXPECT_EQ(ErrorOf([&] { c.op(&left.value_, &c.right); }), "") << c.name;
        ExpectValue(left.value_, c.expected, c.name);
    }
}

struct OpErrorCase {
    const char* name;
    RValue left;
    BinaryOp op;
    RValue right;
    const char* error;
};

// Each case raises its message and leaves the left value as it was.
void ExpectOpErrors(const std::vector<OpErrorCase>& cases) {
    for (const OpErrorCase& c : cases) {
        Held left(c.left);
        const RValue before = left.value_;
        EXPECT_EQ(ErrorOf([&] { c.op(&left.value_, &c.right); }), c.error) << c.name;
        EXPECT_EQ(left->kind, before.kind) << c.name;
        EXPECT_EQ(left->i64, before.i64) << c.name;
    }
}

TEST(Operators, Add) {
    TestValues values;
    ExpectOps({
        {"numbers", Number(1.5), RValue_AddAssign, Number(2), Number(3.5)},
        {"number plus digit text", Number(10), RValue_AddAssign, values.String("5"), Number(15)},
        {"bool stays a bool holding the sum", Bool(1), RValue_AddAssign, Number(1), Bool(2)},
        {"strings join", values.String("a"), RValue_AddAssign, values.String("b"),
         values.String("ab")},
        {"string without record", TestValues::StringWithoutRecord(), RValue_AddAssign,
         values.String("b"), values.String("b")},
        {"int32 plus number becomes a number", Int32(2), RValue_AddAssign, Number(0.5),
         Number(2.5)},
        {"int32 plus int32", Int32(2), RValue_AddAssign, Int32(3), Int32(5)},
        {"int32 plus bool", Int32(2), RValue_AddAssign, Bool(1), Int32(3)},
        {"int32 plus text", Int32(1), RValue_AddAssign, values.String("41"), Int32(42)},
        {"int32 wraps", Int32(kInt32Max), RValue_AddAssign, Int32(1), Int32(kInt32Min)},
        {"int32 takes an int64's low bits", Int32(1), RValue_AddAssign, Int64(0x100000002),
         Int32(3)},
        {"int64 wraps", Int64(kInt64Max), RValue_AddAssign, Int32(1), Int64(kInt64Min)},
        {"int64 plus number becomes a number", Int64(5), RValue_AddAssign, Number(0.5),
         Number(5.5)},
    });
}

TEST(Operators, SubtractMultiply) {
    TestValues values;
    ExpectOps({
        {"digit text minus number", values.String("5"), RValue_SubAssign, Number(2), Number(3)},
        {"number minus int64", Number(1), RValue_SubAssign, Int64(3), Number(-2)},
        {"bool", Bool(1), RValue_SubAssign, Number(1), Bool(0)},
        {"int32 minus number", Int32(7), RValue_SubAssign, Number(0.5), Number(6.5)},
        {"int32 wraps", Int32(kInt32Min), RValue_SubAssign, Int32(1), Int32(kInt32Max)},
        {"int64 wraps", Int64(kInt64Min), RValue_SubAssign, Int32(1), Int64(kInt64Max)},

        {"number times string repeats", Number(3), RValue_MulAssign, values.String("ab"),
         values.String("ababab")},
        {"int64 times string repeats", Int64(2), RValue_MulAssign, values.String("ab"),
         values.String("abab")},
        {"negative count repeats nothing", Int32(-1), RValue_MulAssign, values.String("ab"),
         values.String("")},
        {"int32 times int64 is int64", Int32(5), RValue_MulAssign, Int64(3), Int64(15)},
        {"negative int32 times int64", Int32(-5), RValue_MulAssign, Int64(3), Int64(-15)},
        {"int32 wraps", Int32(65536), RValue_MulAssign, Int32(65536), Int32(0)},
        {"int64 wraps", Int64(kInt64Max), RValue_MulAssign, Int64(2), Int64(-2)},
        {"int64 times int32", Int64(3), RValue_MulAssign, Int32(-2), Int64(-6)},
        {"int32 times number", Int32(3), RValue_MulAssign, Number(1.5), Number(4.5)},
        {"bool", Bool(1), RValue_MulAssign, Number(3), Bool(3)},
    });
}

TEST(Operators, Divide) {
    TestValues values;
    ExpectOps({
        {"int32 by int32 truncates", Int32(7), RValue_DivAssign, Int32(2), Int32(3)},
        {"negative int32 truncates toward zero", Int32(-7), RValue_DivAssign, Int32(2),
         Int32(-3)},
        {"number by int32", Number(7), RValue_DivAssign, Int32(2), Number(3.5)},
        {"int32 by number", Int32(7), RValue_DivAssign, Number(2), Number(3.5)},
        {"int32 by int64", Int32(7), RValue_DivAssign, Int64(2), Int64(3)},
        {"int64 by int32", Int64(-7), RValue_DivAssign, Int32(2), Int64(-3)},
        {"number by zero is infinity", Number(1), RValue_DivAssign, Number(0), Number(kInf)},
        {"zero by zero is NaN", Number(0), RValue_DivAssign, Number(0), Number(kNaN)},
        {"number by int32 zero", Number(-1), RValue_DivAssign, Int32(0), Number(-kInf)},
        {"digit text", values.String("9"), RValue_DivAssign, Number(2), Number(4.5)},
        {"lowest int32 by -1 wraps", Int32(kInt32Min), RValue_DivAssign, Int32(-1),
         Int32(kInt32Min)},
        {"lowest int64 by -1 wraps", Int64(kInt64Min), RValue_DivAssign, Int64(-1),
         Int64(kInt64Min)},
        {"lowest int64 by int32 -1", Int64(kInt64Min), RValue_DivAssign, Int32(-1),
         Int64(kInt64Min)},
        {"lowest int32 by int64 -1 is exact in 64 bits", Int32(kInt32Min), RValue_DivAssign,
         Int64(-1), Int64(2147483648)},
    });
}

TEST(Operators, RemainderTakesTheSignOfTheDividend) {
    TestValues values;
    ExpectOps({
        {"numbers", Number(7.5), RValue_ModAssign, Number(2), Number(1.5)},
        {"negative number", Number(-7), RValue_ModAssign, Number(2), Number(-1)},
        {"int32", Int32(-7), RValue_ModAssign, Int32(2), Int32(-1)},
        {"int32 by int64", Int32(7), RValue_ModAssign, Int64(4), Int64(3)},
        {"int64 by int32", Int64(-7), RValue_ModAssign, Int32(2), Int64(-1)},
        {"int32 by number", Int32(7), RValue_ModAssign, Number(2.5), Number(2)},
        {"digit text", values.String("7"), RValue_ModAssign, Number(4), Number(3)},
        {"lowest int32 by -1", Int32(kInt32Min), RValue_ModAssign, Int32(-1), Int32(0)},
        {"lowest int64 by -1", Int64(kInt64Min), RValue_ModAssign, Int64(-1), Int64(0)},
    });
}

TEST(Operators, Or) {
    ExpectOps({
        {"number truncates first", Number(5.5), RValue_OrAssign, Number(1), Number(5)},
        {"number with int32", Number(4), RValue_OrAssign, Int32(1), Number(5)},
        {"negative number", Number(-1.5), RValue_OrAssign, Number(0), Number(-1)},
        {"bool stays a bool", Bool(0), RValue_OrAssign, Number(1), Bool(1)},
        {"int32", Int32(4), RValue_OrAssign, Int32(3), Int32(7)},
        {"int64", Int64(int64_t{1} << 40), RValue_OrAssign, Number(1),
         Int64((int64_t{1} << 40) + 1)},
    });
}

TEST(Operators, InvalidCombinationsRaiseAndLeaveTheLeft) {
    TestValues values;
    const RValue array = ArrayValue(values.Array({Number(1), Number(2)}));
    const RValue letters = values.String("abc");
    const RValue nullPtr = Pointer(nullptr);
    ExpectOpErrors({
        {"undefined plus number", Undefined(), RValue_AddAssign, Number(1),
         "invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"},
        {"array plus number", array, RValue_AddAssign, Number(1),
         "invalid type for += lhs=[ 1,2 ] (type=2), rhs=1 (type=0)"},
        {"unset shows no text", Unset(), RValue_AddAssign, Number(1),
         "invalid type for += lhs= (type=16777215), rhs=1 (type=0)"},
        {"pointer", nullPtr, RValue_SubAssign, Number(2.5),
         "invalid type for -= lhs=null (type=3), rhs=2.50 (type=0)"},
        {"string plus number", values.String("ab"), RValue_AddAssign, Number(1),
         "unable to add a number to string"},
        {"number plus letters", Number(1), RValue_AddAssign, letters,
         "unable to convert string \"abc\" to number"},
        {"int32 plus letters", Int32(1), RValue_AddAssign, letters,
         "unable to convert string \"abc\" to integer"},
        {"int64 plus letters", Int64(1), RValue_AddAssign, letters,
         "unable to convert string \"abc\" to int64"},
        {"number plus undefined", Number(1), RValue_AddAssign, Undefined(),
         "REAL argument is undefined"},
        {"letters minus number", letters, RValue_SubAssign, Number(2),
         "unable to convert string \"abc\" to number"},
        {"string times number", values.String("ab"), RValue_MulAssign, Number(3),
         "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)"},
        {"number by pointer", Number(1), RValue_DivAssign, nullPtr,
         "invalid type for /= lhs=1 (type=0), rhs=null (type=3)"},
        {"int64 by pointer", Int64(1), RValue_DivAssign, nullPtr,
         "invalid type for /= lhs=1 (type=10), rhs=null (type=3)"},
        {"number mod pointer", Number(1), RValue_ModAssign, nullPtr,
         "invalid type for %= lhs=1 (type=0), rhs=null (type=3)"},
        {"string or number", values.String("ab"), RValue_OrAssign, Number(1),
         "invalid type for |= lhs=ab (type=1), rhs=1 (type=0)"},
    });
}

TEST(Operators, IntegerDivisionByZeroRaisesInEveryIntegerKind) {
    TestValues values;
    ExpectOpErrors({
        {"int32 by int32", Int32(7), RValue_DivAssign, Int32(0), "unable to divide by 0"},
        {"int32 by int64", Int32(7), RValue_DivAssign, Int64(0), "unable to divide by 0"},
        {"int64 by int32", Int64(7), RValue_DivAssign, Int32(0), "unable to divide by 0"},
        {"int64 by int64", Int64(kInt64Min), RValue_DivAssign, Int64(0), "unable to divide by 0"},
        {"int32 mod int32", Int32(7), RValue_ModAssign, Int32(0), "unable to mod by 0"},
        {"int32 mod int64", Int32(7), RValue_ModAssign, Int64(0), "unable to mod by 0"},
        {"int64 mod int32", Int64(7), RValue_ModAssign, Int32(0), "unable to mod by 0"},
        {"int64 mod int64", Int64(7), RValue_ModAssign, Int64(0), "unable to mod by 0"},
        {"number mod zero", Number(7), RValue_ModAssign, Number(0), "unable to mod by 0"},
        {"number mod negative zero", Number(7), RValue_ModAssign, Number(-0.0),
         "unable to mod by 0"},
        {"number mod int32 zero", Number(7), RValue_ModAssign, Int32(0), "unable to mod by 0"},
        {"int32 mod number zero", Int32(7), RValue_ModAssign, Number(0), "unable to mod by 0"},
        {"text mod zero", values.String("5"), RValue_ModAssign, Number(0), "unable to mod by 0"},
    });
}

TEST(Operators, ChangingKindKeepsTheFlags) {
    TestValues values;
    Held left(values.String("5"));
    left->flags = RVALUE_FLAGS_PROPERTY_DEFAULT;
    const RValue two = Number(2);
    RValue_SubAssign(&left.value_, &two);
    EXPECT_EQ(left->kind, KIND_NUMBER);
    EXPECT_EQ(left->flags, RVALUE_FLAGS_PROPERTY_DEFAULT);
}

TEST(Operators, PostIncrement) {
    TestValues values;
    struct Case {
        const char* name;
        RValue left;
        RValue old;
        RValue incremented;
    } cases[] = {
        {"number", Number(1.5), Number(1.5), Number(2.5)},
        {"bool becomes a number", Bool(1), Bool(1), Number(2)},
        {"string becomes a number", values.String("4"), values.String("4"), Number(5)},
        {"int32 wraps", Int32(kInt32Max), Int32(kInt32Max), Int32(kInt32Min)},
        {"int64 wraps", Int64(kInt64Max), Int64(kInt64Max), Int64(kInt64Min)},
    };
    for (const Case& c : cases) {
        Held left(c.left);
        Held result(Undefined());
        RValue_PostIncrement(&result.value_, &left.value_);
        ExpectValue(result.value_, c.old, c.name);
        ExpectValue(left.value_, c.incremented, c.name);
    }
    Held undefined(Undefined());
    Held result(Undefined());
    EXPECT_EQ(ErrorOf([&] { RValue_PostIncrement(&result.value_, &undefined.value_); }),
              "invalid type for ++ lhs=undefined (type=5), rhs=undefined (type=5)");
}

TEST(Operators, ConstantOperands) {
    TestValues values;
    struct Case {
        const char* name;
        RValue left;
        std::function<void(RValue*)> op;
        RValue expected;
    } cases[] = {
        {"AddInt number", Number(1.5), [](RValue* v) { RValue_AddInt(v, 2); }, Number(3.5)},
        {"AddInt bool", Bool(1), [](RValue* v) { RValue_AddInt(v, 1); }, Bool(2)},
        {"AddInt int32 wraps", Int32(kInt32Max), [](RValue* v) { RValue_AddInt(v, 1); },
         Int32(kInt32Min)},
        {"AddInt int64 sign-extends", Int64(10), [](RValue* v) { RValue_AddInt(v, -1); },
         Int64(9)},
        {"AddReal int32 becomes a number", Int32(2), [](RValue* v) { RValue_AddReal(v, 0.5); },
         Number(2.5)},
        {"AddReal int64 becomes a number", Int64(2), [](RValue* v) { RValue_AddReal(v, 1); },
         Number(3)},
        {"AddInt64 number", Number(1), [](RValue* v) { RValue_AddInt64(v, int64_t{1} << 40); },
         Number(1099511627777.0)},
        {"AddInt64 int32 takes the low bits", Int32(1),
         [](RValue* v) { RValue_AddInt64(v, 0x100000001); }, Int32(2)},
        {"AddInt64 int64 wraps", Int64(kInt64Max), [](RValue* v) { RValue_AddInt64(v, 1); },
         Int64(kInt64Min)},
        {"AppendCString number parses", Number(10),
         [](RValue* v) { RValue_AppendCString(v, "5"); }, Number(15)},
        {"AppendCString int32 parses", Int32(1), [](RValue* v) { RValue_AppendCString(v, "2"); },
         Int32(3)},
        {"AppendCString string appends", values.String("a"),
         [](RValue* v) { RValue_AppendCString(v, "bc"); }, values.String("abc")},
        {"AppendCString null text", values.String("a"),
         [](RValue* v) { RValue_AppendCString(v, nullptr); }, values.String("a")},
        {"OrInt64 number", Number(5.5), [](RValue* v) { RValue_OrInt64(v, 2); }, Number(7)},
        {"OrInt64 int32 low bits", Int32(4), [](RValue* v) { RValue_OrInt64(v, 0x100000001); },
         Int32(5)},
        {"OrInt64 int64", Int64(1), [](RValue* v) { RValue_OrInt64(v, int64_t{1} << 62); },
         Int64((int64_t{1} << 62) + 1)},
    };
    for (const Case& c : cases) {
        Held left(c.left);
        EXPECT_EQ(ErrorOf([&] { c.op(&left.value_); }), "") << c.name;
        ExpectValue(left.value_, c.expected, c.name);
    }

    const struct {
        const char* name;
        RValue left;
        std::function<void(RValue*)> op;
        const char* error;
    } errors[] = {
        {"AddInt string", values.String("a"), [](RValue* v) { RValue_AddInt(v, 1); },
         "unable to add a number to string"},
        {"AddReal string", values.String("a"), [](RValue* v) { RValue_AddReal(v, 1); },
         "unable to add a number to string"},
        {"AddInt64 string", values.String("a"), [](RValue* v) { RValue_AddInt64(v, 1); },
         "unable to add a number to string"},
        {"AddInt undefined", Undefined(), [](RValue* v) { RValue_AddInt(v, 3); },
         "invalid type for += lhs=undefined (type=5), rhs=3 (type=0)"},
        {"AddReal undefined", Undefined(), [](RValue* v) { RValue_AddReal(v, 0.5); },
         "invalid type for += lhs=undefined (type=5), rhs=0.50 (type=0)"},
        {"AddInt64 undefined", Undefined(), [](RValue* v) { RValue_AddInt64(v, 5); },
         "invalid type for += lhs=undefined (type=5), rhs=5 (type=10)"},
        {"AppendCString undefined", Undefined(), [](RValue* v) { RValue_AppendCString(v, "x"); },
         "invalid type for += lhs=undefined (type=5), rhs=x (type=1)"},
        {"AppendCString number and letters", Number(1),
         [](RValue* v) { RValue_AppendCString(v, "x"); },
         "unable to convert string \"x\" to number"},
        {"OrInt64 string", values.String("a"), [](RValue* v) { RValue_OrInt64(v, 1); },
         "invalid type for |= lhs=a (type=1), rhs=1 (type=10)"},
    };
    for (const auto& c : errors) {
        Held left(c.left);
        EXPECT_EQ(ErrorOf([&] { c.op(&left.value_); }), c.error) << c.name;
    }
}

TEST(Operators, ResultFormsLeaveTheLeftAlone) {
    TestValues values;
    const RValue text = values.String("5");
    struct Case {
        const char* name;
        RValue left;
        std::function<void(RValue*, const RValue*)> op;
        RValue expected;
    } cases[] = {
        // The int32 and double constants are numbers, so an int32 left gives a number.
        {"MulInt int32", Int32(3), [](RValue* r, const RValue* l) { RValue_MulInt(r, l, 2); },
         Number(6)},
        {"MulReal", Number(3), [](RValue* r, const RValue* l) { RValue_MulReal(r, l, 0.5); },
         Number(1.5)},
        {"DivReal int32", Int32(7), [](RValue* r, const RValue* l) { RValue_DivReal(r, l, 2); },
         Number(3.5)},
        {"SubInt int32", Int32(5), [](RValue* r, const RValue* l) { RValue_SubInt(r, l, 2); },
         Number(3)},
        {"SubInt text", text, [](RValue* r, const RValue* l) { RValue_SubInt(r, l, 1); },
         Number(4)},
        {"SubReal", Number(5), [](RValue* r, const RValue* l) { RValue_SubReal(r, l, 0.5); },
         Number(4.5)},
        // The int64 constant is an int64: an int32 left subtracts its low bits.
        {"SubInt64 int32", Int32(5), [](RValue* r, const RValue* l) { RValue_SubInt64(r, l, 2); },
         Int32(3)},
        {"SubInt64 int64 wraps", Int64(kInt64Min),
         [](RValue* r, const RValue* l) { RValue_SubInt64(r, l, 1); }, Int64(kInt64Max)},
        {"ModInt int32", Int32(7), [](RValue* r, const RValue* l) { RValue_ModInt(r, l, 4); },
         Number(3)},
        {"MulInt number", Number(2),
         [](RValue* r, const RValue* l) { RValue_MulInt(r, l, 3); }, Number(6)},
    };
    for (const Case& c : cases) {
        Held left(c.left);
        const RValue before = left.value_;
        Held result(Undefined());
        EXPECT_EQ(ErrorOf([&] { c.op(&result.value_, &left.value_); }), "") << c.name;
        ExpectValue(result.value_, c.expected, c.name);
        EXPECT_EQ(left->kind, before.kind) << c.name;
        EXPECT_EQ(left->i64, before.i64) << c.name;
    }
    EXPECT_EQ(text.str->refCount, 1);

    Held left(Int32(7));
    Held result(Undefined());
    EXPECT_EQ(ErrorOf([&] { RValue_ModInt(&result.value_, &left.value_, 0); }),
              "unable to mod by 0");
}

TEST(Operators, ComparisonsOfCompiledCode) {
    constexpr double kEpsilon = 0.00001;
    const RValue undefined = Undefined();
    const RValue one = Number(1);
    const RValue two = Number(2);
    // Undefined against a number is incomparable: every ordering is false and != is true.
    EXPECT_FALSE(RValue_OpLess(&undefined, &one, kEpsilon));
    EXPECT_FALSE(RValue_OpLessEqual(&undefined, &one, kEpsilon));
    EXPECT_FALSE(RValue_OpGreater(&undefined, &one, kEpsilon));
    EXPECT_FALSE(RValue_OpGreaterEqual(&undefined, &one, kEpsilon));
    EXPECT_FALSE(RValue_OpEqual(&undefined, &one, kEpsilon));
    EXPECT_TRUE(RValue_OpNotEqual(&undefined, &one, kEpsilon));

    EXPECT_TRUE(RValue_OpLess(&one, &two, kEpsilon));
    EXPECT_TRUE(RValue_OpLessEqual(&one, &two, kEpsilon));
    EXPECT_FALSE(RValue_OpGreaterEqual(&one, &two, kEpsilon));
    EXPECT_TRUE(RValue_OpGreater(&two, &one, kEpsilon));
    const RValue nearlyOne = Number(1.000001);
    EXPECT_TRUE(RValue_OpEqual(&one, &nearlyOne, kEpsilon));
    EXPECT_TRUE(RValue_OpLessEqual(&nearlyOne, &one, kEpsilon));
    EXPECT_TRUE(RValue_OpGreaterEqual(&one, &nearlyOne, kEpsilon));
}

}  // namespace
