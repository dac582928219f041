#include "Files/Sound/Audio_Main.h"

#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"

namespace {

bool g_nullDevice = false;

}  // namespace

void Audio_Init() {
    // "-noaudio": every audio operation does nothing, so there is no device to report.
    if (!Options_Get().audio) return;
    g_nullDevice = true;
    Console_Debug().Output("Audio: no output device; the game runs without sound\n");
}

void AudioGroups_Init() {}

void Audio_Tick() {}

void Audio_StopAll() {}

void SoundHardware_Free() { g_nullDevice = false; }

bool Audio_IsNullDevice() { return g_nullDevice; }
