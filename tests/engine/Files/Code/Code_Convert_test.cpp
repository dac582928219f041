#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Code_TestSupport.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Function.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Platform/QKObjectBase.h"
#include "support/Test_Numbers.h"

namespace {

// A plain struct that no collector knows about: the object model reads its kind.
QKObjectBase g_SomeObject(0, KIND_UNSET);

// Runs body and gives its result and the message it raised ("" for none).
template <typename T, typename Body>
std::pair<T, std::string> RunCapturing(Body body) {
    T result{};
    const std::string error = ErrorOf([&] { result = body(); });
    return {result, error};
}

// ---- Conversions ----

template <typename T>
struct ConversionCase {
    const char* name;
    RValue value;
    T expected;
};

template <typename T, typename Convert>
void ExpectConversions(Convert convert, const std::vector<ConversionCase<T>>& cases) {
    for (const auto& c : cases) {
        const auto [result, error] = RunCapturing<T>([&] { return convert(&c.value); });
        EXPECT_EQ(error, "") << c.name;
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(result)) << c.name;
                continue;
            }
        }
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

struct ConversionErrorCase {
    const char* name;
    RValue value;
    const char* error;
};

template <typename Convert>
void ExpectConversionErrors(Convert convert, const std::vector<ConversionErrorCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { convert(&c.value); }), c.error) << c.name;
    }
}

TEST(Convert, ToBool) {
    TestValues values;
    ExpectConversions<bool>(RValue_ToBool, {
        {"number above 0.5", Number(0.6), true},
        {"number 0.5", Number(0.5), false},
        {"negative", Number(-3), false},
        {"NaN", Number(kNaN), false},
        {"bool", Bool(1), true},
        {"text true", values.String("true"), true},
        {"text False", values.String("False"), false},
        {"text 1", values.String("1"), true},
        {"text 0.4", values.String("0.4"), false},
        {"string without record", TestValues::StringWithoutRecord(), false},
        {"undefined is false without a message", Undefined(), false},
        {"object", Object(&g_SomeObject), true},
        {"null object", Object(nullptr), false},
        {"int32 positive", Int32(1), true},
        {"int32 negative", Int32(-1), false},
        {"int64 above int32 range", Int64(int64_t{1} << 40), true},
        {"int64 lowest", Int64(kInt64Min), false},
    });
}

TEST(Convert, ToInt32) {
    TestValues values;
    ExpectConversions<int32_t>(RValue_ToInt32, {
        {"truncates toward zero", Number(-2.9), -2},
        {"bool", Bool(1), 1},
        {"beyond the range is the lowest int32", Number(4294967297.0), kInt32Min},
        {"just below the range", Number(-2147483649.0), kInt32Min},
        {"lowest exactly", Number(-2147483648.9), kInt32Min},
        {"huge", Number(1e300), kInt32Min},
        {"NaN", Number(kNaN), kInt32Min},
        {"text", values.String("42abc"), 42},
        {"text beyond int32 saturates", values.String("99999999999"), kInt32Max},
        {"text with no record", TestValues::StringWithoutRecord(), 0},
        {"pointer low bits", Pointer(reinterpret_cast<void*>(uintptr_t{0x100000007})), 7},
        {"int32", Int32(kInt32Min), kInt32Min},
        {"int64 low bits", Int64(0x100000005), 5},
        {"int64 lowest", Int64(kInt64Min), 0},
        {"int64 -1", Int64(-1), -1},
    });
}

TEST(Convert, ToInt64) {
    TestValues values;
    ExpectConversions<int64_t>(RValue_ToInt64, {
        {"truncates", Number(-7.5), -7},
        {"2^53", Number(9007199254740992.0), 9007199254740992},
        {"lowest exactly", Number(-9223372036854775808.0), kInt64Min},
        {"beyond the range", Number(9.3e18), kInt64Min},
        {"NaN", Number(kNaN), kInt64Min},
        {"text highest", values.String("9223372036854775807"), kInt64Max},
        {"text lowest", values.String("-9223372036854775808"), kInt64Min},
        {"int32 sign-extended", Int32(-5), -5},
        {"int64", Int64(kInt64Max), kInt64Max},
        {"pointer keeps all its bits", Pointer(reinterpret_cast<void*>(uintptr_t{0x123456789})),
         0x123456789},
    });
}

TEST(Convert, ToReal) {
    TestValues values;
    ExpectConversions<double>(RValue_ToReal, {
        {"number", Number(2.5), 2.5},
        {"NaN stays NaN", Number(kNaN), kNaN},
        {"text with trailing letters", values.String("12px"), 12.0},
        {"text with leading space", values.String(" -3.5"), -3.5},
        {"text exponent", values.String("1e3"), 1000.0},
        {"string without record", TestValues::StringWithoutRecord(), 0.0},
        {"int32", Int32(-4), -4.0},
        {"int64 highest", Int64(kInt64Max), 9223372036854775807.0},
        {"int64 lowest", Int64(kInt64Min), -9223372036854775808.0},
    });
}

TEST(Convert, ToPointer) {
    TestValues values;
    auto bits = [](const RValue* value) { return reinterpret_cast<intptr_t>(RValue_ToPointer(value)); };
    ExpectConversions<intptr_t>(bits, {
        {"number truncated", Number(16.7), 16},
        {"hexadecimal text", values.String("ff"), 255},
        {"hexadecimal text with prefix", values.String("0x1F"), 31},
        {"text that does not parse", values.String("zz"), 0},
        {"string without record", TestValues::StringWithoutRecord(), 0},
        {"pointer", Pointer(reinterpret_cast<void*>(uintptr_t{0xABCDEF012})), 0xABCDEF012},
        {"object", Object(&g_SomeObject), reinterpret_cast<intptr_t>(&g_SomeObject)},
        {"int32 sign-extended", Int32(-1), -1},
        {"int64 full width", Int64(0x7FFF00001234), 0x7FFF00001234},
    });
}

TEST(Convert, TextsThatDoNotParseRaiseTheirTarget) {
    TestValues values;
    const RValue letters = values.String("abc");
    const RValue empty = values.String("");
    EXPECT_EQ(ErrorOf([&] { RValue_ToBool(&letters); }), "unable to convert string \"abc\" to bool");
    EXPECT_EQ(ErrorOf([&] { RValue_ToInt32(&letters); }),
              "unable to convert string \"abc\" to integer");
    EXPECT_EQ(ErrorOf([&] { RValue_ToInt64(&letters); }),
              "unable to convert string \"abc\" to int64");
    EXPECT_EQ(ErrorOf([&] { RValue_ToReal(&letters); }),
              "unable to convert string \"abc\" to number");
    EXPECT_EQ(ErrorOf([&] { RValue_ToReal(&empty); }), "unable to convert string \"\" to number");
    // A text that is itself a format directive is shown, not interpreted.
    const RValue format = values.String("%s%n%d");
    EXPECT_EQ(ErrorOf([&] { RValue_ToReal(&format); }),
              "unable to convert string \"%s%n%d\" to number");
}

TEST(Convert, WrongKindsNameTheTarget) {
    TestValues values;
    const RValue array = ArrayValue(values.Array({Number(1)}));
    const RValue ptr = Pointer(&g_SomeObject);
    const RValue vec3 = MakeValue(KIND_VEC3);
    const RValue null = MakeValue(KIND_NULL);
    ExpectConversionErrors(RValue_ToBool, {
        {"array", array, "bool argument is array"},
        {"ptr", ptr, "bool argument is ptr"},
        {"unset", Unset(), "bool argument is unset"},
        {"vec3", vec3, "bool argument incorrect type 4"},
        {"null", null, "bool argument incorrect type 12"},
    });
    ExpectConversionErrors(RValue_ToInt32, {
        {"array", array, "I32 argument is array"},
        {"undefined", Undefined(), "I32 argument is undefined"},
        {"unset", Unset(), "I32 argument is unset"},
        {"iterator", MakeValue(KIND_ITERATOR), "I32 argument incorrect type 14"},
    });
    ExpectConversionErrors(RValue_ToInt64, {
        {"array", array, "INT64 argument is array"},
        {"undefined", Undefined(), "I64 argument is undefined"},
        {"unset", Unset(), "I64 argument is unset"},
        {"null", null, "I64 argument incorrect type 12"},
    });
    ExpectConversionErrors(RValue_ToReal, {
        {"array", array, "REAL argument is array"},
        {"undefined", Undefined(), "REAL argument is undefined"},
        {"unset", Unset(), "REAL argument is unset"},
        {"accessor", MakeValue(KIND_ACCESSOR), "REAL argument incorrect type 11"},
    });
    ExpectConversionErrors(RValue_ToPointer, {
        {"array", array, "PTR argument is array"},
        {"undefined", Undefined(), "PTR argument is undefined"},
        {"unset", Unset(), "PTR argument is unset"},
        {"kind marks are masked", MakeValue(KIND_VEC4 | 0x01000000u),
         "PTR argument incorrect type 8"},
    });
}

// Object number conversion stands in for the object runtime: an object converts to whatever
// number the test puts here, or fails with the status the test puts here.
struct ObjectNumberStandIn : ::testing::Test {
    static inline double s_number = 0.0;
    static inline int32_t s_status = JS_STATUS_OK;
    static int32_t Convert(RValue* out, const RValue*, bool) {
        if (s_status != JS_STATUS_OK) return s_status;
        RValue_Free(out);
        *out = Number(s_number);
        return JS_STATUS_OK;
    }
    void SetUp() override { g_JSObjectToNumber = Convert; }
    void TearDown() override { g_JSObjectToNumber = nullptr; }
};

TEST_F(ObjectNumberStandIn, ObjectsConvertThroughTheirNumber) {
    const RValue object = Object(&g_SomeObject);
    s_number = 41.9;
    EXPECT_EQ(RValue_ToInt32(&object), 41);
    EXPECT_EQ(RValue_ToInt64(&object), 41);
    EXPECT_DOUBLE_EQ(RValue_ToReal(&object), 41.9);
    s_number = 1e300;
    EXPECT_EQ(RValue_ToInt32(&object), kInt32Min);
    // Bools and pointers take the object itself.
    EXPECT_TRUE(RValue_ToBool(&object));
    EXPECT_EQ(RValue_ToPointer(&object), static_cast<void*>(&g_SomeObject));
}

TEST_F(ObjectNumberStandIn, AnObjectWithoutANumberIsTheWrongKind) {
    const RValue object = Object(&g_SomeObject);
    s_status = JS_STATUS_FAILED;
    EXPECT_EQ(ErrorOf([&] { RValue_ToInt32(&object); }), "I32 argument incorrect type 6");
    EXPECT_EQ(ErrorOf([&] { RValue_ToReal(&object); }), "REAL argument incorrect type 6");
    // A pending script exception adds no message of its own.
    s_status = JS_STATUS_EXCEPTION;
    const auto [result, error] = RunCapturing<int64_t>([&] { return RValue_ToInt64(&object); });
    EXPECT_EQ(error, "");
    EXPECT_EQ(result, 0);
}

// ---- Argument readers ----

class Readers : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(m_entry.name, "draw_sprite_ext");
        m_previous = Function_SetCurrentBuiltin(&m_entry);
    }
    void TearDown() override {
        Function_SetCurrentBuiltin(m_previous);
        ScratchString_Reset();
    }

    // Arguments as the dispatcher lays them out; the value under test is argument 2.
    template <typename Reader>
    auto ReadSecond(Reader reader, const RValue& value) {
        const RValue args[2] = {Number(-99), value};
        return reader(args, 1);
    }

    TestValues m_values;

private:
    QKBuiltinEntry m_entry{};
    QKBuiltinEntry* m_previous = nullptr;
};

struct WrongKind {
    RValue value;
    const char* kindText;
};

TEST_F(Readers, WrongKindsNameTheBuiltinArgumentAndKind) {
    const RValue array = ArrayValue(m_values.Array({}));
    const RValue ptr = Pointer(&g_SomeObject);
    const RValue letters = m_values.String("abc");
    const RValue minus = m_values.String("-12");
    const RValue spaced = m_values.String(" 12");
    const RValue noRecord = TestValues::StringWithoutRecord();
    const RValue null = MakeValue(KIND_NULL);
    const RValue object = Object(&g_SomeObject);

    const std::vector<WrongKind> numeric = {
        {letters, "string"}, {minus, "string"}, {spaced, "string"}, {noRecord, "string"},
        {ptr, "ptr"},        {Undefined(), "undefined"},          {array, "array"},
        {Unset(), "unknown"}, {null, "null"},
    };
    struct ReaderCase {
        const char* name;
        std::function<void(const RValue&)> read;
        const char* expecting;
        std::vector<WrongKind> wrongKinds;
    };
    const std::vector<ReaderCase> readers = {
        {"QKGetReal", [&](const RValue& v) { ReadSecond(QKGetReal, v); }, "Number (QKGR)", numeric},
        {"QKGetInt32", [&](const RValue& v) { ReadSecond(QKGetInt32, v); }, "Number (QKGI32)",
         numeric},
        {"QKGetInt64", [&](const RValue& v) { ReadSecond(QKGetInt64, v); }, "Number", numeric},
        {"QKGetUint32", [&](const RValue& v) { ReadSecond(QKGetUint32, v); }, "Number (QKGU32)",
         numeric},
        {"QKGetFloat",
         [&](const RValue& v) { ReadSecond(QKGetFloat, v); },
         "Number (QKGF)",
         {{letters, "string"}, {m_values.String("-"), "string"}, {m_values.String("-x"), "string"},
          {ptr, "ptr"}, {Undefined(), "undefined"}, {array, "array"}, {Unset(), "unknown"}}},
        {"QKGetBool",
         [&](const RValue& v) { ReadSecond(QKGetBool, v); },
         "Boolean (QKGB)",
         {{m_values.String("1"), "string"}, {ptr, "ptr"}, {array, "array"}, {Unset(), "unknown"},
          {null, "null"}, {MakeValue(KIND_VEC3), "vec3"}}},
        {"QKGetPtrOrInt",
         [&](const RValue& v) { ReadSecond(QKGetPtrOrInt, v); },
         "Number or Pointer",
         {{Bool(1), "bool"}, {m_values.String("12"), "string"}, {object, "struct"},
          {Undefined(), "undefined"}, {array, "array"}, {Unset(), "unknown"}}},
        {"QKGetString",
         [&](const RValue& v) { ReadSecond(QKGetString, v); },
         "String (QKGS)",
         {{ptr, "ptr"}, {Undefined(), "undefined"}, {array, "array"}, {Unset(), "unknown"},
          {null, "null"}, {MakeValue(KIND_ACCESSOR), "accessor"}}},
    };
    for (const ReaderCase& reader : readers) {
        for (const WrongKind& wrong : reader.wrongKinds) {
            const std::string expected = std::string("draw_sprite_ext argument 2 incorrect type (") +
                                         wrong.kindText + ") expecting a " + reader.expecting;
            EXPECT_EQ(ErrorOf([&] { reader.read(wrong.value); }), expected)
                << reader.name << " of " << wrong.kindText;
        }
    }
}

TEST_F(Readers, WithoutACurrentBuiltinTheNameIsUnknown) {
    Function_SetCurrentBuiltin(nullptr);
    const RValue args[1] = {Undefined()};
    EXPECT_EQ(ErrorOf([&] { QKGetReal(args, 0); }),
              "<unknown> argument 1 incorrect type (undefined) expecting a Number (QKGR)");
}

TEST_F(Readers, RealReadsDigitTextsAsNumberTexts) {
    EXPECT_EQ(ReadSecond(QKGetReal, m_values.String("12")), 12.0);
    EXPECT_EQ(ReadSecond(QKGetReal, m_values.String("1e3")), 1000.0);
    EXPECT_EQ(ReadSecond(QKGetReal, m_values.String("0x1F")), 31.0);
    EXPECT_EQ(ReadSecond(QKGetReal, m_values.String("7 ")), 7.0);
    // Unlike the real conversion, trailing letters make the whole text NaN.
    EXPECT_TRUE(std::isnan(ReadSecond(QKGetReal, m_values.String("12px"))));
    EXPECT_EQ(ReadSecond(QKGetReal, Bool(1)), 1.0);
    EXPECT_EQ(ReadSecond(QKGetReal, Int32(-3)), -3.0);
    EXPECT_EQ(ReadSecond(QKGetReal, Int64(kInt64Min)), -9223372036854775808.0);
}

TEST_F(Readers, Bool) {
    EXPECT_TRUE(ReadSecond(QKGetBool, Bool(0.3)));
    EXPECT_FALSE(ReadSecond(QKGetBool, Number(0.3)));
    EXPECT_TRUE(ReadSecond(QKGetBool, Bool(kNaN)));
    EXPECT_FALSE(ReadSecond(QKGetBool, Number(kNaN)));
    EXPECT_FALSE(ReadSecond(QKGetBool, Undefined()));
    EXPECT_TRUE(ReadSecond(QKGetBool, Object(&g_SomeObject)));
    EXPECT_FALSE(ReadSecond(QKGetBool, Int64(-1)));
    EXPECT_TRUE(ReadSecond(QKGetBool, Int32(2)));
}

TEST_F(Readers, IntegerReadersTruncateThroughInt64) {
    EXPECT_EQ(ReadSecond(QKGetInt32, Number(4294967297.0)), 1);
    EXPECT_EQ(ReadSecond(QKGetInt32, Number(-2.7)), -2);
    EXPECT_EQ(ReadSecond(QKGetInt32, Number(1e300)), 0);
    EXPECT_EQ(ReadSecond(QKGetInt32, Int64(0x1FFFFFFFF)), -1);
    EXPECT_EQ(ReadSecond(QKGetInt32, m_values.String("42")), 42);
    EXPECT_EQ(ReadSecond(QKGetInt64, Number(-9223372036854775808.0)), kInt64Min);
    EXPECT_EQ(ReadSecond(QKGetInt64, Number(kNaN)), kInt64Min);
    EXPECT_EQ(ReadSecond(QKGetInt64, Int32(-5)), -5);
    // A hexadecimal text beyond int32 converts to an int64, read again as it is.
    EXPECT_EQ(ReadSecond(QKGetInt64, m_values.String("0xFFFFFFFFF")), 68719476735);
}

TEST_F(Readers, Uint32KeepsTheBitsOfNegativeNumbers) {
    EXPECT_EQ(ReadSecond(QKGetUint32, Number(-1)), 4294967295u);
    EXPECT_EQ(ReadSecond(QKGetUint32, Number(-3e9)), 0x80000000u);
    EXPECT_EQ(ReadSecond(QKGetUint32, Number(3e9)), 3000000000u);
    EXPECT_EQ(ReadSecond(QKGetUint32, Number(4294967298.5)), 2u);
    EXPECT_EQ(ReadSecond(QKGetUint32, Number(kNaN)), 0u);
    EXPECT_EQ(ReadSecond(QKGetUint32, Int32(-2)), 0xFFFFFFFEu);
    EXPECT_EQ(ReadSecond(QKGetUint32, Int64(0x100000003)), 3u);
}

TEST_F(Readers, FloatRoundsToSinglePrecisionAndTakesAMinusSign) {
    EXPECT_EQ(ReadSecond(QKGetFloat, Number(0.1)), 0.1f);
    EXPECT_EQ(ReadSecond(QKGetFloat, Number(1e300)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadSecond(QKGetFloat, Number(-1e300)), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadSecond(QKGetFloat, m_values.String("-1.5")), -1.5f);
    EXPECT_EQ(ReadSecond(QKGetFloat, m_values.String("16777217")), 16777216.0f);
    EXPECT_EQ(ReadSecond(QKGetFloat, Int64(3)), 3.0f);
    // Only the float reader accepts the minus sign.
    EXPECT_EQ(ErrorOf([&] { ReadSecond(QKGetReal, m_values.String("-12")); }),
              "draw_sprite_ext argument 2 incorrect type (string) expecting a Number (QKGR)");
}

TEST_F(Readers, PtrOrInt) {
    EXPECT_EQ(ReadSecond(QKGetPtrOrInt, Number(7.9)), 7);
    EXPECT_EQ(ReadSecond(QKGetPtrOrInt, Number(1e12)), kInt32Min);
    EXPECT_EQ(ReadSecond(QKGetPtrOrInt, Int32(-4)), -4);
    EXPECT_EQ(ReadSecond(QKGetPtrOrInt, Pointer(&g_SomeObject)),
              reinterpret_cast<intptr_t>(&g_SomeObject));
    // An int64 holding an address keeps all its bits.
    EXPECT_EQ(ReadSecond(QKGetPtrOrInt, Int64(0x7FFF12345678)), 0x7FFF12345678);
}

TEST_F(Readers, Int32RaisesWhenATextIsNaN) {
    EXPECT_EQ(ErrorOf([&] { ReadSecond(QKGetInt32, m_values.String("12px")); }),
              "draw_sprite_ext argument 2 unable to convert to integer from provided string "
              "(12px), result is nan");
    // Other readers read the NaN without a message.
    EXPECT_EQ(ErrorOf([&] { ReadSecond(QKGetInt64, m_values.String("12px")); }), "");
}

TEST_F(Readers, StringGivesTextsAndRendersNumbers) {
    const RValue text = m_values.String("hello");
    EXPECT_EQ(ReadSecond(QKGetString, text), text.str->text);
    EXPECT_STREQ(ReadSecond(QKGetString, TestValues::StringWithoutRecord()), "");
    EXPECT_STREQ(ReadSecond(QKGetString, Number(2.5)), "2.50");
    EXPECT_STREQ(ReadSecond(QKGetString, Number(3)), "3");
    EXPECT_STREQ(ReadSecond(QKGetString, Bool(1)), "1");
    EXPECT_STREQ(ReadSecond(QKGetString, Int32(-12)), "-12");
    EXPECT_STREQ(ReadSecond(QKGetString, Int64(kInt64Min)), "-9223372036854775808");
    // Longer than the first render buffer.
    EXPECT_STREQ(ReadSecond(QKGetString, Number(1e18)), "1000000000000000000");
    char huge[400];
    std::snprintf(huge, sizeof(huge), "%.2f", -1e300);
    EXPECT_STREQ(ReadSecond(QKGetString, Number(-1e300)), huge);
    // Rendered texts stay valid side by side until the scratch area is reset.
    const char* first = ReadSecond(QKGetString, Int32(1));
    const char* second = ReadSecond(QKGetString, Int32(2));
    EXPECT_STREQ(first, "1");
    EXPECT_STREQ(second, "2");
}

class ReadersOfObjects : public Readers {
protected:
    void SetUp() override {
        Readers::SetUp();
        g_JSObjectToNumber = ObjectNumberStandIn::Convert;
        ObjectNumberStandIn::s_status = JS_STATUS_OK;
    }
    void TearDown() override {
        g_JSObjectToNumber = nullptr;
        Readers::TearDown();
    }
};

TEST_F(ReadersOfObjects, ObjectsAreReadThroughTheirNumber) {
    const RValue object = Object(&g_SomeObject);
    ObjectNumberStandIn::s_number = 4294967297.0;
    EXPECT_EQ(ReadSecond(QKGetReal, object), 4294967297.0);
    EXPECT_EQ(ReadSecond(QKGetInt32, object), 1);
    EXPECT_EQ(ReadSecond(QKGetUint32, object), 1u);
    ObjectNumberStandIn::s_number = kNaN;
    EXPECT_EQ(ErrorOf([&] { ReadSecond(QKGetInt32, object); }),
              "draw_sprite_ext argument 2 unable to convert to integer, result is nan");
    ObjectNumberStandIn::s_status = JS_STATUS_FAILED;
    EXPECT_EQ(ErrorOf([&] { ReadSecond(QKGetReal, object); }),
              "draw_sprite_ext argument 2 incorrect type (struct) expecting a Number (QKGR)");
}

}  // namespace
