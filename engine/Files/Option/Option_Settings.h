// Engine-wide run settings that come from more than one place: the command line, "options.ini"
// beside the game-data file and the game options (OPTN), read in that order, each later one
// overriding the earlier unless the command line's choice is marked as given.
#pragma once

#include <cstdint>

struct RunnerSettings {
    // Set by the command line: "options.ini" then leaves the setting alone.
    bool vertexBufferMethodGiven = false;  // "-multivb" or "-novb"
    bool manualVSyncGiven = false;         // "-manualvsync"
    bool sleepMarginGiven = false;         // "-sleepmargin"

    int vertexBufferMethod = 0;   // 0 one vertex buffer, 1 several buffers, 2 none
    bool alternateSync = false;   // the alternate vertical-sync method
    uint32_t sleepMargin = 10;    // milliseconds the frame wait leaves to busy-waiting
    bool debugMode = false;
    uint32_t overlayFlags = 0;    // debug overlay flags (2: the frame-time bar)
    bool physicsAssertsAsErrors = false;
    bool trace = false;           // script tracing
    // Orientation keys of "options.ini"; the platform's orientation setting ignores them here.
    bool orientLandscape = false;
    bool orientLandscapeFlipped = false;
    bool orientPortrait = false;
    bool orientPortraitFlipped = false;
    // "@@DrawColour" of the game options: the draw colour and the initial draw colour (0xBBGGRR).
    bool drawColourSet = false;
    uint32_t drawColour = 0xFFFFFF;
    uint32_t initialDrawColour = 0xFFFFFF;
};

extern RunnerSettings g_RunnerSettings;
