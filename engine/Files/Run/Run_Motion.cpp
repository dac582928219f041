// The motion pass of the frame step: the physics world's step, or each instance's friction,
// gravity, path and speeds.
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_FrameRate.h"
#include "Files/Run/Run_InstanceWalk.h"
#include "Files/Run/Run_Step.h"
#include "Platform/CInstance.h"

namespace {

// Friction and gravity, the path, then the speeds. An instance created during this pass (by an
// End Of Path handler) moves but waits for the next pass before its path can end.
void MoveInstance(CInstance* instance, int64_t pass) {
    instance->ApplyFrictionGravity();
    if (instance->FollowPath() && !Event_CreatedDuringPass(instance, pass)) {
        Perform_Event(instance, instance, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
    }
    instance->SetPosition(instance->m_x + instance->m_hspeed, instance->m_y + instance->m_vspeed);
}

}  // namespace

bool Run_Motion(bool anyPath) {
    CRoom* room = g_RunRoom;
    if (room != nullptr && room->m_physicsWorld != nullptr) {
        // The world moves its instances itself; FrameRate_Result is the game speed (the frame
        // timer's fps in version-2 games, else the room speed).
        const RunStepHooks& hooks = Run_StepHooks();
        if (hooks.physicsStep != nullptr) {
            hooks.physicsStep(room->m_physicsWorld, static_cast<int32_t>(FrameRate_Result()), anyPath);
        }
        return true;
    }
    const int64_t pass = Event_BeginPass();
    if (room == nullptr) return false;
    Run_ForEachLiveInstance(room, [pass](CInstance* instance) { MoveInstance(instance, pass); });
    return false;
}
