// An instance's body in the room's physics world: the wrapper of its library body that numbers
// the body's fixtures for game code, keeps the offset between body and instance, and carries
// the body operations of the phy_ variables and the physics builtins. Values arrive in the
// world's units (metres, radians) unless stated.
#pragma once

#include <cstdint>
#include <map>

#include <box2d/b2_math.h>

class b2Body;
class b2Fixture;
class CPhysicsWorld;

class CPhysicsObject {
  public:
    CPhysicsObject(b2Body* body, int32_t collisionCategory, float offsetX, float offsetY);
    // Deletes every joint attached to the body (gear joints that drive them first), then
    // destroys the body in its world.
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // Stores a library fixture under the next index (indices start at 0 and are never
    // reused); returns that index.
    int32_t AddFixture(b2Fixture* fixture);
    // The library fixture of an index, or null.
    b2Fixture* FindFixture(int32_t index) const;
    // Clears the fixture from the world's waiting contacts, destroys it and forgets the index;
    // false for an unknown index.
    bool RemoveFixture(int32_t index);

    // Unknown indices read 0 and ignore writes. A density the library rejects (negative or
    // not a number) raises a runtime error.
    float GetDensity(int32_t index) const;
    float GetFriction(int32_t index) const;
    float GetRestitution(int32_t index) const;
    void SetDensity(int32_t index, float density);
    void SetFriction(int32_t index, float friction);
    void SetRestitution(int32_t index, float restitution);
    // Mass data whose inertia about the centre would not be positive is refused.
    void SetMassProperties(float mass, float centreX, float centreY, float inertia);

    // A non-zero velocity turns a static body kinematic. Degrees per second for the angular
    // velocity; degrees for the rotation. Non-finite values are refused.
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearDamping(float damping);
    void SetAngularDamping(float damping);

    // Act on dynamic bodies only (others are left asleep); points and vectors in world
    // coordinates, or body coordinates for the local forms.
    void ApplyForce(float x, float y, float fx, float fy);
    void ApplyImpulse(float x, float y, float ix, float iy);
    void ApplyLocalForce(float x, float y, float fx, float fy);
    void ApplyLocalImpulse(float x, float y, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // Sets the awake flag and resets the sleep time.
    void Wake();

    // Draws the body's circles and polygons, then its revolute, prismatic, distance and pulley
    // joints, in the draw colour; factor turns metres into pixels.
    void DrawDebug(float factor) const;

    b2Body* m_body;
    CPhysicsWorld* m_world = nullptr;  // the world whose contacts may name the body's fixtures
    float m_offsetX;                   // pixels between the instance and its body
    float m_offsetY;
    b2Vec2 m_previousPosition;    // metres, before the latest library step
    int32_t m_collisionCategory;  // entry of the world's category table, -1 for none
    int32_t m_fixtureCounter = 0;
    std::map<int32_t, b2Fixture*> m_fixtures;
};
