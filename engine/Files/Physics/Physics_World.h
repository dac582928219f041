// The physics world of a room: a wrapper of the physics library's world that converts between
// room pixels and metres, steps the library world a number of times per game frame, assigns
// collision categories to objects from their collision events, binds fixtures to instances
// (creating their bodies), copies bodies back to their instances and raises collision events
// from the contacts it gathered. Each physics instance refers to one CPhysicsObject, which owns
// its body; the body's user data is the instance.
#pragma once

#include <cstdint>

#include <box2d/b2_math.h>

#include "Files/Physics/Physics_Contacts.h"
#include "Files/Physics/Physics_Object.h"

class b2Body;
class b2Fixture;
class b2World;
class CInstance;
class CPhysicsDebugRender;
class CPhysicsFixture;
struct PhysicsJoint;

constexpr int32_t PHYSICS_CATEGORY_COUNT = 32;

struct PhysicsCategoryEntry {
    int32_t objectIndex = -1;  // -1: free
    uint32_t bit = 0;
    uint32_t mask = 0;
};

class CPhysicsWorld {
  public:
    // pixelsToMetres is the number of metres per room pixel; gravity starts at (0, 10).
    CPhysicsWorld(float pixelsToMetres, int32_t updateSpeed);
    // A new empty world with another's scale, update speed, iterations and gravity.
    explicit CPhysicsWorld(const CPhysicsWorld& other);
    // Destroys the physics object of every instance whose body lives in this world (clearing
    // the instance's reference), every joint of the world, then the library world.
    ~CPhysicsWorld();
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;

    // Metres per second squared; a gravity other than (0, 0) wakes sleeping dynamic bodies.
    void SetGravity(float x, float y);
    // One game frame of physics: path-driven bodies, then (unless paused) the library steps,
    // the bodies written back to their instances and the collision events.
    void Step(int32_t framesPerSecond, bool movePathInstances);

    // Builds a library fixture of the fixture on the instance's body, creating the body when
    // the instance has none. With offsetsMoveInstance the body is placed the offset away from
    // the instance and keeps that distance; otherwise the shape is moved by the offset. Returns
    // the new fixture's index within the instance's physics object, or -1.
    int32_t BindFixture(CPhysicsFixture* fixture, CInstance* instance, float xOffset, float yOffset,
                        bool offsetsMoveInstance);
    // The entry of the object's collision category, or -1 (no collision pairs, or no entry
    // left: then a runtime error).
    int32_t AssignCollisionCategory(int32_t objectIndex);
    // Gives every fixture of every categorised body its entry's bit and mask.
    void RefreshFilters();
    // Destroys a physics object and its body.
    void DestroyBody(CPhysicsObject* object);

    // Contacts: gathered during the library steps, dispatched as collision events.
    void PushContact(b2Contact* contact) { m_contacts.Push(contact); }
    void DispatchContacts();
    // Forgets a fixture that is about to go in the waiting records and in the current one.
    void ClearContactFixture(const b2Fixture* fixture);
    // The current contact's points for an instance taking part in it (pixels), its normals
    // (unit vectors); false / 0 when there is none.
    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t i, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t i, float* x, float* y) const;

    // Joints between the bodies of two physics objects; positions in room pixels (scaled here),
    // angles in radians unless stated. Each answers the joint id, or -1 when a value the
    // library rejects was refused (with a runtime error).
    int32_t CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float ax, float ay, float bx,
                                float by, bool collide);
    int32_t CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float ax, float ay, float bx,
                            float by, float maxLength, bool collide);
    int32_t CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float lowerAngle, float upperAngle, bool enableLimit,
                                float maxMotorTorque, float motorSpeed, bool enableMotor,
                                bool collide);
    int32_t CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                 float axisX, float axisY, float lowerTranslation,
                                 float upperTranslation, bool enableLimit, float maxMotorForce,
                                 float motorSpeed, bool enableMotor, bool collide);
    // Local anchors in metres, unscaled.
    int32_t CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float groundAX, float groundAY,
                              float groundBX, float groundBY, float localAX, float localAY,
                              float localBX, float localBY, float ratio, bool collide);
    // Reference angle in degrees.
    int32_t CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                            float referenceAngleDegrees, float frequency, float dampingRatio,
                            bool collide);
    int32_t CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float axisX,
                             float axisY, bool enableMotor, float maxMotorTorque, float motorSpeed,
                             float frequency, float dampingRatio, bool collide);
    int32_t CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                float maxForce, float maxTorque, bool collide);
    // -1 unless both joints are revolute or prismatic.
    int32_t CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, PhysicsJoint* joint1,
                            PhysicsJoint* joint2, float ratio);
    bool DeleteJoint(int32_t id);

    // Places every fixture of A's body at (x, y) metres with the angle in radians and tests it
    // against every fixture of B's body where it is.
    bool TestOverlap(CInstance* a, CInstance* b, float x, float y, float angle) const;

    // Draws the world with the debug renderer for the engine's phy_debug_render_* flags.
    void DrawDebug(uint32_t flags);

    PhysicsContactStack m_contacts;
    PhysicsContactRecord* m_currentContact = nullptr;
    b2World* m_world;
    CPhysicsDebugRender* m_debugRender;
    CRunnerContactListener m_contactListener{this};
    CPhysicsContactFilter m_contactFilter;
    CPhysicsDestructionListener m_destructionListener;
    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_pixelsToMetres;
    bool m_paused = false;
    PhysicsCategoryEntry m_categories[PHYSICS_CATEGORY_COUNT];

  private:
    void SetUp();
    void MovePathInstances();
    void StepLibraryWorld(int32_t framesPerSecond);
    void WriteBodiesToInstances();
    const PhysicsWorldManifold* CollisionManifoldOf(const CInstance* instance, int32_t i,
                                                    int32_t* pointIndex) const;
    // Wakes both bodies and registers the joint; -1 when the library refused it.
    int32_t AddJoint(const struct b2JointDef* definition, int32_t kind = 0);
};

// The game speed in frames per second, as room_speed reads it: the frame timer's in games of
// the newer project format, else the current room's speed (60 without a room).
double Physics_GameSpeed();
// The current room's physics world, or null.
CPhysicsWorld* Physics_CurrentWorld();

// The library's draw flags for the engine's phy_debug_render_* flags.
uint32_t Physics_DebugDrawFlags(uint32_t engineFlags);
