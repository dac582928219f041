// Views of sequence objects under the real collector: views game code made and dropped are
// released by a complete collection (with and without the collector's thread), together with
// the unattached objects they own and the weak references to them, while views of objects the
// engine holds stay.
#include <deque>
#include <string>
#include <vector>

#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Files/Function/Function_Resource.h"
#include "Platform/CWeakRef.h"
#include "engine/Files/Animation/Sequence_ViewTestSupport.h"
#include "engine/Files/Code_GC/GC_TestSupport.h"
#include "Files/Code/Code_Function.h"

namespace {

// An array value of object references that only the collector releases (the test's value
// helpers delete their arrays themselves, which a collection may already have done).
RValue SequenceViewCollect_Array(std::initializer_list<QKObjectBase*> objects) {
    RefDynamicArrayOfRValue* array = Array_New();
    Array_Resize(array, static_cast<int32_t>(objects.size()));
    int32_t i = 0;
    for (QKObjectBase* object : objects) {
        const RValue element = SequenceViewTest_Object(object);
        RValue_CopyAssign(&array->items[i++], &element);
    }
    return ArrayValue(array);
}

// The engine's roots hang from the root container, which the global object holds, as in a
// running game.
class SequenceViewCollection : public CollectorTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        MakeGlobal();
        g_GameData.header.version2 = true;
        Resource_RegisterFunctions();
        GC_SetMultithreadRequested(GetParam());
        if (GetParam()) GC_StartThread();
    }
    void TearDown() override {
        Sequences_FreeAll();
        DropResults();
        CollectorTest::TearDown();
        GC_StopThread();
        Function_FreeTable();
    }

    // A builtin's object result, held by this test until the results are dropped.
    QKObjectBase* Made(const char* name, std::vector<RValue> args) {
        RValue& result = m_held.emplace_back(Undefined());
        std::vector<RValue*> pointers;
        for (RValue& arg : args) pointers.push_back(&arg);
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), Function_FindBuiltin(name),
                     pointers.data());
        EXPECT_EQ(RValue_KindOf(&result), KIND_OBJECT) << name;
        return RValue_KindOf(&result) == KIND_OBJECT ? result.object : nullptr;
    }
    // Releases every value the test holds, so only the engine and the collector's roots hold
    // views.
    void DropResults() {
        for (RValue& result : m_held) RValue_Free(&result);
        m_held.clear();
    }

    std::deque<RValue> m_held;
    // Two complete collections (a view freed by the first can hand objects to the second),
    // each waited for when the collector's thread releases them.
    static void CollectAll() {
        for (int i = 0; i < 2; ++i) {
            GC_CollectNow();
            GCThread_WaitAndFlush();
        }
    }
};

}  // namespace

TEST_P(SequenceViewCollection, DroppedViewsAndTheirObjectsAreReleased) {
    QKObjectBase* sequence = Made("sequence_create", {});
    QKObjectBase* track = Made("sequence_track_new", {Number(TRACK_TYPE_GRAPHIC)});
    QKObjectBase* keyframe = Made("sequence_keyframe_new", {Number(TRACK_TYPE_GRAPHIC)});
    QKObjectBase* key = Made("sequence_keyframedata_new", {Number(TRACK_TYPE_GRAPHIC)});
    QKObjectBase* looseKey = Made("sequence_keyframedata_new", {Number(TRACK_TYPE_GRAPHIC)});
    ASSERT_TRUE(sequence && track && keyframe && key && looseKey);
    // The key goes into the keyframe and the keyframe into the track: the keyframe's and the
    // key's views are then held by the engine through the track, which only its view owns.
    RValue keys = SequenceViewCollect_Array({key});
    SequenceViewTest_Set(keyframe, "channels", keys);
    RValue keyframes = SequenceViewCollect_Array({keyframe});
    SequenceViewTest_Set(track, "keyframes", keyframes);
    RValue_Free(&keys);
    RValue_Free(&keyframes);
    ASSERT_EQ(static_cast<CSequenceBaseTrack*>(static_cast<CSequenceView*>(track)->m_orphan.get())->KeyframeCount(), 1);

    // A weak reference sees the view go.
    CWeakRef* weak = WeakRef_Create(looseKey);
    GC_AddRootObject(weak);

    DropResults();
    CollectAll();
    EXPECT_EQ(weak->m_target, nullptr);
    GC_RemoveRootObject(weak);

    // The sequence is in the sequence table: its view stays. The track, with its keyframe and
    // key, and the loose key were held only by their views, which the collection released.
    EXPECT_TRUE(IsRegistered(sequence));
    for (QKObjectBase* dropped : {track, keyframe, key, looseKey}) EXPECT_FALSE(IsRegistered(dropped));
    ExpectTableConsistent();

    // The table stays sound for views made afterwards.
    QKObjectBase* again = Made("sequence_track_new", {Number(TRACK_TYPE_REAL)});
    ASSERT_NE(again, nullptr);
    EXPECT_DOUBLE_EQ(RValue_ToReal(&m_held.emplace_back(SequenceViewTest_Get(again, "type"))), TRACK_TYPE_REAL);
}

INSTANTIATE_TEST_SUITE_P(CollectorThread, SequenceViewCollection, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithThread" : "MainThreadOnly");
                         });
