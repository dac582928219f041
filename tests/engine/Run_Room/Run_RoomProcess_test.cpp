// The whole road in one process: start-up installs room switching, the game data's first room is
// entered, a room change and a restart asked for by the step are carried out by the frame, and
// the game's end destroys every room.
#include "engine/Win32_Runner/Win32_RunnerTestSupport.h"

#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Room.h"

namespace {

struct RoadRecord {
    std::vector<std::string> entered;  // room names, as each room is entered
    int endsOfGame = 0;
    int frames = 0;
};

RoadRecord& Road() {
    static RoadRecord record;
    return record;
}

void RecordRoomEntered() {
    Test_KeepGraphicsDriversLoaded();
    Road().entered.push_back(
        g_RunRoom != nullptr && g_RunRoom->m_caption != nullptr ? g_RunRoom->m_caption : "?");
}

// Frame 1 asks for the second room, frame 2 restarts the game, frame 3 ends it.
void StepThroughTheGame() {
    switch (++Road().frames) {
        case 1:
            Run_SetPendingRoom(1);
            break;
        case 2:
            Run_SetPendingRoom(kRoomRestart);
            break;
        default:
            Run_SetPendingRoom(kRoomEndGame);
            break;
    }
}

class RoomSwitchingProcess : public RunnerProcessTest {
  protected:
    void SetUp() override {
        RunnerProcessTest::SetUp();
        // The real room routines: start-up installs them where no test routine stands.
        Run_SetGameHooks(RunGameHooks{});
        Road() = RoadRecord{};
        RoomSwitchServices services;
        services.resizeWindowForRoom = RecordRoomEntered;
        services.resetCursor = [] { ++Road().endsOfGame; };
        Run_SetRoomSwitchServices(services);
        datafile::GameDataDescription game = QuietGame();
        datafile::RoomDesc first, second;
        first.name = "rmFirst";
        first.caption = "first";
        second.name = "rmSecond";
        second.caption = "second";
        game.rooms = {first, second};
        WriteGame("rooms.win", game);
    }
    void TearDown() override {
        Run_ClearRoomSwitchServices();
        RunnerProcessTest::TearDown();
    }
};

TEST_F(RoomSwitchingProcess, TheFrameCarriesOutRoomChangesAndRestartsUntilTheGameEnds) {
    SetStepHook(StepThroughTheGame);
    EXPECT_EQ(Run("-game rooms.win"), 0) << m_stdout;
    EXPECT_EQ(Road().entered, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(Road().frames, 3);
    EXPECT_EQ(Road().endsOfGame, 2);  // the restart, then the end
    // Shut down: no room is left current or kept.
    EXPECT_EQ(g_RunRoom, nullptr);
    EXPECT_EQ(Room_RunningCopies().Length(), 0);
}

TEST_F(RoomSwitchingProcess, AHeadlessRunEntersTheFirstRoomAndShutsDownWithoutEndingTheGame) {
    EXPECT_EQ(Run("-game rooms.win -headless"), 0) << m_stdout;
    EXPECT_EQ(Road().entered, std::vector<std::string>{"first"});
    EXPECT_EQ(Road().endsOfGame, 0);
    EXPECT_EQ(g_RunRoom, nullptr);
    EXPECT_EQ(Room_RunningCopies().Length(), 0);
}

}  // namespace
