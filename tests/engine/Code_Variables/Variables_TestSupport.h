// A small world for tests of variable access and with loops: builtin variables of our own, a
// global object, object records with a parent chain, a room whose instances are entered in
// the id table and their objects' lists, and the pending lists. Everything is torn down and
// collected at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files/Code_GC/GC_TestSupport.h"
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_VariableAccess.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"

// The message of the runtime error that body raises, or "" when it raises none.
template <typename Body>
std::string RaisedBy(Body body) {
    try {
        body();
    } catch (const QKTSLException& error) {
        return error.Message();
    }
    return "";
}

inline RValue Num(double real) { return NumberValue(real); }

// Test builtin variables: an instance variable kept in the instance's speed field, a read-only
// one, an array one over the alarms, and a global one.
inline bool GetSpeed(CInstance* self, int32_t, RValue* out) {
    *out = Num(self->m_speed);
    return true;
}
inline bool SetSpeed(CInstance* self, int32_t, RValue* value) {
    self->m_speed = static_cast<float>(value->real);
    return true;
}
inline bool GetReadOnly(CInstance*, int32_t, RValue* out) {
    *out = Num(42);
    return true;
}
inline bool GetAlarm(CInstance* self, int32_t index, RValue* out) {
    if (index < 0 || index >= INSTANCE_ALARM_COUNT) index = 0;
    *out = Num(self->m_alarms[index]);
    return true;
}
inline bool SetAlarm(CInstance* self, int32_t index, RValue* value) {
    if (index < 0 || index >= INSTANCE_ALARM_COUNT) index = 0;
    self->m_alarms[index] = static_cast<int32_t>(value->real);
    return true;
}
inline double g_testGlobalBuiltin = 0;
inline bool GetGlobalBuiltin(CInstance*, int32_t, RValue* out) {
    *out = Num(g_testGlobalBuiltin);
    return true;
}
inline bool SetGlobalBuiltin(CInstance*, int32_t, RValue* value) {
    g_testGlobalBuiltin = value->real;
    return true;
}

class VariableWorld : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        BuiltinVar_InitTable();
        speed = BuiltinVar_Register("speed", GetSpeed, SetSpeed);
        readOnly = BuiltinVar_Register("read_only", GetReadOnly, nullptr);
        alarm = BuiltinVar_Register("alarm", GetAlarm, SetAlarm);
        BuiltinVar_SetInstanceMark();
        globalBuiltin = BuiltinVar_Register("game_score", GetGlobalBuiltin, SetGlobalBuiltin);
        Variable_InitTables(0, 0);
        hp = Variable_FindOrAddInstanceName("hp");
        name = Variable_FindOrAddInstanceName("name");
        global = MakeGlobal();
        Object_CreateTable();
        g_RunRoom = &room;
    }

    void TearDown() override {
        // The collector frees the instances below, not the room.
        room.m_active = InstanceList{};
        room.m_deactivated = InstanceList{};
        for (CInstance* instance : instances) {
            if (instance->m_object != nullptr) instance->m_object->RemoveInstance(instance);
            instance->m_object = nullptr;  // the object records are freed before the instances
            Instance_RemoveFromTable(instance);
            GC_RemoveRootObject(instance);
        }
        g_PendingInstanceLists.objectChanges.Clear();
        g_PendingInstanceLists.activationChanges.Clear();
        VM_Running() = VMRunningContext{};
        Object_FreeTable();
        Variable_FreeGlobalVarFlags();
        CollectorTest::TearDown();
        BuiltinVar_InitTable();
    }

    CObjectTS* AddObject(int32_t index, const char* objectName, int32_t parent = -1) {
        auto* object = new CObjectTS(index, objectName);
        object->m_parentIndex = parent;
        Object_AddToTable(object);
        return object;
    }

    // A room instance of an object: in the id table, its object's lists and the room's list.
    CInstance* AddInstance(int32_t id, CObjectTS* object, bool inRoom = true) {
        auto* instance = new CInstance(id);
        GC_AddRootObject(instance);
        instance->m_objectIndex = object != nullptr ? object->m_index : -1;
        instance->m_object = object;
        if (object != nullptr) object->AddInstance(instance);
        Instance_AddToTable(instance);
        if (inRoom) InstanceList_InsertSorted(&room.m_active, instance);
        instances.push_back(instance);
        return instance;
    }

    void SetVar(QKObjectBase* object, int32_t id, const RValue& value) {
        RValue copy = value;
        Object_SetVariable(object, id, ARRAY_NO_INDEX, &copy);
    }

    double ReadNumber(QKObjectBase* object, int32_t id) {
        ScopedRValue out;
        Object_GetVariable(object, id, ARRAY_NO_INDEX, &out.value, false, false);
        return RValue_KindOf(&out.value) == KIND_NUMBER ? out.value.real : -999;
    }

    CRoom room;
    QKObjectBase* global = nullptr;
    std::vector<CInstance*> instances;
    int32_t speed = -1, readOnly = -1, alarm = -1, globalBuiltin = -1;
    int32_t hp = -1, name = -1;
};
