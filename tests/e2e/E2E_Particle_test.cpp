// A particle system made with part_system_create goes on into the next room with its particles.
#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

class ParticleEndToEnd : public RunnerEndToEnd {
protected:
    ParticleEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }
};

TEST_F(ParticleEndToEnd, AKeptSystemCrossesARoomChange) {
    WriteGame("game.win", e2e::GameData_Build({{"rFirst", {e2e::oParticleKeeper}}, {"rSecond", {}}}));
    const RunnerResult result = Run({"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.output << Read("log.txt");
    std::vector<std::string> lines;
    const std::string prefix = std::string(e2e::kLinePrefix) + "oParticleKeeper ";
    for (const std::string& line : Lines("log.txt")) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    const std::string end = std::to_string(e2e::kTravelStep + e2e::kParticleEndSteps);
    const std::vector<std::string> expected = {"Create exists=1 count=5 on layer=1",
                                               "Room Start exists=1 count=5 on layer=1",
                                               "Step " + end + " exists=1 count=5 on layer=1"};
    EXPECT_EQ(lines, expected) << Read("log.txt");
}

}  // namespace
