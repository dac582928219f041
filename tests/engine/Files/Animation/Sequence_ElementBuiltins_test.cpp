// The sequence element builtins called by name: creation, placement with change flags, head
// position and direction rules, play and pause, and the texts of misses.
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_Update.h"
#include "Files/Run/Run_Step.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

namespace {

class SequenceElementBuiltins : public LayerBuiltinTest {
protected:
    void SetUp() override {
        LayerBuiltinTest::SetUp();
        Sequence_Install();
        sequence = SequenceManager::CreateSequence();
        sequence->m_name = "seqDoor";
        sequence->m_hasName = true;
        sequence->m_length = 30;
        sequence->m_playbackSpeed = 1;
        sequence->m_playbackSpeedType = 1;
        layer = Real("layer_create", {0, "doors"});
        element = Real("layer_sequence_create", {layer, 12.5, 8, "seqDoor"});
    }
    void TearDown() override {
        LayerBuiltinTest::TearDown();
        Sequences_FreeAll();
        Room_SetServices({});
        Run_ClearStepHooks();
        Variable_ClearEventMapSources();
    }

    CSequenceInstance* Instance() {
        auto* found = static_cast<CLayerSequenceElement*>(Layer_GetElement(room, static_cast<int32_t>(element), nullptr));
        return found == nullptr ? nullptr : SequenceManager::GetInstance(found->m_sequenceInstance);
    }

    CSequence* sequence = nullptr;
    double layer = -1;
    double element = -1;
};

}  // namespace

TEST_F(SequenceElementBuiltins, CreateFindsTheSequenceByNameOrIndex) {
    ASSERT_GE(element, 0);
    EXPECT_EQ(Real("layer_sequence_exists", {layer, element}), 1);
    EXPECT_EQ(Real("layer_sequence_exists", {layer, element + 100}), 0);
    EXPECT_TRUE(Call("sequence_instance_exists", {0}).real > 0.5);
    EXPECT_FALSE(Call("sequence_instance_exists", {5}).real > 0.5);
    EXPECT_EQ(Real("layer_sequence_get_x", {element}), 12.5);
    EXPECT_EQ(Real("layer_sequence_get_length", {element}), 30);
    const double byIndex = Real("layer_sequence_create", {layer, 0, 0, 0});
    EXPECT_GE(byIndex, 0);
    EXPECT_EQ(Error("layer_sequence_create", {layer, 0, 0, "seqMissing"}),
              "layer_sequence_create() - couldn't find specified sequence\n");
    EXPECT_EQ(Error("layer_sequence_create", {"nowhere", 0, 0, 0}),
              "layer_sequence_create() - could not find specified layer in current room");
    EXPECT_EQ(Error("layer_sequence_pause", {}), "layer_sequence_pause() - wrong number of arguments");
    Real("layer_sequence_destroy", {byIndex});
    EXPECT_EQ(Real("layer_sequence_exists", {layer, byIndex}), 0);
}

TEST_F(SequenceElementBuiltins, PlacementSetsChangeFlagsAndMissesPrint) {
    auto* found = static_cast<CLayerSequenceElement*>(Layer_GetElement(room, static_cast<int32_t>(element), nullptr));
    Real("layer_sequence_y", {element, 4});
    EXPECT_EQ(found->m_changeFlags, SEQUENCE_ELEMENT_POSITION_SET);
    Real("layer_sequence_xscale", {element, 2});
    Real("layer_sequence_angle", {element, 90});
    EXPECT_EQ(found->m_changeFlags, 0x4000 | 0x8000 | 0x80000);
    EXPECT_EQ(Real("layer_sequence_get_xscale", {element}), 2);
    EXPECT_EQ(Real("layer_sequence_get_angle", {element}), 90);
    EXPECT_EQ(Printed([&] { Real("layer_sequence_x", {element + 50, 1}); }),
              "layer_sequence_x() - invalid sequence element specified");
    EXPECT_EQ(Printed([&] { Real("layer_sequence_speedscale", {element + 50, 1}); }), "");
    EXPECT_EQ(Real("layer_sequence_get_headdir", {element + 50}), 1);
    EXPECT_EQ(Real("layer_sequence_get_headpos", {element + 50}), -1);
}

TEST_F(SequenceElementBuiltins, HeadPositionDirectionAndPlayRules) {
    CSequenceInstance* instance = Instance();
    ASSERT_NE(instance, nullptr);
    struct HeadCase {
        double requested;
        float expected;
    };
    for (const HeadCase& test : {HeadCase{-5, 0}, {12, 12}, {99, 30}, {std::nan(""), 0}}) {
        Real("layer_sequence_headpos", {element, test.requested});
        EXPECT_EQ(instance->m_headPosition, test.expected) << test.requested;
        EXPECT_EQ(instance->m_previousHeadPosition, test.expected) << test.requested;
    }
    Real("layer_sequence_headdir", {element, -3});
    EXPECT_EQ(Real("layer_sequence_get_headdir", {element}), -1);
    Real("layer_sequence_headdir", {element, 0});
    EXPECT_EQ(Real("layer_sequence_get_headdir", {element}), -1);
    Real("layer_sequence_headdir", {element, 0.25});
    EXPECT_EQ(Real("layer_sequence_get_headdir", {element}), 1);

    Real("layer_sequence_pause", {element});
    EXPECT_EQ(Real("layer_sequence_is_paused", {element}), 1);
    instance->m_headPosition = 17;
    Real("layer_sequence_play", {element});  // not finished: only unpaused
    EXPECT_EQ(Real("layer_sequence_is_paused", {element}), 0);
    EXPECT_EQ(instance->m_headPosition, 17.0f);
    instance->m_finished = true;
    Real("layer_sequence_play", {element});
    EXPECT_EQ(instance->m_headPosition, 0.0f);
    EXPECT_EQ(Real("layer_sequence_is_finished", {element}), 0);
    instance->m_finished = true;
    instance->m_headDirection = -1;
    Real("layer_sequence_play", {element});
    EXPECT_EQ(instance->m_headPosition, 29.0f);
    Real("layer_sequence_speedscale", {element, 0.5});
    EXPECT_EQ(Real("layer_sequence_get_speedscale", {element}), 0.5);
}
