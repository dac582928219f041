#include "Files/Option/Option_Ini.h"

#include <cstring>

#include "Files/Base/Base_IniFile.h"
#include "Files/Option/Option_Settings.h"

namespace {

constexpr int kOverlayFrameTimeBar = 2;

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
    RunnerSettings& settings = g_RunnerSettings;
    if (!settings.vertexBufferMethodGiven && ini.FindKey("Windows", "VertexBufferMethod")) {
        const int method = ini.ReadInt("Windows", "VertexBufferMethod", 0);
        if (method >= 0 && method <= 2) settings.vertexBufferMethod = method;
    }
    if (!settings.manualVSyncGiven && ini.ReadInt("Windows", "AlternateSyncMethod", 0) != 0) {
        settings.alternateSync = true;
    }
    if (!settings.sleepMarginGiven && ini.FindKey("Windows", "SleepMargin")) {
        const int margin = ini.ReadInt("Windows", "SleepMargin", 0);
        settings.sleepMargin = margin < 0 ? 0 : static_cast<uint32_t>(margin);
    }
}

void Options_ReadIniDefault(const IniFile& ini) {
    Options_ReadIniWindows(ini);
    RunnerSettings& settings = g_RunnerSettings;
    ReadOrientation(ini, "OrientLandscape", settings.orientLandscape);
    ReadOrientation(ini, "OrientLandscapeFlipped", settings.orientLandscapeFlipped);
    ReadOrientation(ini, "OrientPortrait", settings.orientPortrait);
    ReadOrientation(ini, "OrientPortraitFlipped", settings.orientPortraitFlipped);
    if (ini.FindKey("DEFAULT", "Debug")) {
        settings.debugMode = ini.ReadInt("DEFAULT", "Debug", 0) != 0;
        if (settings.debugMode) {
            settings.overlayFlags = kOverlayFrameTimeBar;
            settings.physicsAssertsAsErrors = true;
        }
    }
    if (ini.FindKey("DEFAULT", "Trace")) settings.trace = ini.ReadInt("DEFAULT", "Trace", 0) != 0;
}
