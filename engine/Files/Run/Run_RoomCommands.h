// The commands that ask for a room change, a restart or the end of the game. They only set the
// pending room (Run_SetPendingRoom); the frame carries the change out after the step. Each also
// sets the transition kind back to 0.
//
// A request the room order cannot meet raises its runtime error and leaves the pending room at
// kRoomAbort, so that the game stops.
#pragma once

#include <cstdint>

// room_goto: an index naming no room raises "Unexisting room number: <index>".
void Room_Goto(int32_t room);
// The current room again.
void Room_Restart();
// The next or previous room of the room order; from the last room "Moving to next room after
// the last room.", from the first "Moving to previous room before the first room.".
void Room_GotoNext();
void Room_GotoPrevious();
// Restart the game from its first room.
void Game_Restart();
// Runs the game's game-end scripts once (self and other the global object), then asks for the
// end of the game. While they run, the game-end running flag is set.
void Game_End();
bool Game_IsEndRunning();
