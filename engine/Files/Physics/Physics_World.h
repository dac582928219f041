// The physics world of a room: a wrapper of the physics library's world that converts between
// room pixels and metres and binds fixtures to instances, creating their bodies. Each physics
// instance refers to one CPhysicsObject, which owns its body; the body's user data is the
// instance.
#pragma once

#include <cstdint>

#include <box2d/b2_math.h>

class b2Body;
class b2Fixture;
class b2World;
class CInstance;
class CPhysicsFixture;

class CPhysicsObject {
public:
    CPhysicsObject(b2Body* body, int32_t collisionCategory, float offsetX, float offsetY);
    // Destroys the body in its world and frees the fixture table.
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // Appends a library fixture to the table; returns its index there.
    int32_t AddFixture(b2Fixture* fixture);

    b2Body* m_body;
    int32_t m_collisionCategory;  // entry of the world's category table, -1 for none
    float m_offsetX;              // pixels between the instance and its body
    float m_offsetY;
    b2Vec2 m_previousPosition;
    b2Fixture** m_fixtures = nullptr;
    int32_t m_fixtureCount = 0;
    int32_t m_fixtureCapacity = 0;
};

class CPhysicsWorld {
public:
    // pixelsToMetres is the number of metres per room pixel; gravity starts at (0, 10).
    CPhysicsWorld(float pixelsToMetres, int32_t updateSpeed);
    // Destroys the physics object of every instance whose body lives in this world (clearing the
    // instance's reference) and then the library world.
    ~CPhysicsWorld();
    CPhysicsWorld(const CPhysicsWorld&) = delete;
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Builds a library fixture of the fixture on the instance's body, creating the body when the
    // instance has none. With offsetsMoveInstance the body is placed the offset away from the
    // instance and keeps that distance; otherwise the shape is moved by the offset. Returns the
    // new fixture's index within the instance's physics object, or -1.
    int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset,
                        float yOffset, bool offsetsMoveInstance);
    // Destroys a physics object and its body.
    void DestroyBody(CPhysicsObject* object);

    b2World* m_world;
    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_pixelsToMetres;
    bool m_paused = false;
};
