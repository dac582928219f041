// The type, conversion, method and weak-reference builtins, called through the builtin table
// the way compiled code reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Math.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Script/Script_Main.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"
#include "Platform/CWeakRef.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"

namespace {

RValue* ScriptPoint(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }
RValue* ScriptHelper(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }
// A compiled function that belongs to no script.
RValue* Unlisted(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }

CompiledScriptEntry g_compiled[] = {
    {"tsl_Script_point", ScriptPoint, nullptr},
    {"tsl_Script_helper", ScriptHelper, nullptr},
};

// A script's code index with the top bit set marks a constructor.
constexpr uint32_t kConstructorMark = 0x80000000u;

class TypeBuiltins : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        Function_Math_Init();
        Code_SetCompiledTable(g_compiled, 2);
        Script_Add("tsl_Script_point", 0);
        Script_Add("tsl_Script_helper", 1);
        ASSERT_TRUE(Script_PrepareAll());
        // Script 0 is a constructor, script 1 a plain function.
        CScript* point = Script_GetByIndex(0);
        point->m_codeIndex = static_cast<int32_t>(static_cast<uint32_t>(point->m_codeIndex) | kConstructorMark);
    }

    void TearDown() override {
        for (RValue& result : m_results) RValue_Free(&result);
        m_results.clear();
        for (RValue& text : m_strings) RValue_Free(&text);
        for (RefDynamicArrayOfRValue* array : m_arrays) GC_RemoveRootObject(array);
        for (CInstance* instance : m_instances) {
            Instance_RemoveFromTable(instance);
            GC_RemoveRootObject(instance);
        }
        Script_Free();
        Code_SetCompiledTable(nullptr, 0);
        Function_FreeTable();
        ScratchString_Reset();
        CollectorTest::TearDown();
    }

    const RValue& Call(const char* name, const std::vector<RValue>& args, CInstance* self = nullptr) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        std::vector<RValue> values = args;
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        RValue& result = m_results.emplace_back(Undefined());
        Builtin_Call(self, self, &result, static_cast<int32_t>(pointers.size()), index, pointers.data());
        return result;
    }

    double Real(const char* name, const std::vector<RValue>& args) {
        const RValue& result = Call(name, args);
        EXPECT_EQ(result.kind, KIND_NUMBER) << name;
        return result.real;
    }

    std::string Text(const char* name, const std::vector<RValue>& args) {
        const RValue& result = Call(name, args);
        if (RValue_KindOf(&result) != KIND_STRING) return "<kind " + std::to_string(result.kind) + ">";
        return RValue_GetCString(&result);
    }

    std::string Error(const char* name, const std::vector<RValue>& args, CInstance* self = nullptr) {
        return ErrorOf([&] { Call(name, args, self); });
    }

    CInstance* AddInstance(int32_t id) {
        auto* instance = new CInstance(id);
        GC_AddRootObject(instance);
        Instance_AddToTable(instance);
        m_instances.push_back(instance);
        return instance;
    }

    QKObjectBase* StructNamed(const char* className) {
        QKObjectBase* object = NewStruct();
        object->m_className = className;
        return object;
    }

    RValue Method(const RValue& self, const RValue& function) {
        const RValue& result = Call("method", {self, function});
        EXPECT_EQ(result.kind, KIND_OBJECT);
        return result;
    }

    // A string value released at the end of the test.
    RValue Str(const char* text) {
        RValue value = Undefined();
        RValue_SetString(&value, text);
        m_strings.push_back(value);
        return value;
    }

    // An array value kept alive (a collector root) until the end of the test.
    RValue Arr(std::initializer_list<RValue> elements) {
        RefDynamicArrayOfRValue* array = Array_New();
        GC_AddRootObject(array);
        m_arrays.push_back(array);
        Array_Resize(array, static_cast<int32_t>(elements.size()));
        int32_t i = 0;
        for (const RValue& element : elements) RValue_CopyAssign(&array->items[i++], &element);
        return ArrayValue(array);
    }

    std::vector<CInstance*> m_instances;
    std::vector<RValue> m_strings;
    std::vector<RefDynamicArrayOfRValue*> m_arrays;

private:
    std::deque<RValue> m_results;
};

constexpr const char* kKindTests[] = {
    "is_real", "is_string", "is_array", "is_ptr",  "is_vec3",   "is_undefined", "is_int32",
    "is_vec4", "is_int64",  "is_bool",  "is_numeric", "is_matrix", "is_struct",  "is_method",
};

// Which kind test answers 1 for a value: one row per value kind, listing every test that does.
TEST_F(TypeBuiltins, KindTestsOverEveryValueKind) {
    QKObjectBase* plain = NewStruct();
    CInstance* instance = AddInstance(100001);
    const RValue method = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    const RValue weak = Call("weak_ref_create", {ObjectValue(plain)});
    RValue marked = Number(3);
    marked.kind |= 0x01000000u;  // a mark in the kind word's top byte, as containers set
    const struct Row {
        const char* what;
        RValue value;
        std::vector<std::string> passes;
    } rows[] = {
        {"number", Number(1.5), {"is_real", "is_numeric"}},
        {"string", Str("1"), {"is_string"}},
        {"array", Arr({Number(1)}), {"is_array"}},
        {"ptr", Pointer(&rows), {"is_ptr"}},
        {"vec3", MakeValue(KIND_VEC3), {"is_vec3"}},
        {"undefined", Undefined(), {"is_undefined"}},
        {"int32", Int32(4), {"is_int32", "is_numeric"}},
        {"vec4", MakeValue(KIND_VEC4), {"is_vec4"}},
        {"vec44", MakeValue(KIND_VEC44), {"is_matrix"}},
        {"int64", Int64(5), {"is_int64", "is_numeric"}},
        {"bool", Bool(1), {"is_bool", "is_numeric"}},
        {"null", MakeValue(KIND_NULL), {}},
        {"unset", Unset(), {}},
        {"struct", ObjectValue(plain), {"is_struct"}},
        {"method", method, {"is_struct", "is_method"}},
        {"weak reference", weak, {"is_struct"}},
        {"instance", ObjectValue(instance), {}},
        {"null object", Object(nullptr), {}},
        {"marked number", marked, {"is_numeric"}},
    };
    for (const Row& row : rows) {
        for (const char* test : kKindTests) {
            const bool expected = std::find(row.passes.begin(), row.passes.end(), test) != row.passes.end();
            EXPECT_EQ(Real(test, {row.value}), expected ? 1.0 : 0.0) << test << " of " << row.what;
        }
    }
    EXPECT_EQ(Real("is_real", {}), 0.0) << "no argument reads as undefined";
    EXPECT_EQ(Real("is_undefined", {}), 1.0);
}

TEST_F(TypeBuiltins, MatrixArraysHoldSixteenNumbers) {
    const auto matrixOf = [&](int32_t length, const RValue& odd) {
        RefDynamicArrayOfRValue* array = Arr({}).array;
        Array_Resize(array, length);
        for (int32_t i = 0; i < length; ++i) {
            const RValue element = i == 3 ? odd : Number(i);
            RValue_CopyAssign(&array->items[i], &element);
        }
        return ArrayValue(array);
    };
    EXPECT_EQ(Real("is_matrix", {matrixOf(16, Number(1))}), 1.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(16, Int32(1))}), 1.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(16, Int64(1))}), 1.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(15, Number(1))}), 0.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(17, Number(1))}), 0.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(16, Str("1"))}), 0.0);
    EXPECT_EQ(Real("is_matrix", {matrixOf(16, Bool(1))}), 0.0);
}

TEST_F(TypeBuiltins, TypeofNamesEveryKind) {
    const RValue method = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    const struct {
        RValue value;
        const char* name;
    } rows[] = {
        {Number(1), "number"},        {Str("x"), "string"},
        {Arr({}), "array"}, {Pointer(nullptr), "ptr"},
        {MakeValue(KIND_VEC3), "vec3"}, {Undefined(), "undefined"},
        {ObjectValue(NewStruct()), "struct"}, {method, "method"},
        {Int32(1), "int32"},          {MakeValue(KIND_VEC4), "vec4"},
        {MakeValue(KIND_VEC44), "vec44"}, {Int64(1), "int64"},
        {MakeValue(KIND_ACCESSOR), "accessor"}, {MakeValue(KIND_NULL), "null"},
        {Bool(0), "bool"},            {MakeValue(KIND_ITERATOR), "iterator"},
        {MakeValue(15), "unknown"},
    };
    for (const auto& row : rows) EXPECT_EQ(Text("typeof", {row.value}), row.name);
    EXPECT_EQ(Error("typeof", {Unset()}), "typeof : argument is unset");
}

TEST_F(TypeBuiltins, InstanceofNamesWhatMadeAnObject) {
    QKObjectBase* global = MakeGlobal();
    QKObjectBase* weakTarget = NewStruct();
    const struct {
        RValue value;
        const char* name;
    } rows[] = {
        {ObjectValue(StructNamed("tsl_Script_point")), "point"},
        {ObjectValue(StructNamed("point")), "point"},
        {ObjectValue(StructNamed("___struct___17")), "struct"},
        {ObjectValue(StructNamed(nullptr)), "<unknown>"},
        {ObjectValue(global), "global"},
        {ObjectValue(AddInstance(100002)), "instance"},
        {Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE)), "function"},
        {Call("weak_ref_create", {ObjectValue(weakTarget)}), "weakref"},
    };
    for (const auto& row : rows) EXPECT_EQ(Text("instanceof", {row.value}), row.name);
    for (const RValue& notObject : {Number(1), Str("point"), Undefined(), Object(nullptr)}) {
        EXPECT_EQ(Call("instanceof", {notObject}).kind, KIND_UNDEFINED);
    }
    EXPECT_EQ(Error("instanceof", {}), "too many arguments to instanceof");
    EXPECT_EQ(Error("instanceof", {Number(1), Number(2)}), "too many arguments to instanceof");
}

TEST_F(TypeBuiltins, ConversionsGiveTheirKind) {
    const RValue& real = Call("real", {Str("12.5")});
    EXPECT_EQ(real.kind, KIND_NUMBER);
    EXPECT_EQ(real.real, 12.5);
    EXPECT_EQ(Real("real", {Int64(7)}), 7.0);
    EXPECT_EQ(Real("real", {Bool(1)}), 1.0);
    EXPECT_TRUE(std::isnan(Real("real", {Number(std::nan(""))}))) << "a number passes unchanged";

    const RValue& yes = Call("bool", {Number(0.6)});
    EXPECT_EQ(yes.kind, KIND_BOOL);
    EXPECT_EQ(yes.real, 1.0);
    EXPECT_EQ(Call("bool", {Number(0.4)}).real, 0.0);
    EXPECT_EQ(Call("bool", {Undefined()}).real, 0.0);

    const RValue& wide = Call("int64", {Number(-3.9)});
    EXPECT_EQ(wide.kind, KIND_INT64);
    EXPECT_EQ(wide.i64, -3);
    EXPECT_EQ(Call("int64", {Str("9000000000")}).i64, 9000000000LL);

    QKObjectBase* object = NewStruct();
    const struct {
        RValue value;
        const void* pointer;
    } pointers[] = {
        {Number(255.7), reinterpret_cast<void*>(255)},
        {Str("ff"), reinterpret_cast<void*>(255)},
        {Int32(16), reinterpret_cast<void*>(16)},
        {Int64(0x123456789LL), reinterpret_cast<void*>(0x123456789LL)},
        {Pointer(object), object},
        {ObjectValue(object), object},
    };
    for (const auto& row : pointers) {
        const RValue& result = Call("ptr", {row.value});
        EXPECT_EQ(result.kind, KIND_PTR);
        EXPECT_EQ(result.ptr, row.pointer);
    }
}

TEST_F(TypeBuiltins, ConversionErrorsNameTheProblem) {
    const struct {
        const char* name;
        RValue value;
        const char* message;
    } rows[] = {
        {"ptr", Arr({}), "PTR argument is array"},
        {"ptr", Undefined(), "PTR argument is undefined"},
        {"ptr", Unset(), "PTR argument is unset"},
        {"ptr", MakeValue(KIND_VEC3), "PTR argument incorrect type 4"},
        {"real", Undefined(), "REAL argument is undefined"},
        {"real", Str("abc"), "unable to convert string \"abc\" to number"},
        {"int64", Arr({}), "INT64 argument is array"},
        {"bool", Unset(), "bool argument is unset"},
    };
    for (const auto& row : rows) EXPECT_EQ(Error(row.name, {row.value}), row.message) << row.name;
}

TEST_F(TypeBuiltins, MethodOfAScriptIdIsUnboundAndNamesItsScript) {
    const RValue method = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    auto* ref = static_cast<CScriptRef*>(method.object);
    EXPECT_EQ(ref->m_compiled, ScriptHelper);
    EXPECT_STREQ(ref->m_className, "method");
    EXPECT_EQ(ref->m_prototype, Script_FunctionPrototype());
    EXPECT_EQ(ref->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    ASSERT_NE(ref->m_constructPrototype, nullptr);
    EXPECT_EQ(ref->m_constructPrototype, Script_GetByIndex(1)->m_static);
    EXPECT_STREQ(ref->m_constructPrototype->m_className, "tsl_Script_helper");
    EXPECT_EQ(Call("method_get_self", {method}).kind, KIND_UNDEFINED);
    EXPECT_EQ(Real("method_get_index", {method}), FUNCTION_ID_SCRIPT_BASE + 1);

    // A constructor script marks its methods; a second method shares the static struct.
    const RValue point = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE));
    auto* pointRef = static_cast<CScriptRef*>(point.object);
    EXPECT_NE(pointRef->m_flags & OBJECT_FLAG_CONSTRUCTOR, 0u);
    EXPECT_EQ(Real("method_get_index", {point}), FUNCTION_ID_SCRIPT_BASE);
    const RValue again = Method(Undefined(), point);
    EXPECT_NE(again.object, point.object);
    EXPECT_EQ(static_cast<CScriptRef*>(again.object)->m_constructPrototype, pointRef->m_constructPrototype);
}

// A script with a code entry (bytecode) is the method's target itself; its code entry's static
// struct is shared with the script. Ids below 100000 past the builtins name code entries.
TEST_F(TypeBuiltins, MethodOfABytecodeScriptTargetsTheScript) {
    constexpr int32_t kCodeIndex = 500;
    const int32_t index = Script_Add("tsl_Script_bytecode", kCodeIndex);
    CScript* script = Script_GetByIndex(index);
    script->m_code = new CCode(kCodeIndex, 0);
    QKObjectBase* codeStatics = script->m_code->GetStatic();

    const RValue byId = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + index));
    auto* ref = static_cast<CScriptRef*>(byId.object);
    EXPECT_EQ(ref->m_script, script);
    EXPECT_EQ(ref->m_compiled, nullptr);
    EXPECT_EQ(ref->m_constructPrototype, codeStatics);
    EXPECT_EQ(script->m_static, codeStatics);
    EXPECT_EQ(Real("method_get_index", {byId}), FUNCTION_ID_SCRIPT_BASE + index);

    const RValue byCodeIndex = Method(Undefined(), Number(kCodeIndex));
    EXPECT_EQ(static_cast<CScriptRef*>(byCodeIndex.object)->m_script, script);
}

// The shared prototype is a collector root released at the end of a run: the next run's
// methods get a prototype of their own, never the released one.
TEST_F(TypeBuiltins, MethodsOfANewRunGetANewPrototype) {
    Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    ASSERT_NE(Script_FunctionPrototype(), nullptr);
    Script_Free();
    EXPECT_EQ(Script_FunctionPrototype(), nullptr);
    GC_ReleaseGlobalRoots();
    GC_CollectNow();

    Script_Add("tsl_Script_point", 0);
    Script_Add("tsl_Script_helper", 1);
    const RValue method = Method(Undefined(), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    QKObjectBase* prototype = static_cast<CScriptRef*>(method.object)->m_prototype;
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype, Script_FunctionPrototype());
    EXPECT_STREQ(prototype->m_className, "[[Method]]");
    EXPECT_NE(prototype->GetVarByName("toString"), nullptr);
}

TEST_F(TypeBuiltins, MethodBindsStructsAndInstances) {
    QKObjectBase* self = NewStruct();
    const RValue onStruct = Method(ObjectValue(self), Number(FUNCTION_ID_SCRIPT_BASE + 1));
    const RValue& boundStruct = Call("method_get_self", {onStruct});
    EXPECT_EQ(boundStruct.kind, KIND_OBJECT);
    EXPECT_EQ(boundStruct.object, self);

    CInstance* instance = AddInstance(100050);
    EXPECT_EQ(Real("method_get_self", {Method(Number(100050), Number(FUNCTION_ID_SCRIPT_BASE))}), 100050);
    // -1 names the caller's self.
    const RValue& ownSelf = Call("method", {Number(-1), Number(FUNCTION_ID_SCRIPT_BASE)}, instance);
    EXPECT_EQ(Real("method_get_self", {ownSelf}), 100050);

    EXPECT_EQ(Error("method", {Number(100999), Number(FUNCTION_ID_SCRIPT_BASE)}),
              "Unable to find instance for id 100999");
    // The static scope finds no instance and the method stays unbound.
    const RValue staticScope = Method(Number(-16), Number(FUNCTION_ID_SCRIPT_BASE));
    EXPECT_EQ(Call("method_get_self", {staticScope}).kind, KIND_UNDEFINED);
}

TEST_F(TypeBuiltins, MethodOfABuiltinIdIsANativeFunction) {
    const int32_t index = Function_FindBuiltin("power");
    const RValue& function = Call("method", {Undefined(), Number(index)});
    ASSERT_EQ(function.kind, KIND_OBJECT);
    auto* ref = static_cast<CScriptRef*>(function.object);
    EXPECT_NE(ref->m_native, nullptr);
    EXPECT_EQ(RValue_KindOf(&ref->m_boundSelf), KIND_UNSET);
    const RValue* length = ref->GetVarByName("length");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(RValue_ToInt32(length), 2) << "the registered argument count";
    EXPECT_EQ(Real("method_get_index", {function}), index);
    EXPECT_EQ(Call("method_get_self", {function}).kind, KIND_UNDEFINED);
}

TEST_F(TypeBuiltins, MethodOfNothingStaysUndefined) {
    QKObjectBase* notMethod = NewStruct();
    const RValue targets[] = {
        Number(-1),                                // no function
        Number(0x01000000 + 5),                    // the reserved bit
        Int32(INT32_MIN),                          // negative ids name nothing
        Number(FUNCTION_ID_SCRIPT_BASE + 9),       // no such script
        Number(99999),                             // no code entry of that index
        ObjectValue(notMethod),                    // an object that is no method
    };
    for (const RValue& target : targets) EXPECT_EQ(Call("method", {Undefined(), target}).kind, KIND_UNDEFINED);
}

TEST_F(TypeBuiltins, MethodReadersGiveUndefinedForOtherValues) {
    for (const char* reader : {"method_get_index", "method_get_self"}) {
        for (const RValue& value : {Number(FUNCTION_ID_SCRIPT_BASE), ObjectValue(NewStruct()), Undefined(),
                                    Arr({})}) {
            EXPECT_EQ(Call(reader, {value}).kind, KIND_UNDEFINED) << reader;
        }
    }
    // A method whose compiled function belongs to no script has no index.
    auto* stray = new CScriptRef(0, KIND_UNSET);
    stray->m_compiled = Unlisted;
    EXPECT_EQ(Real("method_get_index", {ObjectValue(stray)}), -1);
}

TEST_F(TypeBuiltins, WeakReferencesTurnDeadWhenTheirTargetIsCollected) {
    QKObjectBase* target = NewStruct();
    const RValue weak = Call("weak_ref_create", {ObjectValue(target)});
    ASSERT_EQ(weak.kind, KIND_OBJECT);
    GC_AddRootObject(weak.object);  // the weak reference outlives its target
    const RValue& alive = Call("weak_ref_alive", {weak});
    EXPECT_EQ(alive.kind, KIND_BOOL);
    EXPECT_EQ(alive.real, 1.0);
    const RValue list = Arr({weak});
    EXPECT_EQ(Call("weak_ref_any_alive", {list}).real, 1.0);

    GC_CollectNow();
    EXPECT_EQ(static_cast<CWeakRef*>(weak.object)->m_target, nullptr);
    const RValue& dead = Call("weak_ref_alive", {weak});
    EXPECT_EQ(dead.kind, KIND_BOOL);
    EXPECT_EQ(dead.real, 0.0);
    const RValue& noneAlive = Call("weak_ref_any_alive", {list});
    EXPECT_EQ(noneAlive.kind, KIND_BOOL);
    EXPECT_EQ(noneAlive.real, 0.0);
    GC_RemoveRootObject(weak.object);
}

TEST_F(TypeBuiltins, WeakRefAliveAndCreateRefuseOtherValues) {
    EXPECT_EQ(Call("weak_ref_alive", {ObjectValue(NewStruct())}).kind, KIND_UNDEFINED);
    EXPECT_EQ(Call("weak_ref_alive", {Number(1)}).kind, KIND_UNDEFINED);
    EXPECT_EQ(Error("weak_ref_alive", {}), "incorrect number of arguments to weak_ref_alive");
    EXPECT_EQ(Error("weak_ref_create", {}), "incorrect number of arguments to weak_ref_create");
    EXPECT_EQ(Error("weak_ref_create", {ObjectValue(NewStruct()), Number(1)}),
              "incorrect number of arguments to weak_ref_create");
    EXPECT_EQ(Error("weak_ref_create", {Number(1)}), "invalid argument passed to weak_ref_create");
    EXPECT_EQ(Error("weak_ref_create", {Object(nullptr)}), "invalid argument passed to weak_ref_create");
}

TEST_F(TypeBuiltins, AnyAliveScansItsRange) {
    QKObjectBase* liveTarget = NewStruct();
    GC_AddRootObject(liveTarget);
    const RValue live = Call("weak_ref_create", {ObjectValue(liveTarget)});
    auto* deadRef = new CWeakRef();  // a weak reference whose target is already gone
    const RValue dead = ObjectValue(deadRef);
    const RValue list = Arr({dead, live, dead});
    const RValue withNumber = Arr({live, Number(5)});

    const struct {
        RValue array;
        std::vector<RValue> range;
        uint32_t kind;
        double truth;
    } rows[] = {
        {list, {}, KIND_BOOL, 1},
        {list, {Number(0), Number(1)}, KIND_BOOL, 0},
        {list, {Number(1), Number(1)}, KIND_BOOL, 1},
        {list, {Number(2)}, KIND_BOOL, 0},
        {list, {Number(2), Number(100)}, KIND_BOOL, 0},  // count cut to the length
        {list, {Number(-1), Number(2)}, KIND_BOOL, 0},   // start -1 adds to count: [0, 1)
        {list, {Number(-1), Number(3)}, KIND_BOOL, 1},   // [0, 2)
        {list, {Number(-3), Number(3)}, KIND_UNDEFINED, 0},  // count 0
        {list, {Number(3)}, KIND_UNDEFINED, 0},              // start at the length
        {list, {Number(0), Number(0)}, KIND_UNDEFINED, 0},
        {withNumber, {}, KIND_UNDEFINED, 0},  // anything but a weak reference spoils the answer
        {withNumber, {Number(0), Number(1)}, KIND_BOOL, 1},
        {Arr({}), {}, KIND_UNDEFINED, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::vector<RValue> args{rows[i].array};
        args.insert(args.end(), rows[i].range.begin(), rows[i].range.end());
        const RValue& result = Call("weak_ref_any_alive", args);
        EXPECT_EQ(result.kind, rows[i].kind) << "row " << i;
        if (rows[i].kind == KIND_BOOL) {
            EXPECT_EQ(result.real, rows[i].truth) << "row " << i;
        }
    }
    GC_RemoveRootObject(liveTarget);
}

TEST_F(TypeBuiltins, AnyAliveArgumentErrors) {
    const RValue list = Arr({});
    EXPECT_EQ(Error("weak_ref_any_alive", {}), "incorrect number of arguments to weak_ref_any_alive");
    EXPECT_EQ(Error("weak_ref_any_alive", {list, Number(0), Number(1), Number(2)}),
              "incorrect number of arguments to weak_ref_any_alive");
    EXPECT_EQ(Error("weak_ref_any_alive", {Number(1)}), "first argument to weak_ref_any_alive is not an array");
    EXPECT_EQ(Error("weak_ref_any_alive", {ArrayValue(nullptr)}), "array passed to weak_ref_any_alive is invalid");
}

// The type builtins keep their names, counts and places in the math area's block.
TEST_F(TypeBuiltins, RegisteredWithTheirNamesCountsAndIndices) {
    const struct {
        int32_t index;
        const char* name;
        int32_t argCount;
    } expected[] = {
        {0, "is_bool", 1},       {1, "is_real", 1},         {2, "is_numeric", 1},
        {3, "is_string", 1},     {4, "is_array", 1},        {5, "is_undefined", 1},
        {6, "is_int32", 1},      {7, "is_int64", 1},        {8, "is_ptr", 1},
        {9, "is_vec3", 1},       {10, "is_vec4", 1},        {11, "is_matrix", 1},
        {12, "is_struct", 1},    {13, "qkAsm", 1},          {14, "method", 2},
        {15, "method_get_index", 1}, {16, "method_get_self", 1}, {17, "is_method", 1},
        {20, "typeof", 1},       {21, "instanceof", 1},     {89, "real", 1},
        {90, "bool", 1},         {92, "int64", 1},          {93, "ptr", 1},
        {135, "weak_ref_create", 1}, {136, "weak_ref_alive", 1}, {137, "weak_ref_any_alive", -1},
    };
    EXPECT_EQ(std::size(expected), 27u) << "the builtins of this group";
    EXPECT_EQ(Function_Count(), 138);
    for (const auto& e : expected) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = 0;
        ASSERT_TRUE(Function_GetEntry(e.index, &entry, &routine, &argCount)) << e.name;
        EXPECT_STREQ(entry->name, e.name);
        EXPECT_EQ(argCount, e.argCount) << e.name;
        // Each has a routine of its own, none that merely reports it unavailable.
        EXPECT_TRUE(ErrorOf([&] { Call(e.name, {Number(1)}); }).find("not available") == std::string::npos)
            << e.name;
    }
    // qkAsm accepts its text and leaves the result undefined.
    EXPECT_EQ(Call("qkAsm", {Str("mov a, b")}).kind, KIND_UNDEFINED);
}

}  // namespace
