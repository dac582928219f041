// The physics builtins and the phy_ variables as game code reaches them: by name, with the
// calling instance as self.
#include <box2d/b2_circle_shape.h>

#include <cmath>
#include <limits>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Physics/Physics_Install.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Physics_TestSupport.h"

namespace {

class PhysicsBuiltins : public PhysicsRoom {
  protected:
    void SetUp() override {
        PhysicsRoom::SetUp();
        Physics_RegisterBuiltins();
        BuiltinVar_InitTable();
        Variable_RegisterInstancePhysics();
        m_room.m_speed = 60;
        PhysicsObject(0, "oCrate");
        PhysicsObject(1, "oPlain");
    }
    void TearDown() override {
        Function_FreeTable();
        BuiltinVar_InitTable();
        PhysicsRoom::TearDown();
    }

    RValue Call(CInstance* self, const char* name, std::vector<double> numbers) {
        const int32_t index = Function_FindBuiltin(name);
        EXPECT_GE(index, 0) << name;
        std::vector<RValue> values;
        for (double n : numbers) values.push_back(Number(n));
        std::vector<RValue*> pointers;
        for (RValue& v : values) pointers.push_back(&v);
        RValue result = Undefined();
        Builtin_Call(self, self, &result, static_cast<int32_t>(pointers.size()), index,
                     pointers.data());
        return result;
    }
    std::string CallError(CInstance* self, const char* name, std::vector<double> numbers) {
        return ErrorOf([&] { Call(self, name, numbers); });
    }

    RValue Get(CInstance* self, const char* name, int32_t index = ARRAY_NO_INDEX) {
        RValue out = Undefined();
        BuiltinVar_Get(self, BuiltinVar_Find(name), index, &out);
        return out;
    }
    std::string SetError(CInstance* self, const char* name, double value) {
        RValue written = Number(value);
        return ErrorOf(
            [&] { BuiltinVar_Set(self, BuiltinVar_Find(name), ARRAY_NO_INDEX, &written); });
    }
};

bool IsUndefined(const RValue& value) {
    return RValue_KindOf(&value) == KIND_UNDEFINED;
}

}  // namespace

TEST_F(PhysicsBuiltins, RegisteredUnderTheirNamesWithTheirArgumentCounts) {
    const std::pair<const char*, int32_t> rows[] = {
        {"physics_world_create", 1},
        {"physics_fixture_create", 0},
        {"physics_fixture_set_edge_shape", 5},
        {"physics_test_overlap", 4},
        {"physics_joint_prismatic_create", 13},
        {"physics_joint_gear_create", 5},
        {"physics_particle_group_begin", 12},
        {"physics_particle_draw_ext", 9},
        {"physics_particle_set_radius", 1},
    };
    for (const auto& [name, count] : rows) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t argCount = -2;
        ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin(name), &entry, &routine, &argCount))
            << name;
        EXPECT_EQ(argCount, count) << name;
    }
    EXPECT_EQ(Function_Count(), 98);
    EXPECT_EQ(BuiltinVar_GetName(0), std::string("phy_rotation"));
    EXPECT_EQ(BuiltinVar_GetName(27), std::string("phy_col_normal_y"));
    EXPECT_EQ(CallError(nullptr, "physics_particle_count", {}),
              "physics_particle_count() - not available in this build");
}

TEST_F(PhysicsBuiltins, TheWorldIsCreatedOnceAndRefusesAScaleItCannotDivideBy) {
    m_room.m_physicsWorld = nullptr;
    Call(nullptr, "physics_world_create", {0.1});
    CPhysicsWorld* made = m_room.m_physicsWorld;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_updateSpeed, 60);
    Call(nullptr, "physics_world_create", {0.5});
    EXPECT_EQ(m_room.m_physicsWorld, made);
    EXPECT_FLOAT_EQ(made->m_pixelsToMetres, 0.5f);
    for (double bad : {0.0, -1.0, std::nan("")})
        EXPECT_NE(CallError(nullptr, "physics_world_create", {bad}).find("scale"),
                  std::string::npos);
    EXPECT_FLOAT_EQ(made->m_pixelsToMetres, 0.5f);
    delete made;
    m_room.m_physicsWorld = m_world;

    g_RunRoom = nullptr;
    EXPECT_EQ(CallError(nullptr, "physics_world_create", {0.1}),
              "No room is available to create a physics world for");
    g_RunRoom = &m_room;
}

TEST_F(PhysicsBuiltins, FixturesAreShapedInMetresAndBoundToLiveInstances) {
    const int32_t id = static_cast<int32_t>(Call(nullptr, "physics_fixture_create", {}).real);
    m_fixtures.push_back(id);
    Call(nullptr, "physics_fixture_set_circle_shape", {static_cast<double>(id), 16});
    Call(nullptr, "physics_fixture_set_friction", {static_cast<double>(id), -3});
    EXPECT_FLOAT_EQ(PhysicsFixture_Get(id)->Shape()->m_radius, 1.6f);
    EXPECT_EQ(PhysicsFixture_Get(id)->m_definition.friction, 0.0f);
    EXPECT_EQ(CallError(nullptr, "physics_fixture_set_density", {99999, 1}),
              "The physics fixture does not exist");

    CInstance* live = AddInstance(0);
    CInstance* gone = AddInstance(0);
    gone->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    EXPECT_EQ(Call(nullptr, "physics_fixture_bind", {static_cast<double>(id), 0}).real, 0);
    EXPECT_NE(live->m_physicsBody, nullptr);
    EXPECT_EQ(gone->m_physicsBody, nullptr);

    m_room.m_physicsWorld = nullptr;
    EXPECT_EQ(CallError(nullptr, "physics_fixture_bind", {static_cast<double>(id), 0}),
              "Cannot bind a fixture if no physics world exists for the current room");
    m_room.m_physicsWorld = m_world;
}

TEST_F(PhysicsBuiltins, JointBuiltinsNameTheInstanceOrBodyThatIsMissing) {
    CInstance* self = Box(0, 0, 0, 5, 5, 0);
    CInstance* plain = AddInstance(1);
    EXPECT_EQ(CallError(self, "physics_joint_distance_create", {-1, 100500, 0, 0, 1, 1, 0}),
              "Unable to find instance: 100500");
    EXPECT_EQ(CallError(self, "physics_joint_rope_create",
                        {-1, static_cast<double>(plain->m_id), 0, 0, 1, 1, 10, 0}),
              "physics_rope_distance_create: An instance does not have an associated physics "
              "representation");
    EXPECT_EQ(CallError(self, "physics_joint_get_value", {12345, 0}), "A joint does not exist");

    CInstance* other = Box(0, 100, 0, 5, 5, 1);
    const double id = Call(self, "physics_joint_distance_create",
                           {-1, static_cast<double>(other->m_id), 0, 0, 100, 0, 0})
                          .real;
    EXPECT_NEAR(Call(self, "physics_joint_get_value", {id, 15}).real, 100, 1e-3);
    Call(self, "physics_joint_delete", {id});
    EXPECT_EQ(PhysicsJoint_Find(static_cast<int32_t>(id)), nullptr);
}

TEST_F(PhysicsBuiltins, PhyVariablesNeedABodyAndAWorld) {
    CInstance* plain = AddInstance(1);
    EXPECT_TRUE(IsUndefined(Get(plain, "phy_rotation")));
    EXPECT_TRUE(IsUndefined(Get(plain, "phy_position_x")));
    EXPECT_EQ(SetError(plain, "phy_rotation", 90),
              "Can not set the physics property for object \"oPlain\", as physics have not been "
              "enabled for this object.");
    m_room.m_physicsWorld = nullptr;
    EXPECT_EQ(SetError(plain, "phy_position_x", 5),
              "Can not set any physics properties as physics has not been in this room.");
    EXPECT_TRUE(IsUndefined(Get(plain, "phy_collision_points")));
    m_room.m_physicsWorld = m_world;
    EXPECT_EQ(Get(plain, "phy_collision_points").real, 0);
}

TEST_F(PhysicsBuiltins, PhyVariablesConvertWithTheScaleAndTheGameSpeed) {
    CInstance* crate = Box(0, 0, 0, 5, 5, 1);
    EXPECT_EQ(SetError(crate, "phy_speed_x", 2), "");
    EXPECT_FLOAT_EQ(BodyOf(crate)->GetLinearVelocity().x, 12.0f);
    EXPECT_NEAR(Get(crate, "phy_linear_velocity_x").real, 120.0, 1e-4);
    EXPECT_NEAR(Get(crate, "phy_speed").real, 2.0, 1e-5);

    SetError(crate, "phy_rotation", 90);
    EXPECT_FLOAT_EQ(BodyOf(crate)->GetAngle(), 1.5707964f);
    EXPECT_NEAR(Get(crate, "phy_rotation").real, 90.0, 1e-4);

    CInstance* still = Box(0, 50, 0, 5, 5, 0);
    SetError(still, "phy_linear_velocity_y", 0);
    EXPECT_EQ(BodyOf(still)->GetType(), b2_staticBody);
    SetError(still, "phy_linear_velocity_y", 5);
    EXPECT_EQ(Get(still, "phy_kinematic").real, 1);
    EXPECT_FLOAT_EQ(BodyOf(still)->GetLinearVelocity().y, 0.5f);

    EXPECT_NE(SetError(crate, "phy_linear_damping", -1), "");
    EXPECT_EQ(BodyOf(crate)->GetLinearDamping(), 0.0f);
    EXPECT_EQ(ErrorOf([&] { Get(crate, "phy_collision_x", -1); }),
              "Invalid index passed to phy_collision_x -1");
    EXPECT_EQ(ErrorOf([&] { Get(crate, "phy_col_normal_y", -2); }),
              "Invalid index passed to phy_col_normal_y -2");
    ErrorSuppressScope suppress;
    const RValue nothing = Get(crate, "phy_collision_x", -1);
    EXPECT_NE(RValue_KindOf(&nothing), KIND_NUMBER);  // nothing read before the points
}

TEST_F(PhysicsBuiltins, TestOverlapPlacesTheCallersBodyWhereAsked) {
    CInstance* self = Box(0, 0, 0, 5, 5, 1);
    CInstance* plain = AddInstance(1);
    Box(1, 200, 0, 5, 5, 0);
    EXPECT_EQ(Call(self, "physics_test_overlap", {195, 4, 45, 1}).real, 1);
    EXPECT_EQ(Call(self, "physics_test_overlap", {100, 0, 0, 1}).real, 0);
    Box(0, 300, 0, 5, 5, 0);
    EXPECT_EQ(Call(self, "physics_test_overlap", {300, 0, 0, -1}).real, 1);  // its own object
    EXPECT_EQ(CallError(plain, "physics_test_overlap", {0, 0, 0, 0}),
              "The instance does not have an associated physics representation");
}
