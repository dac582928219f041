// The room change that a step asked for, carried out after the step: -1 nothing; -100 (end the
// game) and -400 (stop: a fatal error, or another game was requested) end the frame loop;
// -200 restarts the game in this frame; -300 loads the saved game; any other value switches
// to that room.
#pragma once

// Returns false when the game stopped (the running flag is cleared).
bool FrameRoomChange_Apply();
