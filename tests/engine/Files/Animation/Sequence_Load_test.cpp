// Reading sequences from the SEQN chunk: record fields, track order, keyframes of every kind,
// embedded curves, links and damage.
#include <gtest/gtest.h>

#include "Files/Animation/AnimCurve_Main.h"
#include "Files/Animation/Sequence_Load.h"
#include "Files/Animation/Sequence_Object.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

struct SequenceChunk : ::testing::Test {
    void SetUp() override {
        Sequence_RegisterLoader();
        AnimCurve_RegisterLoader();
    }
    void TearDown() override {
        Sequences_FreeAll();
        GameData_Free();
    }
};

datafile::SequenceTrackDesc NamedTrack(const char* model, const char* name) {
    datafile::SequenceTrackDesc track;
    track.model = model;
    track.name = name;
    return track;
}

datafile::SequenceKeyframeDesc OneKey(float frame, float length, datafile::SequenceKeyDesc key) {
    datafile::SequenceKeyframeDesc keyframe;
    keyframe.frame = frame;
    keyframe.length = length;
    keyframe.channels = {key};
    return keyframe;
}

std::vector<std::string> TrackNames(const std::vector<std::unique_ptr<CSequenceBaseTrack>>& tracks) {
    std::vector<std::string> names;
    for (const auto& track : tracks) names.push_back(track->m_name);
    return names;
}

}  // namespace

TEST_F(SequenceChunk, RecordFieldsEventsAndTrackOrder) {
    datafile::SequenceDesc sequence;
    sequence.name = "seqIntro";
    sequence.playbackMode = 1;
    sequence.playbackSpeed = 60;
    sequence.playbackSpeedType = 1;
    sequence.length = 60;
    sequence.xOrigin = 4;
    sequence.yOrigin = -2;
    sequence.volume = 0.5f;
    datafile::SequenceKeyDesc messages;
    messages.messages = {"one", "two"};
    datafile::SequenceKeyDesc other;
    other.messages = {"dropped"};
    sequence.messages = {OneKey(59.9999f, 5, messages), OneKey(10, 1, other), OneKey(10, 1, messages)};
    sequence.tracks = {NamedTrack("GroupTrack", "A"), NamedTrack("GroupTrack", "B"), NamedTrack("GroupTrack", "C")};
    sequence.tracks[0].subTracks = {NamedTrack("RealTrack", "x"), NamedTrack("RealTrack", "y")};
    sequence.eventFunctions = {{3, "tsl_step"}, {-1, "tsl_named"}, {5, std::nullopt}, {4, ""}};
    datafile::SequenceKeyDesc moment;
    moment.text = "tsl_moment";
    datafile::SequenceKeyDesc unnamed;
    sequence.moments = {OneKey(2, 3, moment), OneKey(4, 1, unnamed)};
    datafile::SequenceDesc empty;
    empty.empty = true;
    datafile::GameDataDescription game;
    game.sequences = {sequence, empty};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();

    EXPECT_EQ(Sequence_FileCount(), 2);
    ASSERT_TRUE(Sequence_Exists(1));  // an offset of 0 still makes a sequence
    EXPECT_EQ(SequenceManager::GetSequence(1)->m_playbackSpeed, 30.0f);
    EXPECT_EQ(Sequence_FindIndex("seqIntro"), 0);
    const CSequence* loaded = SequenceManager::GetSequence(0);
    EXPECT_TRUE(loaded->m_loadedFromFile);
    EXPECT_EQ(loaded->m_playbackMode, 1);
    EXPECT_EQ(loaded->m_playbackSpeedType, 1);
    EXPECT_EQ(loaded->m_xOrigin, 4.0f);
    EXPECT_EQ(loaded->m_yOrigin, -2.0f);
    EXPECT_EQ(loaded->m_volume, 0.5f);
    ASSERT_EQ(loaded->m_messageEvents.GetKeyframeCount(), 2);
    const auto* late = loaded->m_messageEvents.At(1);
    EXPECT_EQ(late->m_frame, 60.0f);  // snapped onto the length
    EXPECT_EQ(late->m_length, 0.0f);
    EXPECT_EQ(loaded->m_messageEvents.At(0)->FirstKey()->m_messages, std::vector<std::string>{"dropped"});
    EXPECT_EQ(late->FirstKey()->m_messages, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(TrackNames(loaded->m_tracks), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(TrackNames(loaded->m_tracks[2]->m_children), (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(loaded->m_tracks[2]->m_children[0]->m_parent, loaded->m_tracks[2].get());
    EXPECT_EQ(loaded->m_namedEventFunctions, 2);
    EXPECT_EQ(loaded->m_eventFunctionNames.size(), 1u);
    ASSERT_EQ(loaded->m_moments.GetKeyframeCount(), 2);
    EXPECT_EQ(loaded->m_moments.At(0)->FirstKey()->m_eventName, "tsl_moment");
    EXPECT_FALSE(loaded->m_moments.At(1)->FirstKey()->m_hasEventName);
}

TEST_F(SequenceChunk, KeyframesOfEveryKindAndEmbeddedCurves) {
    datafile::SequenceDesc sequence;
    datafile::SequenceKeyDesc key;
    key.index = 256;  // a bool reads its low byte only
    key.emitterIndex = 3;
    key.playbackMode = 1;
    key.value = 2.5f;
    key.colour = 0x80FF0000u;
    key.text = "text";
    datafile::SequenceTrackDesc graphic = NamedTrack("GraphicTrack", "g");
    graphic.keyframes = {OneKey(0, 10, key), OneKey(0, 4, key)};  // the second is refused
    graphic.keyframes[0].disabled = true;
    datafile::SequenceTrackDesc audio = NamedTrack("AudioTrack", "a");
    audio.keyframes = {OneKey(0, 1, key)};
    datafile::SequenceTrackDesc boolean = NamedTrack("BoolTrack", "b");
    boolean.keyframes = {OneKey(0, 1, key)};
    datafile::SequenceTrackDesc text = NamedTrack("StringTrack", "s");
    text.keyframes = {OneKey(0, 1, key)};
    datafile::SequenceTrackDesc real = NamedTrack("RealTrack", "r");
    real.interpolation = 1;
    datafile::SequenceKeyDesc curved = key;
    curved.embeddedCurve = datafile::CurveDesc{std::nullopt, {{"c", 0, 16, {{0, 1}, {1, 3}}}}};
    real.keyframes = {OneKey(0, 10, curved)};
    datafile::SequenceTrackDesc colour = NamedTrack("ColourTrack", "c");
    colour.keyframes = {OneKey(0, 1, key)};
    colour.ownedCurves = {datafile::CurveDesc{std::nullopt, {{"o", 1, 4, {{0, 0}, {1, 1}}}}}};
    sequence.tracks = {graphic, audio, boolean, text, real, colour};
    datafile::GameDataDescription game;
    game.sequences = {sequence};
    ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
    const CSequence* loaded = SequenceManager::GetSequence(0);
    ASSERT_EQ(loaded->m_tracks.size(), 6u);
    auto* colourTrack = static_cast<CSequenceColorTrack*>(loaded->m_tracks[0].get());
    auto* realTrack = static_cast<CSequenceRealTrack*>(loaded->m_tracks[1].get());
    auto* textTrack = static_cast<CSequenceStringTrack*>(loaded->m_tracks[2].get());
    auto* boolTrack = static_cast<CSequenceBoolTrack*>(loaded->m_tracks[3].get());
    auto* audioTrack = static_cast<CSequenceAudioTrack*>(loaded->m_tracks[4].get());
    auto* graphicTrack = static_cast<CSequenceGraphicTrack*>(loaded->m_tracks[5].get());
    ASSERT_EQ(graphicTrack->m_store.GetKeyframeCount(), 1);
    EXPECT_EQ(graphicTrack->m_store.At(0)->m_length, 10.0f);
    EXPECT_TRUE(graphicTrack->m_store.At(0)->m_disabled);
    EXPECT_EQ(graphicTrack->m_store.At(0)->FirstKey()->m_spriteIndex, 256);
    const CAudioTrackKey* sound = audioTrack->m_store.At(0)->FirstKey();
    EXPECT_EQ(sound->m_soundIndex, 256);
    EXPECT_EQ(sound->m_emitterIndex, 3);
    EXPECT_EQ(sound->m_playbackMode, 1);
    EXPECT_FALSE(boolTrack->m_store.At(0)->FirstKey()->m_value);
    EXPECT_EQ(textTrack->m_store.At(0)->FirstKey()->m_value, "text");
    EXPECT_EQ(realTrack->m_interpolation, 1);
    const CRealTrackKey* realKey = realTrack->m_store.At(0)->FirstKey();
    ASSERT_NE(realKey->m_embeddedCurve, nullptr);
    EXPECT_EQ(realKey->m_embeddedCurve->m_index, -1);  // not in the curve table
    float value = 0;
    ASSERT_TRUE(realTrack->Evaluate(0, 5, 60, value));
    EXPECT_FLOAT_EQ(value, 2.0f);  // half-way along the curve over the keyframe
    EXPECT_EQ(colourTrack->m_store.At(0)->FirstKey()->m_colour, 0x80FF0000u);
    ASSERT_EQ(colourTrack->m_ownedCurves.size(), 1u);
    EXPECT_TRUE(AnimCurve_IsInTable(colourTrack->m_ownedCurves[0]));
}

TEST_F(SequenceChunk, LinksCountFromTheTrackCounterWhenLoadingBegan) {
    datafile::SequenceDesc sequence;
    datafile::SequenceTrackDesc owner = NamedTrack("RealTrack", "owner");
    datafile::SequenceKeyDesc key;
    key.value = 7;
    owner.keyframes = {OneKey(0, 1, key)};
    datafile::SequenceTrackDesc linked = NamedTrack("RealTrack", "linked");
    linked.tags = {{0, 0}, {1, 0}};
    linked.keyframes = {OneKey(3, 1, key)};  // goes to the linked track's store
    datafile::SequenceTrackDesc cycleA = NamedTrack("RealTrack", "cycleA");
    cycleA.tags = {{0, 3}};
    datafile::SequenceTrackDesc cycleB = NamedTrack("RealTrack", "cycleB");
    cycleB.tags = {{0, 2}};
    sequence.tracks = {owner, linked, cycleA, cycleB};
    datafile::GameDataDescription game;
    game.sequences = {sequence};
    // A second load (a relaunch) starts with a higher track counter.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(LoadGame(game).loaded) << GameData_FailureText();
        const CSequence* loaded = SequenceManager::GetSequence(0);
        CSequenceBaseTrack* ownerTrack = loaded->m_tracks[3].get();
        CSequenceBaseTrack* linkedTrack = loaded->m_tracks[2].get();
        EXPECT_EQ(linkedTrack->LinkTarget(), ownerTrack) << load;
        EXPECT_TRUE(linkedTrack->HasTag(TRACK_TAG_INVISIBLE));
        EXPECT_EQ(linkedTrack->KeyframeCount(), 2) << load;
        EXPECT_EQ(static_cast<CSequenceRealTrack*>(linkedTrack)->m_store.GetKeyframeCount(), 0);
        // A link cycle ends at the track before the cycle closes.
        CSequenceBaseTrack* a = loaded->m_tracks[1].get();
        EXPECT_EQ(a->LinkTarget(), loaded->m_tracks[0].get());
    }
}

TEST_F(SequenceChunk, DamageIsAClearErrorNamingTheSequence) {
    datafile::SequenceDesc sequence;
    sequence.name = "seqBroken";
    sequence.tracks = {NamedTrack("GraphicTrack", "g")};
    sequence.tracks[0].keyframes = {OneKey(0, 1, datafile::SequenceKeyDesc{})};
    datafile::GameDataDescription game;
    game.sequences = {sequence};

    datafile::GameDataDescription unknown = game;
    unknown.sequences[0].tracks[0].model = "WobbleTrack";
    EXPECT_FALSE(LoadGame(unknown).loaded);
    EXPECT_NE(GameData_FailureText().find("seqBroken"), std::string::npos) << GameData_FailureText();
    EXPECT_NE(GameData_FailureText().find("unknown kind"), std::string::npos);
    EXPECT_FALSE(Sequence_Exists(0));

    datafile::GameDataDescription deep = game;
    datafile::SequenceTrackDesc nest = NamedTrack("GroupTrack", "n");
    for (int i = 0; i < 80; ++i) {
        datafile::SequenceTrackDesc outer = NamedTrack("GroupTrack", "n");
        outer.subTracks = {nest};
        nest = outer;
    }
    deep.sequences[0].tracks = {nest};
    EXPECT_FALSE(LoadGame(deep).loaded);
    EXPECT_NE(GameData_FailureText().find("too deeply"), std::string::npos);

    // The track count, then the record offset, pointing far outside the file.
    for (int damage = 0; damage < 2; ++damage) {
        auto bytes = datafile::DataFile_Build(game);
        const auto chunk = datafile::DataFile_FindChunk(bytes, "SEQN");
        ASSERT_TRUE(chunk);
        const uint32_t record = datafile::DataFile_ReadU32(bytes, chunk->offset + 8);
        // The header is 9 words, then the message count (0), then the track count.
        datafile::DataFile_WriteU32(bytes, damage == 0 ? record + 40 : chunk->offset + 8,
                                    damage == 0 ? 0x40000000u : 0x7FFFFFF0u);
        EXPECT_FALSE(LoadGame(bytes).loaded) << damage;
        EXPECT_NE(GameData_FailureText().find("chunk SEQN"), std::string::npos) << GameData_FailureText();
    }
}
