// The sound system as start-up, the frame loop and shutdown call it. The mixer and its output
// device are not built yet: this is the null device, which plays nothing and says so once on
// the debug console when the game's audio is set up.
#pragma once

// The audio system's set-up after the game's chunks are loaded.
void Audio_Init();
// The audio groups' set-up (after the sequences are prepared).
void AudioGroups_Init();
// Once per frame.
void Audio_Tick();
void Audio_StopAll();
// Releases the output device at shutdown.
void SoundHardware_Free();
// True while sound is set up on the null device (no output).
bool Audio_IsNullDevice();
