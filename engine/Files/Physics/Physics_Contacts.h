// The contacts of a physics step, gathered for the world's collision events: the contact stack
// (one record per fixture pair, holding up to 8 manifolds of the frame's library steps), the
// contact listener that fills it, the contact filter that decides with 32-bit categories and
// masks, and the destruction listener that forgets joints the library destroys.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

class CPhysicsWorld;
class b2Contact;
class b2Fixture;

constexpr int32_t PHYSICS_CONTACT_MANIFOLDS = 8;
constexpr int32_t PHYSICS_CONTACT_STACK_GROWTH = 10;

// A world manifold in metres: the unit normal and up to two points.
struct PhysicsWorldManifold {
    b2Vec2 normal;
    b2Vec2 points[2];
};

struct PhysicsContactRecord {
    int32_t manifoldCount;
    b2Fixture* fixtureA;  // null once the fixture is removed while the record waits
    b2Fixture* fixtureB;
    b2Manifold manifolds[PHYSICS_CONTACT_MANIFOLDS];
    PhysicsWorldManifold worldManifolds[PHYSICS_CONTACT_MANIFOLDS];
};

class PhysicsContactStack {
  public:
    PhysicsContactStack();
    ~PhysicsContactStack();
    PhysicsContactStack(const PhysicsContactStack&) = delete;
    PhysicsContactStack& operator=(const PhysicsContactStack&) = delete;

    // Adds the contact's manifold to the record of its fixture pair (either order), or to a
    // new record; a pair holding 8 manifolds keeps them and the warning is logged.
    void Push(b2Contact* contact);
    // The last record pushed, removed from the stack; null when empty. Valid until the next
    // Push.
    PhysicsContactRecord* Pop();
    // Sets fixture A or B of every waiting record to null where it is this fixture.
    void ClearFixture(const b2Fixture* fixture);

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }

  private:
    // The record of a fixture pair (either order) among the waiting ones, or null.
    PhysicsContactRecord* FindPair(const b2Fixture* a, const b2Fixture* b);

    PhysicsContactRecord* m_records;
    int32_t m_count = 0;
    int32_t m_capacity;
    // Where each pair's record was put, so that a frame with thousands of contacts does not
    // search every record for each one; an entry is trusted only while its record still holds
    // that pair.
    using FixturePair = std::pair<const b2Fixture*, const b2Fixture*>;  // lower address first
    struct FixturePairHash {
        size_t operator()(const FixturePair& pair) const;
    };
    static FixturePair PairOf(const b2Fixture* a, const b2Fixture* b);
    std::unordered_map<FixturePair, int32_t, FixturePairHash> m_pairIndex;
};

// Pushes a contact when a contact with a sensor begins, and every contact the solver handled.
class CRunnerContactListener : public b2ContactListener {
  public:
    explicit CRunnerContactListener(CPhysicsWorld* world) : m_world(world) {}
    void BeginContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  private:
    CPhysicsWorld* m_world;
};

// The library's rule on 32-bit categories and masks: a shared non-zero group decides by its
// sign, otherwise each mask must hold a bit of the other's category. The category and mask of
// a library fixture are kept in its user data (PhysicsFilter_Store).
class CPhysicsContactFilter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// Forgets the record of every joint the library destroys along with a body.
class CPhysicsDestructionListener : public b2DestructionListener {
  public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
};

// The 32-bit category and mask of a library fixture.
void PhysicsFilter_Store(b2Fixture* fixture, uint32_t category, uint32_t mask);
uint32_t PhysicsFilter_Category(const b2Fixture* fixture);
uint32_t PhysicsFilter_Mask(const b2Fixture* fixture);
