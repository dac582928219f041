// The instance iterator: walks what a target names.
//
// Targets: -1 self, -2 other, -3 every active instance of the current room, -5 the global
// object, 100000 and above the instance with that id, 0-99999 an object index meaning every
// instance of that object and of its descendants; anything else (noone -4 included) names
// nothing.
//
// An object walk visits the object's all-instances list, then the instances whose object was
// just changed to exactly this object (the pending object changes), then those waiting in the
// pending activation list with this exact object. Destroyed and deactivated instances are not
// skipped: users test the instance flags themselves.
#pragma once

#include <cstdint>

#include "Files/Code/Code_VariableTargets.h"  // the TARGET_* values

class CInstance;
class CObjectTS;
struct ObjectInstanceNode;

class InstanceIterator {
  public:
    void Init(int32_t target, CInstance* self, CInstance* other);
    // The instance at the cursor, or null at the end. The global object is handed out as the
    // self of code that runs with it (not an instance).
    CInstance* Current();
    // Moves the cursor one place.
    void Advance();

  private:
    enum Stage : int32_t {
        kOwnList = 0,
        kPendingObjectChanges = 1,
        kPendingActivations = 2,
        kDone = 3
    };
    enum Mode : int32_t { kNothing, kSingle, kRoom, kObject };

    CInstance* CurrentInObjectWalk();

    ObjectInstanceNode* m_node = nullptr;
    CInstance* m_roomCursor = nullptr;
    CInstance* m_single = nullptr;
    CObjectTS* m_object = nullptr;
    int32_t m_target = TARGET_NOONE;
    int32_t m_stage = kDone;
    int32_t m_position = 0;
    Mode m_mode = kNothing;
};
