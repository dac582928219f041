// The frame loop: one call of Run_Frame per turn of the main loop.
//
//   Run_Frame:  scratch strings emptied, frame counted
//               frame rate b (Run_FrameRate.h)
//               wait for the frame's slot: 1,000,000 / b µs after the previous frame began,
//                 or the presents pace the game (Run_FramePacing.h); spare waiting time
//                 trims the object pools (Run_FramePoolTrim.h)
//               stop here when the game is no longer running
//               frames-per-second count, audio tick
//               unless the debugger holds the game: the display-reset countdown, the step,
//                 the present, the pending room (Run_FrameRoomChange.h)
//               frame number
//
// The step of the current room and room switching belong to their own areas: they register
// their routines in RunFrameHooks; while one is unset, that part of the frame has nothing to do.
#pragma once

#include <cstdint>

struct RunFrameHooks {
    void (*step)() = nullptr;        // one step of the current room: passes and drawing
    void (*switchRoom)(int32_t room) = nullptr;  // leave the current room and enter this one
    void (*loadGame)() = nullptr;    // the pending saved game is read and queued
    // The current room's speed field (frames per second of older-format games); null while no
    // room is current.
    int32_t* (*currentRoomSpeed)() = nullptr;
};
void Run_SetFrameHooks(const RunFrameHooks& hooks);
const RunFrameHooks& Run_FrameHooks();

// The frame loop's timing state.
struct RunFrameState {
    int64_t frameStart = 0;     // µs when the previous frame's step began
    int32_t frameRate = 60;     // frames per second used by the current frame (the game's speed)
    int64_t secondStart = 0;    // µs when the current whole second of the fps count began
    int32_t frameCounter = 0;   // frames counted in the current second
    int32_t measuredFps = 0;    // frames counted in the previous second
    int64_t frameNumber = 0;    // frames run since start
    int64_t wallClock = 0;      // seconds since the epoch, refreshed every frame
    bool waitingEnabled = true; // the remote debugger turns waiting off while it holds the game
    int64_t presentTime = 0;    // µs the last measured present took
    int64_t stepPreviousStart = 0;  // µs, the step's timing base, set on entering the loop
    int64_t stepDeltaTime = 0;      // µs from the start of the previous step to the current one
};
RunFrameState& Run_FrameLoopState();

// The main loop's timing state before the first frame; writes "Entering main loop." and the
// memory statistics.
void Run_EnterMainLoop();
// Runs one frame; returns the frame rate it used (60 when the game stopped during the frame).
int64_t Run_Frame();

// Start-up registration: Run_EnterMainLoop and Run_Frame become the game's main-loop routines
// (RunGameHooks), keeping its other routines.
void Run_InstallFrameLoop();
