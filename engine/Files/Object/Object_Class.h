// CObjectTS: the record of one object of the game data: what its instances start from (sprite,
// mask, depth, visible, solid and persistent settings, physics settings), its place in the
// parent hierarchy, its event handlers and the two lists of the instances that belong to it.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/HashMap.h"

class CInstance;
class CEvent;
class CObjectTS;
class GameFileImage;

// Object flags.
constexpr uint32_t OBJECT_SOLID = 0x01;
constexpr uint32_t OBJECT_VISIBLE = 0x02;
constexpr uint32_t OBJECT_PERSISTENT = 0x04;
constexpr uint32_t OBJECT_COLLISIONS = 0x08;        // takes part in collision events
constexpr uint32_t OBJECT_INDEXABLE = 0x10;         // instances may enter the spatial index
constexpr uint32_t OBJECT_COLLISION_TARGET = 0x20;  // instances stay in the spatial index
constexpr uint32_t OBJECT_COLLISIONS_PREPARED = 0x40;
constexpr uint32_t OBJECT_DEFAULT_FLAGS = OBJECT_VISIBLE | OBJECT_INDEXABLE;

// A list of the instances of an object, in the order they joined it.
struct ObjectInstanceNode {
    ObjectInstanceNode* next;
    ObjectInstanceNode* previous;
    CInstance* instance;
};
struct ObjectInstanceList {
    ObjectInstanceNode* first = nullptr;
    ObjectInstanceNode* last = nullptr;
    int32_t count = 0;

    void Append(CInstance* instance);
    // Unlinks the first node holding the instance; false when none does.
    bool Remove(CInstance* instance);
    void Clear();
};

// The event passes keep a pointer to the next node while a handler runs, and a handler may
// change another instance's object, which takes that instance out of its object's lists at
// once. While such a walk is open, a removed node is unlinked and emptied (it holds no
// instance) but kept, its next link unchanged, so a walk standing on it still leads on to the
// nodes after it; the kept nodes are freed when the outermost walk ends. Walks skip nodes that
// hold no instance.
class ObjectListWalk {
  public:
    ObjectListWalk();
    ~ObjectListWalk();
    ObjectListWalk(const ObjectListWalk&) = delete;
    ObjectListWalk& operator=(const ObjectListWalk&) = delete;
};

// Event-map key: the event type in the high word, the event number sign-extended below it.
inline int64_t ObjectEvent_Key(int32_t type, int32_t number) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                                static_cast<uint64_t>(static_cast<int64_t>(number)));
}

using ObjectEventMap = CHashMap<int64_t, CEvent*>;
using ObjectChildMap = CHashMap<int32_t, CObjectTS*>;

class CObjectTS {
  public:
    CObjectTS(int32_t index, const char* name);
    // Frees the handlers this object defined, both maps, the instance lists, the shape points
    // and the name.
    virtual ~CObjectTS();
    CObjectTS(const CObjectTS&) = delete;
    CObjectTS& operator=(const CObjectTS&) = delete;

    // Replaces the name with an own copy (null for none).
    void SetName(const char* name);
    // Back to the defaults of a new record: no name, parent, children, handlers or physics
    // shape; visible and indexable; sprite, mask and parent -1; depth 0.
    void Reset();
    // Fills the record from an OBJT object record (its layout depends on the game data's
    // bytecode version). False with `problem` set when the record or one of its lists lies
    // outside the file.
    bool LoadFromRecord(const GameFileImage& file, uint32_t record, uint32_t bytecodeVersion,
                        const char*& problem);

    // The handler the event map holds for the event (own or inherited), or null.
    CEvent* GetEvent(int32_t type, int32_t number) const;
    bool HasEvent(int32_t type, int32_t number) const { return GetEvent(type, number) != nullptr; }
    // The handler only when this object defined it.
    CEvent* GetOwnEvent(int32_t type, int32_t number) const;
    // Enters a handler this object defines; the record owns it from then on.
    void AddOwnEvent(int32_t type, int32_t number, CEvent* event);

    // Gives the object every handler of its ancestors that it lacks, the nearest ancestor's
    // first; RemoveInheritedEvents takes out every handler another object defined. Used when
    // the table is prepared and when an object changes parent.
    void InheritEvents();
    void RemoveInheritedEvents();
    // Takes out every handler the object `definer` defined (that object is being deleted).
    void ForgetEventsDefinedBy(int32_t definer);
    // Spreads the collision handlers to descendant objects of their other objects and takes
    // over the parent's, once per record (the parent first).
    void PrepareCollisionEvents();
    // Sets the collision-target flag on the object and on each descendant that neither takes
    // part in collision events nor has the flag already.
    void MarkCollisionTarget();

    bool IsSolid() const { return (m_flags & OBJECT_SOLID) != 0; }
    bool IsVisible() const { return (m_flags & OBJECT_VISIBLE) != 0; }
    bool IsPersistent() const { return (m_flags & OBJECT_PERSISTENT) != 0; }

    // The instance joins the own list of this object and the all-instances lists of this object
    // and of every ancestor; RemoveInstance takes it out of the same lists.
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    // True when index is the parent, grandparent or a further ancestor (not the object itself).
    bool HasAncestor(int32_t index) const;

    char* m_name = nullptr;                 // own copy; null for a nameless record
    CObjectTS* m_parent = nullptr;          // set when the table is prepared
    ObjectChildMap* m_children = nullptr;   // direct children by index
    // Own and inherited handlers. Changed through the members above, by the table's own
    // functions or followed by a rebuild of the event lists, each of which moves
    // Object_HandlersVersion on.
    ObjectEventMap* m_events = nullptr;
    float* m_physicsShapePoints = nullptr;  // m_physicsShapePointCount (x, y) pairs, owned
    bool m_usesPhysics = false;
    bool m_physicsSensor = false;
    bool m_physicsAwake = true;
    bool m_physicsKinematic = false;
    int32_t m_physicsShape = 0;
    int32_t m_physicsGroup = 0;
    float m_physicsDensity = 0.0f;
    float m_physicsRestitution = 0.0f;
    float m_physicsLinearDamping = 0.0f;
    float m_physicsAngularDamping = 0.0f;
    float m_physicsFriction = 0.2f;
    int32_t m_physicsShapePointCount = 0;
    ObjectInstanceList m_instances;     // instances whose object is exactly this one
    ObjectInstanceList m_allInstances;  // instances of this object and of its descendants
    uint32_t m_flags = OBJECT_DEFAULT_FLAGS;
    int32_t m_spriteIndex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;  // -1: no parent
    int32_t m_maskIndex = -1;    // -1: the sprite is the mask
    int32_t m_index;
    // The handlers this object defined (each once, however many keys of the maps of this and
    // other objects hold it): freed with the record.
    std::vector<CEvent*> m_ownEvents;
};

// A count that moves on whenever an object's handlers may have changed (an event map changed,
// a record was added or removed, the event lists were rebuilt). Dispatch that keeps a handler
// found earlier checks it, since the handlers it runs may change event maps.
namespace object_detail {
extern uint64_t g_HandlersVersion;
}
inline uint64_t Object_HandlersVersion() {
    return object_detail::g_HandlersVersion;
}
inline void Object_HandlersChanged() {
    ++object_detail::g_HandlersVersion;
}

// The process-wide "marked" flag: set when an object record's sprite word carried the mark
// bit (the debug overlay shows it).
bool Object_MarkedFlag();
void Object_SetMarkedFlag(bool marked);
