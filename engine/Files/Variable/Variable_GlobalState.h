// The engine-wide values that the global builtin variables read and write, and the sources
// they read from other areas.
//
// The stored values (score, lives, health, the old show and caption settings, the transition
// kind, the cursor sprite, the view being drawn, the font texture page size) live here.
// Rooms, the frame loop, the debug overlay and graphics reach the variables through
// GlobalVariableSources: each area installs its routines at start-up; while one is unset the
// variables behave as without it (no current room, no event to run, no frame counted).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct GlobalGameValues {
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100;
    bool showScore = true;
    bool showLives = false;
    bool showHealth = false;
    bool scoreShownSet = false;  // show_score was written; saved with the game
    RValue captionScore;         // unset until written; read as ""
    RValue captionLives;
    RValue captionHealth;
    int32_t transitionKind = 0;
    int32_t cursorSprite = -1;
    int32_t viewCurrent = 0;
    int64_t fontTexturePageSize = 2048;
};
GlobalGameValues& Variable_GlobalValues();
// The start values of a run (releases the captions held from an earlier run).
void Variable_InitGlobalValues();

struct GlobalVariableSources {
    // Rooms: the current room's index (-1 without one), whether an index names a room, the
    // first and last room of the room order (-1 when empty), and the current room's speed field
    // (null without a current room).
    int32_t (*currentRoom)() = nullptr;
    bool (*roomExists)(int32_t room) = nullptr;
    int32_t (*roomFirst)() = nullptr;
    int32_t (*roomLast)() = nullptr;
    int32_t* (*currentRoomSpeed)() = nullptr;
    // The frame loop's count of frames in the last second and the overlay's measured rate.
    int32_t (*framesLastSecond)() = nullptr;
    double (*realFrameRate)() = nullptr;
    // The application surface's id (-1 without graphics).
    int32_t (*applicationSurface)() = nullptr;
    // The mouse position of device 0 in room coordinates.
    double (*mouseRoomX)() = nullptr;
    double (*mouseRoomY)() = nullptr;
};
// Keeps the routines already installed where the given ones are unset.
void Variable_SetGlobalSources(const GlobalVariableSources& sources);
// Clears every routine (tests).
void Variable_ClearGlobalSources();
const GlobalVariableSources& Variable_GlobalSources();

// The other events that the lives and health variables raise.
constexpr int32_t kEventNoMoreLives = 6;
constexpr int32_t kEventNoMoreHealth = 9;
