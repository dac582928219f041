// The audio builtins' registration and the "-noaudio" answers.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Sound.h"
#include "engine/Files/Sound/Audio_TestSupport.h"

namespace {

class AudioBuiltinsTest : public AudioSystemTest {
protected:
    void SetUp() override {
        AudioSystemTest::SetUp();
        Sound_RegisterBuiltins();
    }
    void TearDown() override {
        Function_FreeTable();
        AudioSystemTest::TearDown();
    }

    // The builtin's result: its kind and number (kind 5 = undefined).
    RValue Call(const char* name, std::vector<RValue> args) {
        std::vector<RValue*> pointers;
        for (RValue& value : args) pointers.push_back(&value);
        RValue result;
        RValue_InitUndefined(&result);
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), Function_FindBuiltin(name),
                     pointers.data());
        return result;
    }
    static RValue Number(double real) {
        RValue value;
        RValue_InitUndefined(&value);
        RValue_SetReal(&value, real);
        return value;
    }
};

struct AudioBuiltinRow {
    const char* name;
    int32_t count;
};

// The audio builtins in registration order with their argument counts.
const AudioBuiltinRow kAudioBuiltinRows[] = {
    {"audio_play_sound", 3}, {"audio_play_sound_at", 9}, {"audio_play_sound_on", 4}, {"audio_stop_sound", 1},
    {"audio_stop_all", 0}, {"audio_pause_sound", 1}, {"audio_resume_sound", 1}, {"audio_pause_all", 0},
    {"audio_resume_all", 0}, {"audio_is_playing", 1}, {"audio_is_paused", 1}, {"audio_exists", 1},
    {"audio_sound_is_playable", 1}, {"audio_get_type", 1}, {"audio_get_name", 1}, {"audio_sound_gain", 3},
    {"audio_sound_get_gain", 1}, {"audio_sound_pitch", 2}, {"audio_sound_get_pitch", 1}, {"audio_sound_length", 1},
    {"audio_sound_set_track_position", 2}, {"audio_sound_get_track_position", 1},
    {"audio_sound_get_listener_mask", 1}, {"audio_sound_set_listener_mask", 2}, {"audio_channel_num", 1},
    {"audio_system", 0}, {"audio_system_is_available", 0}, {"audio_emitter_create", 0}, {"audio_emitter_free", 1},
    {"audio_emitter_exists", 1}, {"audio_emitter_position", 4}, {"audio_emitter_velocity", 4},
    {"audio_emitter_gain", 2}, {"audio_emitter_pitch", 2}, {"audio_emitter_falloff", 4},
    {"audio_emitter_get_gain", 1}, {"audio_emitter_get_pitch", 1}, {"audio_emitter_get_x", 1},
    {"audio_emitter_get_y", 1}, {"audio_emitter_get_z", 1}, {"audio_emitter_get_vx", 1}, {"audio_emitter_get_vy", 1},
    {"audio_emitter_get_vz", 1}, {"audio_emitter_get_listener_mask", 1}, {"audio_emitter_set_listener_mask", 2},
    {"audio_falloff_set_model", 1}, {"audio_listener_position", 3}, {"audio_listener_velocity", 3},
    {"audio_listener_orientation", 6}, {"audio_listener_set_position", 4}, {"audio_listener_set_velocity", 4},
    {"audio_listener_set_orientation", 7}, {"audio_listener_get_data", 1}, {"audio_get_listener_count", 0},
    {"audio_get_listener_info", 1}, {"audio_get_listener_mask", 0}, {"audio_set_listener_mask", 1},
    {"audio_master_gain", 1}, {"audio_set_master_gain", 2}, {"audio_get_master_gain", 1}, {"audio_group_load", 1},
    {"audio_group_unload", 1}, {"audio_group_is_loaded", 1}, {"audio_group_load_progress", 1},
    {"audio_group_name", 1}, {"audio_group_stop_all", 1}, {"audio_group_set_gain", 3},
    {"audio_create_buffer_sound", 6}, {"audio_free_buffer_sound", 1}, {"audio_create_play_queue", 3},
    {"audio_free_play_queue", 1}, {"audio_queue_sound", 4}, {"audio_start_recording", 1},
    {"audio_stop_recording", 1}, {"audio_get_recorder_count", 0}, {"audio_get_recorder_info", 1},
    {"audio_create_stream", 1}, {"audio_destroy_stream", 1}, {"audio_create_sync_group", 1},
    {"audio_destroy_sync_group", 1}, {"audio_play_in_sync_group", 4}, {"audio_start_sync_group", 1},
    {"audio_stop_sync_group", 1}, {"audio_pause_sync_group", 1}, {"audio_resume_sync_group", 1},
    {"audio_sync_group_is_playing", 1}, {"audio_sync_group_get_track_pos", 1}, {"audio_sync_group_debug", 1},
    {"audio_debug", 1}, {"audio_play_music", 2}, {"audio_stop_music", 0}, {"audio_pause_music", 0},
    {"audio_resume_music", 0}, {"audio_music_gain", 2}, {"audio_music_is_playing", 0}, {"MCI_command", 1},
};

}  // namespace

TEST_F(AudioBuiltinsTest, EveryBuiltinIsRegisteredInOrderWithItsCount) {
    const int32_t first = Function_FindBuiltin("audio_play_sound");
    ASSERT_GE(first, 0);
    EXPECT_EQ(Function_Count() - first, static_cast<int32_t>(std::size(kAudioBuiltinRows)));
    for (size_t i = 0; i < std::size(kAudioBuiltinRows); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t count = -2;
        ASSERT_TRUE(Function_GetEntry(first + static_cast<int32_t>(i), &entry, &routine, &count));
        EXPECT_STREQ(entry->name, kAudioBuiltinRows[i].name);
        EXPECT_EQ(count, kAudioBuiltinRows[i].count) << kAudioBuiltinRows[i].name;
    }
}

TEST_F(AudioBuiltinsTest, NoAudioLeavesResultsUndefinedExceptTheFew) {
    Options_Get().audio = false;
    Start(GameWithTones(1));
    EXPECT_EQ(Call("audio_play_sound", {Number(0), Number(1), Number(0)}).kind, 5u);
    EXPECT_EQ(Call("audio_system", {}).kind, 5u);
    EXPECT_EQ(Call("audio_system_is_available", {}).real, 1.0);
    const RValue playable = Call("audio_sound_is_playable", {Number(0)});
    EXPECT_EQ(playable.kind, 0u);
    EXPECT_EQ(playable.real, 0.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("audio_stop_recording", {Number(0)}).real, -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_stop_recording : recorder 0 is not currently recording\n");
    RValue reply = Call("MCI_command", {Number(1)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&reply), "");
    RValue_Free(&reply);
}

TEST_F(AudioBuiltinsTest, OffAndRunningAnswers) {
    g_GameOptions.flags &= ~static_cast<uint64_t>(kOptionAudioGroups);
    Start(GameWithTones(1));
    EXPECT_EQ(Call("audio_play_sound", {Number(0), Number(1), Number(0)}).real, -1.0);
    EXPECT_EQ(Call("audio_system", {}).real, 0.0);
    EXPECT_EQ(Call("audio_emitter_create", {}).real, -1.0);
    RValue name = Call("audio_get_name", {Number(0)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&name), "<undefined>");
    RValue_Free(&name);
    SoundHardware_Free();
    g_GameOptions.flags |= kOptionAudioGroups;
    Start(GameWithTones(1));
    const double voice = Call("audio_play_sound", {Number(0), Number(1), Number(0)}).real;
    EXPECT_EQ(voice, 400001.0);
    name = Call("audio_get_name", {Number(voice)});
    EXPECT_STREQ(RValue_GetCStringOrEmpty(&name), "snd0");
    RValue_Free(&name);
    EXPECT_EQ(Call("audio_is_playing", {Number(voice)}).real, 1.0);
    EXPECT_EQ(Call("audio_get_type", {Number(0)}).real, 0.0);
    EXPECT_EQ(Call("audio_get_type", {Number(5)}).real, -1.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("audio_music_is_playing", {}).real, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "audio_music_is_playing :: deprecated function\n");
}
