// The collector on the main thread alone (no collector thread is started here).
#include <gtest/gtest.h>

#include "Files/Code/Code_Property.h"
#include "Files/Code/Code_String.h"
#include "GC_TestSupport.h"
#include "Platform/CScriptRef.h"
#include "Platform/CWeakRef.h"

namespace {

using Collector = CollectorTest;

TEST_F(Collector, StructHeldOnlyByAnOldObjectSurvivesAYoungCollection) {
    QKObjectBase* global = MakeGlobal();
    QKObjectBase* held = NewStruct();
    QKObjectBase* garbage = NewStruct();
    SetMember(global, "held", held);
    ASSERT_EQ(held->m_generation, 0);

    GC_Collect(0);
    EXPECT_TRUE(IsRegistered(held));
    EXPECT_FALSE(IsRegistered(garbage));
    EXPECT_TRUE(g_GCGenerations[0].rememberedSet.FindIndex(held) >= 0);

    // Once the old object lets go, the struct is garbage too.
    SetMember(global, "held", NumberValue(0));
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(held));
}

TEST_F(Collector, ReachabilityFollowsMembersArraysPrototypesAndMethods) {
    QKObjectBase* global = MakeGlobal();
    QKObjectBase* root = NewStruct();
    SetMember(global, "root", root);
    QKObjectBase* inArray = NewStruct();
    QKObjectBase* prototype = NewStruct();
    QKObjectBase* boundSelf = NewStruct();
    QKObjectBase* unreachable = NewStruct();

    RValue list;
    RValue_InitUndefined(&list);
    RValue element = ObjectValue(inArray);
    Array_SetElement(&list, &element, nullptr, 3);
    SetMember(root, "list", list);
    RValue_Free(&list);
    root->m_prototype = prototype;
    GC_WriteBarrier(root, prototype);
    auto* method = new CScriptRef(0, KIND_UNSET);
    method->m_boundSelf = ObjectValue(boundSelf);
    SetMember(root, "method", method);
    SetMember(unreachable, "back", root);  // pointing at live objects keeps nothing alive

    GC_CollectNow();
    for (QKObjectBase* live : {root, inArray, prototype, boundSelf,
                               static_cast<QKObjectBase*>(method)}) {
        EXPECT_TRUE(IsRegistered(live));
    }
    EXPECT_FALSE(IsRegistered(unreachable));
}

TEST_F(Collector, StoreIntoAMarkedContainerDuringIncrementalMarkingIsTraced) {
    QKObjectBase* global = MakeGlobal();
    RValue list;
    RValue_InitUndefined(&list);
    QKObjectBase* last = nullptr;
    for (int i = 0; i < 100; ++i) {
        last = NewStruct();
        RValue element = ObjectValue(last);
        Array_SetElement(&list, &element, nullptr, i);
    }
    SetMember(global, "list", list);
    RefDynamicArrayOfRValue* array = list.array;
    RValue_Free(&list);
    QKObjectBase* moved = NewStruct();
    SetMember(last, "moved", moved);

    // A step past its deadline traces 32 entries: the array, then the first structs.
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    ASSERT_FALSE(array->m_markStamp < g_GCMark.counter);
    ASSERT_TRUE(last->m_markStamp < g_GCMark.counter);

    // The only reference moves from an untraced struct into the traced array, the way compiled
    // code stores an element: the array is the current GC context.
    RValue movedValue = ObjectValue(moved);
    GCContext_Push(array);
    RValue_Assign(Array_ElementAt(array, 0), &movedValue);
    GCContext_PopOne();
    SetMember(last, "moved", NumberValue(0));

    FinishCollection();
    EXPECT_TRUE(IsRegistered(moved));
    EXPECT_TRUE(IsRegistered(last));
}

TEST_F(Collector, ObjectsMadeDuringACollectionAreNotSweptByIt) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    QKObjectBase* oldGarbage = NewStruct();
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());

    QKObjectBase* madeDuring = NewStruct();  // unreachable, but the collection never saw it
    EXPECT_FALSE(GC_InSweepRange(madeDuring->m_gcSlot));
    FinishCollection();
    EXPECT_TRUE(IsRegistered(madeDuring));
    EXPECT_FALSE(IsRegistered(oldGarbage));

    GC_Collect(0);
    EXPECT_FALSE(IsRegistered(madeDuring));
}

// An object made while a collection of generations 0..g marks is not swept by it; the
// promotion at the end of an older collection moves it up with the rest of generation 0, and
// its generation's slot range covers it, so the next collection of that generation frees it
// when nothing holds it.
struct MadeDuringCollectionCase {
    int32_t collected;
    bool reachable;
    int32_t generationAfter;
};

void PrintTo(const MadeDuringCollectionCase& made, std::ostream* out) {
    *out << "collection of generation " << made.collected
         << (made.reachable ? ", reachable" : ", unreachable");
}

class ObjectMadeDuringACollection : public CollectorTest,
                                    public ::testing::WithParamInterface<MadeDuringCollectionCase> {};

TEST_P(ObjectMadeDuringACollection, IsKeptPromotedAndLaterSweptWhenUnreachable) {
    const MadeDuringCollectionCase& param = GetParam();
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    for (int i = 0; i < 100; ++i) NewStruct();  // garbage among them, for the compaction
    g_GC.nextGeneration = param.collected;
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    QKObjectBase* madeDuring = NewStruct();
    CWeakRef* watch = WeakRef_Create(madeDuring);
    GC_AddRootObject(watch);
    if (param.reachable) SetMember(global, "late", madeDuring);

    FinishCollection();
    ASSERT_EQ(watch->m_target, madeDuring);
    EXPECT_EQ(madeDuring->m_generation, param.generationAfter);
    ExpectTableConsistent();

    GC_Collect(param.generationAfter);
    EXPECT_EQ(watch->m_target != nullptr, param.reachable);
    ExpectTableConsistent();
    GC_RemoveRootObject(watch);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectMadeDuringACollection,
                         ::testing::Values(MadeDuringCollectionCase{0, false, 0},
                                           MadeDuringCollectionCase{0, true, 0},
                                           MadeDuringCollectionCase{1, false, 0},
                                           MadeDuringCollectionCase{2, false, 1},
                                           MadeDuringCollectionCase{2, true, 1},
                                           MadeDuringCollectionCase{3, false, 1},
                                           MadeDuringCollectionCase{3, true, 1}));

// A slot released at once during a collection and handed out again is listed twice among the
// slots made during it: the object in it still moves up one generation only.
TEST_F(Collector, ASlotReusedDuringACollectionPromotesItsObjectOnce) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    g_GC.nextGeneration = 3;
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    QKObjectBase* released = NewStruct();
    const int32_t slot = released->m_gcSlot;
    GC_FreeObject(released, false);
    QKObjectBase* reused = NewStruct();
    ASSERT_EQ(reused->m_gcSlot, slot);
    SetMember(global, "reused", reused);

    FinishCollection();
    EXPECT_EQ(reused->m_generation, 1);
    ExpectTableConsistent();
}

// A compaction that leaves the table mostly empty shrinks it; the survivors keep working at
// their new slots: members, weak references and instance ids all reach them, and later
// collections and growth keep the table consistent.
TEST_F(Collector, TableShrinksAfterASparseCompactionAndSurvivorsStayReachable) {
    QKObjectBase* global = MakeGlobal();
    std::vector<QKObjectBase*> kept;
    for (int i = 0; i < 5000; ++i) {
        QKObjectBase* object = NewStruct();
        if (i % 100 == 99) {
            SetMember(global, ("k" + std::to_string(i)).c_str(), object);
            kept.push_back(object);
        }
    }
    auto* instance = new CInstance(100123);
    Instance_AddToTable(instance);
    GC_AddRootObject(instance);
    CWeakRef* watch = WeakRef_Create(kept.back());
    GC_AddRootObject(watch);
    const int32_t grown = g_GCTable.capacity;
    ASSERT_GE(grown, 5000);

    GC_CollectNow();
    EXPECT_LT(g_GCTable.capacity, grown / 4);
    ExpectTableConsistent();
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string name = "k" + std::to_string(i * 100 + 99);
        EXPECT_EQ(Member(global, name.c_str())->object, kept[i]);
        EXPECT_EQ(g_GCTable.slots[kept[i]->m_gcSlot], kept[i]);
    }
    EXPECT_EQ(watch->m_target, kept.back());
    EXPECT_EQ(Instance_FindByID(100123), instance);
    EXPECT_EQ(g_GCTable.slots[instance->m_gcSlot], instance);
    const int32_t survivors = GC_ObjectCount();

    // Growing again and collecting every way.
    for (int i = 0; i < 3000; ++i) NewStruct();
    GC_Collect(0);
    GC_Collect(2);
    GC_CollectNow();
    ExpectTableConsistent();
    EXPECT_EQ(watch->m_target, kept.back());
    EXPECT_EQ(GC_ObjectCount(), survivors);
    Instance_RemoveFromTable(instance);
    GC_RemoveRootObject(instance);
    GC_RemoveRootObject(watch);
}

TEST_F(Collector, ObjectStoredDuringAnOlderCollectionSurvivesTheYoungOnesAfter) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    g_GC.nextGeneration = 2;
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    QKObjectBase* madeDuring = NewStruct();
    SetMember(global, "late", madeDuring);
    FinishCollection();
    ASSERT_TRUE(IsRegistered(madeDuring));

    GC_Collect(0);
    GC_Collect(1);
    EXPECT_TRUE(IsRegistered(madeDuring));
}

TEST_F(Collector, YoungCollectionsNeverPromoteAndOlderOnesDo) {
    QKObjectBase* global = MakeGlobal();
    QKObjectBase* kept = NewStruct();
    SetMember(global, "kept", kept);
    GC_Collect(0);
    GC_Collect(1);
    EXPECT_EQ(kept->m_generation, 0);
    GC_Collect(2);
    EXPECT_EQ(kept->m_generation, 1);
    EXPECT_TRUE(IsRegistered(kept));
    // Promoted objects stay reachable through the shifted remembered sets.
    GC_Collect(1);
    EXPECT_TRUE(IsRegistered(kept));
}

// The engine keeps its layer- and camera-script selves for later rooms: a collection between
// rooms (a game ended, the next not yet started) must not free them.
TEST_F(Collector, EngineScriptSelvesLiveWithoutARoom) {
    g_LayerScriptSelf = new CInstance(0);
    g_CameraScriptSelf = new CInstance(0);
    g_RunRoom = nullptr;
    GC_Collect(0);
    GC_CollectNow();
    EXPECT_TRUE(IsRegistered(g_LayerScriptSelf));
    EXPECT_TRUE(IsRegistered(g_CameraScriptSelf));

    CInstance* dropped = g_CameraScriptSelf;
    g_CameraScriptSelf = nullptr;
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(dropped));
}

TEST_F(Collector, RootObjectsLiveUntilRemoved) {
    QKObjectBase* rooted = NewStruct();
    GC_AddRootObject(rooted);
    GC_Collect(0);
    GC_CollectNow();
    EXPECT_TRUE(IsRegistered(rooted));
    GC_RemoveRootObject(rooted);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(rooted));
}

TEST_F(Collector, WeakReferenceReadsItsTargetUntilTheTargetIsCollected) {
    QKObjectBase* target = NewStruct();
    GC_AddRootObject(target);
    CWeakRef* weak = WeakRef_Create(target);
    GC_AddRootObject(weak);

    RValue* ref = Member(weak, "ref");
    ASSERT_NE(ref, nullptr);
    RValue out;
    RValue_InitUndefined(&out);
    ASSERT_TRUE(Array_GetElement(&out, ref, nullptr, ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(out.kind, KIND_OBJECT);
    EXPECT_EQ(out.object, target);

    GC_RemoveRootObject(target);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(target));
    EXPECT_EQ(weak->m_target, nullptr);
    ASSERT_TRUE(Array_GetElement(&out, ref, nullptr, ARRAY_NO_INDEX, false, false));
    EXPECT_EQ(out.kind, KIND_PTR);
    EXPECT_EQ(out.ptr, nullptr);
}

// Counts the weak references actually deleted.
int g_weakRefsDeleted = 0;
class CountedWeakRef : public CWeakRef {
public:
    ~CountedWeakRef() override { ++g_weakRefsDeleted; }
};

TEST_F(Collector, ReleasedWeakReferencesAreDeleted) {
    g_weakRefsDeleted = 0;
    QKObjectBase* target = NewStruct();
    auto* weak = new CountedWeakRef();
    weak->SetTarget(target);
    target->AddWeakRef(weak);
    GC_AddRootObject(weak);
    GC_CollectNow();  // the target goes first
    ASSERT_EQ(weak->m_target, nullptr);
    GC_RemoveRootObject(weak);
    GC_CollectNow();
    EXPECT_EQ(g_weakRefsDeleted, 1);

    // Released together with its target.
    target = NewStruct();
    weak = new CountedWeakRef();
    weak->SetTarget(target);
    target->AddWeakRef(weak);
    GC_CollectNow();
    EXPECT_EQ(g_weakRefsDeleted, 2);
}

TEST_F(Collector, WeakReferenceReleasedBeforeItsOldTargetLeavesTheTargetsList) {
    QKObjectBase* target = nullptr;
    {
        OldGenerationScope old;
        target = NewStruct();
    }
    GC_AddRootObject(target);
    CWeakRef* weak = WeakRef_Create(target);
    ASSERT_EQ(target->m_weakRefCount, 1);

    // A young collection does not trace the old target, so nothing keeps the weak reference.
    GC_Collect(0);
    EXPECT_FALSE(IsRegistered(weak));
    EXPECT_EQ(target->m_weakRefCount, 0);
    // Releasing the target later must not touch the freed weak reference (ASan would catch it).
    GC_RemoveRootObject(target);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(target));
}

TEST_F(Collector, WeakReferenceAndTargetReleasedTogether) {
    QKObjectBase* target = NewStruct();
    CWeakRef* first = WeakRef_Create(target);
    CWeakRef* second = WeakRef_Create(target);
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(target));
    EXPECT_FALSE(IsRegistered(first));
    EXPECT_FALSE(IsRegistered(second));
}

// ---- Dispose methods -------------------------------------------------------------------------

int g_disposeCalls = 0;
bool g_disposeResurrects = false;
QKObjectBase* g_disposeGlobal = nullptr;

void DisposeRoutine(RValue*, CInstance* self, CInstance*, int32_t, RValue*) {
    ++g_disposeCalls;
    if (g_disposeResurrects) {
        g_disposeResurrects = false;
        SetMember(g_disposeGlobal, "saved", Self_AsObject(self));
    }
}

class Dispose : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        g_GameData.header.newerRuntime = true;
        GC_SetMultithreadRequested(false);
        g_disposeCalls = 0;
        g_disposeResurrects = false;
        g_disposeGlobal = MakeGlobal();
    }

    QKObjectBase* NewDisposable() {
        QKObjectBase* object = NewStruct();
        SetMember(object, "dispose", CScriptRef_NewNative(DisposeRoutine, false));
        return object;
    }
};

TEST_F(Dispose, ResurrectedObjectAndWhatItHoldsAreNeverFreed) {
    QKObjectBase* disposable = NewDisposable();
    QKObjectBase* child = NewStruct();
    SetMember(disposable, "child", child);
    SetMember(child, "text", NumberValue(7));
    g_disposeResurrects = true;

    GC_Collect(0);
    EXPECT_EQ(g_disposeCalls, 1);
    ASSERT_TRUE(IsRegistered(disposable));
    ASSERT_TRUE(IsRegistered(child));
    EXPECT_EQ(Member(g_disposeGlobal, "saved")->object, disposable);
    EXPECT_EQ(Member(disposable, "child")->object, child);

    // Reachable again: not disposed while it stays reachable.
    GC_Collect(0);
    GC_CollectNow();
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_EQ(Member(child, "text")->real, 7.0);

    // Unreachable again: disposed once more, then released by the next collection.
    SetMember(g_disposeGlobal, "saved", NumberValue(0));
    GC_CollectNow();
    EXPECT_EQ(g_disposeCalls, 2);
    EXPECT_TRUE(IsRegistered(disposable));
    EXPECT_TRUE(IsRegistered(child));
    GC_CollectNow();
    EXPECT_EQ(g_disposeCalls, 2);
    EXPECT_FALSE(IsRegistered(disposable));
    EXPECT_FALSE(IsRegistered(child));
}

TEST_F(Dispose, FreeingAtOnceLeavesADisposableStructForTheCollector) {
    QKObjectBase* disposable = NewDisposable();
    g_disposeResurrects = true;
    GC_FreeObject(disposable, false);
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_TRUE(IsRegistered(disposable));
    EXPECT_EQ(Member(disposable, "dispose")->kind, KIND_OBJECT);

    // No collection saw it reachable, so its dispose counts as done: the next collection that
    // finds it unreachable releases it.
    SetMember(g_disposeGlobal, "saved", NumberValue(0));
    GC_CollectNow();
    EXPECT_EQ(g_disposeCalls, 1);
    EXPECT_FALSE(IsRegistered(disposable));
}

TEST_F(Dispose, OutsideScriptObjectModeNoDisposeRuns) {
    QKObjectBase* disposable = NewDisposable();
    g_GameData.header.newerRuntime = false;
    GC_FreeObject(disposable, false);
    EXPECT_FALSE(IsRegistered(disposable));
    QKObjectBase* collected = NewDisposable();
    GC_CollectNow();
    EXPECT_FALSE(IsRegistered(collected));
    EXPECT_EQ(g_disposeCalls, 0);
}

// ---- Policy and switches ---------------------------------------------------------------------

TEST_F(Collector, RequestAbandonsTheCollectionInProgressForACompleteOne) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    QKObjectBase* garbage = NewStruct();
    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());

    GC_RequestCollection();
    GC_Collect(-1);
    EXPECT_FALSE(GC_InProgress());
    EXPECT_FALSE(IsRegistered(garbage));
    GCStats stats;
    GC_GetStats(&stats);
    EXPECT_TRUE(stats.valid);
    EXPECT_EQ(stats.generationCollected, 3);
}

TEST_F(Collector, StatisticsReadZeroUnlessTheLastStepCompletedACollection) {
    QKObjectBase* global = MakeGlobal();
    for (int i = 0; i < 100; ++i) SetMember(global, ("m" + std::to_string(i)).c_str(), NewStruct());
    NewStruct();
    GC_Collect(0);
    GCStats stats;
    GC_GetStats(&stats);
    EXPECT_TRUE(stats.valid);
    EXPECT_EQ(stats.objectsTouched, 100);  // the members; the old global is not traced
    EXPECT_EQ(stats.objectsCollected, 1);

    GC_SetTargetFrameTime(-1);
    GC_Collect(-1);
    ASSERT_TRUE(GC_InProgress());
    GC_GetStats(&stats);
    EXPECT_FALSE(stats.valid);
    EXPECT_EQ(stats.objectsTouched, 0);
    EXPECT_EQ(stats.objectsCollected, 0);
    EXPECT_EQ(stats.traversalTime, 0);
}

TEST_F(Collector, HeadlessCollectNowDoesNothingAndDisabledCollectionWaits) {
    QKObjectBase* garbage = NewStruct();
    Options_Get().headless = true;
    GC_CollectNow();
    EXPECT_TRUE(IsRegistered(garbage));
    Options_Get().headless = false;

    GC_SetEnabled(false);
    GC_Collect(-1);
    EXPECT_TRUE(IsRegistered(garbage));
    GC_RequestCollection();  // a requested collection runs even so
    GC_Collect(-1);
    EXPECT_FALSE(IsRegistered(garbage));
}

TEST_F(Collector, WithoutARunningThreadReleaseStaysOnTheMainThread) {
    QKObjectBase* garbage = NewStruct();
    ASSERT_FALSE(GC_ThreadRunning());
    GC_Collect(0);
    EXPECT_FALSE(GC_MultithreadInEffect());
    EXPECT_FALSE(IsRegistered(garbage));
    EXPECT_EQ(QKObjectBase_PoolHead(OBJECT_KIND_STRUCT), garbage);  // pooled for reuse
    EXPECT_EQ(NewStruct(), garbage);
}

TEST_F(Collector, ArraysReleasedTogetherReleaseTheirStrings) {
    RValue outer;
    RValue_InitUndefined(&outer);
    RValue inner;
    RValue_InitUndefined(&inner);
    RValue text;
    RValue_InitUndefined(&text);
    RValue_SetString(&text, "kept by the test");
    Array_SetElement(&inner, &text, nullptr, 0);
    Array_SetElement(&outer, &inner, nullptr, 0);
    Array_SetElement(&inner, &outer, nullptr, 1);  // a cycle of arrays
    EXPECT_EQ(text.str->refCount, 2);
    RValue_Free(&inner);
    RValue_Free(&outer);

    GC_CollectNow();
    EXPECT_EQ(text.str->refCount, 1);
    RValue_Free(&text);
}

TEST_F(Collector, ObjectTableGrowsAndReusesSlots) {
    QKObjectBase* global = MakeGlobal();
    std::vector<QKObjectBase*> kept;
    for (int i = 0; i < 500; ++i) {
        QKObjectBase* object = NewStruct();
        if (i % 5 == 0) {
            SetMember(global, ("k" + std::to_string(i)).c_str(), object);
            kept.push_back(object);
        }
    }
    EXPECT_GE(g_GCTable.capacity, 500);
    GC_CollectNow();
    for (QKObjectBase* object : kept) {
        EXPECT_TRUE(IsRegistered(object));
        EXPECT_EQ(g_GCTable.slots[object->m_gcSlot], object);
    }
    EXPECT_EQ(GC_ObjectCount(), int32_t(kept.size()) + 2);  // with the global and root container
}

}  // namespace
