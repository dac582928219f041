// Loading game-data files written by the writer, with the console text of each pass.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Option/Option_Settings.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Support/Support_Timing.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

struct LoadResult {
    bool early = false;   // first pass
    bool loaded = false;  // second pass (not run when the first failed)
    std::string earlyText;
    std::string loadText;
};

// Forgets every earlier load and the settings it changed.
inline void ResetLoadState() {
    GameData_Free();
    g_GameOptions = GameOptions{};
    g_RunnerSettings = RunnerSettings{};
    Options_Get() = CommandLineOptions{};
    Timing_SetSleepMargin(kTimingDefaultSleepMargin);
    FrameTimer_Game().SetFPS(0);
}

// Runs both passes over a copy of the bytes, with the start-up console writing.
inline LoadResult LoadGame(const std::vector<uint8_t>& bytes, const GameLoadSwitches& switches = {}) {
    ResetLoadState();
    Console_EnableStartup(true);
    LoadResult result;
    uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    testing::internal::CaptureStdout();
    result.early = Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), switches);
    result.earlyText = testing::internal::GetCapturedStdout();
    if (result.early) {
        testing::internal::CaptureStdout();
        result.loaded = LoadGameData(switches);
        result.loadText = testing::internal::GetCapturedStdout();
    }
    Console_EnableStartup(false);
    return result;
}

inline LoadResult LoadGame(const datafile::GameDataDescription& game, const GameLoadSwitches& switches = {}) {
    return LoadGame(datafile::DataFile_Build(game), switches);
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Little-endian word of the loaded image.
inline uint32_t ImageWord(uint32_t offset) { return g_GameData.file.U32(offset); }
