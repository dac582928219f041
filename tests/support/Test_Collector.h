// Ends a test's collected objects the way the engine's shutdown does: the global roots are
// dropped, a complete collection frees everything no longer reachable, the generations forget
// their remembered sets and the pools of released objects are emptied. The next test then starts
// with an empty object table.
#pragma once

#include "Files/Code/Code_GC.h"
#include "Platform/QKObjectBase.h"

inline void Test_ReleaseCollectedObjects() {
    GC_ReleaseGlobalRoots();
    GC_CollectNow();
    GC_Reset();
    QKObjectBase_DeleteAllPooled();
}
