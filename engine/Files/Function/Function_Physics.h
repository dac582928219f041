// The physics builtins: the room's world, fixtures bound to instances, forces and body
// properties of the calling instance, and joints between instances. The particle builtins are
// registered under their names and report that this build has no particle solver.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

class CPhysicsWorld;

// Registers the 98 physics builtins in their fixed order.
void Physics_RegisterBuiltins();

// Shared by the builtin files of the physics area.
// The current room's world; without one the error "<text>" (W) is raised and null returned.
CPhysicsWorld* PhysicsBuiltin_World();
// The instance an "inst" argument of a joint builtin names: -1 self, -2 other, below 100000 the
// first instance of that object, else the instance with that id; null after raising
// "Unable to find instance: %d".
CInstance* PhysicsBuiltin_JointInstance(int32_t inst, CInstance* self, CInstance* other);

// The joint builtins (registered by Physics_RegisterBuiltins).
QK_BUILTIN(F_physics_joint_distance_create);
QK_BUILTIN(F_physics_joint_rope_create);
QK_BUILTIN(F_physics_joint_revolute_create);
QK_BUILTIN(F_physics_joint_prismatic_create);
QK_BUILTIN(F_physics_joint_pulley_create);
QK_BUILTIN(F_physics_joint_wheel_create);
QK_BUILTIN(F_physics_joint_weld_create);
QK_BUILTIN(F_physics_joint_friction_create);
QK_BUILTIN(F_physics_joint_gear_create);
QK_BUILTIN(F_physics_joint_enable_motor);
QK_BUILTIN(F_physics_joint_get_value);
QK_BUILTIN(F_physics_joint_set_value);
QK_BUILTIN(F_physics_joint_delete);
