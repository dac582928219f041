// The audio builtins: thin adapters that read their arguments, call the audio system and store
// the result. With "-noaudio" every one returns at once leaving its result undefined, except
// audio_system_is_available, audio_sound_is_playable, audio_stop_recording and MCI_command.
#include "Files/Function/Function_Sound.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Sound/Audio_BufferSound.h"
#include "Files/Sound/Audio_Emitter.h"
#include "Files/Sound/Audio_Internal.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Recording.h"
#include "Files/Sound/Audio_Sound.h"
#include "Files/Sound/Audio_Voice.h"
#include "Files/Support/Support_Console.h"

namespace {

bool SoundBuiltinDisabled() { return Audio_State().disabled; }

void SoundReturnBool(RValue* result, bool value) { Builtin_ReturnReal(result, value ? 1.0 : 0.0); }

// Declares a builtin that returns at once when audio is disabled, with its arguments padded to
// the registered count.
#define QK_SOUND_BUILTIN(name, count)                                          \
    void name##_Body(RValue* result, const RValue* a);                        \
    QK_BUILTIN(name) {                                                         \
        if (SoundBuiltinDisabled()) return;                                    \
        CBuiltinArgs<((count) > 0 ? (count) : 1)> padded(argc, args);          \
        name##_Body(result, padded.Values());                                  \
    }                                                                          \
    void name##_Body([[maybe_unused]] RValue* result, [[maybe_unused]] const RValue* a)

// ---- Sounds and voices ----

QK_SOUND_BUILTIN(F_audio_play_sound, 3) {
    Builtin_ReturnReal(result, Audio_PlaySimpleSound(QKGetInt32(a, 0), QKGetReal(a, 1), QKGetInt32(a, 2)));
}

QK_SOUND_BUILTIN(F_audio_play_sound_at, 9) {
    Builtin_ReturnReal(result, Audio_PlaySoundAt(QKGetInt32(a, 0), QKGetReal(a, 1), QKGetReal(a, 2), QKGetReal(a, 3),
                                                 QKGetReal(a, 4), QKGetReal(a, 5), QKGetReal(a, 6), QKGetInt32(a, 7),
                                                 QKGetReal(a, 8)));
}

QK_SOUND_BUILTIN(F_audio_play_sound_on, 4) {
    Builtin_ReturnReal(result, Audio_PlaySound(QKGetInt32(a, 0), QKGetInt32(a, 1), QKGetInt32(a, 2), QKGetReal(a, 3)));
}

QK_SOUND_BUILTIN(F_audio_stop_sound, 1) { Audio_StopSound(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_stop_all, 0) { Audio_StopAll(false); }
QK_SOUND_BUILTIN(F_audio_pause_sound, 1) { Audio_PauseSound(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_resume_sound, 1) { Audio_ResumeSound(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_pause_all, 0) { Audio_PauseAll(); }
QK_SOUND_BUILTIN(F_audio_resume_all, 0) { Audio_ResumeAll(); }
QK_SOUND_BUILTIN(F_audio_is_playing, 1) { SoundReturnBool(result, Audio_IsPlaying(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_is_paused, 1) { SoundReturnBool(result, Audio_IsPaused(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_exists, 1) { SoundReturnBool(result, Audio_Exists(QKGetInt32(a, 0))); }

// Answers through the existence test, which is false when audio is disabled.
QK_BUILTIN(F_audio_sound_is_playable) {
    CBuiltinArgs<1> a(argc, args);
    SoundReturnBool(result, Audio_Exists(QKGetInt32(a.Values(), 0)));
}

QK_SOUND_BUILTIN(F_audio_get_type, 1) {
    const CSoundAsset* sound = Audio_Running() ? Audio_GetSound(Audio_ResolveSoundId(QKGetInt32(a, 0))) : nullptr;
    Builtin_ReturnReal(result, sound == nullptr ? -1.0 : (sound->streamed ? 1.0 : 0.0));
}

QK_SOUND_BUILTIN(F_audio_get_name, 1) {
    const int32_t id = Audio_ResolveSoundId(QKGetInt32(a, 0));
    RValue_SetString(result, Audio_Running() ? Sound_GetName(id) : "<undefined>");
}

QK_SOUND_BUILTIN(F_audio_sound_gain, 3) { Audio_SoundGain(QKGetInt32(a, 0), QKGetFloat(a, 1), QKGetInt32(a, 2)); }
QK_SOUND_BUILTIN(F_audio_sound_get_gain, 1) { Builtin_ReturnReal(result, Audio_GetSoundGain(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_sound_pitch, 2) { Audio_SoundPitch(QKGetInt32(a, 0), QKGetFloat(a, 1)); }
QK_SOUND_BUILTIN(F_audio_sound_get_pitch, 1) { Builtin_ReturnReal(result, Audio_GetSoundPitch(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_sound_length, 1) { Builtin_ReturnReal(result, Audio_SoundLength(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_sound_set_track_position, 2) { Audio_SetTrackPos(QKGetInt32(a, 0), QKGetFloat(a, 1)); }
QK_SOUND_BUILTIN(F_audio_sound_get_track_position, 1) { Builtin_ReturnReal(result, Audio_GetTrackPos(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_sound_get_listener_mask, 1) {
    Builtin_ReturnReal(result, Audio_GetVoiceListenerMask(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_sound_set_listener_mask, 2) { Audio_SetVoiceListenerMask(QKGetInt32(a, 0), QKGetInt32(a, 1)); }
QK_SOUND_BUILTIN(F_audio_channel_num, 1) { Audio_SetChannelCount(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_system, 0) { Builtin_ReturnReal(result, Audio_Running() ? 1.0 : 0.0); }

QK_BUILTIN(F_audio_system_is_available) { Builtin_ReturnReal(result, 1.0); }

// ---- Emitters and the listener ----

QK_SOUND_BUILTIN(F_audio_emitter_create, 0) { Builtin_ReturnReal(result, Audio_CreateEmitter()); }
QK_SOUND_BUILTIN(F_audio_emitter_free, 1) { Audio_FreeEmitter(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_emitter_exists, 1) { SoundReturnBool(result, Audio_EmitterExists(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_emitter_position, 4) {
    Audio_EmitterSetPosition(QKGetInt32(a, 0), static_cast<float>(QKGetReal(a, 1)), static_cast<float>(QKGetReal(a, 2)),
                             static_cast<float>(QKGetReal(a, 3)));
}
QK_SOUND_BUILTIN(F_audio_emitter_velocity, 4) {
    Audio_EmitterSetVelocity(QKGetInt32(a, 0), static_cast<float>(QKGetReal(a, 1)), static_cast<float>(QKGetReal(a, 2)),
                             static_cast<float>(QKGetReal(a, 3)));
}
QK_SOUND_BUILTIN(F_audio_emitter_gain, 2) { Audio_EmitterSetGain(QKGetInt32(a, 0), static_cast<float>(QKGetReal(a, 1))); }
QK_SOUND_BUILTIN(F_audio_emitter_pitch, 2) { Audio_EmitterSetPitch(QKGetInt32(a, 0), static_cast<float>(QKGetReal(a, 1))); }
QK_SOUND_BUILTIN(F_audio_emitter_falloff, 4) {
    Audio_EmitterSetFalloff(QKGetInt32(a, 0), static_cast<float>(QKGetReal(a, 1)), static_cast<float>(QKGetReal(a, 2)),
                            static_cast<float>(QKGetReal(a, 3)));
}
QK_SOUND_BUILTIN(F_audio_emitter_get_gain, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 6)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_pitch, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 7)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_x, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 0)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_y, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 1)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_z, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 2)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_vx, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 3)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_vy, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 4)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_vz, 1) { Builtin_ReturnReal(result, Audio_EmitterGet(QKGetInt32(a, 0), 5)); }
QK_SOUND_BUILTIN(F_audio_emitter_get_listener_mask, 1) {
    Builtin_ReturnReal(result, Audio_EmitterGetListenerMask(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_emitter_set_listener_mask, 2) {
    Audio_EmitterSetListenerMask(QKGetInt32(a, 0), QKGetInt32(a, 1));
}
QK_SOUND_BUILTIN(F_audio_falloff_set_model, 1) { Audio_SetFalloffModel(QKGetInt32(a, 0)); }

float SoundArgFloat(const RValue* a, int32_t index) { return static_cast<float>(QKGetReal(a, index)); }

QK_SOUND_BUILTIN(F_audio_listener_position, 3) {
    Audio_ListenerSetPosition(0, SoundArgFloat(a, 0), SoundArgFloat(a, 1), SoundArgFloat(a, 2));
}
QK_SOUND_BUILTIN(F_audio_listener_velocity, 3) {
    Audio_ListenerSetVelocity(0, SoundArgFloat(a, 0), SoundArgFloat(a, 1), SoundArgFloat(a, 2));
}
QK_SOUND_BUILTIN(F_audio_listener_orientation, 6) {
    const float values[6] = {SoundArgFloat(a, 0), SoundArgFloat(a, 1), SoundArgFloat(a, 2),
                             SoundArgFloat(a, 3), SoundArgFloat(a, 4), SoundArgFloat(a, 5)};
    Audio_ListenerSetOrientation(0, values);
}
QK_SOUND_BUILTIN(F_audio_listener_set_position, 4) {
    Audio_ListenerSetPosition(QKGetInt32(a, 0), SoundArgFloat(a, 1), SoundArgFloat(a, 2), SoundArgFloat(a, 3));
}
QK_SOUND_BUILTIN(F_audio_listener_set_velocity, 4) {
    Audio_ListenerSetVelocity(QKGetInt32(a, 0), SoundArgFloat(a, 1), SoundArgFloat(a, 2), SoundArgFloat(a, 3));
}
QK_SOUND_BUILTIN(F_audio_listener_set_orientation, 7) {
    const float values[6] = {SoundArgFloat(a, 1), SoundArgFloat(a, 2), SoundArgFloat(a, 3),
                             SoundArgFloat(a, 4), SoundArgFloat(a, 5), SoundArgFloat(a, 6)};
    Audio_ListenerSetOrientation(QKGetInt32(a, 0), values);
}
QK_SOUND_BUILTIN(F_audio_listener_get_data, 1) { Builtin_ReturnReal(result, Audio_ListenerData(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_get_listener_count, 0) { Builtin_ReturnReal(result, 1.0); }
QK_SOUND_BUILTIN(F_audio_get_listener_info, 1) { Builtin_ReturnReal(result, Audio_ListenerInfo(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_get_listener_mask, 0) { Builtin_ReturnReal(result, Audio_State().defaultListenerMask); }
QK_SOUND_BUILTIN(F_audio_set_listener_mask, 1) { Audio_State().defaultListenerMask = QKGetInt32(a, 0); }
QK_SOUND_BUILTIN(F_audio_master_gain, 1) { Audio_SetMasterGain(0, SoundArgFloat(a, 0)); }
QK_SOUND_BUILTIN(F_audio_set_master_gain, 2) { Audio_SetMasterGain(QKGetInt32(a, 0), SoundArgFloat(a, 1)); }
QK_SOUND_BUILTIN(F_audio_get_master_gain, 1) { Builtin_ReturnReal(result, Audio_GetMasterGain(QKGetInt32(a, 0))); }

// ---- Audio groups ----

QK_SOUND_BUILTIN(F_audio_group_load, 1) {
    SoundReturnBool(result, Audio_Running() && AudioGroup_LoadGroup(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_group_unload, 1) {
    SoundReturnBool(result, Audio_Running() && AudioGroup_Unload(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_group_is_loaded, 1) {
    SoundReturnBool(result, Audio_Running() && AudioGroup_IsLoaded(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_group_load_progress, 1) {
    Builtin_ReturnReal(result, Audio_Running() ? AudioGroup_LoadProgress(QKGetInt32(a, 0)) : 0);
}
QK_SOUND_BUILTIN(F_audio_group_name, 1) {
    RValue_SetString(result, Audio_Running() ? AudioGroup_GetName(QKGetInt32(a, 0)) : "<undefined>");
}
QK_SOUND_BUILTIN(F_audio_group_stop_all, 1) {
    if (Audio_Running()) AudioGroup_StopAll(QKGetInt32(a, 0));
}
QK_SOUND_BUILTIN(F_audio_group_set_gain, 3) {
    if (Audio_Running()) AudioGroup_SetGain(QKGetInt32(a, 0), QKGetFloat(a, 1), QKGetInt32(a, 2));
}

// ---- Buffer sounds and play queues ----

QK_SOUND_BUILTIN(F_audio_create_buffer_sound, 6) {
    if (!Audio_Running()) return Builtin_ReturnReal(result, -1.0);
    Builtin_ReturnReal(result, Audio_CreateBufferSound(QKGetInt32(a, 0), QKGetInt32(a, 1), QKGetInt32(a, 2),
                                                       QKGetInt32(a, 3), QKGetInt32(a, 4), QKGetInt32(a, 5)));
}
QK_SOUND_BUILTIN(F_audio_free_buffer_sound, 1) {
    Builtin_ReturnReal(result, Audio_Running() ? Audio_FreeBufferSound(QKGetInt32(a, 0)) : 0);
}
QK_SOUND_BUILTIN(F_audio_create_play_queue, 3) {
    if (!Audio_Running()) return Builtin_ReturnReal(result, -1.0);
    Builtin_ReturnReal(result, Audio_CreatePlayQueue(QKGetInt32(a, 0), QKGetInt32(a, 1), QKGetInt32(a, 2)));
}
QK_SOUND_BUILTIN(F_audio_free_play_queue, 1) {
    Builtin_ReturnReal(result, Audio_Running() ? Audio_FreePlayQueue(QKGetInt32(a, 0)) : 0);
}
QK_SOUND_BUILTIN(F_audio_queue_sound, 4) {
    if (!Audio_Running()) return Builtin_ReturnReal(result, -1.0);
    Builtin_ReturnReal(result, Audio_QueueSound(QKGetInt32(a, 0), QKGetInt32(a, 1), QKGetInt32(a, 2), QKGetInt32(a, 3)));
}

// ---- Recording ----

QK_SOUND_BUILTIN(F_audio_start_recording, 1) { Builtin_ReturnReal(result, Audio_StartRecording(QKGetInt32(a, 0))); }

QK_BUILTIN(F_audio_stop_recording) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Audio_StopRecording(QKGetInt32(a.Values(), 0)));
}

QK_SOUND_BUILTIN(F_audio_get_recorder_count, 0) { Builtin_ReturnReal(result, Audio_EnumerateRecorders()); }
QK_SOUND_BUILTIN(F_audio_get_recorder_info, 1) { Builtin_ReturnReal(result, Audio_RecorderInfo(QKGetInt32(a, 0))); }

// ---- Streams and sync groups ----

QK_SOUND_BUILTIN(F_audio_create_stream, 1) { Builtin_ReturnReal(result, Audio_CreateStream(QKGetString(a, 0))); }
QK_SOUND_BUILTIN(F_audio_destroy_stream, 1) { Builtin_ReturnReal(result, Audio_DestroyStream(QKGetInt32(a, 0))); }
QK_SOUND_BUILTIN(F_audio_create_sync_group, 1) {
    Builtin_ReturnReal(result, Audio_Running() ? Audio_Ogg().CreateSyncGroup(QKGetInt32(a, 0) > 0) : -1);
}
QK_SOUND_BUILTIN(F_audio_destroy_sync_group, 1) { Audio_Ogg().DestroySyncGroup(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_play_in_sync_group, 4) {
    Builtin_ReturnReal(result, Audio_PlayInSyncGroup(QKGetInt32(a, 0), QKGetInt32(a, 1)));
}
QK_SOUND_BUILTIN(F_audio_start_sync_group, 1) { Audio_Ogg().StartSyncGroup(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_stop_sync_group, 1) { Audio_Ogg().StopSyncGroup(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_pause_sync_group, 1) { Audio_Ogg().PauseSyncGroup(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_resume_sync_group, 1) { Audio_Ogg().ResumeSyncGroup(QKGetInt32(a, 0)); }
QK_SOUND_BUILTIN(F_audio_sync_group_is_playing, 1) {
    SoundReturnBool(result, Audio_Ogg().SyncGroupIsPlaying(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_sync_group_get_track_pos, 1) {
    Builtin_ReturnReal(result, Audio_Ogg().SyncGroupTrackPos(QKGetInt32(a, 0)));
}
QK_SOUND_BUILTIN(F_audio_sync_group_debug, 1) {
    const int32_t group = QKGetInt32(a, 0);
    Audio_Ogg().SetDebugSyncGroup(group);
    Options_Get().overlayFlags = group == -1 ? 0 : 32;
}

// ---- Other builtins ----

QK_SOUND_BUILTIN(F_audio_debug, 1) { Options_Get().overlayFlags = QKGetInt32(a, 0) > 0 ? kOverlayAudioDebug : 0; }

void SoundDeprecated(const char* name) { Console_Debug().Output("%s :: deprecated function\n", name); }

QK_SOUND_BUILTIN(F_audio_play_music, 2) { SoundDeprecated("audio_play_music"); }
QK_SOUND_BUILTIN(F_audio_stop_music, 0) { SoundDeprecated("audio_stop_music"); }
QK_SOUND_BUILTIN(F_audio_pause_music, 0) { SoundDeprecated("audio_pause_music"); }
QK_SOUND_BUILTIN(F_audio_resume_music, 0) { SoundDeprecated("audio_resume_music"); }
QK_SOUND_BUILTIN(F_audio_music_gain, 2) { SoundDeprecated("audio_music_gain"); }
QK_SOUND_BUILTIN(F_audio_music_is_playing, 0) {
    SoundDeprecated("audio_music_is_playing");
    Builtin_ReturnReal(result, 0.0);
}

// There is no multimedia command interface on this system: every command answers "".
QK_BUILTIN(F_MCI_command) {
    CBuiltinArgs<1> a(argc, args);
    QKGetString(a.Values(), 0);
    RValue_SetString(result, "");
}

#undef QK_SOUND_BUILTIN

const BuiltinTableEntry kSoundBuiltins[] = {
    {"audio_play_sound", F_audio_play_sound, 3},
    {"audio_play_sound_at", F_audio_play_sound_at, 9},
    {"audio_play_sound_on", F_audio_play_sound_on, 4},
    {"audio_stop_sound", F_audio_stop_sound, 1},
    {"audio_stop_all", F_audio_stop_all, 0},
    {"audio_pause_sound", F_audio_pause_sound, 1},
    {"audio_resume_sound", F_audio_resume_sound, 1},
    {"audio_pause_all", F_audio_pause_all, 0},
    {"audio_resume_all", F_audio_resume_all, 0},
    {"audio_is_playing", F_audio_is_playing, 1},
    {"audio_is_paused", F_audio_is_paused, 1},
    {"audio_exists", F_audio_exists, 1},
    {"audio_sound_is_playable", F_audio_sound_is_playable, 1},
    {"audio_get_type", F_audio_get_type, 1},
    {"audio_get_name", F_audio_get_name, 1},
    {"audio_sound_gain", F_audio_sound_gain, 3},
    {"audio_sound_get_gain", F_audio_sound_get_gain, 1},
    {"audio_sound_pitch", F_audio_sound_pitch, 2},
    {"audio_sound_get_pitch", F_audio_sound_get_pitch, 1},
    {"audio_sound_length", F_audio_sound_length, 1},
    {"audio_sound_set_track_position", F_audio_sound_set_track_position, 2},
    {"audio_sound_get_track_position", F_audio_sound_get_track_position, 1},
    {"audio_sound_get_listener_mask", F_audio_sound_get_listener_mask, 1},
    {"audio_sound_set_listener_mask", F_audio_sound_set_listener_mask, 2},
    {"audio_channel_num", F_audio_channel_num, 1},
    {"audio_system", F_audio_system, 0},
    {"audio_system_is_available", F_audio_system_is_available, 0},
    {"audio_emitter_create", F_audio_emitter_create, 0},
    {"audio_emitter_free", F_audio_emitter_free, 1},
    {"audio_emitter_exists", F_audio_emitter_exists, 1},
    {"audio_emitter_position", F_audio_emitter_position, 4},
    {"audio_emitter_velocity", F_audio_emitter_velocity, 4},
    {"audio_emitter_gain", F_audio_emitter_gain, 2},
    {"audio_emitter_pitch", F_audio_emitter_pitch, 2},
    {"audio_emitter_falloff", F_audio_emitter_falloff, 4},
    {"audio_emitter_get_gain", F_audio_emitter_get_gain, 1},
    {"audio_emitter_get_pitch", F_audio_emitter_get_pitch, 1},
    {"audio_emitter_get_x", F_audio_emitter_get_x, 1},
    {"audio_emitter_get_y", F_audio_emitter_get_y, 1},
    {"audio_emitter_get_z", F_audio_emitter_get_z, 1},
    {"audio_emitter_get_vx", F_audio_emitter_get_vx, 1},
    {"audio_emitter_get_vy", F_audio_emitter_get_vy, 1},
    {"audio_emitter_get_vz", F_audio_emitter_get_vz, 1},
    {"audio_emitter_get_listener_mask", F_audio_emitter_get_listener_mask, 1},
    {"audio_emitter_set_listener_mask", F_audio_emitter_set_listener_mask, 2},
    {"audio_falloff_set_model", F_audio_falloff_set_model, 1},
    {"audio_listener_position", F_audio_listener_position, 3},
    {"audio_listener_velocity", F_audio_listener_velocity, 3},
    {"audio_listener_orientation", F_audio_listener_orientation, 6},
    {"audio_listener_set_position", F_audio_listener_set_position, 4},
    {"audio_listener_set_velocity", F_audio_listener_set_velocity, 4},
    {"audio_listener_set_orientation", F_audio_listener_set_orientation, 7},
    {"audio_listener_get_data", F_audio_listener_get_data, 1},
    {"audio_get_listener_count", F_audio_get_listener_count, 0},
    {"audio_get_listener_info", F_audio_get_listener_info, 1},
    {"audio_get_listener_mask", F_audio_get_listener_mask, 0},
    {"audio_set_listener_mask", F_audio_set_listener_mask, 1},
    {"audio_master_gain", F_audio_master_gain, 1},
    {"audio_set_master_gain", F_audio_set_master_gain, 2},
    {"audio_get_master_gain", F_audio_get_master_gain, 1},
    {"audio_group_load", F_audio_group_load, 1},
    {"audio_group_unload", F_audio_group_unload, 1},
    {"audio_group_is_loaded", F_audio_group_is_loaded, 1},
    {"audio_group_load_progress", F_audio_group_load_progress, 1},
    {"audio_group_name", F_audio_group_name, 1},
    {"audio_group_stop_all", F_audio_group_stop_all, 1},
    {"audio_group_set_gain", F_audio_group_set_gain, 3},
    {"audio_create_buffer_sound", F_audio_create_buffer_sound, 6},
    {"audio_free_buffer_sound", F_audio_free_buffer_sound, 1},
    {"audio_create_play_queue", F_audio_create_play_queue, 3},
    {"audio_free_play_queue", F_audio_free_play_queue, 1},
    {"audio_queue_sound", F_audio_queue_sound, 4},
    {"audio_start_recording", F_audio_start_recording, 1},
    {"audio_stop_recording", F_audio_stop_recording, 1},
    {"audio_get_recorder_count", F_audio_get_recorder_count, 0},
    {"audio_get_recorder_info", F_audio_get_recorder_info, 1},
    {"audio_create_stream", F_audio_create_stream, 1},
    {"audio_destroy_stream", F_audio_destroy_stream, 1},
    {"audio_create_sync_group", F_audio_create_sync_group, 1},
    {"audio_destroy_sync_group", F_audio_destroy_sync_group, 1},
    {"audio_play_in_sync_group", F_audio_play_in_sync_group, 4},
    {"audio_start_sync_group", F_audio_start_sync_group, 1},
    {"audio_stop_sync_group", F_audio_stop_sync_group, 1},
    {"audio_pause_sync_group", F_audio_pause_sync_group, 1},
    {"audio_resume_sync_group", F_audio_resume_sync_group, 1},
    {"audio_sync_group_is_playing", F_audio_sync_group_is_playing, 1},
    {"audio_sync_group_get_track_pos", F_audio_sync_group_get_track_pos, 1},
    {"audio_sync_group_debug", F_audio_sync_group_debug, 1},
    {"audio_debug", F_audio_debug, 1},
    {"audio_play_music", F_audio_play_music, 2},
    {"audio_stop_music", F_audio_stop_music, 0},
    {"audio_pause_music", F_audio_pause_music, 0},
    {"audio_resume_music", F_audio_resume_music, 0},
    {"audio_music_gain", F_audio_music_gain, 2},
    {"audio_music_is_playing", F_audio_music_is_playing, 0},
    {"MCI_command", F_MCI_command, 1},
};

}  // namespace

void Sound_RegisterBuiltins() {
    // The registered state follows "-noaudio" from the start, before the audio system is set up.
    Audio_State().disabled = !Options_Get().audio;
    Function_AddTable(kSoundBuiltins);
}
