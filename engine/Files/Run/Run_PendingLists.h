// The pending instance lists: changes that must not happen while the engine walks its instance
// and layer lists (object changes, activation changes, depth changes, particle-system depth
// changes) are recorded here and carried out by the frame step in one place.
#pragma once

#include <cstdint>

class CInstance;

// A growable array of pointers with a count.
struct PendingList {
    void** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

    void Add(void* item);
    // Adds the item unless it is listed already.
    void AddOnce(void* item);
    bool Contains(const void* item) const;
    // Removes every entry holding the item, keeping the order of the others.
    void Remove(const void* item);
    void Clear() { count = 0; }
    void Free();
};

struct PendingInstanceLists {
    PendingList objectChanges;          // instances with a pending object change
    PendingList activationChanges;      // instances with a pending activation change
    PendingList depthChanges;           // instances with a pending depth change
    PendingList particleDepthChanges;   // particle systems with a pending depth change
    PendingList eventRebuilds;          // instances whose event lists must be rebuilt
};

extern PendingInstanceLists g_PendingInstanceLists;

// Takes a destroyed instance out of the instance lists above.
void Instance_RemoveFromPendingLists(CInstance* instance);
// Empties every list and releases its storage (at the end of a run).
void PendingLists_FreeAll();
