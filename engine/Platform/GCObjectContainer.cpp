// Object containers: a set of members kept alive by the container's own marking.
#include "Platform/GCObjectContainer.h"

#include "Files/Code/Code_GC.h"

GCObjectContainer::GCObjectContainer()
    : QKObjectBase(0, KIND_UNSET), m_members(QKObjectSet::Create(8)) {
    m_kind = OBJECT_KIND_CONTAINER;
    GC_RegisterObject(this);
}

GCObjectContainer::~GCObjectContainer() {
    m_members->Free();
    m_members = nullptr;
}

bool GCObjectContainer::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (marked) {
        for (int32_t slot = 0; slot < m_members->m_capacity; ++slot) {
            const QKObjectSet::Element& entry = m_members->m_elements[slot];
            if (entry.hash > 0) GC_PushGrey(entry.value, false);
        }
    }
    return marked;
}

void GCObjectContainer::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    delete this;
}

void GCObjectContainer::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}
