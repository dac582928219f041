// Start-up settings that no other area holds yet: the orientation keys of "options.ini" (the
// platform's orientation setting ignores them on this platform) and the draw colour that the
// game options' "@@DrawColour" sets for the graphics.
#pragma once

#include <cstdint>

struct RunnerSettings {
    bool orientLandscape = false;
    bool orientLandscapeFlipped = false;
    bool orientPortrait = false;
    bool orientPortraitFlipped = false;
    bool drawColourSet = false;
    uint32_t drawColour = 0xFFFFFF;         // 0xBBGGRR
    uint32_t initialDrawColour = 0xFFFFFF;
};

extern RunnerSettings g_RunnerSettings;
