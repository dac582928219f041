// A fixture and helpers for tests of collected objects and the collector: objects are made,
// linked and checked the way compiled code and the engine do it, and every test ends with a
// complete collection that releases whatever it left behind.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_State.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Room/Room_Main.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"
#include "support/Test_Collector.h"

inline RValue ObjectValue(QKObjectBase* object) {
    RValue value;
    value.object = object;
    value.flags = 0;
    value.kind = KIND_OBJECT;
    return value;
}

inline RValue NumberValue(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

inline QKObjectBase* NewStruct() {
    return QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
}

// holder.name = value, as compiled code stores it: the holder is the current GC context.
inline void SetMember(QKObjectBase* holder, const char* name, const RValue& value) {
    RValue* cell = holder->GetVarRefForWrite(Variable_FindOrAddInstanceName(name));
    GCContext_Push(holder);
    RValue_Assign(cell, &value);
    GCContext_PopOne();
}

inline void SetMember(QKObjectBase* holder, const char* name, QKObjectBase* object) {
    SetMember(holder, name, ObjectValue(object));
}

inline RValue* Member(QKObjectBase* holder, const char* name) {
    return holder->GetVarByName(name);
}

// True while the object is registered with the collector (never dereferences it).
inline bool IsRegistered(const QKObjectBase* object) {
    for (int32_t slot = 0; slot < g_GCTable.capacity; ++slot) {
        if (g_GCTable.slots[slot] == object) return true;
    }
    return false;
}

// The generations whose remembered sets list the object (never dereferences it).
inline std::vector<int32_t> GenerationsRemembering(QKObjectBase* object) {
    std::vector<int32_t> generations;
    for (int32_t k = 0; k < GC_GENERATION_COUNT; ++k) {
        if (g_GCGenerations[k].rememberedSet.FindIndex(object) >= 0) generations.push_back(k);
    }
    return generations;
}

// The object table agrees with itself: a slot's occupancy bit is set exactly when it holds an
// object, that object records the slot, the count is the number of objects, and each object
// lies inside its generation's slot range (a sweep visits only those ranges).
inline void ExpectTableConsistent() {
    int32_t objects = 0;
    for (int32_t slot = 0; slot < g_GCTable.capacity; ++slot) {
        const QKObjectBase* object = g_GCTable.slots[slot];
        const bool occupied = (g_GCTable.occupied[slot >> 5] >> (slot & 31)) & 1u;
        ASSERT_EQ(occupied, object != nullptr) << "slot " << slot;
        if (object == nullptr) continue;
        ++objects;
        EXPECT_EQ(object->m_gcSlot, slot);
        const GCGeneration& generation = g_GCGenerations[object->m_generation];
        EXPECT_GE(slot, generation.lowestSlot) << "generation " << object->m_generation;
        EXPECT_LE(slot, generation.highestSlot) << "generation " << object->m_generation;
    }
    EXPECT_EQ(objects, g_GCTable.count);
}

// Runs collection steps of the incremental kind until the collection in progress completes.
inline void FinishCollection() {
    const int64_t budget = GC_GetTargetFrameTime();
    GC_SetTargetFrameTime(1000000);
    for (int i = 0; i < 1000 && GC_InProgress(); ++i) GC_Collect(-1);
    GC_SetTargetFrameTime(budget);
}

// Makes the objects created inside the scope as the game data's objects are: generation 4.
class OldGenerationScope {
public:
    OldGenerationScope() : m_saved(g_GC.newObjectGeneration) { g_GC.newObjectGeneration = 4; }
    ~OldGenerationScope() { g_GC.newObjectGeneration = m_saved; }

private:
    int32_t m_saved;
};

// Each test starts with the default switches and ends by dropping its roots and collecting
// everything, so nothing it made outlives it.
class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GC_SetEnabled(true);
        GC_SetTargetFrameTime(100);
        GC_SetMultithreadRequested(true);
        // No test inherits the object growth an earlier one smoothed into the entries a step
        // traces before it reads the clock.
        g_GC.minimumEstimate = 0.0f;
        g_GC.previousObjectCount = -1;
        g_GameData.header.newerRuntime = false;
        Options_Get().headless = false;
    }

    void TearDown() override {
        g_RunRoom = nullptr;
        g_LayerScriptSelf = g_CameraScriptSelf = nullptr;
        g_GameData.header.newerRuntime = false;
        Options_Get().headless = false;
        Test_ReleaseCollectedObjects();
    }

    // A generation-4 global object, a root of every collection through the remembered sets.
    QKObjectBase* MakeGlobal() {
        OldGenerationScope old;
        QKObjectBase* global = NewStruct();
        GC_SetGlobalObject(global);
        return global;
    }
};
