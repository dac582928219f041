#include "Files/Option/Option_Ini.h"

#include <cstring>

#include "Files/Base/Base_IniFile.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Settings.h"
#include "Files/Support/Support_Timing.h"

namespace {

// Orientation keys hold "True", "False" or a number (nonzero = on).
void ReadOrientation(const IniFile& ini, const char* key, bool& setting) {
    const IniFile::Key* found = ini.FindKey("DEFAULT", key);
    if (found == nullptr) return;
    if (found->value == "True") {
        setting = true;
    } else if (found->value == "False") {
        setting = false;
    } else {
        setting = ini.ReadInt("DEFAULT", key, 0) != 0;
    }
}

}  // namespace

void Options_ReadIniWindows(const IniFile& ini) {
    CommandLineOptions& options = Options_Get();
    if (options.vertexBufferMethod == VertexBufferMethod_NotGiven && ini.FindKey("Windows", "VertexBufferMethod")) {
        const int method = ini.ReadInt("Windows", "VertexBufferMethod", 0);
        if (method >= VertexBufferMethod_Single && method <= VertexBufferMethod_None) options.vertexBufferMethod = method;
    }
    if (!options.manualVSync && ini.ReadInt("Windows", "AlternateSyncMethod", 0) != 0) options.manualVSync = true;
    if (!options.sleepMarginGiven && ini.FindKey("Windows", "SleepMargin")) {
        const int margin = ini.ReadInt("Windows", "SleepMargin", 0);
        Timing_SetSleepMargin(margin < 0 ? 0 : static_cast<uint32_t>(margin));
    }
}

void Options_ReadIniDefault(const IniFile& ini) {
    Options_ReadIniWindows(ini);
    RunnerSettings& settings = g_RunnerSettings;
    ReadOrientation(ini, "OrientLandscape", settings.orientLandscape);
    ReadOrientation(ini, "OrientLandscapeFlipped", settings.orientLandscapeFlipped);
    ReadOrientation(ini, "OrientPortrait", settings.orientPortrait);
    ReadOrientation(ini, "OrientPortraitFlipped", settings.orientPortraitFlipped);
    CommandLineOptions& options = Options_Get();
    if (ini.FindKey("DEFAULT", "Debug")) {
        // A nonzero value does what "-debug" does.
        options.debug = ini.ReadInt("DEFAULT", "Debug", 0) != 0;
        if (options.debug) {
            options.overlayFlags = kOverlayFrameTimeBar;
            options.physicsAssertsAsErrors = true;
        }
    }
    if (ini.FindKey("DEFAULT", "Trace")) options.trace = ini.ReadInt("DEFAULT", "Trace", 0) != 0;
}
