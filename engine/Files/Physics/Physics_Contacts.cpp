// The contact stack, the contact listener, the contact filter and the destruction listener.
#include "Files/Physics/Physics_Contacts.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <functional>

#include "Files/Physics/Physics_Joint.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

static_assert(sizeof(uintptr_t) >= 8, "a fixture's user data holds its category and mask");

namespace {

PhysicsWorldManifold ContactWorldManifold(b2Contact* contact) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    PhysicsWorldManifold kept;
    kept.normal = world.normal;
    kept.points[0] = world.points[0];
    kept.points[1] = world.points[1];
    return kept;
}

}  // namespace

PhysicsContactStack::PhysicsContactStack()
    : m_records(static_cast<PhysicsContactRecord*>(
          QK_ALLOC(sizeof(PhysicsContactRecord) * PHYSICS_CONTACT_STACK_GROWTH))),
      m_capacity(PHYSICS_CONTACT_STACK_GROWTH) {}

PhysicsContactStack::~PhysicsContactStack() {
    QK_FREE(m_records);
}

PhysicsContactStack::FixturePair PhysicsContactStack::PairOf(const b2Fixture* a,
                                                             const b2Fixture* b) {
    return std::less<const b2Fixture*>()(a, b) ? FixturePair(a, b) : FixturePair(b, a);
}

size_t PhysicsContactStack::FixturePairHash::operator()(const FixturePair& pair) const {
    const auto low = reinterpret_cast<uintptr_t>(pair.first);
    const auto high = reinterpret_cast<uintptr_t>(pair.second);
    return static_cast<size_t>(low * 0x9E3779B97F4A7C15ull ^ (high + (low << 6) + (low >> 2)));
}

PhysicsContactRecord* PhysicsContactStack::FindPair(const b2Fixture* a, const b2Fixture* b) {
    const auto found = m_pairIndex.find(PairOf(a, b));
    if (found == m_pairIndex.end() || found->second >= m_count) return nullptr;
    PhysicsContactRecord& record = m_records[found->second];
    const bool samePair = (record.fixtureA == a && record.fixtureB == b) ||
                          (record.fixtureA == b && record.fixtureB == a);
    return samePair ? &record : nullptr;
}

void PhysicsContactStack::Push(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (PhysicsContactRecord* record = FindPair(a, b)) {
        if (record->manifoldCount >= PHYSICS_CONTACT_MANIFOLDS) {
            Console_Debug().Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        record->manifolds[record->manifoldCount] = *contact->GetManifold();
        record->worldManifolds[record->manifoldCount] = ContactWorldManifold(contact);
        ++record->manifoldCount;
        return;
    }
    if (m_count == m_capacity) {
        const int32_t capacity = m_capacity + PHYSICS_CONTACT_STACK_GROWTH;
        auto* grown =
            static_cast<PhysicsContactRecord*>(QK_ALLOC(sizeof(PhysicsContactRecord) * capacity));
        for (int32_t i = 0; i < m_count; ++i) grown[i] = m_records[i];
        QK_FREE(m_records);
        m_records = grown;
        m_capacity = capacity;
    }
    m_pairIndex[PairOf(a, b)] = m_count;
    PhysicsContactRecord& record = m_records[m_count++];
    record.manifoldCount = 1;
    record.fixtureA = a;
    record.fixtureB = b;
    record.manifolds[0] = *contact->GetManifold();
    record.worldManifolds[0] = ContactWorldManifold(contact);
}

PhysicsContactRecord* PhysicsContactStack::Pop() {
    if (m_count <= 0) return nullptr;
    if (m_count == 1) m_pairIndex.clear();  // the last record leaves: every entry is stale
    return &m_records[--m_count];
}

void PhysicsContactStack::ClearFixture(const b2Fixture* fixture) {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_records[i].fixtureA == fixture) m_records[i].fixtureA = nullptr;
        if (m_records[i].fixtureB == fixture) m_records[i].fixtureB = nullptr;
    }
}

void CRunnerContactListener::BeginContact(b2Contact* contact) {
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
        m_world->PushContact(contact);
    }
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    m_world->PushContact(contact);
}

bool CPhysicsContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const int16_t groupA = fixtureA->GetFilterData().groupIndex;
    if (groupA != 0 && groupA == fixtureB->GetFilterData().groupIndex) return groupA > 0;
    return (PhysicsFilter_Mask(fixtureA) & PhysicsFilter_Category(fixtureB)) != 0 &&
           (PhysicsFilter_Category(fixtureA) & PhysicsFilter_Mask(fixtureB)) != 0;
}

void CPhysicsDestructionListener::SayGoodbye(b2Joint* joint) {
    PhysicsJoint_Forget(joint);
}

void PhysicsFilter_Store(b2Fixture* fixture, uint32_t category, uint32_t mask) {
    fixture->GetUserData().pointer =
        (static_cast<uintptr_t>(category) << 32) | static_cast<uintptr_t>(mask);
}

uint32_t PhysicsFilter_Category(const b2Fixture* fixture) {
    return static_cast<uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer >> 32);
}

uint32_t PhysicsFilter_Mask(const b2Fixture* fixture) {
    return static_cast<uint32_t>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer &
                                 0xFFFFFFFFu);
}
