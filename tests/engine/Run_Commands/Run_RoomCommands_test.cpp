// Room and game requests: the pending room they leave, the errors of requests the room order
// cannot meet, and the game-end scripts.
#include <string>
#include <vector>

#include "Files/Function/Function_Room.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_RoomCommands.h"
#include "Win32/Win32_Runner.h"
#include "engine/Run_Commands/Commands_TestSupport.h"

namespace {

using objtest::Behaviours;
using objtest::CalledCodes;

// Rooms 0 to 3 with the room order 2, 0, 3 (room 1 is not in the order).
class RoomCommands : public cmdtest::Commands {
  protected:
    void SetUp() override {
        Commands::SetUp();
        Room_Init();
        for (int i = 0; i < 4; ++i) Room_Add();
        Room_LoadOrder({2, 0, 3});
        Variable_GlobalValues().transitionKind = 5;
    }
    void TearDown() override {
        Room_Free();
        Run_SetCurrentRoomIndex(-1);
        Run_SetPendingRoom(kRoomNone);
        Runner_SetExitCode(0);
        Commands::TearDown();
    }
};

struct RequestCase {
    const char* name;
    int32_t current;
    void (*request)();
    int32_t pending;
    std::string error;
};

TEST_F(RoomCommands, RequestsSetThePendingRoomOrStopTheGame) {
    const RequestCase cases[] = {
        {"next", 0, Room_GotoNext, 3, ""},
        {"next after last", 3, Room_GotoNext, kRoomAbort,
         "Moving to next room after the last room."},
        {"previous", 0, Room_GotoPrevious, 2, ""},
        {"previous before first", 2, Room_GotoPrevious, kRoomAbort,
         "Moving to previous room before the first room."},
        {"next of a room outside the order", 1, Room_GotoNext, kRoomAbort,
         "Unexisting room number: -1"},
        {"restart", 1, Room_Restart, 1, ""},
        {"game restart", 0, Game_Restart, kRoomRestart, ""},
    };
    for (const RequestCase& c : cases) {
        Run_SetPendingRoom(kRoomNone);
        Variable_GlobalValues().transitionKind = 5;
        Run_SetCurrentRoomIndex(c.current);
        EXPECT_EQ(ErrorOf(c.request), c.error) << c.name;
        EXPECT_EQ(Run_GetPendingRoom(), c.pending) << c.name;
        EXPECT_EQ(Variable_GlobalValues().transitionKind, 0) << c.name;
    }
}

TEST_F(RoomCommands, GotoOfMissingRoomStopsTheGame) {
    EXPECT_EQ(ErrorOf([] { Room_Goto(1); }), "");
    EXPECT_EQ(Run_GetPendingRoom(), 1);
    EXPECT_EQ(ErrorOf([this] { Call(nullptr, "room_goto", {9}); }), "Unexisting room number: 9");
    EXPECT_EQ(Run_GetPendingRoom(), kRoomAbort);
}

TEST_F(RoomCommands, NeighboursOfRoomsAtTheEndsOrMissingAreMinusOne) {
    struct Case {
        const char* builtin;
        double room;
        double expected;
    };
    const Case cases[] = {
        {"room_next", 2, 0},       {"room_next", 3, -1},    {"room_next", 9, -1},
        {"room_next", 1, -1},      {"room_previous", 3, 0}, {"room_previous", 2, -1},
        {"room_previous", -5, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Real(nullptr, c.builtin, {c.room}), c.expected) << c.builtin << " " << c.room;
    }
    for (double anything : {-1.0, 0.0, 7.0}) {
        EXPECT_EQ(Real(nullptr, "transition_exists", {anything}), -1);
    }
    EXPECT_EQ(Real(nullptr, "transition_define", {1, 2}), -1);
}

TEST_F(RoomCommands, GameEndSetsTheExitCodeAndRunsTheEndScriptsOnce) {
    g_GameData.gameEndCodes = {5, 6};
    // A game-end script that asks for the end again only changes the exit code.
    Behaviours()[5] = [](CInstance*, CInstance*) {
        EXPECT_TRUE(Game_IsEndRunning());
        Game_EndDirect(true, 9);
    };
    Call(nullptr, "game_end", {3});
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Runner_GetExitCode(), 9);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomEndGame);
    EXPECT_FALSE(Game_IsEndRunning());

    Run_SetPendingRoom(kRoomNone);
    Call(nullptr, "game_end", {4});
    EXPECT_EQ(CalledCodes(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(Runner_GetExitCode(), 4);
    EXPECT_EQ(Run_GetPendingRoom(), kRoomEndGame);
}

}  // namespace
