// Audio groups from their files, and damaged sound chunks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

class AudioGroupTest : public AudioSystemTest {
protected:
    // Sound 0 in group 0 (data in the game file), sound 1 in group 1 (data in its file).
    datafile::GameDataDescription GameWithGroup() {
        datafile::GameDataDescription game = GameWithTones(1);
        datafile::SoundDesc music;
        music.name = "music";
        music.fileName = "music.wav";
        music.audioGroup = 1;
        music.audioIndex = 0;
        game.sounds.push_back(music);
        game.audioGroups = {"audiogroup_default", "music_group", "broken_group", "missing_group"};
        datafile::SoundDesc broken = music;
        broken.name = "broken";
        broken.audioGroup = 2;
        game.sounds.push_back(broken);
        datafile::SoundDesc missing = music;
        missing.name = "missing";
        missing.audioGroup = 3;
        game.sounds.push_back(missing);
        m_folder.Write("audiogroup1.dat",
                       datafile::DataFile_BuildAudioGroupFile({datafile::DataFile_WavImage16(1, 48000, AudioTestTone(48000))}));
        return game;
    }

    // Waits (bounded) for the group's load thread to end.
    static bool LoadThreadEnded(int32_t index) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const CAudioGroup& group = *Audio_State().groups[static_cast<size_t>(index)];
        while (group.loadThread->IsRunning()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

}  // namespace

TEST_F(AudioGroupTest, AGroupLoadsOnItsThreadAndIsAnnouncedInTheNextTick) {
    Start(GameWithGroup());
    EXPECT_FALSE(AudioGroup_LoadGroup(0));
    EXPECT_TRUE(AudioGroup_IsLoaded(0));
    EXPECT_EQ(AudioGroup_LoadProgress(0), 100);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "music: Audio Group 1 is not loaded\n");

    testing::internal::CaptureStdout();
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    EXPECT_FALSE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(LoadThreadEnded(1));
    EXPECT_FALSE(AudioGroup_IsLoaded(1));
    EXPECT_TRUE(AudioTestEvents().empty());
    Tick();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Audio group 1 -> Loading...\n"), std::string::npos);
    EXPECT_NE(log.find("Audio group 1 -> Loaded\n"), std::string::npos);
    ASSERT_EQ(AudioTestEvents().size(), 1u);
    EXPECT_EQ(AudioTestEvents()[0].number, 72);
    EXPECT_EQ(AudioTestEvents()[0].values["type"], "audiogroup_load");
    EXPECT_EQ(AudioTestEvents()[0].values["group_id"], "1");
    EXPECT_TRUE(AudioGroup_IsLoaded(1));
    EXPECT_EQ(AudioGroup_LoadProgress(1), 100);
    EXPECT_STREQ(AudioGroup_GetName(1), "music_group");
    EXPECT_STREQ(AudioGroup_GetName(9), "<undefined>");
    EXPECT_GT(Audio_PlaySimpleSound(1, 1, 1), 0);
}

TEST_F(AudioGroupTest, UnloadingWaitsForTheGroupsVoices) {
    Start(GameWithGroup());
    ASSERT_TRUE(AudioGroup_LoadGroup(1));
    ASSERT_TRUE(LoadThreadEnded(1));
    Tick();
    const int32_t id = Audio_PlaySimpleSound(1, 1, 1);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AudioGroup_Unload(1));
    EXPECT_FALSE(Audio_IsPlaying(id));  // soft-stopped
    Tick();
    EXPECT_EQ(Audio_State().groups[1]->state, kAudioGroupUnloading);
    Tick();
    Tick();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Audio group 1 -> Unloading...\n"), std::string::npos);
    EXPECT_NE(log.find("Audio group 1 -> Unloaded\n"), std::string::npos);
    EXPECT_FALSE(AudioGroup_IsLoaded(1));
    EXPECT_TRUE(AudioGroup_LoadGroup(1));  // and it may load again
    ASSERT_TRUE(LoadThreadEnded(1));
}

TEST_F(AudioGroupTest, DamagedOrMissingGroupFilesAreRefused) {
    Start(GameWithGroup());
    std::vector<uint8_t> wrongTag = datafile::DataFile_BuildAudioGroupFile({std::vector<uint8_t>(8, 1)});
    wrongTag[8] = 'X';
    std::vector<uint8_t> entryPastEnd = datafile::DataFile_BuildAudioGroupFile({std::vector<uint8_t>(8, 1)});
    datafile::DataFile_WriteU32(entryPastEnd, 20, 0x7FFFFFF0);  // the entry's offset
    std::vector<uint8_t> sizePastEnd = datafile::DataFile_BuildAudioGroupFile({std::vector<uint8_t>(8, 1)});
    datafile::DataFile_WriteU32(sizePastEnd, datafile::DataFile_ReadU32(sizePastEnd, 20), 0xFFFFFFFF);
    std::vector<uint8_t> countPastEnd = datafile::DataFile_BuildAudioGroupFile({});
    datafile::DataFile_WriteU32(countPastEnd, 16, 1000);
    for (const auto& bytes : {wrongTag, entryPastEnd, sizePastEnd, countPastEnd, std::vector<uint8_t>(10, 0)}) {
        m_folder.Write("audiogroup2.dat", bytes);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(AudioGroup_LoadGroup(2));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("Format error loading audiogroup2.dat\n"), std::string::npos) << log;
        EXPECT_EQ(Audio_State().groups[2]->state, kAudioGroupUnloaded);
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(AudioGroup_LoadGroup(3));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load audiogroup3.dat\n");
}

TEST_F(AudioGroupTest, WithoutAGroupChunkEverySoundIsInGroupZero) {
    datafile::GameDataDescription game = GameWithTones(1);
    game.sounds[0].audioGroup = 4;
    Start(game);
    EXPECT_EQ(Audio_GetSound(0)->audioGroup, 0);
    const int32_t id = Audio_PlaySimpleSound(0, 1, 0);
    EXPECT_TRUE(Audio_IsPlaying(id));
}

TEST_F(AudioGroupTest, DamagedSoundChunksAreLoadErrors) {
    const datafile::GameDataDescription game = GameWithTones(2);
    const std::vector<uint8_t> good = datafile::DataFile_Build(game);
    const auto sond = datafile::DataFile_FindChunk(good, "SOND");
    const auto audo = datafile::DataFile_FindChunk(good, "AUDO");
    ASSERT_TRUE(sond && audo);
    const struct {
        const char* name;
        const char* tag;
        uint32_t at;
        uint32_t value;
    } cases[] = {
        {"sound count past the chunk", "SOND", sond->offset, 1000},
        {"sound record outside the file", "SOND", sond->offset + 4, 0xFFFFFF00},
        {"sound name outside the file", "SOND", datafile::DataFile_ReadU32(good, sond->offset + 4), 0xFFFFFF00},
        {"audio count past the chunk", "AUDO", audo->offset, 0x40000000},
        {"audio entry outside the file", "AUDO", audo->offset + 4, 0xFFFFFFF0},
        {"audio entry size past the file", "AUDO", datafile::DataFile_ReadU32(good, audo->offset + 4), 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        datafile::DataFile_WriteU32(bytes, c.at, c.value);
        GameFileImage image(bytes.data(), static_cast<uint32_t>(bytes.size()));
        GameChunk chunk;
        const auto location = datafile::DataFile_FindChunk(bytes, "SOND");
        chunk.offset = location->offset;
        chunk.size = location->size;
        GameData_ClearFailure();
        testing::internal::CaptureStdout();
        bool loaded = Audio_Load(image, chunk);
        if (loaded && std::string(c.tag) == "AUDO") {
            const auto audio = datafile::DataFile_FindChunk(bytes, "AUDO");
            chunk.offset = audio->offset;
            chunk.size = audio->size;
            loaded = Audio_LoadAudioChunk(image, chunk);
        }
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(GameData_LoadFailed());
    }
    GameData_ClearFailure();
}
