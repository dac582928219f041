// The step of a frame: everything that advances the game once per frame.
//
//   Run_Step:  time since the previous step, render states re-applied, a queued game load,
//              the input update; nothing more while the game is frozen (the freeze option is
//              on and the main window has lost the focus)
//              per-instance updates (previous positions, image animation)
//              layer animation
//              begin step, network and store callbacks, timelines, alarms, keyboard, joystick,
//              mouse, step, sequence messages and motion, outside/boundary/view events,
//              asynchronous results, collision events, end step, particles
//              destroyed instances removed, the room drawn, backgrounds scrolled, garbage
//              collected
//
// After each pass the pending instance changes are applied (Run_ApplyPendingChanges) and the
// step ends at once when a room change is pending, so no later event of the old room runs and
// the room is not drawn in that frame.
//
// Areas that do not exist in every build (sequences, network, the store platform, input event
// passes, outside-view and collision events, asynchronous results, particles, the physics world
// step) plug in through RunStepHooks; while a hook is unset its pass has nothing to do.
#pragma once

#include <cstdint>

class CInstance;
class CPhysicsWorld;
class CRoom;
class CSprite;

// Other-event numbers raised by the step itself.
constexpr int32_t EVENT_OTHER_ANIMATION_END = 7;
constexpr int32_t EVENT_OTHER_END_OF_PATH = 8;

struct RunStepHooks {
    // Step 2: carries out a saved game's load that game code queued.
    void (*runQueuedLoad)() = nullptr;
    // The input state of this frame (window input merged in) and the platform's per-frame work.
    void (*inputUpdate)() = nullptr;
    // The room's layer animation: background scrolling and element animation.
    void (*updateLayers)(CRoom* room) = nullptr;
    // The running sequences' event methods (EVENT_STEP with a step number), their advance before
    // the step event, and their broadcast messages and moments after it.
    void (*sequenceEvents)(int32_t type, int32_t number) = nullptr;
    void (*sequenceUpdate)() = nullptr;
    void (*sequenceMessages)() = nullptr;
    // A sprite driven by a sequence moves its instance's image by the sequence; true when the
    // sprite's sequence did so (the plain image animation is then skipped).
    bool (*sequenceImage)(CInstance* instance, CSprite* sprite) = nullptr;
    void (*networkEvents)() = nullptr;
    void (*storeCallbacks)() = nullptr;
    void (*keyboardEvents)() = nullptr;
    void (*joystickEvents)() = nullptr;
    void (*mouseEvents)() = nullptr;
    void (*outsideViewEvents)() = nullptr;
    void (*asyncResults)() = nullptr;
    // Collision events of rooms without a physics world.
    void (*collisionEvents)() = nullptr;
    void (*particles)() = nullptr;
    // One step of the room's physics world at the game speed; anyPath tells whether any instance
    // follows a path.
    void (*physicsStep)(CPhysicsWorld* world, int32_t gameSpeed, bool anyPath) = nullptr;
};
// Keeps the routines already installed where the given ones are unset.
void Run_SetStepHooks(const RunStepHooks& hooks);
// Clears every routine (tests).
void Run_ClearStepHooks();
const RunStepHooks& Run_StepHooks();

// One step of the current room.
void Run_Step();

// The motion pass: with a physics world in the room the world steps (true); otherwise every
// active instance gets friction, gravity, its path and its speeds applied (false). Instances
// created during the pass get no End Of Path event in it.
bool Run_Motion(bool anyPath);

// The image animation of one instance: image_index advances by image_speed (in version-2
// games scaled by the sprite's playback speed) and wraps once into [0, image_number), running
// Animation End when it wraps.
void Instance_UpdateImage(CInstance* instance);

// Frames stepped since the count was reset.
int64_t Run_RoomFrameCounter();
void Run_ResetRoomFrameCounter();

// Start-up registration: Run_Step becomes the frame's step (RunFrameHooks) unless a step routine
// is installed already; the frame's other routines are kept.
void Run_InstallStep();
