#include <gtest/gtest.h>

#include <functional>

#include "Files/Base/Base_IniFile.h"
#include "Files/Option/Option_Ini.h"
#include "engine/Files/IO/IO_TestSupport.h"

namespace {

using datafile::GameDataDescription;
using datafile::OptionsDesc;

GameDataDescription WithOptions(const OptionsDesc& options, uint8_t version = 17) {
    GameDataDescription game;
    game.header.bytecodeVersion = version;
    game.writeCode = false;
    game.options = options;
    return game;
}

OptionsDesc Busy(uint64_t flags) {
    OptionsDesc options;
    options.flags = flags;
    options.integerOption16 = 77;
    options.windowColour = 0x123456;
    options.colourDepthCode = 2;
    options.resolutionCode = 4;
    options.frequencyCode = 5;
    options.integerOption36 = -3;
    options.integerOption40 = 9;
    options.text52 = "kept";
    options.option56 = 5;
    options.constants = {{"SPEED", "3"}, {"VersionMinor", "7"}};
    return options;
}

// The older layout keeps each option in a word of its own; both layouts give the same options.
TEST(Options, BothLayoutsGiveTheSameOptions) {
    // Bit 0x80000 has no word in the older layout.
    const uint64_t flagSets[] = {0, 0x1 | 0x4 | 0x80 | 0x8000 | 0x200000, 0xF7FFFF, 0x77FFFF};
    for (uint64_t flags : flagSets) {
        SCOPED_TRACE(flags);
        OptionsDesc options = Busy(flags);
        ASSERT_TRUE(LoadGame(WithOptions(options)).loaded);
        const GameOptions newer = g_GameOptions;
        options.newerLayout = false;
        ASSERT_TRUE(LoadGame(WithOptions(options)).loaded);
        const GameOptions& older = g_GameOptions;
        EXPECT_EQ(older.flags, newer.flags);
        EXPECT_EQ(newer.flags, flags);
        for (const GameOptions* read : {&newer, &older}) {
            EXPECT_EQ(read->integerOption16, 77);
            EXPECT_EQ(read->windowColour, 0x123456u);
            EXPECT_EQ(read->colourDepthCode, 2);
            EXPECT_EQ(read->resolutionCode, 4);
            EXPECT_EQ(read->frequencyCode, 5);
            EXPECT_EQ(read->integerOption36, -3);
            EXPECT_EQ(read->integerOption40, 9);
            EXPECT_EQ(read->option56, 1u);
            EXPECT_EQ(read->text52, "kept");
            EXPECT_EQ(read->constantNames, (std::vector<std::string>{"SPEED", "VersionMinor"}));
            EXPECT_EQ(read->constantValues, (std::vector<std::string>{"3", "7"}));
            EXPECT_EQ(read->versionMinor, 7);
        }
    }
}

TEST(Options, OlderLayoutReadsItsLastFlagFromVersion5) {
    OptionsDesc options = Busy(0x800000 | 0x1000000);
    options.newerLayout = false;
    ASSERT_TRUE(LoadGame(WithOptions(options, 5)).loaded);
    EXPECT_EQ(g_GameOptions.flags, 0x800000u);  // 0x1000000 has no word in the older layout
    ASSERT_TRUE(LoadGame(WithOptions(options, 4)).loaded);
    EXPECT_EQ(g_GameOptions.flags, 0u);
}

TEST(Options, EngineSettingsAmongTheConstants) {
    OptionsDesc options;
    options.constants = {{"@@SleepMargin", "4"}, {"VersionMajor", "3"}, {"@@DrawColour", "0xFF0000"}, {"LIVES", "9"}};
    ASSERT_TRUE(LoadGame(WithOptions(options)).loaded);
    EXPECT_EQ(Timing_GetSleepMargin(), 4u);
    EXPECT_EQ(g_RunnerSettings.drawColour, 0xFF0000u);  // blue in 0xBBGGRR
    EXPECT_EQ(g_RunnerSettings.initialDrawColour, 0xFF0000u);
    EXPECT_EQ(g_GameOptions.versionMajor, 3);
    EXPECT_EQ(g_GameOptions.constantNames, (std::vector<std::string>{"VersionMajor", "LIVES"}));

    options.constants = {{"@@DrawColour", "010"}, {"@@SleepMargin", "-2"}};
    ASSERT_TRUE(LoadGame(WithOptions(options)).loaded);
    EXPECT_EQ(g_RunnerSettings.drawColour, 8u);  // leading 0: octal
    EXPECT_EQ(Timing_GetSleepMargin(), 0u);
    EXPECT_TRUE(g_GameOptions.constantNames.empty());
}

TEST(Options, OtherNewerLayoutVersionChangesNothing) {
    OptionsDesc options = Busy(0x1);
    options.layoutVersion = 3;
    LoadResult result = LoadGame(WithOptions(options));
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(g_GameOptions.flags, kOptionDefaultFlags);
    EXPECT_EQ(g_GameOptions.integerOption16, 100);
    EXPECT_EQ(g_GameOptions.option56, 255u);
}

TEST(Options, InAWindowForcesFullScreenOff) {
    GameLoadSwitches switches;
    switches.inAWindow = true;
    ASSERT_TRUE(LoadGame(WithOptions(Busy(0x1 | 0x10))).loaded);
    EXPECT_TRUE(g_GameOptions.Has(kOptionFullScreen));
    ASSERT_TRUE(LoadGame(WithOptions(Busy(0x1 | 0x10)), switches).loaded);
    EXPECT_FALSE(g_GameOptions.Has(kOptionFullScreen));
    EXPECT_TRUE(g_GameOptions.Has(kOptionShowCursor));
}

// The command line, then "options.ini", then the options chunk: the chunk has the last word.
TEST(Options, SleepMarginFromTheChunkOverridesTheIniAndTheCommandLine) {
    const auto bytes = datafile::DataFile_Build(WithOptions([] {
        OptionsDesc options;
        options.constants = {{"@@SleepMargin", "5"}};
        return options;
    }()));
    ResetLoadState();
    ASSERT_GT(Options_Parse("runner -sleepmargin 33"), 0);
    EXPECT_EQ(Timing_GetSleepMargin(), 33u);
    Options_ReadIniDefault(*IniFile_OpenFromString("[Windows]\nSleepMargin=20\n"));
    EXPECT_EQ(Timing_GetSleepMargin(), 33u);
    uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), {}));
    ASSERT_TRUE(LoadGameData({}));
    EXPECT_EQ(Timing_GetSleepMargin(), 5u);
}

struct IniCase {
    const char* text;
    const char* commandLine;  // parsed before the ini is read
    std::function<void(const CommandLineOptions&)> check;
};

TEST(Options, IniSections) {
    const IniCase cases[] = {
        {"[Windows]\nVertexBufferMethod=1\nAlternateSyncMethod=1\nSleepMargin=-5\n", "runner",
         [](const CommandLineOptions& o) {
             EXPECT_EQ(o.vertexBufferMethod, VertexBufferMethod_Multiple);
             EXPECT_TRUE(o.manualVSync);
             EXPECT_EQ(Timing_GetSleepMargin(), 0u);
         }},
        {"[Windows]\nVertexBufferMethod=3\nAlternateSyncMethod=0\nSleepMargin=12\n", "runner",
         [](const CommandLineOptions& o) {
             EXPECT_EQ(o.vertexBufferMethod, VertexBufferMethod_NotGiven);
             EXPECT_FALSE(o.manualVSync);
             EXPECT_EQ(Timing_GetSleepMargin(), 12u);
         }},
        {"[Windows]\nVertexBufferMethod=1\nSleepMargin=12\n", "runner -novb -sleepmargin 7",
         [](const CommandLineOptions& o) {
             EXPECT_EQ(o.vertexBufferMethod, VertexBufferMethod_None);
             EXPECT_EQ(Timing_GetSleepMargin(), 7u);
         }},
        {"[DEFAULT]\nOrientLandscape=True\nOrientLandscapeFlipped=False\nOrientPortrait=3\n"
         "OrientPortraitFlipped=0\nDebug=1\nTrace=1\n",
         "runner",
         [](const CommandLineOptions& o) {
             EXPECT_TRUE(g_RunnerSettings.orientLandscape);
             EXPECT_FALSE(g_RunnerSettings.orientLandscapeFlipped);
             EXPECT_TRUE(g_RunnerSettings.orientPortrait);
             EXPECT_FALSE(g_RunnerSettings.orientPortraitFlipped);
             EXPECT_TRUE(o.debug);
             EXPECT_EQ(o.overlayFlags, kOverlayFrameTimeBar);
             EXPECT_TRUE(o.physicsAssertsAsErrors);
             EXPECT_TRUE(o.trace);
         }},
        {"[DEFAULT]\nDebug=0\nTrace=0\n", "runner -trace",
         [](const CommandLineOptions& o) {
             EXPECT_FALSE(o.debug);
             EXPECT_EQ(o.overlayFlags, 0u);
             EXPECT_FALSE(o.trace);
         }},
    };
    for (const IniCase& c : cases) {
        SCOPED_TRACE(c.text);
        ResetLoadState();
        Options_Parse(c.commandLine);
        Options_ReadIniDefault(*IniFile_OpenFromString(c.text));
        c.check(Options_Get());
    }
}

TEST(Options, DisplayModeCodes) {
    int width = 0, height = 0;
    Options_Resolution(4, width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    Options_Resolution(7, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(Options_ColourDepthBits(1), 16);
    EXPECT_EQ(Options_ColourDepthBits(3), 0);
    EXPECT_EQ(Options_FrequencyHz(3), 85);
    EXPECT_EQ(Options_FrequencyHz(0), 0);
}

}  // namespace
