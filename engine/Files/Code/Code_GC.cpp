// Context stack and write barrier while no generational collector runs: nothing is ever pushed,
// so the stack is empty, and there are no generations whose remembered sets need the barrier.
#include "Files/Code/Code_GC.h"

QKObjectBase* GCContext_Top() { return nullptr; }

void GC_WriteBarrier(QKObjectBase*, QKObjectBase*) {}

void GC_WriteBarrier(QKObjectBase*, RefDynamicArrayOfRValue*) {}
