// The collector's view of value stores: the context stack names the container currently being
// written, and the write barrier records that the container now references the target.
#pragma once

struct QKObjectBase;
struct RefDynamicArrayOfRValue;

// The container on top of the context stack, or null when the stack is empty.
QKObjectBase* GCContext_Top();

// Called after a reference to target was stored into container (container may be null).
void GC_WriteBarrier(QKObjectBase* container, QKObjectBase* target);
void GC_WriteBarrier(QKObjectBase* container, RefDynamicArrayOfRValue* target);
