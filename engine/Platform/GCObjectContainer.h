// GCObjectContainer: a collected object that keeps a set of other objects alive while it is
// marked itself. The collector's root container is one.
#pragma once

#include "Platform/QKObjectBase.h"

using QKObjectSet = CHashMap<QKObjectBase*, QKObjectBase*>;

class GCObjectContainer : public QKObjectBase {
public:
    GCObjectContainer();
    ~GCObjectContainer() override;

    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    QKObjectSet* m_members;  // key = value = the member
};
