#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Function/Function_Variable.h"
#include "engine/Code_Variables/Variables_TestSupport.h"

namespace {

RValue Undefined() {
    RValue value{};
    RValue_InitUndefined(&value);
    return value;
}

class VariableBuiltins : public VariableWorld {
protected:
    void SetUp() override {
        VariableWorld::SetUp();
        Function_Misc_Init();
    }
    void TearDown() override {
        for (const RValue& text : m_texts) {
            RValue copy = text;
            RValue_Free(&copy);
        }
        Function_FreeTable();
        VariableWorld::TearDown();
    }

    RValue Text(const char* text) {
        RValue value{};
        RValue_InitString(&value, text);
        m_texts.push_back(value);
        return value;
    }

    // Calls builtin name with self as the running instance; out receives the result.
    void CallAs(CInstance* self, const char* name, std::initializer_list<RValue> args, RValue* out) {
        std::vector<RValue> values(args);
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        Builtin_Call(self, nullptr, out, static_cast<int32_t>(pointers.size()),
                     Function_FindBuiltin(name), pointers.data());
    }

    // The result as text: numbers as %g, strings quoted, undefined as "undef".
    std::string Result(const char* name, std::initializer_list<RValue> args, CInstance* self = nullptr) {
        ScopedRValue out;
        CallAs(self, name, args, &out.value);
        switch (RValue_KindOf(&out.value)) {
            case KIND_NUMBER: {
                char text[32];
                std::snprintf(text, sizeof text, "%g", out.value.real);
                return text;
            }
            case KIND_BOOL: return out.value.real > 0.5 ? "true" : "false";
            case KIND_STRING: return "'" + std::string(RValue_GetCString(&out.value)) + "'";
            case KIND_UNDEFINED: return "undef";
            default: return "kind" + std::to_string(RValue_KindOf(&out.value));
        }
    }

    std::vector<RValue> m_texts;
};

TEST_F(VariableBuiltins, StructVariablesByName) {
    QKObjectBase* record = NewStruct();
    const RValue s = ObjectValue(record);
    EXPECT_EQ(Result("variable_struct_get", {s, Text("missing")}), "undef");
    EXPECT_EQ(Result("variable_struct_exists", {s, Text("x")}), "false");
    Result("variable_struct_set", {s, Text("x"), Undefined()});
    EXPECT_EQ(Result("variable_struct_exists", {s, Text("x")}), "true");

    Result("variable_struct_set", {s, Text("hp"), Num(5)});
    EXPECT_EQ(Result("variable_struct_get", {s, Text("hp")}), "5");
    EXPECT_EQ(Result("variable_struct_set_pre", {s, Text("hp"), Num(6)}), "6");
    EXPECT_EQ(Result("variable_struct_set_post", {s, Text("hp"), Num(7)}), "6");
    EXPECT_EQ(Result("variable_struct_get", {s, Text("hp")}), "7");
    EXPECT_EQ(Result("variable_struct_names_count", {s}), "2");

    Result("variable_struct_remove", {s, Text("x")});
    Result("variable_struct_remove", {s, Text("never_named")});
    EXPECT_EQ(Result("variable_struct_exists", {s, Text("x")}), "false");
    EXPECT_EQ(Result("variable_struct_names_count", {s}), "1");
    EXPECT_EQ(Result("variable_struct_names_count", {ObjectValue(NewStruct())}), "0");
    EXPECT_EQ(Result("variable_struct_names_count", {Num(5)}), "-1");  // names nothing
    EXPECT_EQ(Result("variable_struct_get", {Num(5), Text("hp")}), "undef");

    // A variable only the prototype holds reads through and exists.
    QKObjectBase* child = NewStruct();
    child->m_prototype = record;
    EXPECT_EQ(Result("variable_struct_get", {ObjectValue(child), Text("hp")}), "7");
    EXPECT_EQ(Result("variable_struct_exists", {ObjectValue(child), Text("hp")}), "true");
}

TEST_F(VariableBuiltins, NamesComeInTheVariableMapsOrder) {
    QKObjectBase* record = NewStruct();
    Result("variable_struct_set", {ObjectValue(record), Text("a"), Num(1)});
    Result("variable_struct_set", {ObjectValue(record), Text("b"), Num(2)});
    std::vector<std::string> inMapOrder;
    int32_t cursor = 0;
    int32_t id = 0;
    while (HashMap_Next(record->m_vars, &cursor, &id) != nullptr) inMapOrder.push_back(Variable_GetName(id));

    ScopedRValue names;
    CallAs(nullptr, "variable_struct_get_names", {ObjectValue(record)}, &names.value);
    ASSERT_EQ(RValue_KindOf(&names.value), KIND_ARRAY);
    ASSERT_EQ(names.value.array->length, 2);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < 2; ++i) listed.push_back(RValue_GetCString(&names.value.array->items[i]));
    EXPECT_EQ(listed, inMapOrder);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "b"}));
}

TEST_F(VariableBuiltins, InstanceTargetsByIdObjectIndexSelfAndValue) {
    CObjectTS* unit = AddObject(0, "oUnit");
    CInstance* first = AddInstance(100001, unit);
    CInstance* second = AddInstance(100002, unit);
    Result("variable_instance_set", {Num(100002), Text("hp"), Num(3)});
    EXPECT_EQ(ReadNumber(second, hp), 3);
    EXPECT_EQ(Result("variable_instance_get", {ObjectValue(second), Text("hp")}), "3");
    EXPECT_EQ(Result("variable_instance_get", {Num(-1), Text("hp")}, second), "3");
    EXPECT_EQ(Result("variable_instance_exists", {Num(100001), Text("hp")}), "false");
    // An object index tests every instance it yields.
    EXPECT_EQ(Result("variable_instance_exists", {Num(0), Text("hp")}), "true");
    second->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    EXPECT_EQ(Result("variable_instance_exists", {Num(0), Text("hp")}), "false");
    second->m_instanceFlags &= ~INSTANCE_FLAG_DEACTIVATED;

    // Builtin variables by name go through their getter and setter.
    Result("variable_instance_set", {ObjectValue(first), Text("speed"), Num(7)});
    EXPECT_FLOAT_EQ(first->m_speed, 7.0f);
    EXPECT_EQ(Result("variable_instance_get", {Num(100001), Text("speed")}), "7");
    EXPECT_EQ(Result("variable_instance_exists", {Num(100001), Text("speed")}), "true");

    const RValue target = Num(100001);
    const RValue value = Num(9);
    Variable_SetByNameDirect(nullptr, nullptr, &target, "hp", &value);
    EXPECT_EQ(ReadNumber(first, hp), 9);
    EXPECT_EQ(Result("variable_instance_names_count", {Num(100001)}), "1");
    // No instance of that id: nothing happens and nothing is raised.
    Result("variable_instance_set", {Num(100099), Text("hp"), Num(1)});
    EXPECT_EQ(Result("variable_instance_get", {Num(100099), Text("hp")}), "undef");
}

TEST_F(VariableBuiltins, GlobalVariablesByName) {
    EXPECT_EQ(Result("variable_global_exists", {Text("score")}), "false");
    Result("variable_global_set", {Text("score"), Num(10)});
    EXPECT_EQ(Result("variable_global_exists", {Text("score")}), "true");
    EXPECT_EQ(Result("variable_global_get", {Text("score")}), "10");
    EXPECT_EQ(Result("variable_global_get", {Text("never_set")}), "undef");

    // A global builtin variable is a variable of the global object; an instance one is not.
    Result("variable_global_set", {Text("game_score"), Num(250)});
    EXPECT_EQ(Result("variable_global_get", {Text("game_score")}), "250");
    EXPECT_EQ(Result("variable_global_exists", {Text("game_score")}), "true");
    Result("variable_global_set", {Text("speed"), Num(3)});
    EXPECT_EQ(Result("variable_global_get", {Text("speed")}), "undef");
}

TEST(VariableRegistry, StructFormsShareTheInstanceRoutinesExceptTheirOwnThree) {
    Function_Misc_Init();
    auto routine = [](const char* name) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine found = nullptr;
        int32_t count = 0;
        Function_GetEntry(Function_FindBuiltin(name), &entry, &found, &count);
        return found;
    };
    for (const char* shared : {"exists", "get", "set", "get_names", "names_count"}) {
        EXPECT_EQ(routine(("variable_struct_" + std::string(shared)).c_str()),
                  routine(("variable_instance_" + std::string(shared)).c_str()))
            << shared;
    }
    EXPECT_NE(routine("variable_struct_set_pre"), routine("variable_instance_set"));
    EXPECT_NE(routine("variable_struct_set_post"), routine("variable_instance_set"));
    Function_FreeTable();
}

}  // namespace
