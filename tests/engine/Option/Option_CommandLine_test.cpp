#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Files/Option/Option_CommandLine.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"

namespace {

std::vector<std::string> Parameters() {
    std::vector<std::string> list;
    for (int32_t i = 0; i < Options_ParameterCount(); ++i) list.push_back(Options_ParameterString(i));
    return list;
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        Options_Get() = CommandLineOptions{};
    }
    void TearDown() override {
        Options_Parse("");
        Options_Get() = CommandLineOptions{};
        Timing_SetSleepMargin(kTimingDefaultSleepMargin);
    }
};

TEST_F(CommandLine, TokensSplitAtSpacesAndQuotesGroupWithoutBeingKept) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"runner a b", {"runner", "a", "b"}},
        {"   runner   \"a b\"   ", {"runner", "a b"}},
        {"runner x\"y z\"w", {"runner", "xy zw"}},
        {"runner \"\" z", {"runner", "", "z"}},
        {"runner\ta\r\nb", {"runner", "a", "b"}},
        {"\"/opt/my games/runner\" -game \"my game.win\"", {"/opt/my games/runner", "-game", "my game.win"}},
        {"runner \"unterminated quote", {"runner", "unterminated quote"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Options_Parse(c.line), static_cast<int32_t>(c.tokens.size())) << c.line;
        EXPECT_EQ(Parameters(), c.tokens) << c.line;
    }
}

TEST_F(CommandLine, ParametersCountEveryTokenWithOptionArguments) {
    Options_Parse("/usr/games/runner -game data.win -noaudio extra");
    EXPECT_EQ(Options_ParameterCount(), 5);
    EXPECT_EQ(Options_ParameterString(0), "/usr/games/runner");
    EXPECT_EQ(Options_ParameterString(2), "data.win");
    EXPECT_EQ(Options_ParameterString(5), "");
    EXPECT_EQ(Options_ParameterString(-1), "");
}

TEST_F(CommandLine, EachOptionSetsItsState) {
    struct Case {
        const char* line;
        std::function<bool(const CommandLineOptions&)> check;
    };
    const Case cases[] = {
        {"r -trace", [](const auto& o) { return o.trace; }},
        {"r -vmtrace", [](const auto& o) { return o.vmTrace; }},
        {"r -ext", [](const auto& o) { return !o.externalCalls; }},
        {"r -noerrors", [](const auto& o) { return o.noErrors; }},
        {"r -oldexec", [](const auto& o) { return !o.compiledCode; }},
        {"r -noaudio", [](const auto& o) { return !o.audio; }},
        {"r -inawindow", [](const auto& o) { return o.inAWindow; }},
        {"r -minidump", [](const auto& o) { return o.crashHandling && !o.fullMinidump; }},
        {"r -fullminidump", [](const auto& o) { return o.crashHandling && o.fullMinidump; }},
        {"r -outputdebugstring", [](const auto& o) { return o.outputDebugString; }},
        {"r -minidumpdir \"/tmp/dumps here/\"", [](const auto& o) { return o.minidumpDir == "/tmp/dumps here/"; }},
        {"r -dir d -qkdebugpath p", [](const auto& o) { return o.dir == "d" && o.debugPath == "p"; }},
        {"r -record in.rec", [](const auto& o) { return o.recording && o.recordFile == "in.rec"; }},
        {"r -playback in.rec", [](const auto& o) { return o.playback && o.playbackFile == "in.rec"; }},
        {"r -steam", [](const auto& o) { return o.storePlatform; }},
        {"r -audiodebug", [](const auto& o) { return o.overlayFlags == kOverlayAudioDebug; }},
        {"r -networkdebug", [](const auto& o) { return o.networkDebug; }},
        {"r -output o.log", [](const auto& o) { return o.outputFile == "o.log"; }},
        {"r -debugoutput d.log", [](const auto& o) { return o.debugOutputFile == "d.log"; }},
        {"r -headless", [](const auto& o) { return o.headless && o.crashHandling && !o.fullMinidump; }},
        {"r -profiledump prof.txt 15", [](const auto& o) { return o.profileDumpFile == "prof.txt" && o.profileDumpSeconds == 15; }},
        {"r -profiledump prof.txt soon", [](const auto& o) { return o.profileDumpSeconds == 0; }},
        {"r -multivb", [](const auto& o) { return o.vertexBufferMethod == VertexBufferMethod_Multiple; }},
        {"r -novb", [](const auto& o) { return o.vertexBufferMethod == VertexBufferMethod_None; }},
        {"r -manualvsync", [](const auto& o) { return o.manualVSync; }},
        {"r -nodirectinput", [](const auto& o) { return o.noDirectInput; }},
        {"r -software -intel -vanillaGFX -compresstextures -runTest",
         [](const auto& o) { return o.audio && !o.debug && Options_ParameterCount() == 6; }},
    };
    for (const Case& c : cases) {
        Options_Parse(c.line);
        EXPECT_TRUE(c.check(Options_Get())) << c.line;
    }
}

TEST_F(CommandLine, EveryParseStartsFromTheDefaults) {
    Options_Parse("r -noaudio -ext -debug -record x -playback y -inawindow -oldexec");
    Options_Parse("r");
    const CommandLineOptions& o = Options_Get();
    EXPECT_TRUE(o.audio && o.externalCalls && o.compiledCode);
    EXPECT_FALSE(o.debug || o.recording || o.playback || o.inAWindow);
    EXPECT_EQ(o.overlayFlags, 0u);
    EXPECT_EQ(Options_ParameterCount(), 1);
}

TEST_F(CommandLine, DebugOnlyActsWithoutAGameFileBesideTheProgram) {
    Options_Parse("r -debug");
    EXPECT_TRUE(Options_Get().debug);
    EXPECT_EQ(Options_Get().overlayFlags, kOverlayFrameTimeBar);
    EXPECT_TRUE(Options_Get().physicsAssertsAsErrors);
    Options_Get().gameFileBesideExecutable = true;
    Options_Parse("r -debug");
    EXPECT_FALSE(Options_Get().debug);
    EXPECT_EQ(Options_Get().overlayFlags, 0u);
}

TEST_F(CommandLine, GameReplacesTheFoundFileInEitherOrderWithExit) {
    Options_Get().gameFile = "/opt/runner/data.win";
    Options_Parse("r -game first.win -exit next.win -game second.win");
    EXPECT_EQ(Options_Get().gameFile, "second.win");
    EXPECT_EQ(Options_Get().exitGameFile, "next.win");
    Options_Parse("r -exit next.win -game second.win");
    EXPECT_EQ(Options_Get().gameFile, "second.win");
    EXPECT_EQ(Options_Get().exitGameFile, "next.win");
    Options_Parse("r");
    EXPECT_EQ(Options_Get().gameFile, "second.win") << "the game file survives a parse";
}

TEST_F(CommandLine, OptionsAreCaseSensitiveAndAMissingArgumentIsEmpty) {
    Options_Parse("r -NoAudio -game");
    EXPECT_TRUE(Options_Get().audio);
    EXPECT_EQ(Options_Get().gameFile, "");
    EXPECT_EQ(Parameters(), (std::vector<std::string>{"r", "-NoAudio", "-game", ""}));
}

TEST_F(CommandLine, SleepMarginGoesToTheClock) {
    Options_Parse("r -sleepmargin 4");
    EXPECT_TRUE(Options_Get().sleepMarginGiven);
    EXPECT_EQ(Timing_GetSleepMargin(), 4u);
    Options_Parse("r -sleepmargin -5");
    EXPECT_EQ(Timing_GetSleepMargin(), 0u);
    Options_Parse("r -sleepmargin lots");
    EXPECT_EQ(Timing_GetSleepMargin(), 0u);
    Options_Parse("r");
    EXPECT_FALSE(Options_Get().sleepMarginGiven);
}

TEST_F(CommandLine, OutputOptionsReachTheConsoles) {
    Options_Parse("r -outputdebugstring -output a.log -debugoutput b.log");
    EXPECT_TRUE(Console_Settings().outputDebugString);
    EXPECT_EQ(Console_Settings().outputFile, "a.log");
    EXPECT_EQ(Console_Settings().debugOutputFile, "b.log");
    EXPECT_NE(dynamic_cast<TConsole*>(&Console_Startup()), nullptr);
    Options_Parse("r");
    EXPECT_TRUE(Console_Settings().outputFile.empty());
    EXPECT_NE(dynamic_cast<DummyConsole*>(&Console_Startup()), nullptr);
}

TEST_F(CommandLine, AnOverlongTokenIsCutAndTheLineReadsOn) {
    const std::string longPath(6000, 'p');
    testing::internal::CaptureStdout();
    Options_Parse(("r -game " + longPath + " -noaudio").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Command-line token longer than 4095 bytes cut short\n");
    EXPECT_EQ(Options_Get().gameFile, std::string(kOptionTokenBufferSize - 1, 'p'));
    EXPECT_FALSE(Options_Get().audio);
    EXPECT_EQ(Options_ParameterCount(), 4);
    const std::string quoted = "\"" + std::string(5000, 'q') + " tail\"";
    testing::internal::CaptureStdout();
    Options_Parse(("r " + quoted + " x").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Options_ParameterString(1).size(), kOptionTokenBufferSize - 1);
    EXPECT_EQ(Options_ParameterString(2), "x");
}

TEST_F(CommandLine, OnlyTheFirstHundredTokensAreListedButAllAct) {
    std::string line = "r";
    for (int i = 1; i < 150; ++i) line += " t" + std::to_string(i);
    line += " -noaudio";
    testing::internal::CaptureStdout();
    EXPECT_EQ(Options_Parse(line.c_str()), 151);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Command line has more than 100 parameters; the rest are not listed\n");
    EXPECT_EQ(Options_ParameterCount(), static_cast<int32_t>(kOptionMaxParameters));
    EXPECT_EQ(Options_ParameterString(99), "t99");
    EXPECT_FALSE(Options_Get().audio);
}

TEST_F(CommandLine, BuiltCommandLinesSplitBackIntoTheSameArguments) {
    const char* argv[] = {"/opt/my games/runner", "-game", "", "a\tb", "plain", "say \"hi\""};
    const std::string line = Options_BuildCommandLine(6, argv);
    Options_Parse(line.c_str());
    EXPECT_EQ(Parameters(), (std::vector<std::string>{"/opt/my games/runner", "-game", "", "a\tb", "plain",
                                                      "say hi"}));
}

}  // namespace
