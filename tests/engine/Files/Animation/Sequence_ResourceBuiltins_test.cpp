// The sequence and curve builtins of the resource area over indices and track ids.
#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Sequence_TestSupport.h"
#include "engine/Files/Function/Function_TestSupport.h"

namespace {

class SequenceResourceBuiltins : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        g_GameData.header.version2 = true;
        Resource_RegisterFunctions();
        loaded = SequenceManager::CreateSequence();
        loaded->m_name = "seqLoaded";
        loaded->m_hasName = true;
        loaded->m_length = 40;
        loaded->m_loadedFromFile = true;
        made = SequenceManager::CreateSequence();
        auto text = std::make_unique<CSequenceStringTrack>();
        textTrack = text.get();
        textTrack->m_name = "caption";
        KeyChannelMap<CStringTrackKey> channels;
        channels[0] = std::make_unique<CStringTrackKey>();
        channels[0]->m_value = "Hello";
        textTrack->m_store.AddKeyframe(5, 10, true, false, channels);
        auto nested = std::make_unique<CSequenceSequenceTrack>();
        nestedTrack = nested.get();
        KeyChannelMap<CSequenceTrackKey> nestedChannels;
        nestedChannels[0] = std::make_unique<CSequenceTrackKey>();
        nestedChannels[0]->m_sequence = 1;
        nestedTrack->m_store.AddKeyframe(0, 1, false, false, nestedChannels);
        for (int i = 0; i < 3; ++i) nestedTrack->m_ownedCurves.push_back(AnimCurve_Create());
        loaded->m_tracks.push_back(std::move(text));
        loaded->m_tracks.push_back(std::move(nested));
    }
    void TearDown() override {
        Sequences_FreeAll();
        BuiltinTest::TearDown();
    }

    CSequence* loaded = nullptr;
    CSequence* made = nullptr;
    CSequenceStringTrack* textTrack = nullptr;
    CSequenceSequenceTrack* nestedTrack = nullptr;
};

}  // namespace

TEST_F(SequenceResourceBuiltins, SettingsClampAndNamesFindSequences) {
    EXPECT_EQ(Real("sequence_get_length", {"seqLoaded"}), 40);
    Real("sequence_length", {1, -5});
    EXPECT_EQ(Real("sequence_get_length", {1}), 0);
    Real("sequence_fps", {1, -1});
    EXPECT_EQ(Real("sequence_get_fps", {1}), 0);
    Real("sequence_loopmode", {1, 2});
    EXPECT_EQ(Real("sequence_get_loopmode", {1}), 2);
    EXPECT_EQ(Text("sequence_get_name", {1}), "");
    Real("sequence_name", {1, "seqMade"});
    EXPECT_EQ(Text("sequence_get_name", {"seqMade"}), "seqMade");
    EXPECT_EQ(Real("sequence_get_length", {9}), -1);
    EXPECT_EQ(Error("sequence_get_fps", {}), "sequence_get_fps() - wrong number of arguments");
}

TEST_F(SequenceResourceBuiltins, DestroyKeepsFileSequencesAndCurves) {
    EXPECT_EQ(Error("sequence_destroy", {0}), "sequence_destroy() - can't delete a sequence created in the IDE");
    EXPECT_EQ(Error("sequence_destroy", {"seqNowhere"}), "sequence_destroy() - specified sequence not valid");
    EXPECT_EQ(Error("sequence_destroy", {}), "sequence_destroy() - requires a sequence ID or object");
    EXPECT_EQ(Real("sequence_exists", {1}), 1);
    EXPECT_EQ(Error("sequence_destroy", {1}), "");
    EXPECT_EQ(Real("sequence_exists", {1}), 0);
    CAnimCurve* fromFile = AnimCurve_Create();
    fromFile->m_loaded = true;
    EXPECT_EQ(Error("animcurve_destroy", {fromFile->m_index}),
              "animcurve_destroy() - can't delete a curve created in the IDE");
    EXPECT_EQ(Real("animcurve_exists", {fromFile->m_index}), 1);
    EXPECT_EQ(Real("animcurve_exists", {99}), 0);
}

TEST_F(SequenceResourceBuiltins, TracksAndKeyframeMaps) {
    const RValue& tracks = Call("sequence_get_tracks", {0});
    ASSERT_EQ(RValue_KindOf(&tracks), KIND_ARRAY);
    ASSERT_EQ(tracks.array->length, 2);
    EXPECT_EQ(tracks.array->items[0].real, textTrack->m_id);
    EXPECT_EQ(Text("sequence_track_get_name", {textTrack->m_id}), "caption");
    EXPECT_EQ(Real("sequence_track_get_type", {nestedTrack->m_id}), TRACK_TYPE_SEQUENCE);
    EXPECT_EQ(Real("sequence_track_get_numkeyframes", {textTrack->m_id}), 1);
    EXPECT_EQ(Real("sequence_track_get_numkeyframes", {-7}), 0);
    const RValue& curves = Call("sequence_track_get_animcurves", {nestedTrack->m_id});
    ASSERT_EQ(RValue_KindOf(&curves), KIND_ARRAY);
    EXPECT_EQ(curves.array->length, 3);

    const int32_t map = static_cast<int32_t>(Real("sequence_track_get_keyframe", {textTrack->m_id, 0}));
    EXPECT_EQ(SequenceTestMapValue(map, "value"), "Hello");
    EXPECT_EQ(SequenceTestMapValue(map, "key"), std::to_string(5.0));
    EXPECT_EQ(SequenceTestMapValue(map, "stretch"), std::to_string(1.0));
    const int32_t nestedMap = static_cast<int32_t>(Real("sequence_track_get_keyframe", {nestedTrack->m_id, 0}));
    EXPECT_EQ(DS_MapGetById(nestedMap)->Size(), 5);
    EXPECT_EQ(SequenceTestMapValue(nestedMap, "sequence_index"), std::to_string(1.0));
    EXPECT_EQ(Real("sequence_track_get_keyframe", {textTrack->m_id, 1}), -1);
    EXPECT_EQ(Real("sequence_track_get_keyframe", {textTrack->m_id, -1}), -1);
}
