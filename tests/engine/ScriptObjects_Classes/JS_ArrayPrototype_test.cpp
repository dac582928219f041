#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Accessor.h"
#include "Files/ScriptObjects/JS_ArrayPrototype.h"
#include "engine/ScriptObjects_Classes/JS_ClassesTestSupport.h"

namespace {

// Native callbacks standing in for script functions.
void ArrayProtoTest_Sum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc && i < 2; ++i) {
        if (KindOf(args[i]) == KIND_NUMBER) sum += args[i].real;
    }
    *result = NumberValue(sum);
}
void ArrayProtoTest_Half(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    *result = NumberValue(0.5);
}
void ArrayProtoTest_Descending(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    *result = NumberValue(args[1].real - args[0].real);
}
// Empties the array it is walking (this is the array: the tests pass it as thisArg).
void ArrayProtoTest_Truncate(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    const RValue zero = NumberValue(0);
    JS_PutProperty(Self_AsObject(self), &zero, "length", false);
    *result = BoolValue(true);
}
void ArrayProtoTest_IsEven(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    *result = BoolValue(static_cast<int64_t>(args[0].real) % 2 == 0);
}

// A getter that throws; a script handler is waiting, so the exception stays pending.
int g_ArrayProtoTestGetterCalls = 0;
void ArrayProtoTest_ThrowingGetter(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    ++g_ArrayProtoTestGetterCalls;
    JS_ThrowTypeError("getter");
}

class ArrayPrototypeTest : public ClassesTest {
  protected:
    QKObjectBase* NewArray(std::initializer_list<RValue> elements) {
        RValue made;
        RValue_InitUndefined(&made);
        JS_NewArrayObject(&made, 0);
        Hold(made);
        uint32_t i = 0;
        for (const RValue& element : elements) {
            QKObjectBase* store = JS_ArrayElementStore(made.object);
            if (KindOf(element) == KIND_UNSET) {
                JS_ArrayStoreSetHole(store, i++);
            } else {
                JS_ArrayStoreSet(store, i++, &element);
            }
        }
        return made.object;
    }
    static RValue Hole() { return KindValue(KIND_UNSET); }
    RValue Fn(QKBuiltinRoutine routine) { return JS_ObjectValue(NativeFunction(routine)); }

    // The elements as text, holes as "_".
    std::string Elements(QKObjectBase* array) {
        QKObjectBase* store = JS_ArrayElementStore(array);
        std::string text;
        for (int32_t i = 0; i < store->m_slotCount; ++i) {
            if (i > 0) text += ",";
            const RValue& cell = store->m_slots[i];
            if (KindOf(cell) == KIND_UNSET) {
                text += "_";
            } else {
                ScopedRValue converted;
                F_JS_ToString(&converted.value, &cell);
                text += TextOf(converted.value);
            }
        }
        return text;
    }
};

TEST_F(ArrayPrototypeTest, JoinSwallowsOneSeparatorPerHole) {
    struct Case {
        std::vector<RValue> elements;
        std::vector<RValue> args;
        const char* expected;
    };
    const RValue a = String("a");
    const std::vector<Case> cases = {
        {{NumberValue(1), Hole(), NumberValue(3)}, {}, "1,3"},
        {{a, Hole()}, {}, "a,"},
        {{NumberValue(1), NumberValue(2)}, {KindValue(KIND_UNDEFINED)}, "1undefined2"},
        {{KindValue(KIND_UNDEFINED), KindValue(KIND_NULL), a}, {String("-")}, "--a"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        QKObjectBase* array = NewArray({});
        for (size_t i = 0; i < c.elements.size(); ++i) {
            QKObjectBase* store = JS_ArrayElementStore(array);
            if (KindOf(c.elements[i]) == KIND_UNSET) {
                JS_ArrayStoreSetHole(store, uint32_t(i));
            } else {
                JS_ArrayStoreSet(store, uint32_t(i), &c.elements[i]);
            }
        }
        std::vector<RValue> args = c.args;
        RValue result;
        RValue_InitUndefined(&result);
        JS_Array_join(&result, Object_AsSelf(array), nullptr, int32_t(args.size()), args.data());
        EXPECT_EQ(TextOf(Hold(result)), c.expected);
    }
    // toString goes through join; a generic array-like joins through its properties.
    EXPECT_EQ(TextOf(Call(NewArray({NumberValue(1), String("x")}), "toString")), "1,x");
    QKObjectBase* like = JS_NewPlainObject();
    like->AddReal("length", 2, 7);
    like->AddString("1", "b", 7);
    // The missing element 0 swallows the separator after it.
    EXPECT_EQ(TextOf(CallFunction(Get(g_JSArrayPrototype, "join"), like)), "b");
}

TEST_F(ArrayPrototypeTest, ConcatStringifiesAndCloses) {
    QKObjectBase* joined =
        JS_ObjectOf(Ref(Call(NewArray({NumberValue(1)}), "concat", {NumberValue(2)})));
    EXPECT_EQ(Get(joined, "length").real, 2);
    EXPECT_EQ(KindOf(Get(joined, "1")), KIND_STRING);
    QKObjectBase* closed = JS_ObjectOf(
        Ref(Call(NewArray({String("x")}), "concat", {JS_ObjectValue(NewArray({Hole(), String("y")}))})));
    EXPECT_EQ(Elements(closed), "x,y");
}

TEST_F(ArrayPrototypeTest, StackAndQueueMethods) {
    QKObjectBase* array = NewArray({NumberValue(1), NumberValue(2)});
    EXPECT_EQ(Call(array, "push", {NumberValue(3)}).real, 3);
    EXPECT_EQ(Call(array, "push", {NumberValue(4), NumberValue(5)}).real, 5);
    EXPECT_EQ(Elements(array), "1,2,3,4,5");
    EXPECT_EQ(Call(array, "pop").real, 5);
    EXPECT_EQ(Call(array, "shift").real, 1);
    EXPECT_EQ(Elements(array), "2,3,4");
    EXPECT_EQ(Call(array, "unshift", {NumberValue(0), NumberValue(1)}).real, 5);
    EXPECT_EQ(Elements(array), "0,1,2,3,4");
    EXPECT_EQ(JS_ObjectOf(Ref(Call(array, "reverse"))), array);
    EXPECT_EQ(Elements(array), "4,3,2,1,0");

    // pop on an empty array-like writes nothing: its "length" stays the text it was.
    QKObjectBase* like = JS_NewPlainObject();
    like->AddString("length", "0", 7);
    EXPECT_EQ(KindOf(CallFunction(Get(g_JSArrayPrototype, "pop"), like)), KIND_UNDEFINED);
    EXPECT_EQ(KindOf(Get(like, "length")), KIND_STRING);
    // A generic push writes "length" as a number.
    EXPECT_EQ(CallFunction(Get(g_JSArrayPrototype, "push"), like, {String("a"), String("b")}).real, 2);
    EXPECT_EQ(Get(like, "length").real, 2);
    EXPECT_EQ(TextOf(Get(like, "1")), "b");
}

TEST_F(ArrayPrototypeTest, SliceAndSplice) {
    QKObjectBase* array = NewArray({String("a"), Hole(), String("c"), String("d")});
    EXPECT_EQ(Elements(JS_ObjectOf(Ref(Call(array, "slice", {NumberValue(0), NumberValue(3)})))), "a,_,c");
    EXPECT_EQ(Elements(JS_ObjectOf(Ref(Call(array, "slice", {NumberValue(-2)})))), "c,d");
    EXPECT_EQ(Elements(JS_ObjectOf(Ref(Call(array, "slice", {NumberValue(9)})))), "");

    QKObjectBase* removed = JS_ObjectOf(
        Ref(Call(array, "splice", {NumberValue(1), NumberValue(2), String("x")})));
    EXPECT_EQ(Elements(removed), "_,c");
    EXPECT_EQ(Elements(array), "a,x,d");
    Call(array, "splice", {NumberValue(-1), NumberValue(0), String("y"), String("z")});
    EXPECT_EQ(Elements(array), "a,x,y,z,d");
}

TEST_F(ArrayPrototypeTest, SearchesCompareStrictlyFromTheirStart) {
    QKObjectBase* array = NewArray({NumberValue(1), String("1"), NumberValue(1)});
    struct Case {
        const char* method;
        std::vector<RValue> args;
        double expected;
    } cases[] = {
        {"indexOf", {String("1")}, 1},
        {"indexOf", {NumberValue(1), NumberValue(1)}, 2},
        {"indexOf", {NumberValue(1), NumberValue(-1)}, -1},  // no counting from the end
        {"indexOf", {NumberValue(7)}, -1},
        {"lastIndexOf", {NumberValue(1)}, 2},
        {"lastIndexOf", {NumberValue(1), NumberValue(1)}, 0},
        {"lastIndexOf", {NumberValue(1), NumberValue(-1)}, -1},
        {"lastIndexOf", {NumberValue(1), NumberValue(99)}, 2},
    };
    for (Case& c : cases) {
        RValue result;
        RValue_InitUndefined(&result);
        const RValue function = Get(array, c.method);
        JS_CallFunctionObject(array, array, &result, static_cast<CScriptRef*>(function.object),
                              int32_t(c.args.size()), c.args.data());
        EXPECT_EQ(result.real, c.expected) << c.method << " " << c.args.size();
    }
    // A hole never matches undefined.
    EXPECT_EQ(Call(NewArray({Hole()}), "indexOf", {KindValue(KIND_UNDEFINED)}).real, -1);
}

TEST_F(ArrayPrototypeTest, CallbackMethods) {
    const RValue isEven = Fn(ArrayProtoTest_IsEven);
    QKObjectBase* numbers = NewArray({NumberValue(2), Hole(), NumberValue(3)});
    EXPECT_EQ(Call(numbers, "every", {isEven}).real, 0);
    EXPECT_EQ(Call(numbers, "some", {isEven}).real, 1);
    EXPECT_EQ(Elements(JS_ObjectOf(Ref(Call(numbers, "map", {isEven})))), "true,_,false");
    EXPECT_EQ(Elements(JS_ObjectOf(Ref(Call(numbers, "filter", {isEven})))), "2");
    EXPECT_EQ(Call(NewArray({}), "every", {isEven}).real, 1);
    EXPECT_EQ(Call(NewArray({}), "some", {isEven}).real, 0);

    const RValue sum = Fn(ArrayProtoTest_Sum);
    EXPECT_EQ(Call(NewArray({NumberValue(1), NumberValue(2), NumberValue(3)}), "reduce", {sum}).real, 6);
    EXPECT_EQ(Call(NewArray({NumberValue(1), NumberValue(2)}), "reduceRight", {sum, NumberValue(10)}).real, 13);
    // Without an initial value an empty array answers undefined, without a TypeError; a hole in
    // slot 0 starts the accumulator as it is.
    EXPECT_EQ(KindOf(Call(NewArray({}), "reduce", {sum})), KIND_UNDEFINED);
    EXPECT_EQ(KindOf(Call(NewArray({}), "reduceRight", {sum})), KIND_UNDEFINED);
    EXPECT_EQ(Call(NewArray({Hole(), NumberValue(4)}), "reduce", {sum}).real, 4);

    EXPECT_EQ(RaisedBy([&] { Call(numbers, "forEach", {NumberValue(1)}); }),
              TypeErrorText("Could not call comparison function from Array.prototype.forEach"));
    EXPECT_EQ(RaisedBy([&] { Call(numbers, "reduce"); }),
              TypeErrorText("Could not call comparison function from Array.prototype.reduce"));
    // Store methods need an Array object.
    EXPECT_EQ(RaisedBy([&] { CallFunction(Get(numbers, "every"), JS_NewPlainObject(), {isEven}); }),
              TypeErrorText("NoMessage"));
}

TEST_F(ArrayPrototypeTest, CallbackThatEmptiesTheArrayEndsTheWalk) {
    QKObjectBase* array = NewArray({NumberValue(1), NumberValue(2), NumberValue(3)});
    const RValue truncate = Fn(ArrayProtoTest_Truncate);
    const RValue arrayValue = JS_ObjectValue(array);
    for (const char* method : {"forEach", "map", "filter", "every"}) {
        Call(array, "push", {NumberValue(1)});
        Call(array, "push", {NumberValue(2)});
        Call(array, method, {truncate, arrayValue});
        EXPECT_EQ(Get(array, "length").real, 0) << method;
    }
}

TEST_F(ArrayPrototypeTest, AThrowingGetterStopsAGenericMethod) {
    g_ExceptionHandlerSearch = [] { return true; };
    QKObjectBase* like = JS_NewPlainObject();
    like->AddReal("length", 5, 7);
    for (const char* name : {"0", "1", "2", "3", "4"}) {
        like->AddObject(name, JS_NewAccessorFromNatives(ArrayProtoTest_ThrowingGetter, nullptr), 7);
    }
    for (const char* method : {"join", "toLocaleString", "reverse", "shift", "slice", "pop", "splice"}) {
        Exception_Reset();
        g_ArrayProtoTestGetterCalls = 0;
        CallFunction(Get(g_JSArrayPrototype, method), like, {NumberValue(0), NumberValue(5)});
        EXPECT_TRUE(g_JSException.pending) << method;
        EXPECT_EQ(g_ArrayProtoTestGetterCalls, 1) << method;
    }
    Exception_Reset();
}

TEST_F(ArrayPrototypeTest, SortOrders) {
    QKObjectBase* texts = NewArray({String("b"), KindValue(KIND_UNDEFINED), String("\xC3\xA9"),
                                    String("a"), NumberValue(10), NumberValue(9)});
    Call(texts, "sort");
    // Undefined last; UTF-8 bytes, so the two-byte letter sorts after every ASCII one.
    EXPECT_EQ(Elements(texts), "10,9,a,b,\xC3\xA9,undefined");

    QKObjectBase* numbers = NewArray({NumberValue(3), NumberValue(10), NumberValue(1)});
    Call(numbers, "sort", {Fn(ArrayProtoTest_Descending)});
    EXPECT_EQ(Elements(numbers), "10,3,1");

    // 0.5 truncates to 0: every pair is equal, so only the partition steps move elements: each
    // range's middle element becomes its pivot at the low end and stays there.
    QKObjectBase* halves = NewArray({String("p"), String("q"), String("r"), String("s")});
    Call(halves, "sort", {Fn(ArrayProtoTest_Half)});
    EXPECT_EQ(Elements(halves), "q,r,p,s");

    EXPECT_EQ(RaisedBy([&] { Call(numbers, "sort", {KindValue(KIND_UNDEFINED)}); }),
              TypeErrorText("Could not call comparison function from Array.prototype.sort"));
}

TEST_F(ArrayPrototypeTest, SortOfManyEqualElementsNeedsNoDeepStack) {
    // All-equal elements put every partition's pivot at its low end; the halves wait on the
    // sort's own stack, so even a long run of them keeps the native stack flat.
    constexpr int kCount = 3000;
    RValue made;
    RValue_InitUndefined(&made);
    JS_NewArrayObject(&made, kCount);
    Hold(made);
    for (int i = 0; i < kCount; ++i) {
        const RValue seven = NumberValue(7);
        JS_ArrayStoreSet(JS_ArrayElementStore(made.object), uint32_t(i), &seven);
    }
    const RValue comparator = Fn(ArrayProtoTest_Half);
    const RValue sort = Get(made.object, "sort");
    // The sort runs on a thread with a 64 KB stack: one native frame per element would not fit.
    struct SortRun {
        const RValue* sort;
        QKObjectBase* array;
        RValue comparator;
        RValue result;
    } run{&sort, made.object, comparator, {}};
    RValue_InitUndefined(&run.result);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* data) -> void* {
                      auto* r = static_cast<SortRun*>(data);
                      JS_CallFunctionObject(r->array, r->array, &r->result,
                                            static_cast<CScriptRef*>(r->sort->object), 1,
                                            &r->comparator);
                      return nullptr;
                  },
                  &run),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    Hold(run.result);
    EXPECT_EQ(JS_ObjectOf(&run.result), made.object);
    EXPECT_EQ(Get(made.object, "length").real, kCount);
}

}  // namespace
