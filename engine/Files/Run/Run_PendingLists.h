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

// The dirty flags of the two cached instance lists of the activation builtins (live instances,
// deactivated instances): whatever changes an instance's activation raises both. Both start
// dirty.
struct CachedInstanceListFlags {
    bool liveDirty = true;
    bool deactivatedDirty = true;
};
extern CachedInstanceListFlags g_CachedInstanceListFlags;

// Takes a destroyed instance out of the instance lists above.
void Instance_RemoveFromPendingLists(CInstance* instance);
// Empties every list and releases its storage (at the end of a run).
void PendingLists_FreeAll();

// Carrying out the pending changes. The frame step runs, whenever the lists are not empty, the
// room's activation changes, then object changes, depth changes and particle-system depth
// changes. Each empties its list, also when an entry could not be applied.
//
// Applies the four lists in that order (the frame step does this between its passes).
void Run_ApplyPendingChanges();
// The activation list alone: the room moves the listed instances between its active and
// deactivated lists by their deactivated flag.
void Run_ApplyActivationChanges();
// Object changes: each listed instance completes its change (CInstance::FinishObjectChange) and
// loses its object-changed flag.
void Pending_ProcessObjectChanges();
// Depth changes: in layer-format games each listed instance's layer placement follows its new
// depth; in older games every listed active instance is taken out of the room's list and then
// inserted again by depth (deactivated instances are left alone).
void Pending_ProcessDepthChanges();
// Particle-system depth changes: each listed system's depth update.
void Pending_ProcessParticleDepthChanges();
