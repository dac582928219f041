// The end-to-end test game: its objects by index and the frames at which they act. The game's
// events (E2E_*.cpp in this folder) refer to the objects by these indices, and the tests lay out
// the object table of their data files from the same list.
#pragma once

#include <cstdint>

namespace e2e {

constexpr int32_t oRecorder = 0;   // writes a line for every event it receives
constexpr int32_t oTraveller = 1;  // persistent; room_goto to the next room at its step kTravelStep
constexpr int32_t oShuttle = 2;  // persistent; to the next room at kTravelStep, back at kReturnStep
constexpr int32_t oRestarter = 3;  // game_restart at its step kRestartStep, once per process
constexpr int32_t oQuitter = 4;    // game_end in its Create event
constexpr int32_t oSpawner = 5;    // instance_create_depth of an oEnder in its first step
constexpr int32_t oFaulty = 6;     // a runtime error at its step kFaultStep
constexpr int32_t oEnder = 7;      // game_end at its step kEndStep; after the flow objects, so its step runs after theirs
// In a script-object game: JSON.stringify and String.prototype.replace with a RegExp in its
// Create event, both results logged, then game_end.
constexpr int32_t oScriptObjects = 8;
constexpr int32_t oPathFollower = 9;  // follows path 0 from its Create; game_end at its end
constexpr int32_t oKeeper = 10;     // keeps a grid, a map and a stack across frames and leaves them
// In its Create event: a text file opened for writing and left open, an INI written and closed,
// a JSON text read back, then game_end.
constexpr int32_t oFileWriter = 11;
constexpr int32_t oSaver = 12;      // saves a buffer in an asynchronous group; game_end at its event
// Opens a TCP server and a client on loopback, sends a packet and ends the game on its data event.
constexpr int32_t oNetworker = 13;
// Draws sprite 0 frame 0 at its position, scaled by 2 and tinted, in its Draw event; its Draw
// End event writes the screen pixels at the kSpriteProbes points and ends the game.
constexpr int32_t oSpriteDrawer = 14;
// No events: it shows its sprite (sprite 0) as instances without a draw event do.
constexpr int32_t oSpriteShower = 15;
// Plays sound 0 and loads audio group 1 in its Create event, reports the audio system's status
// notice, the group's load event and the sound's end, then ends the game once all have come.
constexpr int32_t oAudioPlayer = 16;
// Builds the game's tables in the start-up object's order, traces a line about each, ends the game.
constexpr int32_t oTableBuilder = 17;
// Sets a property of a unit type that has no record: the game's fatal error.
constexpr int32_t oUndefinedUnitSetter = 18;
// In a physics room: oFloor moves down to kFloorY and binds a static box; oBall binds a dynamic
// circle, writes its first collision with the floor and, kRestSteps steps later, where it rests,
// then ends the game.
constexpr int32_t oBall = 19;
constexpr int32_t oFloor = 20;
// Calls extension function kExtensionAddId with 2.5 and 4 in its Create event, logs the result
// and ends the game.
constexpr int32_t oExtensionCaller = 21;
constexpr int32_t kExtensionAddId = 3;
// Writes a line for each keyboard and mouse event it receives (with the step count so far);
// presses key kInputWatcherKey with keyboard_key_press at its step 1 and releases it at step 2;
// game_end at its step kInputEndStep.
constexpr int32_t oInputWatcher = 22;
// Persistent: makes a particle system of five long-lived particles in its Create event, goes to
// the next room at its step kTravelStep, reports the system at the next Room Start and ends the
// game kParticleEndSteps steps later.
constexpr int32_t oParticleKeeper = 23;
// In its Create event: adds a font from "e2e_font.ttf" beside the data file, reads and changes
// its own tags, runs e2e_say through script_execute, then ends the game.
constexpr int32_t oResourceUser = 24;
// Sets its layer's shader to shader 0 with the uniform "u_tint" green in its Create event,
// draws a white rectangle over kFrameRect in its Draw event, and in the Draw GUI End event of
// frame kFrameReadFrame writes the screen pixels at the kFrameProbes points and ends the game.
constexpr int32_t oFrameReader = 25;
// Writes the message and event type of every broadcast message it receives; game_end after the
// message "last", or at its step kSequenceGiveUpStep.
constexpr int32_t oSequenceListener = 26;
// Saves the game into kGameSaverFile and ends; in a run that finds the file, loads it and
// reports the restored instance's mark at the next step (see E2E_GameSaver.cpp).
constexpr int32_t oGameSaver = 27;
constexpr const char* kGameSaverFile = "game.sav";
// Shows its skeletal sprite (sprite 0) as instances without a draw event do; writes the
// event_data map of every animation event it receives and ends the game after the second, or
// at its step kSkeletonGiveUpStep.
constexpr int32_t oSkeletonWatcher = 28;
constexpr int32_t kSkeletonGiveUpStep = 2000;  // the events come near steps 500 and 750

struct GameObject {
    int32_t index;
    const char* name;
    bool persistent;
};

inline constexpr GameObject kObjects[] = {
    {oRecorder, "oRecorder", false}, {oTraveller, "oTraveller", true},
    {oShuttle, "oShuttle", true},    {oRestarter, "oRestarter", false},
    {oQuitter, "oQuitter", false},   {oSpawner, "oSpawner", false},
    {oFaulty, "oFaulty", false},     {oEnder, "oEnder", false},
    {oScriptObjects, "oScriptObjects", false},
    {oPathFollower, "oPathFollower", false},
    {oKeeper, "oKeeper", false},
    {oFileWriter, "oFileWriter", false},
    {oSaver, "oSaver", false},
    {oNetworker, "oNetworker", false},
    {oSpriteDrawer, "oSpriteDrawer", false},
    {oSpriteShower, "oSpriteShower", false},
    {oAudioPlayer, "oAudioPlayer", false},
    {oTableBuilder, "oTableBuilder", false},
    {oUndefinedUnitSetter, "oUndefinedUnitSetter", false},
    {oBall, "oBall", false},
    {oFloor, "oFloor", false},
    {oExtensionCaller, "oExtensionCaller", false},
    {oInputWatcher, "oInputWatcher", false},
    {oParticleKeeper, "oParticleKeeper", true},
    {oResourceUser, "oResourceUser", false},
    {oFrameReader, "oFrameReader", false},
    {oSequenceListener, "oSequenceListener", false},
    {oGameSaver, "oGameSaver", false},
    {oSkeletonWatcher, "oSkeletonWatcher", false},
};

constexpr int32_t kTravelStep = 2;
constexpr int32_t kReturnStep = 4;
constexpr int32_t kRestartStep = 2;
constexpr int32_t kFaultStep = 2;
constexpr int32_t kEndStep = 4;
// oRecorder's alarm 0 is set to this in its Create event and once more when it first fires.
constexpr int32_t kAlarmFrames = 2;
// oPathFollower's speed along its path, and the step at which it gives up waiting for the end.
constexpr int32_t kPathSpeed = 25;
constexpr int32_t kPathGiveUpStep = 50;
// oInputWatcher's key (A) and the step at which it ends the game.
constexpr int32_t kInputWatcherKey = 65;
constexpr int32_t kInputEndStep = 8;
constexpr int32_t kParticleEndSteps = 2;
// oSaver's step at which it gives up waiting for its save event.
constexpr int32_t kSaverGiveUpStep = 50;

// Where oSpriteDrawer reads the screen back, relative to its position.
struct SpriteProbe {
    int32_t dx, dy;
};
inline constexpr SpriteProbe kSpriteProbes[] = {{2, 2}, {10, 2}, {14, 14}, {17, 2}, {-1, 4}, {34, 2}, {37, 6}};
// oFrameReader's rectangle in room coordinates, the frame it reads in and its screen points.
struct FrameRect {
    float left, top, right, bottom;
};
inline constexpr FrameRect kFrameRect = {8, 6, 12, 10};
constexpr int32_t kFrameReadFrame = 2;
struct FrameProbe {
    int32_t x, y;
};
inline constexpr FrameProbe kFrameProbes[] = {{1, 1},   {5, 1},  {1, 5},   {5, 5},   {9, 1},  {13, 1}, {9, 5},
                                             {13, 5},  {18, 14}, {22, 18}, {30, 22}, {26, 8}, {2, 14}};
// oSequenceListener's step at which it stops waiting.
constexpr int32_t kSequenceGiveUpStep = 200;
// oAudioPlayer's step at which it stops waiting.
constexpr int32_t kAudioGiveUpStep = 20000;
// The physics room: the floor's y, the ball's steps between landing and its report, and the
// step at which it gives up waiting to land.
constexpr int32_t kFloorY = 200;
constexpr int32_t kRestSteps = 60;
constexpr int32_t kBallGiveUpStep = 3000;

// Every line the game writes to the debug console starts with this.
constexpr const char* kLinePrefix = "@ ";

}  // namespace e2e
