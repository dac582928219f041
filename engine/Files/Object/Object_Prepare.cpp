#include "Files/Object/Object_Prepare.h"

#include <utility>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_Timing.h"
#include "Files/TimeLine/TimeLine_Event.h"

namespace {

constexpr int32_t kLastObjectIndex = 99999;

int32_t KeyType(int64_t key) {
    return static_cast<int32_t>(key >> 32);
}
int32_t KeyNumber(int64_t key) {
    return static_cast<int32_t>(key);
}

// Keys of the map's entries that the predicate picks (collected first: removing an entry moves
// the entries after it).
template <typename Pick>
std::vector<int64_t> PickKeys(ObjectEventMap& map, Pick pick) {
    std::vector<int64_t> keys;
    int32_t cursor = 0;
    int64_t key = 0;
    while (ObjectEventMap::Element* entry = HashMap_Next(&map, &cursor, &key)) {
        if (pick(key, entry->value)) keys.push_back(key);
    }
    return keys;
}

// Gives `record` handler H for the collision with `other`'s children, and theirs, down to the
// children for which the record has a handler of its own.
void SpreadCollision(CObjectTS& record, CEvent* handler, const CObjectTS& other) {
    int32_t cursor = 0;
    int32_t childIndex = 0;
    while (ObjectChildMap::Element* entry = HashMap_Next(other.m_children, &cursor, &childIndex)) {
        CObjectTS* child = entry->value;
        if (record.HasEvent(EVENT_COLLISION, child->m_index)) continue;
        record.m_events->Insert(ObjectEvent_Key(EVENT_COLLISION, child->m_index), handler);
        SpreadCollision(record, handler, *child);
    }
}

void LinkParents(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        CObjectTS* record = Object_FindByIndex(i);
        if (!record) continue;
        record->m_parent = Object_ParentRecord(record);
        if (record->m_parent) record->m_parent->m_children->Insert(record->m_index, record);
    }
}

}  // namespace

CObjectTS* Object_ParentRecord(const CObjectTS* record) {
    const int32_t index = record->m_parentIndex;
    return index >= 0 && index <= kLastObjectIndex ? Object_FindByIndex(index) : nullptr;
}

void CObjectTS::InheritEvents() {
    Object_HandlersChanged();
    // The walk is bounded by the index space, whatever state a chain is in.
    int32_t steps = kLastObjectIndex + 1;
    for (CObjectTS* ancestor = Object_ParentRecord(this);
         ancestor && ancestor != this && steps-- > 0; ancestor = Object_ParentRecord(ancestor)) {
        int32_t cursor = 0;
        int64_t key = 0;
        while (ObjectEventMap::Element* entry = HashMap_Next(ancestor->m_events, &cursor, &key)) {
            if (m_events->FindIndex(key) < 0) m_events->Insert(key, entry->value);
        }
    }
}

void CObjectTS::RemoveInheritedEvents() {
    Object_HandlersChanged();
    const int32_t self = m_index;
    for (int64_t key : PickKeys(
             *m_events, [self](int64_t, CEvent* event) { return event->m_objectIndex != self; })) {
        m_events->Remove(key);
    }
}

void CObjectTS::ForgetEventsDefinedBy(int32_t definer) {
    Object_HandlersChanged();
    for (int64_t key : PickKeys(*m_events, [definer](int64_t, CEvent* event) {
             return event->m_objectIndex == definer;
         })) {
        m_events->Remove(key);
    }
}

void CObjectTS::PrepareCollisionEvents() {
    if (m_flags & OBJECT_COLLISIONS_PREPARED) return;
    Object_HandlersChanged();
    if (m_parent) m_parent->PrepareCollisionEvents();

    std::vector<std::pair<CEvent*, CObjectTS*>> collected;
    int32_t cursor = 0;
    int64_t key = 0;
    while (ObjectEventMap::Element* entry = HashMap_Next(m_events, &cursor, &key)) {
        if (KeyType(key) != EVENT_COLLISION) continue;
        CObjectTS* other = Object_FindByIndex(KeyNumber(key));
        if (other && other->m_children->m_count > 0) collected.emplace_back(entry->value, other);
    }
    for (const auto& [handler, other] : collected) SpreadCollision(*this, handler, *other);

    if (m_parent) {
        cursor = 0;
        while (ObjectEventMap::Element* entry = HashMap_Next(m_parent->m_events, &cursor, &key)) {
            if (KeyType(key) != EVENT_COLLISION || !Object_Exists(KeyNumber(key))) continue;
            if (m_events->FindIndex(key) < 0) m_events->Insert(key, entry->value);
        }
    }
    m_flags |= OBJECT_COLLISIONS_PREPARED;
}

void CObjectTS::MarkCollisionTarget() {
    if (!(m_flags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)))
        m_flags |= OBJECT_COLLISION_TARGET;
    int32_t cursor = 0;
    int32_t childIndex = 0;
    while (ObjectChildMap::Element* entry = HashMap_Next(m_children, &cursor, &childIndex)) {
        if (entry->value != this) entry->value->MarkCollisionTarget();
    }
}

void Object_PrepareAll() {
    const int32_t count = Object_LoadedCount();
    LinkParents(count);
    const int64_t start = Timing_GetMicroseconds();
    for (int32_t i = 0; i < count; ++i) {
        CObjectTS* record = Object_FindByIndex(i);
        if (record && record->m_parentIndex >= 0) record->InheritEvents();
    }
    for (int32_t i = 0; i < count; ++i) {
        if (CObjectTS* record = Object_FindByIndex(i)) record->PrepareCollisionEvents();
    }
    const int64_t elapsed = Timing_GetMicroseconds() - start;
    Console_Debug().Output("Collision Event time(microsecs)=%ld\n", static_cast<long>(elapsed));
}

int32_t Object_FindParentCycle() {
    const int32_t count = Object_LoadedCount();
    for (int32_t i = 0; i < count; ++i) {
        const CObjectTS* record = Object_FindByIndex(i);
        if (!record) continue;
        int32_t steps = count;
        for (const CObjectTS* ancestor = Object_ParentRecord(record); ancestor && steps-- > 0;
             ancestor = Object_ParentRecord(ancestor)) {
            if (ancestor == record) return i;
        }
    }
    return -1;
}

bool Object_CheckNewParent(int32_t index, int32_t parentIndex) {
    const CObjectTS* parent = parentIndex >= 0 && parentIndex <= kLastObjectIndex
                                  ? Object_FindByIndex(parentIndex)
                                  : nullptr;
    int32_t steps = kLastObjectIndex + 1;
    for (const CObjectTS* ancestor = parent; ancestor && steps-- > 0;
         ancestor = Object_ParentRecord(ancestor)) {
        if (ancestor->m_index != index) continue;
        Code_Error(
            "object_set_parent() - %s cannot take %s as its parent: it would become its own "
            "ancestor",
            Object_GetName(index), Object_GetName(parentIndex));
        return false;
    }
    return true;
}
