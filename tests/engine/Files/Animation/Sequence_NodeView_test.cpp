// The evaluation nodes of a playing sequence as game code walks them, the clip-mask track's
// mask and subject, and the keyframe store's view.
#include <deque>
#include <functional>
#include <vector>

#include "Files/Animation/Sequence_Evaluate.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "Sequence_ViewTestSupport.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class SequenceNodeViews : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        g_GameData.header.version2 = true;
        Resource_RegisterFunctions();
    }
    void TearDown() override {
        for (RValue& value : m_reads) RValue_Free(&value);
        Variable_ClearEventMapSources();
        Sequences_FreeAll();
        BuiltinTest::TearDown();
    }

    const RValue& Get(QKObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
        return m_reads.emplace_back(SequenceViewTest_Get(object, name, index));
    }
    double GetReal(QKObjectBase* object, const char* name, int32_t index = ARRAY_NO_INDEX) {
        return RValue_ToReal(&Get(object, name, index));
    }
    std::vector<double> GetReals(QKObjectBase* object, const char* name) {
        const RValue& value = Get(object, name);
        std::vector<double> reals;
        for (int32_t i = 0; RValue_KindOf(&value) == KIND_ARRAY && i < value.array->length; ++i) {
            reals.push_back(RValue_ToReal(&value.array->items[i]));
        }
        return reals;
    }
    std::vector<QKObjectBase*> GetObjects(QKObjectBase* object, const char* name) {
        const RValue& value = Get(object, name);
        std::vector<QKObjectBase*> objects;
        for (int32_t i = 0; RValue_KindOf(&value) == KIND_ARRAY && i < value.array->length; ++i) {
            objects.push_back(value.array->items[i].object);
        }
        return objects;
    }
    RValue Reals(std::initializer_list<double> reals) {
        std::vector<RValue> values;
        for (double real : reals) values.push_back(Number(real));
        RefDynamicArrayOfRValue* array = m_values.Array({});
        Array_Resize(array, static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) array->items[i] = values[i];
        return ArrayValue(array);
    }

    // A sequence of a group holding a graphic track, evaluated once for a new instance.
    CSequenceInstance* PlayGroupWithGraphic() {
        CSequence* sequence = SequenceManager::CreateSequence();
        sequence->m_length = 10;
        auto group = SequenceTrack_Create(TRACK_TYPE_GROUP);
        group->AppendChild(SequenceTrack_Create(TRACK_TYPE_GRAPHIC));
        m_group = group.get();
        sequence->m_tracks.push_back(std::move(group));
        CSequenceInstance* instance = SequenceManager::CreateInstance();
        instance->m_sequence = sequence->m_index;
        float matrix[16];
        Matrix_SetIdentity(matrix);
        SequenceEvalContext context;
        context.sequence = sequence;
        context.instance = instance;
        SequenceInstance_EvaluateTracks(context, sequence->m_tracks, instance->m_nodes, nullptr, matrix, 0, 0, 1, true);
        return instance;
    }

    std::deque<RValue> m_reads;
    CSequenceBaseTrack* m_group = nullptr;
};

}  // namespace

TEST_F(SequenceNodeViews, ActiveTracksWalkTheNodeTree) {
    CSequenceInstance* instance = PlayGroupWithGraphic();
    auto Engine = [](CSequenceInstance* played) { return SequenceManager::GetSequence(played->m_sequence); };
    CSequenceView* instanceView = SequenceView_Of(instance);
    const std::vector<QKObjectBase*> top = GetObjects(instanceView, "activeTracks");
    ASSERT_EQ(top.size(), 1u);
    QKObjectBase* groupNode = top[0];
    EXPECT_STREQ(groupNode->m_className, "SequenceEvalNode");
    EXPECT_STREQ(groupNode->m_prototype->m_className, "SequenceEvalNodePrototype");
    EXPECT_EQ(Get(groupNode, "track").object, SequenceView_Of(m_group));
    EXPECT_EQ(GetReal(groupNode, "parent"), -1);
    const std::vector<QKObjectBase*> children = GetObjects(groupNode, "activeTracks");
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(Get(children[0], "parent").object, groupNode);
    EXPECT_EQ(Get(groupNode, "activeTracks", 0).object, children[0]);
    // Indices that belong to other track types read as their "none".
    const struct {
        const char* name;
        double none;
    } others[] = {{"emitterIndex", -1}, {"soundIndex", -1}, {"instanceID", -4}, {"sequenceID", -1}, {"sequence", -1}};
    for (const auto& other : others) EXPECT_EQ(GetReal(children[0], other.name), other.none) << other.name;
    EXPECT_EQ(GetReal(children[0], "spriteIndex"), -1);  // no sprite at the head

    // Game code frees the tracks before the next evaluation: the nodes no longer name them.
    Engine(instance)->m_tracks.clear();
    EXPECT_EQ(GetReal(groupNode, "track"), -1);
    EXPECT_EQ(GetReal(children[0], "instanceID"), -4);
}

TEST_F(SequenceNodeViews, TransformWritesRebuildTheMatrix) {
    CSequenceInstance* instance = PlayGroupWithGraphic();
    TrackEvalNode* node = instance->m_nodes.get();
    QKObjectBase* view = SequenceView_Of(node);
    SequenceViewTest_Set(view, "posx", Number(30));
    SequenceViewTest_Set(view, "scaley", Number(2));
    EXPECT_EQ(GetReal(view, "matrix", 12), 30);
    EXPECT_EQ(GetReal(view, "matrix", 5), 2);
    SequenceViewTest_Set(view, "xorigin", Number(4));
    EXPECT_EQ(GetReal(view, "matrix", 12), 26);  // translated by the negated origin first
    EXPECT_TRUE(node->m_frameFlags & NODE_FRAME_X_ORIGIN_GIVEN);
    SequenceViewTest_Set(view, "imageindex", Number(3));
    EXPECT_TRUE(node->m_frameFlags & NODE_FRAME_IMAGE_INDEX);
    EXPECT_EQ(GetReal(view, "imageindex"), 3);

    node->m_setFlags = 0;
    SequenceViewTest_Set(view, "matrix", Number(7), 0);
    EXPECT_EQ(node->m_matrix[0], 7.0f);
    EXPECT_EQ(node->m_setFlags, 0x8C100u);
    SequenceViewTest_Set(view, "matrix", Reals({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}));
    EXPECT_EQ(GetReals(view, "matrix")[13], 6);
}

TEST_F(SequenceNodeViews, NodeColoursReadAlphaFirstAndElementsInStoredOrder) {
    CSequenceInstance* instance = PlayGroupWithGraphic();
    TrackEvalNode* node = instance->m_nodes.get();
    QKObjectBase* view = SequenceView_Of(node);
    EXPECT_EQ(GetReals(view, "colormultiply"), (std::vector<double>{1, 1, 1, 1}));
    node->m_setFlags = 0;
    SequenceViewTest_Set(view, "colourmultiply", Number(0.5), 0);  // element 0 is red
    EXPECT_EQ(GetReals(view, "colormultiply"), (std::vector<double>{1, 0.5, 1, 1}));
    EXPECT_EQ(node->m_setFlags, 0u);  // element writes leave the presence bits alone
    SequenceViewTest_Set(view, "coloradd", Reals({0.25, 1, 0, 0.5}));
    EXPECT_EQ(GetReals(view, "colouradd"), (std::vector<double>{0.25, 1, 0, 0.5}));
    EXPECT_EQ(GetReal(view, "coloradd", 3), 0.25);
    EXPECT_EQ(node->m_setFlags, 0x200u);
    // Any other value is a colour word: red in the low byte, alpha in the top one.
    SequenceViewTest_Set(view, "colormultiply", Number(static_cast<double>(static_cast<int32_t>(0x800000FFu))));
    EXPECT_NEAR(GetReals(view, "colormultiply")[0], 128.0 / 255.0, 1e-6);
    EXPECT_EQ(GetReals(view, "colormultiply")[1], 1);
    EXPECT_EQ(node->m_setFlags, 0x200u | 0x100400u);
}

TEST_F(SequenceNodeViews, ErrorTexts) {
    CSequenceInstance* instance = PlayGroupWithGraphic();
    QKObjectBase* node = SequenceView_Of(instance->m_nodes.get());
    QKObjectBase* clipMask = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK));
    QKObjectBase* subject = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK_SUBJECT));
    const struct {
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {[&] { Get(node, "matrix", 16); }, "trying to access index 16 from an array with 16 elements"},
        {[&] { SequenceViewTest_Set(node, "matrix", Number(1), 16); },
         "Trying to access index 16 from an array with 16 elements"},
        {[&] { SequenceViewTest_Set(node, "matrix", Reals({1, 2, 3})); }, "Invalid array passed to matrix property"},
        {[&] { Get(node, "coloradd", 4); }, "trying to access index 4 from an array with 4 elements"},
        {[&] { SequenceViewTest_Set(node, "colormultiply", Number(1), 4); },
         "Trying to access index 4 from an array with 4 elements"},
        {[&] { SequenceViewTest_Set(node, "colormultiply", Reals({1, 1})); },
         "Invalid array passed to colorMultiply property"},
        {[&] { SequenceViewTest_Set(node, "colouradd", Reals({1})); }, "Invalid array passed to colorAdd property"},
        {[&] { Get(node, "posx", 0); }, "trying to index a property which is not an array"},
        {[&] { SequenceViewTest_Set(clipMask, "mask", SequenceViewTest_Object(subject)); },
         "Attempting to set mask track to an invalid value"},
        {[&] { SequenceViewTest_Set(clipMask, "subject", Number(3)); },
         "Attempting to set subject track to an invalid value"},
    };
    for (const auto& test : cases) EXPECT_EQ(ErrorOf(test.body), test.message);
}

TEST_F(SequenceNodeViews, ClipMaskPartsAreReplacedInPlace) {
    QKObjectBase* clipMask = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK));
    EXPECT_STREQ(clipMask->m_className, "SequenceClipMaskTrack");
    EXPECT_STREQ(clipMask->m_prototype->m_className, "SequenceClipMaskTrackPrototype");
    EXPECT_EQ(GetReal(clipMask, "mask"), -1);
    QKObjectBase* first = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK_MASK));
    QKObjectBase* second = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK_MASK));
    QKObjectBase* subject = SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK_SUBJECT));
    SequenceViewTest_Set(clipMask, "subject", SequenceViewTest_Object(subject));
    SequenceViewTest_Set(clipMask, "mask", SequenceViewTest_Object(first));
    SequenceViewTest_Set(clipMask, "mask", SequenceViewTest_Object(second));
    EXPECT_EQ(Get(clipMask, "mask").object, second);
    EXPECT_EQ(Get(clipMask, "subject").object, subject);
    // The replaced mask was freed with its place in the list; the clip mask holds two parts.
    EXPECT_EQ(GetReal(first, "type"), -1);
    auto* track = static_cast<CSequenceBaseTrack*>(static_cast<CSequenceView*>(clipMask)->m_target);
    ASSERT_EQ(track->m_children.size(), 2u);
    EXPECT_EQ(track->m_children[1]->m_parent, track);
    // A part held already elsewhere is refused.
    EXPECT_EQ(ErrorOf([&] { SequenceViewTest_Set(SequenceView_Adopt(SequenceTrack_Create(TRACK_TYPE_CLIPMASK)), "mask",
                                                 SequenceViewTest_Object(second)); }),
              "Attempting to set mask track to an invalid value");
}

TEST_F(SequenceNodeViews, KeyframeStoreAndInstanceEventMaps) {
    auto graphic = SequenceTrack_Create(TRACK_TYPE_GRAPHIC);
    IKeyframeStore* store = graphic->Store();
    QKObjectBase* keyframe = SequenceView_Adopt(std::make_unique<Keyframe<CGraphicTrackKey>>());
    QKObjectBase* storeView = SequenceView_Of(store);
    EXPECT_STREQ(storeView->m_className, "SequenceKeyframeStore");
    EXPECT_STREQ(storeView->m_prototype->m_className, "[[Object]]");
    RefDynamicArrayOfRValue* list = m_values.Array({SequenceViewTest_Object(keyframe)});
    SequenceViewTest_Set(storeView, "keyframes", ArrayValue(list));
    EXPECT_EQ(store->GetKeyframeCount(), 1);
    EXPECT_EQ(GetObjects(storeView, "keyframes"), std::vector<QKObjectBase*>{keyframe});

    QKObjectBase* instance = SequenceView_Of(SequenceManager::CreateInstance());
    EXPECT_EQ(GetReal(instance, "event_data"), -1);
    EventMapSources sources;
    sources.eventData = [] { return 7; };
    sources.asyncLoad = [] { return 9; };
    Variable_SetEventMapSources(sources);
    EXPECT_EQ(GetReal(instance, "event_data"), 7);
    EXPECT_EQ(GetReal(instance, "async_load"), 9);
}
