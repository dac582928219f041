// Plugs the physics world into the frame step and the builtin variable table.
#include "Files/Physics/Physics_Install.h"

#include "Files/IO/IO_GameData.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Variable/Variable_Register.h"

namespace {

void InstallStepPhysicsWorld(CPhysicsWorld* world, int32_t gameSpeed, bool anyPath) {
    world->Step(gameSpeed, anyPath);
}

}  // namespace

double Physics_GameSpeed() {
    if (g_GameData.header.version2) return FrameTimer_Game().GetFPS();
    return g_RunRoom != nullptr ? g_RunRoom->m_speed : 60.0;
}

CPhysicsWorld* Physics_CurrentWorld() {
    return g_RunRoom != nullptr ? g_RunRoom->m_physicsWorld : nullptr;
}

void Physics_Install() {
    RunStepHooks hooks;
    hooks.physicsStep = InstallStepPhysicsWorld;
    Run_SetStepHooks(hooks);
    BuiltinVariableBlocks blocks;
    blocks.registerPhysics = Variable_RegisterInstancePhysics;
    Variable_SetBuiltinBlocks(blocks);
}
