#include <gtest/gtest.h>

#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

class ArrayTest : public ClassesTest {
  protected:
    QKObjectBase* NewArray(std::initializer_list<RValue> args) {
        return JS_ObjectOf(Ref(Construct("Array", args)));
    }

    static QKObjectBase* Store(QKObjectBase* array) { return JS_ArrayElementStore(array); }
    static int32_t Capacity(QKObjectBase* array) { return Store(array)->m_slotCapacity; }
    double Length(QKObjectBase* array) { return Get(array, "length").real; }

    RValue Element(QKObjectBase* array, const char* name) { return Get(array, name); }

    void SetLength(QKObjectBase* array, double length) {
        const RValue value = NumberValue(length);
        JS_PutProperty(array, &value, "length", false);
    }

    void Write(QKObjectBase* array, int32_t index, const RValue& value) {
        const RValue arrayValue = JS_ObjectValue(array);
        EXPECT_TRUE(JS_SetIndexed(&arrayValue, JSIndexKey{index, 0}, &value));
    }
};

TEST_F(ArrayTest, ConstructorLengthRules) {
    QKObjectBase* three = NewArray({NumberValue(3)});
    EXPECT_STREQ(three->m_className, "Array");
    EXPECT_EQ(three->m_prototype, g_JSArrayPrototype);
    EXPECT_EQ(Length(three), 3);
    EXPECT_EQ(KindOf(OwnCell(three, "0")), KIND_UNSET);  // no elements: holes

    QKObjectBase* text = NewArray({String("a")});
    EXPECT_EQ(Length(text), 1);
    EXPECT_EQ(TextOf(Element(text, "0")), "a");
    EXPECT_EQ(OwnCell(text, "0").flags, 6u);

    QKObjectBase* pair = NewArray({NumberValue(1), NumberValue(2)});
    EXPECT_EQ(Length(pair), 2);
    EXPECT_EQ(Element(pair, "1").real, 2);

    RValue int32 = KindValue(KIND_INT32);
    int32.i32 = 4;
    EXPECT_EQ(Length(NewArray({int32})), 4);
    EXPECT_EQ(Length(NewArray({})), 0);
    // Called as a function the constructor does the same.
    EXPECT_EQ(Get(JS_ObjectOf(Ref(CallGlobal("Array", {NumberValue(2)}))), "length").real, 2);

    for (double bad : {-1.0, 1.5, 4294967296.0}) {
        EXPECT_EQ(RaisedBy([&] { NewArray({NumberValue(bad)}); }),
                  "Unable to find a handler for exception RangeError: NoMessage\n\n")
            << bad;
    }
}

TEST_F(ArrayTest, ElementStoreGrowth) {
    QKObjectBase* array = JS_ObjectOf(Ref(Hold([] {
        RValue out;
        RValue_InitUndefined(&out);
        JS_NewArrayObject(&out, 8);
        return out;
    }())));
    Write(array, 0, NumberValue(10));
    Write(array, 1, NumberValue(11));
    // Writing element 5 of an array of length 2 fills 2-4 with undefined.
    Write(array, 5, NumberValue(15));
    EXPECT_EQ(Length(array), 6);
    for (const char* name : {"2", "3", "4"})
        EXPECT_EQ(KindOf(OwnCell(array, name)), KIND_UNDEFINED);
    EXPECT_EQ(Capacity(array), 8);
    // Past the capacity: 1.5 times when that is enough, else index + 1.
    Write(array, 9, NumberValue(19));
    EXPECT_EQ(Capacity(array), 12);
    Write(array, 20, NumberValue(20));
    EXPECT_EQ(Capacity(array), 21);
    EXPECT_EQ(Length(array), 21);
    EXPECT_EQ(Element(array, "20").real, 20);
}

TEST_F(ArrayTest, LengthAndElementNames) {
    QKObjectBase* array = NewArray({String("a"), String("b"), String("c")});
    // Element "7" past the length reads undefined, not the prototype's property.
    g_JSArrayPrototype->AddReal("7", 99, 7);
    EXPECT_EQ(KindOf(Element(array, "7")), KIND_UNDEFINED);
    EXPECT_EQ(TextOf(Element(array, "")), "a");  // the empty name is element 0

    SetLength(array, 1);
    EXPECT_EQ(Length(array), 1);
    EXPECT_EQ(KindOf(Element(array, "2")), KIND_UNDEFINED);
    EXPECT_EQ(TextOf(Element(array, "0")), "a");

    SetLength(array, 4);
    EXPECT_EQ(Length(array), 4);
    EXPECT_EQ(KindOf(OwnCell(array, "3")), KIND_UNDEFINED);

    // Assignment by name goes to the element store; other names are plain properties.
    const RValue value = String("z");
    JS_PutProperty(array, &value, "6", false);
    EXPECT_EQ(Length(array), 7);
    EXPECT_EQ(TextOf(Element(array, "6")), "z");
    JS_PutProperty(array, &value, "name", false);
    EXPECT_EQ(TextOf(Element(array, "name")), "z");
    EXPECT_EQ(Length(array), 7);

    // "length" belongs to Array objects only.
    const RValue lengthGetter = JS_ObjectValue(JS_NewNativeFunction(JS_ArrayLengthGet, 0, false));
    EXPECT_EQ(CallFunction(lengthGetter, JS_NewPlainObject()).real, 0);
}

TEST_F(ArrayTest, HugeLengthsAreRefusedBeforeAnyAllocation) {
    QKObjectBase* array = NewArray({});
    EXPECT_EQ(RaisedBy([&] { SetLength(array, 4294967295.0); }),
              "Unable to find a handler for exception RangeError: NoMessage\n\n");
    EXPECT_EQ(Length(array), 0);
    EXPECT_EQ(RaisedBy([&] { NewArray({NumberValue(4294967295.0)}); }),
              "Unable to find a handler for exception RangeError: NoMessage\n\n");
    const RValue arrayValue = JS_ObjectValue(array);
    const RValue one = NumberValue(1);
    EXPECT_EQ(RaisedBy([&] {
                  JS_SetIndexed(&arrayValue, JSIndexKey{0x7FFFFFFF, 0}, &one);
              }),
              "Unable to find a handler for exception RangeError: NoMessage\n\n");
}

TEST_F(ArrayTest, IsArrayIndexedReadsAndLiterals) {
    QKObjectBase* array = NewArray({String("a"), String("b")});
    const RValue isArray = Get(GlobalObject("Array"), "isArray");
    EXPECT_EQ(CallFunction(isArray, m_global, {JS_ObjectValue(array)}).real, 1.0);
    EXPECT_EQ(CallFunction(isArray, m_global, {JS_ObjectValue(g_JSArrayPrototype)}).real, 0.0);
    EXPECT_EQ(CallFunction(isArray, m_global, {NumberValue(1)}).real, 0.0);
    EXPECT_EQ(CallFunction(isArray, m_global).real, 0.0);

    const RValue arrayValue = JS_ObjectValue(array);
    ScopedRValue out;
    EXPECT_TRUE(JS_GetIndexed(&arrayValue, Ref(NumberValue(1.7)), &out.value));
    EXPECT_EQ(TextOf(out.value), "b");
    EXPECT_TRUE(JS_GetIndexed(&arrayValue, Ref(NumberValue(2)), &out.value));
    EXPECT_EQ(KindOf(out.value), KIND_UNDEFINED);
    const RValue number = NumberValue(1);
    EXPECT_FALSE(JS_GetIndexed(&number, &number, &out.value));

    // The literal keeps its elements enumerable and reserves room for 8.
    RValue literal;
    RValue_InitUndefined(&literal);
    JS_NewArrayLiteral(&literal, nullptr, nullptr, 2,
                       std::vector<RValue>{NumberValue(1), String("x")}.data());
    Hold(literal);
    EXPECT_EQ(Get(literal.object, "length").real, 2);
    EXPECT_EQ(OwnCell(literal.object, "1").flags, 7u);
    EXPECT_EQ(Capacity(literal.object), 8);
}

}  // namespace
