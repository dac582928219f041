// The frame rate of a frame and the frames-per-second count.
//
// Version-2 games take their speed from the game's frame timer: its frames-per-second setting
// when positive; without one the frame runs at once (no known rate, no wait). Older games run
// at the current room's speed (at least 1), or 60 without a room.
#pragma once

#include <cstdint>

constexpr int32_t kFrameRateDefault = 60;

struct FrameRate {
    int32_t fps = kFrameRateDefault;  // b: the frames per second this frame is paced at
    bool known = true;                // the rate is a real setting (the refresh rate may pace it)
    bool waits = true;                // the frame waits for its slot
};

// Advances the frame timer of version-2 games and gives this frame's rate. A room speed below
// 1 is raised to 1 in the room itself.
FrameRate FrameRate_Choose();
// The current room's speed (at least 1 once a frame has raised it), 60 without a room.
int32_t Run_CurrentRoomSpeed();
// What Run_Frame returns: the frame timer's frames per second in version-2 games, else the
// room speed (at least 1) or 60.
int64_t FrameRate_Result();

// Counts a frame begun at now: when now lies in a later whole second than the count's start,
// the count of the second that ended becomes the measured fps. A clock seen going backwards
// restarts the second.
void FrameRate_CountFrame(int64_t now);
