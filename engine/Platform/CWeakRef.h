// CWeakRef: a reference that does not keep its target alive. The target lists its weak
// references and clears them when it is released; a script reads the target through the
// weak reference's "ref" property (a pointer value 0 once the target is gone).
#pragma once

#include "Platform/QKObjectBase.h"

class CWeakRef : public QKObjectBase {
public:
    CWeakRef();

    // Retargets the weak reference, leaving the old target's list; the caller adds it to the
    // new target's list (QKObjectBase::AddWeakRef).
    void SetTarget(QKObjectBase* target);

    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;
    // Leaves the target's list, so a target that outlives its weak reference never writes to
    // released memory.
    void PreFree() override;

    QKObjectBase* m_target = nullptr;
};

// A weak reference to target, entered in the target's list.
CWeakRef* WeakRef_Create(QKObjectBase* target);

// The getter of "ref": the target as an object value while it lives, else a pointer value 0.
void WeakRef_GetRef(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                    RValue* args);
