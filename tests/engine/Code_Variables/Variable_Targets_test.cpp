// Variable access through numeric targets and target values, and their messages.
#include <gtest/gtest.h>

#include "Files/Code/Code_Struct.h"
#include "Variables_TestSupport.h"

namespace {

class VariableTargets : public VariableWorld {
protected:
    void SetUp() override {
        VariableWorld::SetUp();
        base = AddObject(1, "oBase");
        unit = AddObject(2, "oUnit", 1);
        empty = AddObject(3, "oEmpty");
    }

    double UserVar(int32_t target, int32_t id) {
        ScopedRValue out;
        Id_GetUserVar(target, id, ARRAY_NO_INDEX, &out.value, false, false);
        return RValue_KindOf(&out.value) == KIND_NUMBER ? out.value.real : -999;
    }

    CObjectTS* base = nullptr;
    CObjectTS* unit = nullptr;
    CObjectTS* empty = nullptr;
};

TEST_F(VariableTargets, NooneReadsUndefinedAndIsNeverWritten) {
    ScopedRValue out;
    EXPECT_TRUE(Id_GetUserVar(TARGET_NOONE, hp, ARRAY_NO_INDEX, &out.value, false, false));
    EXPECT_EQ(RValue_KindOf(&out.value), KIND_UNDEFINED);
    RValue five = Num(5);
    EXPECT_FALSE(Id_SetUserVar(TARGET_NOONE, hp, ARRAY_NO_INDEX, &five));
    EXPECT_FALSE(Id_SetBuiltinVar(TARGET_NOONE, speed, ARRAY_NO_INDEX, &five));
    EXPECT_EQ(RaisedBy([&] { Target_SetUserVar(&out.value, hp, ARRAY_NO_INDEX, &five); }), "");
}

TEST_F(VariableTargets, AMissingInstanceIdIsSkippedByUserWritesAndReportedByBuiltinWrites) {
    RValue five = Num(5);
    EXPECT_EQ(RaisedBy([&] { EXPECT_TRUE(Id_SetUserVar(100099, hp, ARRAY_NO_INDEX, &five)); }), "");
    EXPECT_EQ(RaisedBy([&] { Id_SetBuiltinVar(100099, speed, ARRAY_NO_INDEX, &five); }),
              "Unable to find any instance for object index '100099'");
    // An instance marked for deletion is skipped silently by both.
    CInstance* doomed = AddInstance(100010, unit);
    doomed->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_EQ(RaisedBy([&] { Id_SetBuiltinVar(100010, speed, ARRAY_NO_INDEX, &five); }), "");
    EXPECT_EQ(RaisedBy([&] { Id_SetUserVar(100010, hp, ARRAY_NO_INDEX, &five); }), "");
    EXPECT_EQ(doomed->FindVar(hp), nullptr);
}

TEST_F(VariableTargets, ReadingAnObjectWithoutInstancesNamesTheObject) {
    ScopedRValue out;
    EXPECT_EQ(RaisedBy([&] { Id_GetUserVar(3, hp, ARRAY_NO_INDEX, &out.value, false, false); }),
              "Unable to find any instance for object index '3' name 'oEmpty'");
    EXPECT_EQ(RaisedBy([&] { Id_GetBuiltinVar(3, speed, ARRAY_NO_INDEX, &out.value); }),
              "Unable to find any instance for object index '3' name 'oEmpty'");
    EXPECT_EQ(RaisedBy([&] { Id_GetBuiltinVar(TARGET_GLOBAL, speed, 0, &out.value); }),
              "Unable to find any instance for object index '-5' name '<undefined>'");
    // An instance without the variable.
    AddInstance(100001, unit);
    EXPECT_EQ(RaisedBy([&] { Id_GetBuiltinVar(100001, name, 3, &out.value); }),
              "Variable Get 100001 (" + std::to_string(name) + ", 3)");
}

TEST_F(VariableTargets, AllReadsTheLastInstanceInRoomOrderAndWritesEvery) {
    CInstance* a = AddInstance(100001, unit);
    CInstance* b = AddInstance(100002, unit);
    CInstance* c = AddInstance(100003, base);
    SetVar(a, hp, Num(1));
    SetVar(b, hp, Num(2));
    SetVar(c, hp, Num(3));
    EXPECT_EQ(UserVar(TARGET_ALL, hp), 3);

    RValue nine = Num(9);
    EXPECT_TRUE(Id_SetUserVar(TARGET_ALL, hp, ARRAY_NO_INDEX, &nine));
    for (CInstance* instance : {a, b, c}) EXPECT_EQ(ReadNumber(instance, hp), 9);

    // Without a room: no instance, no message.
    g_RunRoom = nullptr;
    ScopedRValue out;
    EXPECT_EQ(RaisedBy([&] { EXPECT_FALSE(Id_GetUserVar(TARGET_ALL, hp, ARRAY_NO_INDEX, &out.value, false, false)); }),
              "");
}

TEST_F(VariableTargets, ObjectIndexReachesDescendantsAndSkipsInactiveInstances) {
    CInstance* child = AddInstance(100001, unit);
    CInstance* asleep = AddInstance(100002, base);
    asleep->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    RValue seven = Num(7);
    EXPECT_TRUE(Id_SetUserVar(1, hp, ARRAY_NO_INDEX, &seven));
    EXPECT_EQ(ReadNumber(child, hp), 7);
    EXPECT_EQ(asleep->FindVar(hp), nullptr);
    EXPECT_EQ(UserVar(1, hp), 7);

    // Builtin writes reach the descendants too, and the first active instance is read.
    RValue two = Num(2);
    EXPECT_TRUE(Id_SetBuiltinVar(1, speed, ARRAY_NO_INDEX, &two));
    EXPECT_FLOAT_EQ(child->m_speed, 2.0f);
    EXPECT_FLOAT_EQ(asleep->m_speed, 0.0f);
    ScopedRValue out;
    EXPECT_TRUE(Id_GetBuiltinVar(1, speed, ARRAY_NO_INDEX, &out.value));
    EXPECT_EQ(out.value.real, 2);
}

TEST_F(VariableTargets, PendingObjectChangesAreFoundWhenTheListsHoldNoActiveInstance) {
    CInstance* changing = AddInstance(100001, nullptr);
    changing->m_objectIndex = 3;
    g_PendingInstanceLists.objectChanges.Add(changing);
    SetVar(changing, hp, Num(4));
    EXPECT_EQ(UserVar(3, hp), 4);
    RValue eight = Num(8);
    Id_SetUserVar(3, hp, ARRAY_NO_INDEX, &eight);
    EXPECT_EQ(ReadNumber(changing, hp), 8);
    EXPECT_EQ(Instance_Resolve(3), changing);
}

TEST_F(VariableTargets, IndexErrorsReportTheIndexTheLengthAndTheAccess) {
    CInstance* a = AddInstance(100001, unit);
    QKObjectBase* holder = a;
    RValue element = Num(1);
    Object_SetVariable(holder, hp, 1, &element);  // hp is an array of two
    ScopedRValue out;
    EXPECT_EQ(RaisedBy([&] { Id_GetUserVar(100001, hp, 5, &out.value, false, false); }),
              "Variable Index [5] out of range [2] - 100001." + std::to_string(hp) + "(" + std::to_string(hp) + ",5)");
}

TEST_F(VariableTargets, TargetValuesReachStructsAndNumbersAndRefuseOtherKinds) {
    CInstance* a = AddInstance(100001, unit);
    ScopedRValue record;
    RValue_NewStruct(&record.value);
    RValue three = Num(3);
    EXPECT_TRUE(Target_SetUserVar(&record.value, hp, ARRAY_NO_INDEX, &three));
    ScopedRValue out;
    EXPECT_TRUE(Target_GetUserVar(&record.value, hp, ARRAY_NO_INDEX, &out.value, false, false));
    EXPECT_EQ(out.value.real, 3);

    RValue id = Num(100001);
    EXPECT_TRUE(Target_SetBuiltinVar(&id, speed, ARRAY_NO_INDEX, &three));
    EXPECT_FLOAT_EQ(a->m_speed, 3.0f);
    RValue undefined;
    RValue_InitUndefined(&undefined);
    EXPECT_FALSE(Target_SetBuiltinVar(&undefined, speed, ARRAY_NO_INDEX, &three));

    // A struct without the variable: the message names the variable.
    EXPECT_EQ(RaisedBy([&] { Target_GetUserVar(&record.value, name, ARRAY_NO_INDEX, &out.value, false, false); })
                  .rfind("Unable to get variable name from object ", 0),
              0u);
}

TEST_F(VariableTargets, ResolveAndDescribeNameWhatATargetRefersTo) {
    CInstance* a = AddInstance(100001, unit);
    EXPECT_EQ(Instance_Resolve(2), a);
    EXPECT_EQ(Instance_Resolve(100001), a);
    EXPECT_EQ(RaisedBy([] { Instance_Resolve(3); }), "Unable to find any instance for object index '3' name 'oEmpty'");
    EXPECT_EQ(RaisedBy([] { Instance_Resolve(77); }), "Unable to find any instance for object index '77' name '(null)'");

    RValue id = Num(100001);
    EXPECT_STREQ(Target_Describe(&id, nullptr, nullptr), "oUnit");
    QKObjectBase* literal = NewStruct();
    literal->m_className = "___struct___12";
    RValue literalValue = ObjectValue(literal);
    EXPECT_STREQ(Target_Describe(&literalValue, nullptr, nullptr), "struct");
    literal->m_className = "tsl_Script_Point";
    EXPECT_STREQ(Target_Describe(&literalValue, nullptr, nullptr), "Point");
    RValue nobody = Num(100050);
    Variable_SetNotFound(false);
    EXPECT_STREQ(Target_Describe(&nobody, nullptr, nullptr), "<unknown_object>");
    EXPECT_TRUE(Variable_NotFound());
}

}  // namespace
