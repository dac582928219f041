#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Files/ScriptObjects/JS_Equality.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"
#include "support/Test_Numbers.h"

namespace {

class EqualityTest : public ClassesTest {
  protected:
    bool Loose(const RValue& x, const RValue& y) {
        double answer = -1;
        EXPECT_EQ(JS_LooseEquals(&answer, &x, &y), JS_STATUS_OK);
        return answer == 1.0;
    }

    // 1 for less, 0 for not less, -1 for undefined (a NaN took part).
    int Less(const RValue& x, const RValue& y) {
        ScopedRValue out;
        EXPECT_EQ(JS_RelationalCompare(&out.value, &x, &y, true), JS_STATUS_OK);
        if (KindOf(out.value) == KIND_UNDEFINED) return -1;
        return out.value.real == 1.0 ? 1 : 0;
    }

    static bool Strict(const RValue& x, const RValue& y) { return JS_StrictEquals(&x, &y); }

    RValue Int32(int32_t value) {
        RValue result = KindValue(KIND_INT32);
        result.i32 = value;
        return result;
    }

    RValue Int64(int64_t value) {
        RValue result = KindValue(KIND_INT64);
        result.i64 = value;
        return result;
    }
};

TEST_F(EqualityTest, LooseEqualityQuirks) {
    const RValue null = KindValue(KIND_NULL);
    const RValue undefined = KindValue(KIND_UNDEFINED);
    const RValue nan = NumberValue(std::nan(""));
    const RValue object = JS_ObjectValue(JS_NewPlainObject());

    EXPECT_TRUE(Loose(null, undefined));
    EXPECT_TRUE(Loose(undefined, null));
    EXPECT_FALSE(Loose(null, NumberValue(0)));
    EXPECT_FALSE(Loose(nan, nan));
    EXPECT_TRUE(Loose(String("1"), NumberValue(1)));
    EXPECT_TRUE(Loose(NumberValue(16), String("0x10")));
    EXPECT_TRUE(Loose(BoolValue(true), NumberValue(1)));
    EXPECT_TRUE(Loose(NumberValue(0), BoolValue(false)));
    EXPECT_TRUE(Loose(NumberValue(0), NumberValue(-0.0)));
    // An object equals the text of its primitive value, in either order.
    EXPECT_TRUE(Loose(object, String("[object Object]")));
    EXPECT_TRUE(Loose(String("[object Object]"), object));
    EXPECT_TRUE(Loose(object, object));
    EXPECT_FALSE(Loose(object, JS_ObjectValue(JS_NewPlainObject())));
    // The engine's integer kinds are unequal to everything, themselves included.
    EXPECT_FALSE(Loose(Int32(2), Int32(2)));
    EXPECT_FALSE(Loose(NumberValue(2), Int32(2)));
}

TEST_F(EqualityTest, LooseEqualityConversionFailureRaisesTypeError) {
    // No valueOf or toString anywhere: the object has no primitive value.
    QKObjectBase* bare = JS_NewPlainObject();
    JS_SetPrototype(bare, nullptr);
    const RValue object = JS_ObjectValue(bare);
    const RValue text = String("a");
    EXPECT_EQ(RaisedBy([&] {
                  double answer = 0;
                  JS_LooseEquals(&answer, &object, &text);
              }),
              "Unable to find a handler for exception TypeError: Failed to convert left-hand-side "
              "of == to a primitive.\n\n");

    // With a handler the test answers status 1 and the exception waits for it.
    g_ExceptionHandlerSearch = [] { return true; };
    double answer = 0;
    EXPECT_EQ(JS_LooseEquals(&answer, &text, &object), JS_STATUS_FAILED);
    EXPECT_TRUE(g_JSException.pending);
    QKObjectBase* error = JS_ObjectOf(&g_JSException.current);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(TextOf(Get(error, "message")),
              "Failed to convert right-hand-side of == to a primitive.");
}

TEST_F(EqualityTest, StrictEqualityQuirks) {
    const RValue nan = NumberValue(std::nan(""));
    EXPECT_TRUE(Strict(BoolValue(true), NumberValue(1)));
    EXPECT_TRUE(Strict(NumberValue(1), Int64(1)));
    EXPECT_TRUE(Strict(NumberValue(1), Int32(1)));
    EXPECT_FALSE(Strict(Int64(1), NumberValue(1)));
    EXPECT_FALSE(Strict(Int32(1), Int32(1)));
    EXPECT_FALSE(JS_StrictEquals(&nan, &nan));
    EXPECT_FALSE(Strict(String("1"), NumberValue(1)));
    EXPECT_TRUE(Strict(String("ab"), String("ab")));
    const RValue null = KindValue(KIND_NULL);
    const RValue undefined = KindValue(KIND_UNDEFINED);
    EXPECT_TRUE(JS_StrictEquals(&null, &null));
    EXPECT_FALSE(JS_StrictEquals(&null, &undefined));
}

TEST_F(EqualityTest, RelationalComparison) {
    EXPECT_EQ(Less(String("ab"), String("abc")), 1);
    EXPECT_EQ(Less(String("abc"), String("ab")), 0);
    EXPECT_EQ(Less(String("abc"), String("")), 0);
    EXPECT_EQ(Less(String(""), String("a")), 1);
    // Code points are compared, not UTF-16 units: U+FF5E sorts below U+1F600.
    EXPECT_EQ(Less(String("\xEF\xBD\x9E"), String("\xF0\x9F\x98\x80")), 1);
    EXPECT_EQ(Less(String("b"), String("a\xC3\xA9")), 0);
    EXPECT_EQ(Less(NumberValue(1), NumberValue(std::nan(""))), -1);
    EXPECT_EQ(Less(String("x"), NumberValue(1)), -1);  // "x" reads as NaN
    EXPECT_EQ(Less(NumberValue(-kInf), NumberValue(-kInf)), 0);
    EXPECT_EQ(Less(NumberValue(-kInf), NumberValue(-1e308)), 1);
    EXPECT_EQ(Less(NumberValue(1), String("2")), 1);
    EXPECT_EQ(Less(BoolValue(false), BoolValue(true)), 1);
    EXPECT_EQ(Less(NumberValue(-0.0), NumberValue(0)), 0);
}

TEST_F(EqualityTest, Callability) {
    const RValue function = JS_ObjectValue(JS_NewNativeFunction(JS_EmptyNative, 0, false));
    const RValue object = JS_ObjectValue(JS_NewPlainObject());
    EXPECT_TRUE(JS_IsCallable(&function));
    EXPECT_FALSE(JS_IsCallable(&object));
    for (uint32_t kind : {KIND_NUMBER, KIND_UNDEFINED, KIND_UNSET, KIND_NULL, KIND_BOOL}) {
        const RValue value = KindValue(kind);
        EXPECT_FALSE(JS_IsCallable(&value)) << kind;
    }
    const RValue pointer = KindValue(KIND_PTR);
    EXPECT_EQ(RaisedBy([&] { JS_IsCallable(&pointer); }), "unhandled type for JS_IsCallable 3");
}

}  // namespace
