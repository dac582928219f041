// The test game run by runner_e2e: its events write lines to the debug console ("-debugoutput"),
// and the tests read back which events ran in which order, and how the process ended.
#include "E2E_GameData.h"
#include "E2E_Runner.h"
#include "e2e/game/E2E_Game.h"

#ifndef QK_RUNNER_E2E_PATH
#error "QK_RUNNER_E2E_PATH must name the runner with the test game"
#endif

namespace {

using namespace e2e;

class GameEndToEnd : public RunnerEndToEnd {
protected:
    GameEndToEnd() { m_runnerPath = QK_RUNNER_E2E_PATH; }

    RunnerResult RunGame(const std::vector<RoomPlan>& rooms, const std::vector<std::string>& options = {}) {
        WriteGame("game.win", GameData_Build(rooms));
        std::vector<std::string> arguments{"-game", "game.win", "-debugoutput", "log.txt", "-output", "out.txt"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return Run(arguments);
    }

    // The game's own lines of the debug log, without their prefix; with an object name, only
    // that object's lines.
    std::vector<std::string> Trace(const std::string& object = "") const {
        const std::string prefix = kLinePrefix + object;
        std::vector<std::string> trace;
        for (const std::string& line : Lines("log.txt")) {
            if (line.rfind(prefix, 0) == 0) trace.push_back(line.substr(std::string(kLinePrefix).size()));
        }
        return trace;
    }

    std::string Report(const RunnerResult& result) const { return result.output + "\n--- log.txt:\n" + Read("log.txt"); }
};

TEST_F(GameEndToEnd, EventsOfTheFirstRoomRunInOrderFrameAfterFrameAndAlarmsFire) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // The alarm is set to 2 in Create: it counts down in the alarm pass of frames 1 and 2 and
    // fires in frame 2, before that frame's Step; set to 2 again, it fires in frame 4.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "oRecorder Create room=0",
                           "oRecorder Game Start",
                           "oRecorder Room Start room=0",
                           "oRecorder Step 1",
                           "oRecorder Alarm 0 after step 1",
                           "oRecorder Step 2",
                           "oRecorder Step 3",
                           "oRecorder Alarm 0 after step 3",
                           "oRecorder Step 4",
                           "oEnder game_end room=0",
                           "oRecorder Room End room=0",
                           "oRecorder Game End",
                       }))
        << Report(result);
}

TEST_F(GameEndToEnd, HeadlessEntersTheFirstRoomAndEndsWithoutAFrame) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oEnder}}}, {"-headless"});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "oRecorder Create room=0",
                           "oRecorder Game Start",
                           "oRecorder Room Start room=0",
                       }))
        << Report(result);
}

TEST_F(GameEndToEnd, GameEndInACreateEventEndsTheGameBeforeItsFirstStep) {
    // While the end is pending, the room's other events of ordinary instances do not run; the
    // game's end then runs Room End and Game End.
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oQuitter}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "oRecorder Create room=0",
                           "oQuitter game_end",
                           "oRecorder Room End room=0",
                           "oRecorder Game End",
                       }))
        << Report(result);
}

TEST_F(GameEndToEnd, RoomGotoCarriesThePersistentInstanceIntoTheNextRoom) {
    const RunnerResult result = RunGame({{"rFirst", {oTraveller, oRecorder}}, {"rSecond", {oRecorder, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    const std::string id = std::to_string(kFirstInstanceId);
    // One traveller all along: created once, its steps counted on in the second room.
    EXPECT_EQ(Trace("oTraveller"), (std::vector<std::string>{
                                       "oTraveller Create room=0",
                                       "oTraveller Room Start room=0 steps=0 id=" + id,
                                       "oTraveller Step 1",
                                       "oTraveller Step 2",
                                       "oTraveller room_goto 1",
                                       "oTraveller Room End room=0",
                                       "oTraveller Room Start room=1 steps=2 id=" + id,
                                       "oTraveller Step 3",
                                       "oTraveller Step 4",
                                       "oTraveller Step 5",
                                       "oTraveller Step 6",
                                       "oTraveller Room End room=1",
                                       "oTraveller Game End",
                                   }))
        << Report(result);
    // The first room's recorder ends with its room; the second room's is a new one, made after
    // the first room ended and before the second room starts.
    EXPECT_EQ(Trace("oRecorder"), (std::vector<std::string>{
                                      "oRecorder Create room=0",
                                      "oRecorder Game Start",
                                      "oRecorder Room Start room=0",
                                      "oRecorder Step 1",
                                      "oRecorder Alarm 0 after step 1",
                                      "oRecorder Step 2",
                                      "oRecorder Room End room=0",
                                      "oRecorder Create room=1",
                                      "oRecorder Room Start room=1",
                                      "oRecorder Step 1",
                                      "oRecorder Alarm 0 after step 1",
                                      "oRecorder Step 2",
                                      "oRecorder Step 3",
                                      "oRecorder Alarm 0 after step 3",
                                      "oRecorder Step 4",
                                      "oRecorder Room End room=1",
                                      "oRecorder Game End",
                                  }))
        << Report(result);
    const std::vector<std::string> trace = Trace();
    EXPECT_TRUE(LinesInOrder(trace, {"oTraveller room_goto 1", "oTraveller Room End room=0", "oRecorder Create room=1",
                                     "oTraveller Room Start room=1"}));
    EXPECT_TRUE(LinesInOrder(trace, {"oTraveller room_goto 1", "oRecorder Room End room=0", "oRecorder Create room=1",
                                     "oRecorder Room Start room=1"}));
    EXPECT_TRUE(LinesInOrder(trace, {"oTraveller Step 6", "oEnder game_end room=1", "oTraveller Room End room=1"}));
}

TEST_F(GameEndToEnd, GameRestartRunsTheGameAgainFromItsFirstRoom) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oRestarter, oEnder}}});
    EXPECT_EQ(result.exitCode, 0) << Report(result);
    // The restart ends the room and the game and starts both anew in the same frame; globals
    // keep their values (the global initialisation runs once).
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "oRecorder Create room=0",
                           "oRestarter Create restarts=0",
                           "oRecorder Game Start",
                           "oRecorder Room Start room=0",
                           "oRecorder Step 1",
                           "oRecorder Alarm 0 after step 1",
                           "oRecorder Step 2",
                           "oRestarter game_restart",
                           "oRecorder Room End room=0",
                           "oRecorder Game End",
                           "oRecorder Create room=0",
                           "oRestarter Create restarts=1",
                           "oRecorder Game Start",
                           "oRecorder Room Start room=0",
                           "oRecorder Step 1",
                           "oRecorder Alarm 0 after step 1",
                           "oRecorder Step 2",
                           "oRecorder Step 3",
                           "oRecorder Alarm 0 after step 3",
                           "oRecorder Step 4",
                           "oEnder game_end room=0",
                           "oRecorder Room End room=0",
                           "oRecorder Game End",
                       }))
        << Report(result);
}

TEST_F(GameEndToEnd, ARuntimeErrorInAnEventEndsTheGameWithItsReportAndExitCodeOne) {
    const RunnerResult result = RunGame({{"rFirst", {oRecorder, oFaulty}}});
    EXPECT_EQ(result.exitCode, 1) << Report(result);
    // The frame of the error ends there; the game then ends as it does by itself.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "oRecorder Create room=0",
                           "oRecorder Game Start",
                           "oRecorder Room Start room=0",
                           "oRecorder Step 1",
                           "oRecorder Alarm 0 after step 1",
                           "oRecorder Step 2",
                           "oRecorder Room End room=0",
                           "oRecorder Game End",
                       }))
        << Report(result);
    const std::string rule(92, '#');
    const std::string report = Read("out.txt");
    EXPECT_EQ(report.rfind("ERROR!!! :: " + rule + "\nERROR in\naction number ", 0), 0u) << report;
    EXPECT_NE(report.find("\nof  Step Event0\nfor object oFaulty:\n\n\nindex out of bounds request 3 maximum size is 1\n"),
              std::string::npos)
        << report;
    // The call stack, innermost first, each with the line it stopped at.
    EXPECT_TRUE(LinesInOrder(SplitLines(report), {rule, "tsl_Script_e2e_read_past_end (line 3)",
                                                  "tsl_Object_oFaulty_Step_0 (line 2)"}))
        << report;
    EXPECT_EQ(Occurrences(report, "ERROR!!! :: "), 1) << report;
}

}  // namespace
