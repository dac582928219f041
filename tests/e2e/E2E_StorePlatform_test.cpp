#include "E2E_Runner.h"

#include <filesystem>

#include "tools/datafile/DataFile_Assembler.h"

namespace {

// The runner copied into the test's folder, so that "steam_appid.txt" lands beside it there.
class StorePlatformEndToEnd : public RunnerEndToEnd {
  protected:
    StorePlatformEndToEnd() {
        m_copiedRunner = m_folder.File("runner_copy");
        std::filesystem::copy_file(QK_RUNNER_PATH, m_copiedRunner);
        m_runnerPath = m_copiedRunner.c_str();
    }
    std::string m_copiedRunner;
};

TEST_F(StorePlatformEndToEnd, AGameWithAnAppIdRunsWithTheStorePlatformOff) {
    datafile::GameDataDescription game = QuietGame();
    game.header.storeAppId = 480;
    game.code[0] = datafile::DataFile_AssembleEntry(
        "tsl_Script_sample0", "call.i steam_initialised 0\ncall.i show_debug_message 1\npopz.v",
        game);
    game.globalInitCodes = std::vector<int32_t>{0};
    WriteGame("game.win", game);
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-debugoutput", "log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Read("steam_appid.txt"), "480");
    const std::string log = Read("log.txt");
    // The start-up console's group words lead the first line.
    EXPECT_NE(log.find("Shaders..steamfile:" + m_folder.File("steam_appid.txt") +
                       "\nSteam_Init\nERROR: Failed to load steam_api.dll error 2\n"
                       "Failed LoadSteamLib() call: Error loading steam_api.dll\n"
                       "SteamInit failed: Error loading steam_api.dll\n"),
              std::string::npos)
        << log;
    // The global initialisation code printed what steam_initialised answered.
    EXPECT_TRUE(
        LinesInOrder(Lines("log.txt"), {"Script_Prepare() ", "0", "Run_Start",
                                        "Not shutting down steam as it is not initialised"}))
        << log;
}

}  // namespace
