// The sound system as start-up, the frame loop and shutdown call it.
//
// States: disabled ("-noaudio": no device, nearly every audio builtin returns at once), off
// (the options chunk's audio-system flag is clear: the device opens but nothing plays) and
// running. The mixer and its output device live from Audio_Init to SoundHardware_Free.
#pragma once

// Gives the sound, audio-data and audio-group chunks their loaders.
void Audio_RegisterLoaders();
// The audio system's set-up after the game's chunks are loaded (game preparation).
void Audio_Init();
// Loads the sounds of group 0 into the mixer and fills every group's sound list (after the
// sequences are prepared).
void Audio_PrepareSounds();
// The "audio_system_status" notice (event 75), posted once per game start in every state.
void Audio_PostStatusNotice();
// Once per frame, after the frame's time slot.
void Audio_Tick();
// Stops every voice (hard at the end of a game, soft for audio_stop_all).
void Audio_StopAll(bool hard = true);
// Stops the Ogg and sync-group threads and the group loads, frees the voices, sources and
// sounds, then closes the output device: no audio thread outlives what it reads.
void SoundHardware_Free();
// The debug overlay's two audio views: the mixer's sources and the sync groups.
void Audio_DrawDebugOverlay();
void Audio_DrawSyncDebugOverlay();
