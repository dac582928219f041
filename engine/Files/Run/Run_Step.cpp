// The frame step: the fixed order of the passes, the check after each one, drawing, scrolling
// and garbage collection.
#include "Files/Run/Run_Step.h"

#include "Files/Base/Base_InstalledRoutines.h"
#include "Files/Code/Code_GC.h"
#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Run/Run_InstanceWalk.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Support/Support_Timing.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Window.h"

namespace {

// Colours of the debug overlay's timing markers.
constexpr uint32_t kMarkerGarbageCollector = 0xFFFF0000u;
constexpr uint32_t kMarkerInput = 0xFF00FF00u;
constexpr uint32_t kMarkerUpdate = 0xFF0000FFu;
constexpr uint32_t kMarkerDraw = 0xFF00FFFFu;
constexpr uint32_t kMarkerScroll = 0xFF008080u;

RunStepHooks g_hooks;
int64_t g_roomFrameCounter = 0;

// A debug-overlay marker open for its scope, so that a step ending early leaves none open.
class StepMarker {
public:
    StepMarker(uint32_t colour, const char* name) { DebugOverlay_BeginMarker(colour, name); }
    ~StepMarker() { DebugOverlay_EndMarker(); }
    StepMarker(const StepMarker&) = delete;
    StepMarker& operator=(const StepMarker&) = delete;
};

void Call(void (*hook)()) {
    if (hook != nullptr) hook();
}

// What the per-instance updates noticed for the passes that follow.
struct InstanceSummary {
    bool anyPath = false;
    bool anyTimeline = false;
};

// The check after a pass: the pending instance changes applied; false when a room change is
// pending and the step must end.
bool Continues() {
    Run_ApplyPendingChanges();
    return Run_GetPendingRoom() == kRoomNone;
}

// With the freeze option the game stands still, without drawing, while the main window does
// not have the focus.
bool FrozenWhileInactive() {
    if (!g_GameOptions.Has(kOptionFreezeInactive)) return false;
    OsWindow* window = Window_State().handle;
    return window != nullptr && !Os_HasFocus(window);
}

void RecordStepTime() {
    RunFrameState& state = Run_FrameLoopState();
    const int64_t now = Timing_GetMicroseconds();
    state.stepDeltaTime = now - state.stepPreviousStart;
    state.stepPreviousStart = now;
}

// Previous positions, image animation, and whether any instance follows a path or runs a
// timeline.
InstanceSummary UpdateInstances(CRoom* room) {
    InstanceSummary summary;
    if (room == nullptr) return summary;
    Run_ForEachLiveInstance(room, [&summary](CInstance* instance) {
        instance->m_xPrevious = instance->m_x;
        instance->m_yPrevious = instance->m_y;
        CPathAndTimeline* record = instance->m_pathAndTimeline;
        if (record != nullptr) record->pathPositionPrevious = record->pathPosition;
        Instance_UpdateImage(instance);
        record = instance->m_pathAndTimeline;  // the Animation End handler may have made it
        summary.anyPath |= record != nullptr && record->pathIndex >= 0;
        summary.anyTimeline |= (instance->m_instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING) != 0;
    });
    return summary;
}

// The sequences' step method of the number, then the objects' step event.
void StepEvent(int32_t number) {
    if (g_hooks.sequenceEvents != nullptr) g_hooks.sequenceEvents(EVENT_STEP, number);
    Event_StepPass(number);
}

// The update passes, from begin step to end step; false when the step must end.
bool UpdatePasses(CRoom* room, const InstanceSummary& summary) {
    StepEvent(EVENT_STEP_BEGIN);
    if (!Continues()) return false;
    Call(g_hooks.networkEvents);
    Call(g_hooks.storeCallbacks);
    if (!Continues()) return false;
    if (summary.anyTimeline) Event_TimelinePass();
    if (!Continues()) return false;
    Event_AlarmPass();
    if (!Continues()) return false;
    Call(g_hooks.keyboardEvents);
    if (!Continues()) return false;
    Call(g_hooks.joystickEvents);
    if (!Continues()) return false;
    Call(g_hooks.mouseEvents);
    if (!Continues()) return false;
    Call(g_hooks.sequenceUpdate);
    StepEvent(EVENT_STEP_NORMAL);
    if (!Continues()) return false;
    Call(g_hooks.sequenceMessages);
    Run_Motion(summary.anyPath);
    if (!Continues()) return false;
    Call(g_hooks.outsideViewEvents);
    if (!Continues()) return false;
    Call(g_hooks.asyncResults);
    if (!Continues()) return false;
    // A physics world reports its contacts as collision events itself.
    if (room == nullptr || room->m_physicsWorld == nullptr) Call(g_hooks.collisionEvents);
    if (!Continues()) return false;
    StepEvent(EVENT_STEP_END);
    if (!Continues()) return false;
    Call(g_hooks.particles);
    return true;
}

// Instances, layers and the passes; false when the step must end before drawing.
bool Update() {
    StepMarker marker(kMarkerUpdate, "Update");
    CRoom* room = g_RunRoom;
    const InstanceSummary summary = UpdateInstances(room);
    if (room != nullptr && g_hooks.updateLayers != nullptr) g_hooks.updateLayers(room);
    return UpdatePasses(room, summary);
}

// The cursor sprite's frame counter moves on once a frame (saved games keep it). It starts again
// at 0 before single precision stops counting whole frames.
void AdvanceCursorFrame() {
    constexpr float kLastWholeFrame = 16777215.0f;
    float& frame = Draw_GetState().cursorImageIndex;
    frame = frame >= kLastWholeFrame ? 0.0f : frame + 1.0f;
}

void Draw() {
    StepMarker marker(kMarkerDraw, "Draw");
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    room->RemoveDestroyedInstances();
    if (Run_IsDrawEnabled()) {
        Graphics_Draw(room);
        Run_ApplyPendingChanges();
    }
    AdvanceCursorFrame();
}

void Scroll() {
    StepMarker marker(kMarkerScroll, "Scroll");
    if (g_RunRoom != nullptr) g_RunRoom->ScrollBackgrounds();
    Run_ApplyPendingChanges();
    ++g_roomFrameCounter;
}

}  // namespace

void Run_SetStepHooks(const RunStepHooks& hooks) {
    Routine_KeepUnlessGiven(g_hooks.runQueuedLoad, hooks.runQueuedLoad);
    Routine_KeepUnlessGiven(g_hooks.inputUpdate, hooks.inputUpdate);
    Routine_KeepUnlessGiven(g_hooks.updateLayers, hooks.updateLayers);
    Routine_KeepUnlessGiven(g_hooks.sequenceEvents, hooks.sequenceEvents);
    Routine_KeepUnlessGiven(g_hooks.sequenceUpdate, hooks.sequenceUpdate);
    Routine_KeepUnlessGiven(g_hooks.sequenceMessages, hooks.sequenceMessages);
    Routine_KeepUnlessGiven(g_hooks.sequenceImage, hooks.sequenceImage);
    Routine_KeepUnlessGiven(g_hooks.networkEvents, hooks.networkEvents);
    Routine_KeepUnlessGiven(g_hooks.storeCallbacks, hooks.storeCallbacks);
    Routine_KeepUnlessGiven(g_hooks.keyboardEvents, hooks.keyboardEvents);
    Routine_KeepUnlessGiven(g_hooks.joystickEvents, hooks.joystickEvents);
    Routine_KeepUnlessGiven(g_hooks.mouseEvents, hooks.mouseEvents);
    Routine_KeepUnlessGiven(g_hooks.outsideViewEvents, hooks.outsideViewEvents);
    Routine_KeepUnlessGiven(g_hooks.asyncResults, hooks.asyncResults);
    Routine_KeepUnlessGiven(g_hooks.collisionEvents, hooks.collisionEvents);
    Routine_KeepUnlessGiven(g_hooks.particles, hooks.particles);
    Routine_KeepUnlessGiven(g_hooks.physicsStep, hooks.physicsStep);
}

void Run_ClearStepHooks() { g_hooks = RunStepHooks{}; }

const RunStepHooks& Run_StepHooks() { return g_hooks; }

void Run_Step() {
    RecordStepTime();
    { StepMarker marker(kMarkerGarbageCollector, "Garbage Collector"); }
    RenderState::ApplyAll();
    Call(g_hooks.runQueuedLoad);
    {
        StepMarker marker(kMarkerInput, "IO&Vantor");
        Call(g_hooks.inputUpdate);
    }
    if (FrozenWhileInactive()) return;
    if (!Update()) return;
    Draw();
    Scroll();
    StepMarker marker(kMarkerGarbageCollector, "Garbage Collector");
    GC_Collect(-1);
}

int64_t Run_RoomFrameCounter() { return g_roomFrameCounter; }

void Run_ResetRoomFrameCounter() { g_roomFrameCounter = 0; }

void Run_InstallStep() {
    RunFrameHooks hooks = Run_FrameHooks();
    if (hooks.step != nullptr) return;
    hooks.step = Run_Step;
    Run_SetFrameHooks(hooks);
}
