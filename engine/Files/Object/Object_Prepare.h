// Preparing the object table once its records are loaded: parent links and child maps, the
// handlers each object inherits from its ancestors, and the spreading of collision handlers to
// the descendants of their other objects. Handler lookup at dispatch is then one probe.
//
// A parent index names a parent only when it lies in 0-99999 and has a record. The chain of
// parents never loops: the loader rejects a file whose objects are their own ancestors, and
// Object_CheckNewParent refuses a run-time parent change that would make one.
#pragma once

#include <cstdint>

class CObjectTS;

// Links parents and children, gives every object its ancestors' handlers, spreads collision
// handlers, and writes how long the collision spreading took to the debug console.
void Object_PrepareAll();
// The record's parent record, or null.
CObjectTS* Object_ParentRecord(const CObjectTS* record);
// The lowest object index whose chain of parents leads back to itself, else -1.
int32_t Object_FindParentCycle();
// The check object_set_parent makes before it changes a parent: true when `parentIndex` may
// become the parent of object `index` (-1 or any index without a record always may). When the
// object would become its own ancestor it raises a runtime error and gives false.
bool Object_CheckNewParent(int32_t index, int32_t parentIndex);
