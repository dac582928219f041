// A running room with a physics world of 0.1 metres per pixel, objects whose collision events
// record their calls, and helpers that give instances bodies of a given shape.
#pragma once

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/Object/Object_TestSupport.h"

class PhysicsRoom : public objtest::World {
  protected:
    void SetUp() override {
        World::SetUp();
        GC_SetEnabled(false);
        SpatialIndex_SetTreeFactory(nullptr);
        SpatialIndex_Reset();
        m_world = new CPhysicsWorld(kScale, 60);
        m_room.m_physicsWorld = m_world;
    }
    void TearDown() override {
        delete m_world;  // takes the bodies and joints with it
        m_room.m_physicsWorld = nullptr;
        for (int32_t id : m_fixtures) PhysicsFixture_Delete(id);
        SpatialIndex_Reset();
        World::TearDown();
        GC_SetEnabled(true);
    }

    // An object that takes part in physics (so that its collision pairs are built).
    CObjectTS* PhysicsObject(int32_t index, const char* name) {
        CObjectTS* record = AddObject(index, name);
        record->m_usesPhysics = true;
        return record;
    }

    // A fixture deleted at the end of the test.
    CPhysicsFixture* Fixture() {
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        m_fixtures.push_back(fixture->m_id);
        return fixture;
    }

    // An instance at (x, y) pixels with a box body of the half extents (pixels).
    CInstance* Box(int32_t object, float x, float y, float halfWidth, float halfHeight,
                   float density, bool sensor = false) {
        CInstance* instance = AddInstance(object);
        instance->m_x = x;
        instance->m_y = y;
        CPhysicsFixture* fixture = Fixture();
        fixture->SetBoxShape(halfWidth * kScale, halfHeight * kScale);
        fixture->m_definition.density = density;
        fixture->m_definition.isSensor = sensor;
        EXPECT_EQ(m_world->BindFixture(fixture, instance, 0, 0, false), 0);
        return instance;
    }

    b2Body* BodyOf(const CInstance* instance) const { return instance->m_physicsBody->m_body; }

    static constexpr float kScale = 0.1f;
    CPhysicsWorld* m_world = nullptr;
    std::vector<int32_t> m_fixtures;
};
