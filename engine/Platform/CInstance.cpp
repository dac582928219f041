// The collector's side of room instances.
#include "Platform/CInstance.h"

#include "Files/Code/Code_GC.h"

CInstance::CInstance(int32_t id) : QKObjectBase(0, KIND_UNSET), m_id(id) {
    m_kind = OBJECT_KIND_INSTANCE;
    GC_RegisterObject(this);
}

CInstance::~CInstance() { GC_UnregisterObject(this); }

bool CInstance::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked && m_sequenceInstance != nullptr) GC_PushGrey(m_sequenceInstance, false);
    return marked;
}

void CInstance::Free(bool keepMap) {
    QKObjectBase::PreFree();
    FreeVariables(keepMap, nullptr);
    delete this;
}

void CInstance::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

void CInstance::PreFree() { QKObjectBase::PreFree(); }
