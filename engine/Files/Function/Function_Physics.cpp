// The physics builtins of the world, the fixtures and the calling instance's body, and the
// registration of the whole physics group.
#include "Files/Function/Function_Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Files/Code/Code_Convert.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Checks.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_SinglePi.h"
#include "Platform/CInstance.h"

namespace {

constexpr const char* kPhysicsNoWorld =
    "The current room does not have a physics world representation";
constexpr const char* kPhysicsNoRoom = "No room is available to create a physics world for";
constexpr const char* kPhysicsNoBody =
    "The instance does not have an associated physics representation";
constexpr const char* kPhysicsNoFixture = "The physics fixture does not exist";
constexpr const char* kPhysicsBindNoWorld =
    "Cannot bind a fixture if no physics world exists for the current room";

// The world of the world builtins: N without a room, W without a world.
CPhysicsWorld* PhysicsRoomWorld() {
    if (g_RunRoom == nullptr) {
        Code_Error("%s", kPhysicsNoRoom);
        return nullptr;
    }
    return PhysicsBuiltin_World();
}

// The calling instance's body, or null after I.
CPhysicsObject* PhysicsSelfBody(CInstance* self) {
    if (Self_IsInstance(self) && self->m_physicsBody != nullptr) return self->m_physicsBody;
    Code_Error("%s", kPhysicsNoBody);
    return nullptr;
}

// The fixture of the first argument, or null after F.
template <int32_t N>
CPhysicsFixture* PhysicsArgFixture(const CBuiltinArgs<N>& a) {
    CPhysicsFixture* fixture = PhysicsFixture_Get(QKGetInt32(a.Values(), 0));
    if (fixture == nullptr) Code_Error("%s", kPhysicsNoFixture);
    return fixture;
}

bool PhysicsIsLive(const CInstance* instance) {
    return instance != nullptr &&
           !(instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED));
}

// Calls act for every live instance a target names.
template <typename Act>
void PhysicsForEachTarget(int32_t target, CInstance* self, CInstance* other, Act act) {
    InstanceIterator walk;
    walk.Init(target, self, other);
    for (CInstance* instance = walk.Current(); instance != nullptr; instance = walk.Current()) {
        walk.Advance();
        if (Self_IsInstance(instance) && PhysicsIsLive(instance)) act(instance);
    }
}

// The update speed of a world made by game code: the game's frame timer in games of the newer
// project format, else the room's speed.
int32_t PhysicsCreationUpdateSpeed() {
    return static_cast<int32_t>(Physics_GameSpeed());
}

// ---- World ----

QK_BUILTIN(F_physics_world_create) {
    CBuiltinArgs<1> a(argc, args);
    const float scale = QKGetFloat(a.Values(), 0);
    if (g_RunRoom == nullptr) {
        Code_Error("%s", kPhysicsNoRoom);
        return;
    }
    // Every step divides by the scale.
    if (!PhysicsCheck_Positive(scale, "the pixels-to-metres scale")) return;
    const int32_t updateSpeed = PhysicsCreationUpdateSpeed();
    if (CPhysicsWorld* world = g_RunRoom->m_physicsWorld) {
        world->m_pixelsToMetres = scale;
        world->m_updateSpeed = updateSpeed;
        return;
    }
    g_RunRoom->m_physicsWorld = new CPhysicsWorld(scale, updateSpeed);
}

QK_BUILTIN(F_physics_world_gravity) {
    CBuiltinArgs<2> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    CPhysicsWorld* world = PhysicsRoomWorld();
    if (world == nullptr || !PhysicsCheck_Finite(x, "gravity") ||
        !PhysicsCheck_Finite(y, "gravity"))
        return;
    world->SetGravity(x, y);
}

QK_BUILTIN(F_physics_world_update_speed) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t speed = QKGetInt32(a.Values(), 0);
    if (CPhysicsWorld* world = PhysicsRoomWorld()) world->m_updateSpeed = speed;
}

QK_BUILTIN(F_physics_world_update_iterations) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t iterations = QKGetInt32(a.Values(), 0);
    if (CPhysicsWorld* world = PhysicsRoomWorld()) world->m_iterations = iterations;
}

QK_BUILTIN(F_physics_world_draw_debug) {
    CBuiltinArgs<1> a(argc, args);
    const uint32_t flags = QKGetUint32(a.Values(), 0);
    if (CPhysicsWorld* world = PhysicsBuiltin_World()) world->DrawDebug(flags);
}

QK_BUILTIN(F_physics_pause_enable) {
    CBuiltinArgs<1> a(argc, args);
    const bool paused = QKGetBool(a.Values(), 0);
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) {
        Code_Error("%s() %s", Function_CurrentBuiltinName(), kPhysicsNoWorld);
        return;
    }
    world->m_paused = paused;
}

// ---- Fixtures ----

QK_BUILTIN(F_physics_fixture_create) {
    Builtin_ReturnReal(result, PhysicsFixture_Create()->m_id);
}

QK_BUILTIN(F_physics_fixture_delete) {
    CBuiltinArgs<1> a(argc, args);
    PhysicsFixture_Delete(QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_physics_fixture_set_kinematic) {
    CBuiltinArgs<1> a(argc, args);
    if (CPhysicsFixture* fixture = PhysicsArgFixture(a)) fixture->m_kinematic = true;
}

QK_BUILTIN(F_physics_fixture_set_awake) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture != nullptr) fixture->m_awake = QKGetBool(a.Values(), 1);
}

QK_BUILTIN(F_physics_fixture_set_density) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture == nullptr) return;
    const float density = QKGetFloat(a.Values(), 1);
    if (PhysicsCheck_NotNegative(density, "density")) fixture->m_definition.density = density;
}

QK_BUILTIN(F_physics_fixture_set_restitution) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture == nullptr) return;
    const float restitution = QKGetFloat(a.Values(), 1);
    if (PhysicsCheck_Finite(restitution, "restitution"))
        fixture->m_definition.restitution = restitution;
}

QK_BUILTIN(F_physics_fixture_set_friction) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture == nullptr) return;
    const float friction = QKGetFloat(a.Values(), 1);
    if (PhysicsCheck_Finite(friction, "friction"))
        fixture->m_definition.friction = std::max(friction, 0.0f);
}

QK_BUILTIN(F_physics_fixture_set_collision_group) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture != nullptr)
        fixture->m_definition.filter.groupIndex = static_cast<int16_t>(QKGetInt32(a.Values(), 1));
}

QK_BUILTIN(F_physics_fixture_set_sensor) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture != nullptr) fixture->m_definition.isSensor = QKGetBool(a.Values(), 1);
}

QK_BUILTIN(F_physics_fixture_set_linear_damping) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture == nullptr) return;
    const float damping = QKGetFloat(a.Values(), 1);
    if (PhysicsCheck_NotNegative(damping, "linear damping")) fixture->m_linearDamping = damping;
}

QK_BUILTIN(F_physics_fixture_set_angular_damping) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture == nullptr) return;
    const float damping = QKGetFloat(a.Values(), 1);
    if (PhysicsCheck_NotNegative(damping, "angular damping")) fixture->m_angularDamping = damping;
}

QK_BUILTIN(F_physics_fixture_set_circle_shape) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    CPhysicsWorld* world = fixture != nullptr ? PhysicsBuiltin_World() : nullptr;
    if (world != nullptr)
        fixture->SetCircleShape(QKGetFloat(a.Values(), 1) * world->m_pixelsToMetres);
}

QK_BUILTIN(F_physics_fixture_set_box_shape) {
    CBuiltinArgs<3> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    CPhysicsWorld* world = fixture != nullptr ? PhysicsBuiltin_World() : nullptr;
    if (world == nullptr) return;
    const float s = world->m_pixelsToMetres;
    const float halfWidth = QKGetFloat(a.Values(), 1) * s;
    fixture->SetBoxShape(halfWidth, QKGetFloat(a.Values(), 2) * s);
}

QK_BUILTIN(F_physics_fixture_set_edge_shape) {
    CBuiltinArgs<5> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    CPhysicsWorld* world = fixture != nullptr ? PhysicsBuiltin_World() : nullptr;
    if (world == nullptr) return;
    const float s = world->m_pixelsToMetres;
    const float x1 = QKGetFloat(a.Values(), 1) * s;
    const float y1 = QKGetFloat(a.Values(), 2) * s;
    const float x2 = QKGetFloat(a.Values(), 3) * s;
    fixture->SetEdgeShape(x1, y1, x2, QKGetFloat(a.Values(), 4) * s);
}

QK_BUILTIN(F_physics_fixture_set_polygon_shape) {
    CBuiltinArgs<1> a(argc, args);
    if (CPhysicsFixture* fixture = PhysicsArgFixture(a)) fixture->SetPolygonShape();
}

QK_BUILTIN(F_physics_fixture_set_chain_shape) {
    CBuiltinArgs<2> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    if (fixture != nullptr) fixture->SetChainShape(QKGetBool(a.Values(), 1));
}

QK_BUILTIN(F_physics_fixture_add_point) {
    CBuiltinArgs<3> a(argc, args);
    CPhysicsFixture* fixture = PhysicsArgFixture(a);
    CPhysicsWorld* world = fixture != nullptr ? PhysicsBuiltin_World() : nullptr;
    if (world == nullptr) return;
    const float s = world->m_pixelsToMetres;
    const float x = QKGetFloat(a.Values(), 1) * s;
    if (!fixture->AddPoint(x, QKGetFloat(a.Values(), 2) * s)) {
        Code_Error(
            "The fixture must be a polygon shape, convex, ordered clockwise and have no "
            "more than 8 points");
    }
}

void PhysicsBind(RValue* result, CInstance* self, CInstance* other, const RValue* values,
                 float xOffset, float yOffset) {
    CPhysicsFixture* fixture = PhysicsFixture_Get(QKGetInt32(values, 0));
    if (fixture == nullptr) {
        Code_Error("%s", kPhysicsNoFixture);
        return;
    }
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) {
        Code_Error("%s", kPhysicsBindNoWorld);
        return;
    }
    int32_t last = -1;
    PhysicsForEachTarget(QKGetInt32(values, 1), self, other, [&](CInstance* instance) {
        last = world->BindFixture(fixture, instance, xOffset, yOffset, false);
    });
    Builtin_ReturnReal(result, last);
}

QK_BUILTIN(F_physics_fixture_bind) {
    CBuiltinArgs<2> a(argc, args);
    PhysicsBind(result, self, other, a.Values(), 0.0f, 0.0f);
}

QK_BUILTIN(F_physics_fixture_bind_ext) {
    CBuiltinArgs<4> a(argc, args);
    const float xOffset = QKGetFloat(a.Values(), 2);
    PhysicsBind(result, self, other, a.Values(), xOffset, QKGetFloat(a.Values(), 3));
}

// ---- The calling instance's body ----

// Forces and impulses: point (pixels, scaled) and vector (unscaled).
template <void (CPhysicsObject::*Apply)(float, float, float, float)>
QK_BUILTIN(F_PhysicsApplyAtPoint) {
    CBuiltinArgs<4> a(argc, args);
    const float values[] = {QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1),
                            QKGetFloat(a.Values(), 2), QKGetFloat(a.Values(), 3)};
    CPhysicsWorld* world = PhysicsBuiltin_World();
    CPhysicsObject* body = world != nullptr ? PhysicsSelfBody(self) : nullptr;
    if (body == nullptr) return;
    const float s = world->m_pixelsToMetres;
    (body->*Apply)(values[0] * s, values[1] * s, values[2], values[3]);
}

QK_BUILTIN(F_physics_apply_angular_impulse) {
    CBuiltinArgs<1> a(argc, args);
    const float impulse = QKGetFloat(a.Values(), 0);
    CPhysicsObject* body = PhysicsBuiltin_World() != nullptr ? PhysicsSelfBody(self) : nullptr;
    if (body != nullptr) body->ApplyAngularImpulse(impulse);
}

QK_BUILTIN(F_physics_apply_torque) {
    CBuiltinArgs<1> a(argc, args);
    const float torque = QKGetFloat(a.Values(), 0);
    if (CPhysicsObject* body = PhysicsSelfBody(self)) body->ApplyTorque(torque);
}

QK_BUILTIN(F_physics_mass_properties) {
    CBuiltinArgs<4> a(argc, args);
    const float mass = QKGetFloat(a.Values(), 0);
    const float centreX = QKGetFloat(a.Values(), 1);
    const float centreY = QKGetFloat(a.Values(), 2);
    const float inertia = QKGetFloat(a.Values(), 3);
    CPhysicsWorld* world = PhysicsBuiltin_World();
    CPhysicsObject* body = world != nullptr ? PhysicsSelfBody(self) : nullptr;
    if (body == nullptr) return;
    const float s = world->m_pixelsToMetres;
    body->SetMassProperties(mass, centreX * s, centreY * s, inertia);
}

// An instance without a body draws nothing and raises nothing.
QK_BUILTIN(F_physics_draw_debug) {
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr || !Self_IsInstance(self) || self->m_physicsBody == nullptr) return;
    self->m_physicsBody->DrawDebug(1.0f / world->m_pixelsToMetres);
}

template <float (CPhysicsObject::*Get)(int32_t) const>
QK_BUILTIN(F_PhysicsGetMaterial) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t binding = QKGetInt32(a.Values(), 0);
    if (CPhysicsObject* body = PhysicsSelfBody(self))
        Builtin_ReturnReal(result, (body->*Get)(binding));
}

template <void (CPhysicsObject::*Set)(int32_t, float), bool ClampAtZero>
QK_BUILTIN(F_PhysicsSetMaterial) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t binding = QKGetInt32(a.Values(), 0);
    float value = QKGetFloat(a.Values(), 1);
    if (ClampAtZero && value < 0.0f) value = 0.0f;
    CPhysicsObject* body = PhysicsSelfBody(self);
    if (body == nullptr) return;
    (body->*Set)(binding, value);
    Builtin_ReturnReal(result, 0);
}

QK_BUILTIN(F_physics_remove_fixture) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, -1);
    const int32_t target = QKGetInt32(a.Values(), 0);
    const int32_t binding = QKGetInt32(a.Values(), 1);
    if (Physics_CurrentWorld() == nullptr) {
        Code_Error("physics_remove_fixture() %s", kPhysicsNoWorld);
        return;
    }
    PhysicsForEachTarget(target, self, other, [&](CInstance* instance) {
        if (instance->m_physicsBody == nullptr) return;
        Builtin_ReturnReal(result, instance->m_physicsBody->RemoveFixture(binding) ? 1 : 0);
    });
}

QK_BUILTIN(F_physics_test_overlap) {
    CBuiltinArgs<4> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const float angle = QKGetFloat(a.Values(), 2);
    int32_t object = QKGetInt32(a.Values(), 3);
    CPhysicsWorld* world = PhysicsBuiltin_World();
    if (world == nullptr || PhysicsSelfBody(self) == nullptr) return;
    if (object == -1) object = self->m_objectIndex;
    Builtin_ReturnReal(result, 0);
    const float s = world->m_pixelsToMetres;
    InstanceIterator walk;
    walk.Init(object, self, other);
    for (CInstance* instance = walk.Current(); instance != nullptr; instance = walk.Current()) {
        walk.Advance();
        if (!Self_IsInstance(instance) || !PhysicsIsLive(instance)) continue;
        if (world->TestOverlap(self, instance, x * s, y * s, angle * kSinglePi / 180.0f)) {
            Builtin_ReturnReal(result, 1);
            return;
        }
    }
}

// ---- Registration ----

const BuiltinTableEntry kPhysicsBuiltins[] = {
    {"physics_world_create", F_physics_world_create, 1},
    {"physics_world_gravity", F_physics_world_gravity, 2},
    {"physics_world_update_speed", F_physics_world_update_speed, 1},
    {"physics_world_update_iterations", F_physics_world_update_iterations, 1},
    {"physics_world_draw_debug", F_physics_world_draw_debug, 1},
    {"physics_pause_enable", F_physics_pause_enable, 1},
    {"physics_fixture_create", F_physics_fixture_create, 0},
    {"physics_fixture_delete", F_physics_fixture_delete, 1},
    {"physics_fixture_set_kinematic", F_physics_fixture_set_kinematic, 1},
    {"physics_fixture_set_awake", F_physics_fixture_set_awake, 2},
    {"physics_fixture_set_density", F_physics_fixture_set_density, 2},
    {"physics_fixture_set_restitution", F_physics_fixture_set_restitution, 2},
    {"physics_fixture_set_friction", F_physics_fixture_set_friction, 2},
    {"physics_fixture_set_collision_group", F_physics_fixture_set_collision_group, 2},
    {"physics_fixture_set_sensor", F_physics_fixture_set_sensor, 2},
    {"physics_fixture_set_linear_damping", F_physics_fixture_set_linear_damping, 2},
    {"physics_fixture_set_angular_damping", F_physics_fixture_set_angular_damping, 2},
    {"physics_fixture_set_circle_shape", F_physics_fixture_set_circle_shape, 2},
    {"physics_fixture_set_box_shape", F_physics_fixture_set_box_shape, 3},
    {"physics_fixture_set_edge_shape", F_physics_fixture_set_edge_shape, 5},
    {"physics_fixture_set_polygon_shape", F_physics_fixture_set_polygon_shape, 1},
    {"physics_fixture_set_chain_shape", F_physics_fixture_set_chain_shape, 2},
    {"physics_fixture_add_point", F_physics_fixture_add_point, 3},
    {"physics_fixture_bind", F_physics_fixture_bind, 2},
    {"physics_fixture_bind_ext", F_physics_fixture_bind_ext, 4},
    {"physics_apply_force", F_PhysicsApplyAtPoint<&CPhysicsObject::ApplyForce>, 4},
    {"physics_apply_impulse", F_PhysicsApplyAtPoint<&CPhysicsObject::ApplyImpulse>, 4},
    {"physics_apply_local_force", F_PhysicsApplyAtPoint<&CPhysicsObject::ApplyLocalForce>, 4},
    {"physics_apply_local_impulse", F_PhysicsApplyAtPoint<&CPhysicsObject::ApplyLocalImpulse>, 4},
    {"physics_apply_angular_impulse", F_physics_apply_angular_impulse, 1},
    {"physics_apply_torque", F_physics_apply_torque, 1},
    {"physics_mass_properties", F_physics_mass_properties, 4},
    {"physics_draw_debug", F_physics_draw_debug, 0},
    {"physics_get_friction", F_PhysicsGetMaterial<&CPhysicsObject::GetFriction>, 1},
    {"physics_get_density", F_PhysicsGetMaterial<&CPhysicsObject::GetDensity>, 1},
    {"physics_get_restitution", F_PhysicsGetMaterial<&CPhysicsObject::GetRestitution>, 1},
    {"physics_set_friction", F_PhysicsSetMaterial<&CPhysicsObject::SetFriction, true>, 2},
    {"physics_set_density", F_PhysicsSetMaterial<&CPhysicsObject::SetDensity, false>, 2},
    {"physics_set_restitution", F_PhysicsSetMaterial<&CPhysicsObject::SetRestitution, false>, 2},
    {"physics_remove_fixture", F_physics_remove_fixture, 2},
    {"physics_test_overlap", F_physics_test_overlap, 4},
    {"physics_joint_distance_create", F_physics_joint_distance_create, 7},
    {"physics_joint_rope_create", F_physics_joint_rope_create, 8},
    {"physics_joint_revolute_create", F_physics_joint_revolute_create, 11},
    {"physics_joint_prismatic_create", F_physics_joint_prismatic_create, 13},
    {"physics_joint_pulley_create", F_physics_joint_pulley_create, 12},
    {"physics_joint_wheel_create", F_physics_joint_wheel_create, 12},
    {"physics_joint_weld_create", F_physics_joint_weld_create, 8},
    {"physics_joint_friction_create", F_physics_joint_friction_create, 7},
    {"physics_joint_gear_create", F_physics_joint_gear_create, 5},
    {"physics_joint_enable_motor", F_physics_joint_enable_motor, 2},
    {"physics_joint_get_value", F_physics_joint_get_value, 2},
    {"physics_joint_set_value", F_physics_joint_set_value, 3},
    {"physics_joint_delete", F_physics_joint_delete, 1},
    // No particle solver is built in: these report that they are not available.
    {"physics_particle_create", F_NotAvailable, 8},
    {"physics_particle_delete", F_NotAvailable, 1},
    {"physics_particle_delete_region_circle", F_NotAvailable, 3},
    {"physics_particle_delete_region_box", F_NotAvailable, 4},
    {"physics_particle_delete_region_poly", F_NotAvailable, 1},
    {"physics_particle_set_flags", F_NotAvailable, 2},
    {"physics_particle_set_category_flags", F_NotAvailable, 2},
    {"physics_particle_draw", F_NotAvailable, 4},
    {"physics_particle_draw_ext", F_NotAvailable, 9},
    {"physics_particle_count", F_NotAvailable, 0},
    {"physics_particle_get_data", F_NotAvailable, 2},
    {"physics_particle_get_data_particle", F_NotAvailable, 3},
    {"physics_particle_group_begin", F_NotAvailable, 12},
    {"physics_particle_group_circle", F_NotAvailable, 1},
    {"physics_particle_group_box", F_NotAvailable, 2},
    {"physics_particle_group_polygon", F_NotAvailable, 0},
    {"physics_particle_group_add_point", F_NotAvailable, 2},
    {"physics_particle_group_end", F_NotAvailable, 0},
    {"physics_particle_group_join", F_NotAvailable, 2},
    {"physics_particle_group_delete", F_NotAvailable, 1},
    {"physics_particle_group_count", F_NotAvailable, 1},
    {"physics_particle_group_get_data", F_NotAvailable, 3},
    {"physics_particle_group_get_mass", F_NotAvailable, 1},
    {"physics_particle_group_get_inertia", F_NotAvailable, 1},
    {"physics_particle_group_get_centre_x", F_NotAvailable, 1},
    {"physics_particle_group_get_centre_y", F_NotAvailable, 1},
    {"physics_particle_group_get_vel_x", F_NotAvailable, 1},
    {"physics_particle_group_get_vel_y", F_NotAvailable, 1},
    {"physics_particle_group_get_ang_vel", F_NotAvailable, 1},
    {"physics_particle_group_get_x", F_NotAvailable, 1},
    {"physics_particle_group_get_y", F_NotAvailable, 1},
    {"physics_particle_group_get_angle", F_NotAvailable, 1},
    {"physics_particle_set_group_flags", F_NotAvailable, 2},
    {"physics_particle_get_group_flags", F_NotAvailable, 1},
    {"physics_particle_get_max_count", F_NotAvailable, 0},
    {"physics_particle_get_density", F_NotAvailable, 0},
    {"physics_particle_get_damping", F_NotAvailable, 0},
    {"physics_particle_get_gravity_scale", F_NotAvailable, 0},
    {"physics_particle_get_radius", F_NotAvailable, 0},
    {"physics_particle_set_max_count", F_NotAvailable, 1},
    {"physics_particle_set_density", F_NotAvailable, 1},
    {"physics_particle_set_damping", F_NotAvailable, 1},
    {"physics_particle_set_gravity_scale", F_NotAvailable, 1},
    {"physics_particle_set_radius", F_NotAvailable, 1},
};

}  // namespace

CPhysicsWorld* PhysicsBuiltin_World() {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (world == nullptr) Code_Error("%s", kPhysicsNoWorld);
    return world;
}

CInstance* PhysicsBuiltin_JointInstance(int32_t inst, CInstance* self, CInstance* other) {
    CInstance* found = nullptr;
    if (inst == -1) {
        found = self;
    } else if (inst == -2) {
        found = other;
    } else if (inst >= 0 && inst < 100000) {
        InstanceIterator walk;
        walk.Init(inst, self, other);
        found = walk.Current();
    } else if (inst >= 100000) {
        found = Instance_FindByID(inst);
    }
    if (found != nullptr && Self_IsInstance(found)) return found;
    char text[256];
    std::snprintf(text, sizeof(text), "Unable to find instance: %d", inst);
    Code_Error("%s", text);
    return nullptr;
}

void Physics_RegisterBuiltins() {
    Function_AddTable(kPhysicsBuiltins);
}
