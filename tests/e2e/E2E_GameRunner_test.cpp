// `runner`, the engine with the game's code built in, on a file written from the game's part of
// the code registry: the file's code entries match its compiled table, so the game loads, runs
// its global start-up scripts and enters its first room.
#include "E2E_GameData.h"
#include "E2E_Runner.h"

#ifndef QK_GAME_RUNNER_PATH
#error "QK_GAME_RUNNER_PATH must name the runner with the game"
#endif

namespace {

class GameRunnerEndToEnd : public RunnerEndToEnd {
protected:
    GameRunnerEndToEnd() { m_runnerPath = QK_GAME_RUNNER_PATH; }
};

TEST_F(GameRunnerEndToEnd, AFileOfTheGamesRegistryLoadsAndStartsHeadless) {
    WriteGame("game.win", e2e::GameData_BuildGameOnly({{"rFirst", {}}}));
    const RunnerResult result = Run({"-game", "game.win", "-headless", "-debugoutput", "log.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");
    EXPECT_NE(Read("log.txt").find("Run_Start"), std::string::npos) << Read("log.txt");
}

// The test game's file names code `runner` does not have: the load stops.
TEST_F(GameRunnerEndToEnd, AFileWithOtherCodeStopsTheLoad) {
    WriteGame("game.win", e2e::GameData_Build({{"rFirst", {}}}));
    const RunnerResult result = Run({"-game", "game.win", "-headless"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Unable to find code"), std::string::npos) << result.output;
}

}  // namespace
