#include <gtest/gtest.h>

#include "Files/ScriptObjects/JS_Accessor.h"
#include "engine/ScriptObjects/JS_TestSupport.h"

namespace {

using PropertyTest = ScriptObjectTest;

// A getter and a setter that keep what they saw.
RValue g_seenValue;
QKObjectBase* g_seenThis = nullptr;
void RecordingGetter(RValue* result, CInstance* self, CInstance*, int32_t, RValue*) {
    g_seenThis = Self_AsObject(self);
    *result = NumberValue(42);
}
void RecordingSetter(RValue*, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    g_seenThis = Self_AsObject(self);
    g_seenValue = argc > 0 ? args[0] : KindValue(KIND_UNSET);
}

// An accessor property value: the descriptor object in a cell with the given attributes.
RValue Accessor(QKBuiltinRoutine getter, QKBuiltinRoutine setter, uint32_t flags) {
    return WithFlags(JS_ObjectValue(JS_NewAccessorFromNatives(getter, setter)), flags);
}

TEST_F(PropertyTest, DefineFollowsTheAttributeRules) {
    constexpr uint32_t kNone = 0, kEnum = 1, kConf = 2, kWrite = 4, kAll = 7;
    enum Current { Absent, HoldsUndefined, HoldsOne };
    const struct Case {
        const char* what;
        Current current;
        uint32_t currentFlags;
        bool extensible;
        double value;  // the new value (a number)
        uint32_t flags;
        int32_t expected;
        double storedValue;
        uint32_t storedFlags;
    } cases[] = {
        {"new property", Absent, 0, true, 2, kAll, 1, 2, kAll},
        {"new property, not extensible", Absent, 0, false, 2, kAll, 0, 0, 0},
        {"undefined counts as absent", HoldsUndefined, kAll, false, 2, kAll, 0, 0, 0},
        {"same value and flags", HoldsOne, kNone, true, 1, kNone, 1, 1, kNone},
        {"fixed property, other value", HoldsOne, kNone, true, 2, kNone, 0, 1, kNone},
        {"fixed property, enumerable cleared", HoldsOne, kEnum, true, 1, kNone, 1, 1, kNone},
        {"fixed property made configurable", HoldsOne, kNone, true, 1, kConf, 0, 1, kNone},
        {"fixed property made enumerable", HoldsOne, kNone, true, 1, kEnum, 0, 1, kNone},
        {"fixed property made writable", HoldsOne, kNone, true, 1, kWrite, 0, 1, kNone},
        {"non-configurable but writable", HoldsOne, kWrite, true, 5, kWrite, 1, 5, kWrite},
        {"configurable: anything goes", HoldsOne, kConf, true, 5, kEnum, 1, 5, kEnum},
    };
    for (const Case& c : cases) {
        QKObjectBase* object = JS_NewPlainObject();
        if (c.current == HoldsOne) Define(object, "p", NumberValue(1), c.currentFlags);
        if (c.current == HoldsUndefined) Define(object, "p", KindValue(KIND_UNDEFINED), c.currentFlags);
        if (!c.extensible) object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;

        EXPECT_EQ(Define(object, "p", NumberValue(c.value), c.flags), c.expected) << c.what;
        if (c.expected == 0) {
            EXPECT_EQ(Define(object, "p", NumberValue(c.value), c.flags, true), JS_DEFINE_THROW)
                << c.what;
        }
        const RValue stored = Own(object, "p");
        if (c.current == Absent && c.expected == 0) {
            EXPECT_EQ(RValue_KindOf(&stored), KIND_UNSET) << c.what;
            continue;
        }
        if (c.current == HoldsUndefined) continue;
        EXPECT_EQ(stored.real, c.storedValue) << c.what;
        EXPECT_EQ(stored.flags, c.storedFlags) << c.what;
    }
}

TEST_F(PropertyTest, DataAndAccessorSwapOnlyWhileConfigurable) {
    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "fixed", NumberValue(1), RVALUE_FLAG_WRITABLE);
    RValue accessor = Accessor(RecordingGetter, nullptr, 7);
    EXPECT_EQ(JS_DefineOwnProperty(object, "fixed", &accessor, false), 0);

    // Becoming an accessor keeps no enumerable or configurable bit the data property lacked.
    Define(object, "loose", NumberValue(1), RVALUE_FLAG_CONFIGURABLE);
    EXPECT_EQ(JS_DefineOwnProperty(object, "loose", &accessor, false), 1);
    const RValue stored = Own(object, "loose");
    EXPECT_TRUE(JS_IsAccessorDescriptor(&stored));
    EXPECT_EQ(stored.flags, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);

    // Replacing one accessor by another is the runtime's own error.
    RValue other = Accessor(nullptr, RecordingSetter, 7);
    EXPECT_EQ(RaisedBy([&] { JS_DefineOwnProperty(object, "loose", &other, false); }),
              "these are both accessors i guess??");
}

TEST_F(PropertyTest, RedefiningWithItsOwnStringKeepsTheText) {
    // A definition whose value is the cell's own string must not release it first.
    QKObjectBase* object = JS_NewPlainObject();
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "kept");
    Define(object, "s", text, 7);
    RValue_Free(&text);
    RValue cell = Own(object, "s");
    cell.flags = RVALUE_FLAG_CONFIGURABLE;
    EXPECT_EQ(JS_DefineOwnProperty(object, "s", &cell, false), 1);
    EXPECT_EQ(TextOf(Own(object, "s")), "kept");
    EXPECT_EQ(Own(object, "s").str->refCount, 1);
}

TEST_F(PropertyTest, LookupWalksPrototypesUntilSomethingIsThere) {
    QKObjectBase* base = JS_NewPlainObject();
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, base);
    Define(base, "a", NumberValue(1), 7);
    Define(base, "b", NumberValue(2), 7);
    Define(object, "b", KindValue(KIND_UNDEFINED), 7);

    RValue out;
    JS_GetProperty(object, &out, "a");
    EXPECT_EQ(out.real, 1.0);
    JS_GetProperty(object, &out, "b");
    EXPECT_EQ(RValue_KindOf(&out), KIND_UNDEFINED) << "undefined stops the walk";
    JS_GetProperty(object, &out, "missing");
    EXPECT_EQ(RValue_KindOf(&out), KIND_UNSET);

    // A null hook is inherited and called with the object being asked.
    static QKObjectBase* asked = nullptr;
    base->m_getOwnProperty = [](QKObjectBase* o, RValue* result, const char*) {
        asked = o;
        RValue_SetUnset(result);
    };
    object->m_getOwnProperty = nullptr;
    JS_GetOwnProperty(object, &out, "a");
    EXPECT_EQ(asked, object);
}

TEST_F(PropertyTest, PutRespectsWritabilityExtensibilityAndInheritance) {
    QKObjectBase* base = JS_NewPlainObject();
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, base);
    Define(base, "locked", NumberValue(1), RVALUE_FLAG_ENUMERABLE);
    Define(object, "own", NumberValue(1), RVALUE_FLAG_WRITABLE);

    const RValue two = NumberValue(2);
    EXPECT_EQ(JS_PutProperty(object, &two, "own", false), 1);
    EXPECT_EQ(Own(object, "own").real, 2.0);
    EXPECT_EQ(Own(object, "own").flags, RVALUE_FLAG_WRITABLE) << "assignment keeps attributes";

    EXPECT_EQ(JS_PutProperty(object, &two, "locked", false), 0)
        << "an inherited read-only property blocks the assignment";
    EXPECT_EQ(KindOf(Own(object, "locked")), KIND_UNSET);

    EXPECT_EQ(JS_PutProperty(object, &two, "fresh", false), 1);
    EXPECT_EQ(Own(object, "fresh").flags, 7u);

    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    EXPECT_EQ(JS_PutProperty(object, &two, "another", false), 0);
    // Outside script-object mode the TypeError is a runtime error with the same text.
    EXPECT_EQ(RaisedBy([&] { JS_PutProperty(object, &two, "another", true); }), "NoMessage");
}

TEST_F(PropertyTest, AccessorsRunWithTheObjectAsThis) {
    QKObjectBase* base = JS_NewPlainObject();
    QKObjectBase* object = JS_NewPlainObject();
    JS_SetPrototype(object, base);
    Define(base, "x", Accessor(RecordingGetter, RecordingSetter, 0), 0);

    RValue out;
    JS_GetPropertyValue(object, &out, "x");
    EXPECT_EQ(out.real, 42.0);
    EXPECT_EQ(g_seenThis, object);

    const RValue seven = NumberValue(7);
    EXPECT_EQ(JS_PutProperty(object, &seven, "x", false), 1);
    EXPECT_EQ(g_seenValue.real, 7.0);
    EXPECT_EQ(KindOf(Own(object, "x")), KIND_UNSET) << "the setter ran; nothing stored";

    // Without a setter an accessor refuses assignment; without a getter it reads undefined.
    Define(object, "readOnly", Accessor(RecordingGetter, nullptr, 2), 2);
    EXPECT_FALSE(JS_CanPut(object, "readOnly"));
    Define(object, "writeOnly", Accessor(nullptr, RecordingSetter, 2), 2);
    JS_GetPropertyValue(object, &out, "writeOnly");
    EXPECT_EQ(RValue_KindOf(&out), KIND_UNDEFINED);
}

TEST_F(PropertyTest, BuiltinVariableAccessorsCallTheVariableRoutines) {
    static RValue stored = NumberValue(0);
    const BuiltinVarGetter getter = [](CInstance*, int32_t index, RValue* out) {
        *out = NumberValue(stored.real + index);
        return true;
    };
    const BuiltinVarSetter setter = [](CInstance*, int32_t, RValue* value) {
        stored = *value;
        return true;
    };
    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "speed", WithFlags(JS_ObjectValue(JS_NewBuiltinVarAccessor(getter, setter)), 1), 1);

    const RValue nine = NumberValue(9);
    JS_PutProperty(object, &nine, "speed", false);
    RValue out;
    JS_GetPropertyValue(object, &out, "speed");
    EXPECT_EQ(out.real, 9.0);
}

TEST_F(PropertyTest, DeleteOfElementsAndOfNamedProperties) {
    // An "Array" object of length 2: elements live in the store in internal slot 1.
    QKObjectBase* array = JS_NewPlainObject();
    array->m_className = "Array";
    QKObjectBase* store = QKObjectBase_Alloc(2, KIND_UNSET, OBJECT_KIND_STRUCT, true);
    *JS_VariableCell(array, JS_SLOT_ELEMENTS) = JS_ObjectValue(store);
    store->m_slots[0] = NumberValue(10);
    store->m_slots[1] = WithFlags(NumberValue(11), 7);

    RValue out;
    JS_DeleteProperty(array, &out, "3", false);
    EXPECT_EQ(out.real, 0.0);
    JS_DeleteProperty(array, &out, "1", false);
    EXPECT_EQ(out.real, 1.0);
    EXPECT_EQ(RValue_KindOf(&store->m_slots[1]), KIND_UNDEFINED);
    EXPECT_EQ(store->m_slotCount, 2) << "the length does not change";

    QKObjectBase* object = JS_NewPlainObject();
    Define(object, "gone", NumberValue(1), RVALUE_FLAG_CONFIGURABLE);
    Define(object, "kept", NumberValue(1), 0);
    JS_DeleteProperty(object, &out, "gone", false);
    EXPECT_EQ(out.real, 1.0);
    EXPECT_EQ(KindOf(Own(object, "gone")), KIND_UNSET);
    JS_DeleteProperty(object, &out, "kept", false);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(Own(object, "kept").real, 1.0);
    JS_DeleteProperty(object, &out, "never there", false);
    EXPECT_EQ(out.real, 1.0);
    EXPECT_EQ(RaisedBy([&] { JS_DeleteProperty(object, &out, "kept", true); }),
              "Trying to delete a non-configurable variable in a strict mode script.");
}

}  // namespace
