#include "Files/Object/Object_EventLists.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kNumbersPerType = 256;
constexpr int32_t kListGrowth = 5;
// Function-category bit of the header that asks for the collision pair table.
constexpr uint64_t kPhysicsCategory = 1ull << 57;

struct EventList {
    int32_t capacity;
    int32_t* objects;
};

EventList g_Lists[EVENT_TYPE_COUNT * kNumbersPerType];
int32_t g_Counts[EVENT_TYPE_COUNT * kNumbersPerType];
std::vector<CollisionPair> g_Pairs;

// The last number with a list, per type; -1: the type has none.
constexpr int32_t kLastNumber[EVENT_TYPE_COUNT] = {
    0,    // create
    0,    // destroy
    12,   // alarm
    16,   // step
    -1,   // collision: the pair table
    128,  // keyboard
    128,  // mouse
    128,  // other
    77,   // draw
    128,  // key press
    128,  // key release
    -1,   // trigger
    -1,   // clean-up
    128,  // gesture
    0,    // pre-create
};

bool HasList(int32_t type, int32_t number) {
    return type >= 0 && type < EVENT_TYPE_COUNT && number >= 0 && number <= kLastNumber[type];
}

int32_t Slot(int32_t type, int32_t number) {
    return type * kNumbersPerType + number;
}

void Append(int32_t slot, int32_t objectIndex) {
    EventList& list = g_Lists[slot];
    if (g_Counts[slot] == list.capacity) {
        list.capacity += kListGrowth;
        list.objects =
            static_cast<int32_t*>(QK_REALLOC(list.objects, sizeof(int32_t) * list.capacity));
    }
    list.objects[g_Counts[slot]++] = objectIndex;
}

void ClearCounts(int32_t type, int32_t lastNumber) {
    for (int32_t number = 0; number <= lastNumber && number < kNumbersPerType; ++number)
        g_Counts[Slot(type, number)] = 0;
}

// Appends every object (in ascending index) to the lists of `type` up to lastNumber for which
// its event map holds a handler.
void FillLists(int32_t type, int32_t lastNumber) {
    const int32_t count = Object_LoadedCount();
    for (int32_t index = 0; index < count; ++index) {
        CObjectTS* record = Object_FindByIndex(index);
        if (!record) continue;
        int32_t cursor = 0;
        int64_t key = 0;
        while (HashMap_Next(record->m_events, &cursor, &key)) {
            const auto keyType = static_cast<int32_t>(key >> 32);
            const auto number = static_cast<int32_t>(key);
            if (keyType == type && number >= 0 && number <= lastNumber)
                Append(Slot(type, number), index);
        }
    }
}

// The other objects of an object's collision handlers, ascending.
std::vector<int32_t> CollisionPartners(CObjectTS* record) {
    std::vector<int32_t> partners;
    int32_t cursor = 0;
    int64_t key = 0;
    while (HashMap_Next(record->m_events, &cursor, &key)) {
        if (static_cast<int32_t>(key >> 32) == EVENT_COLLISION)
            partners.push_back(static_cast<int32_t>(key));
    }
    std::sort(partners.begin(), partners.end());
    return partners;
}

bool AnyObjectUsesPhysics(int32_t count) {
    for (int32_t index = 0; index < count; ++index) {
        const CObjectTS* record = Object_FindByIndex(index);
        if (record && record->m_usesPhysics) return true;
    }
    return false;
}

}  // namespace

void Object_BuildEventList(int32_t type, int32_t lastNumber) {
    if (type < 0 || type >= EVENT_TYPE_COUNT || lastNumber < 0) return;
    lastNumber = std::min(lastNumber, kNumbersPerType - 1);
    Object_HandlersChanged();  // the lists are rebuilt because handlers changed
    ClearCounts(type, lastNumber);
    FillLists(type, lastNumber);
}

void Object_BuildEventLists() {
    Object_HandlersChanged();  // the lists are rebuilt because handlers changed
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
        ClearCounts(type, kNumbersPerType - 1);
        if (kLastNumber[type] >= 0) FillLists(type, kLastNumber[type]);
    }
    Object_BuildCollisionPairs();
}

int32_t Object_EventListCount(int32_t type, int32_t number) {
    return HasList(type, number) ? g_Counts[Slot(type, number)] : 0;
}

const int32_t* Object_EventList(int32_t type, int32_t number) {
    return HasList(type, number) ? g_Lists[Slot(type, number)].objects : nullptr;
}

void Object_BuildCollisionPairs() {
    g_Pairs.clear();
    const int32_t count = Object_LoadedCount();
    const bool buildTable = (g_GameData.header.functionCategories & kPhysicsCategory) != 0 ||
                            AnyObjectUsesPhysics(count);
    std::set<std::pair<int32_t, int32_t>> stored;
    for (int32_t a = 0; a < count; ++a) {
        CObjectTS* recordA = Object_FindByIndex(a);
        if (!recordA) continue;
        for (int32_t b : CollisionPartners(recordA)) {
            CObjectTS* recordB = Object_FindByIndex(b);
            if (buildTable && !stored.insert({std::min(a, b), std::max(a, b)}).second) continue;
            recordA->m_flags |= OBJECT_COLLISIONS;
            // A handler for an object index without a record (deleted) can meet no instance:
            // it gets no pair.
            if (!recordB) continue;
            recordB->m_flags |= OBJECT_COLLISIONS;
            if (buildTable) g_Pairs.push_back({a, b, recordA, recordB, 1});
        }
    }
}

int32_t Object_CollisionPairCount() {
    return static_cast<int32_t>(g_Pairs.size());
}

const CollisionPair* Object_GetCollisionPair(int32_t index) {
    return index >= 0 && index < Object_CollisionPairCount() ? &g_Pairs[static_cast<size_t>(index)]
                                                             : nullptr;
}

void Object_ForgetCollisionPairs(int32_t objectIndex) {
    std::erase_if(g_Pairs, [objectIndex](const CollisionPair& pair) {
        return pair.objectA == objectIndex || pair.objectB == objectIndex;
    });
}

void Object_FreeEventLists() {
    for (int32_t slot = 0; slot < EVENT_TYPE_COUNT * kNumbersPerType; ++slot) {
        QK_FREE(g_Lists[slot].objects);
        g_Lists[slot] = EventList{};
        g_Counts[slot] = 0;
    }
    g_Pairs.clear();
    g_Pairs.shrink_to_fit();
}
