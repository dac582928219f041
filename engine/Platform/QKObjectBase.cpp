// Life of collected objects: construction, the per-kind pools of released objects, the release
// of variables on either thread, weak-reference lists and marking.
#include "Platform/QKObjectBase.h"

#include <pcre.h>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_GC_Thread.h"
#include "Platform/CScriptRef.h"
#include "Platform/CWeakRef.h"
#include "Platform/MemoryManager.h"
#include "Platform/ValuePool.h"

QKPropertyHooks g_DefaultPropertyHooks = {nullptr, nullptr, nullptr};

namespace {

// Released objects of the pooled kinds, linked through m_poolNext / m_poolPrevious.
QKObjectBase* g_pools[OBJECT_KIND_COUNT] = {};
bool g_anyObjectMade = false;

// The weak-reference lists grow one entry at a time under the allocator's own tag.
constexpr const char* kWeakListFile = "Platform/MemoryManager";
constexpr int kWeakListLine = 73;

void ReleaseToUndefined(RValue* value) {
    RValue_Free(value);
    RValue_InitUndefined(value);
}

void SetBit(uint32_t* bitmap, int32_t bitmapBits, int32_t slot) {
    if (slot >= 0 && slot < bitmapBits) bitmap[slot >> 5] |= 1u << (slot & 31);
}

}  // namespace

QKObjectBase::QKObjectBase(int32_t slotCount, uint32_t defaultKind)
    : m_slotCount(slotCount),
      m_slotCapacity(slotCount),
      m_creationStamp(g_GCMark.counter),
      m_defaultKind(defaultKind) {
    if (!g_anyObjectMade) {
        g_anyObjectMade = true;
        ValuePool_Init();
    }
}

QKObjectBase::~QKObjectBase() {
    if (m_vars != nullptr) {
        int32_t cursor = 0;
        int32_t id = 0;
        while (QKVariableMap::Element* entry = HashMap_Next(m_vars, &cursor, &id)) {
            RValue_Free(entry->value);
            ValuePool_Free(entry->value, nullptr);
        }
        m_vars->Free();
        m_vars = nullptr;
    }
    if (m_slots != nullptr) {
        for (int32_t i = 0; i < m_slotCount; ++i) RValue_Free(&m_slots[i]);
        QK_FREE(m_slots);
        m_slots = nullptr;
    }
    // A weak reference must never keep pointing at a deleted object.
    ClearWeakRefTargets();
    m_prototype = nullptr;
    m_slotCount = 0;
    if (m_pattern != nullptr) pcre_free(m_pattern);
    if (m_patternStudy != nullptr) pcre_free_study(static_cast<pcre_extra*>(m_patternStudy));
    m_pattern = m_patternStudy = nullptr;
}

QKObjectBase* QKObjectBase_Alloc(int32_t slotCount, uint32_t defaultKind, int32_t objectKind,
                                 bool allocateSlots) {
    QKObjectBase* object = g_pools[objectKind];
    if (object != nullptr) {
        g_pools[objectKind] = object->m_poolNext;
        if (object->m_poolNext != nullptr) object->m_poolNext->m_poolPrevious = nullptr;
        if (slotCount > object->m_slotCapacity) {
            object->m_slotCapacity = slotCount;
            if (allocateSlots && object->m_slots != nullptr) {
                object->m_slots = static_cast<RValue*>(
                    QK_REALLOC(object->m_slots, sizeof(RValue) * size_t(slotCount)));
            }
        }
        object->m_slotCount = slotCount;
        object->m_defaultKind = defaultKind;
        object->m_kind = objectKind;
        object->m_poolNext = object->m_poolPrevious = nullptr;
        object->m_prototype = nullptr;
        if (object->m_slots != nullptr) {
            for (int32_t i = 0; i < slotCount; ++i) {
                object->m_slots[i].i64 = 0;
                object->m_slots[i].flags = 0;
                object->m_slots[i].kind = defaultKind;
            }
        }
    } else {
        object = new QKObjectBase(slotCount, defaultKind);
        object->m_kind = objectKind;
    }
    if (allocateSlots && object->m_slots == nullptr && slotCount > 0) {
        // Every slot starts as a value of the default kind with a zero payload, so a slot is
        // never read or released with stale contents.
        object->m_slots = static_cast<RValue*>(QK_ALLOC_ZERO(sizeof(RValue) * size_t(slotCount)));
        object->m_slotCapacity = slotCount;
        for (int32_t i = 0; i < slotCount; ++i) object->m_slots[i].kind = defaultKind;
    }
    GC_RegisterObject(object);
    object->m_flags = OBJECT_FLAG_EXTENSIBLE;
    return object;
}

void QKObjectBase_PushPooled(QKObjectBase* object) {
    QKObjectBase*& head = g_pools[object->m_kind];
    object->m_poolNext = head;
    object->m_poolPrevious = nullptr;
    if (head != nullptr) head->m_poolPrevious = object;
    head = object;
}

QKObjectBase*& QKObjectBase_PoolHead(int32_t kind) { return g_pools[kind]; }

void QKObjectBase_DeleteAllPooled() {
    // Objects the collector thread recycled join the pools first.
    GCThread_WaitAndFlush();
    for (QKObjectBase*& head : g_pools) {
        while (head != nullptr) {
            QKObjectBase* object = head;
            head = object->m_poolNext;
            delete object;
        }
    }
}

// ---- Release ---------------------------------------------------------------------------------

void QKObjectBase::FreeVariables(bool keepMap, GCThreadFreeContext* context) {
    if (m_slots != nullptr) {
        bool slotsDeferred = false;
        for (int32_t i = 0; i < m_slotCount; ++i) {
            if (context != nullptr && GCThread_MustDefer(&m_slots[i])) {
                // The values stay in their slots until the main thread releases them, so the
                // block is freed after that.
                GCThreadFreeContext_DeferRelease(context, &m_slots[i], false);
                slotsDeferred = true;
            } else {
                ReleaseToUndefined(&m_slots[i]);
            }
        }
        if (slotsDeferred) {
            GCThreadFreeContext_DeferBlockFree(context, m_slots);
        } else {
            QK_FREE(m_slots);
        }
    }
    m_slots = nullptr;
    m_slotCapacity = 0;
    m_slotCount = 0;

    if (m_vars != nullptr) FreeNamedVariables(keepMap, context);

    if (m_pattern != nullptr) pcre_free(m_pattern);
    if (m_patternStudy != nullptr) pcre_free_study(static_cast<pcre_extra*>(m_patternStudy));
    m_pattern = m_patternStudy = nullptr;
    m_prototype = nullptr;
}

void QKObjectBase::FreeNamedVariables(bool keepMap, GCThreadFreeContext* context) {
    QKVariableMap* map = m_vars;
    for (int32_t slot = 0; slot < map->m_capacity; ++slot) {
        QKVariableMap::Element& entry = map->m_elements[slot];
        if (entry.hash <= 0) continue;
        RValue* cell = entry.value;
        if (keepMap) {
            entry.hash = 0;
            --map->m_count;
        }
        if (context != nullptr && GCThread_MustDefer(cell)) {
            GCThreadFreeContext_DeferRelease(context, cell, true);
            continue;
        }
        ReleaseToUndefined(cell);
        ValuePool_Free(cell, context != nullptr ? &context->cells : nullptr);
    }
    if (keepMap && map->m_capacity <= 8) return;  // the empty map serves the object's next life
    map->Free();
    m_vars = nullptr;
}

void QKObjectBase::Free(bool keepMap) {
    PreFree();
    FreeVariables(keepMap, nullptr);
}

void QKObjectBase::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
}

void QKObjectBase::PreFree() { ClearWeakRefTargets(); }

void QKObjectBase::ClearWeakRefTargets() {
    for (int32_t i = 0; i < m_weakRefCount; ++i) m_weakRefs[i]->m_target = nullptr;
    QK_FREE(m_weakRefs);
    m_weakRefs = nullptr;
    m_weakRefCount = 0;
}

void QKObjectBase::AddWeakRef(CWeakRef* weakRef) {
    m_weakRefs = static_cast<CWeakRef**>(MemoryManager_Realloc(
        m_weakRefs, uint32_t(sizeof(CWeakRef*) * size_t(m_weakRefCount + 1)), kWeakListFile,
        kWeakListLine));
    m_weakRefs[m_weakRefCount++] = weakRef;
}

void QKObjectBase::RemoveWeakRef(CWeakRef* weakRef) {
    for (int32_t i = 0; i < m_weakRefCount; ++i) {
        if (m_weakRefs[i] == weakRef) {
            m_weakRefs[i] = m_weakRefs[--m_weakRefCount];
            return;
        }
    }
}

// ---- Marking ---------------------------------------------------------------------------------

bool QKObjectBase::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool forced = g_GCMark.forceNext;
    g_GCMark.forceNext = false;
    if (!forced && m_generation > g_GCMark.generationLimit) return false;
    if (!(m_markStamp < g_GCMark.counter)) return false;
    m_markStamp = g_GCMark.counter;
    ++g_GCMark.touched;
    m_flags &= ~OBJECT_FLAG_DISPOSED;

    if (m_kind == OBJECT_KIND_METHOD) {
        auto* method = static_cast<CScriptRef*>(this);
        GC_MarkRValue(&method->m_capturedScope);
        GC_MarkRValue(&method->m_boundSelf);
        GC_PushGrey(method->m_constructPrototype, false);
    }
    SetBit(bitmap, bitmapBits, m_gcSlot);

    GC_PushGrey(m_prototype, false);
    if (m_vars != nullptr) {
        for (int32_t slot = 0; slot < m_vars->m_capacity; ++slot) {
            const QKVariableMap::Element& entry = m_vars->m_elements[slot];
            if (entry.hash > 0) GC_MarkRValue(entry.value);
        }
    }
    for (int32_t i = 0; m_slots != nullptr && i < m_slotCount; ++i) GC_MarkRValue(&m_slots[i]);
    for (int32_t i = 0; i < m_weakRefCount; ++i) GC_PushGrey(m_weakRefs[i], false);
    return true;
}

bool QKObjectBase::MarkThisOnly(uint32_t* bitmap, int32_t bitmapBits) {
    if (!(m_markStamp < g_GCMark.counter)) return false;
    m_markStamp = g_GCMark.counter;
    SetBit(bitmap, bitmapBits, m_gcSlot);
    return true;
}

bool QKObjectBase::MarkChildrenOnly(uint32_t* bitmap, int32_t bitmapBits) {
    auto markReferenced = [&](const RValue* value) {
        const uint32_t kind = RValue_KindOf(value);
        if ((kind == KIND_OBJECT || kind == KIND_ACCESSOR) && value->ptr != nullptr) {
            static_cast<QKObjectBase*>(value->ptr)->MarkThisOnly(bitmap, bitmapBits);
        }
    };
    if (m_prototype != nullptr) m_prototype->MarkThisOnly(bitmap, bitmapBits);
    if (m_vars != nullptr) {
        for (int32_t slot = 0; slot < m_vars->m_capacity; ++slot) {
            const QKVariableMap::Element& entry = m_vars->m_elements[slot];
            if (entry.hash > 0) markReferenced(entry.value);
        }
    }
    for (int32_t i = 0; m_slots != nullptr && i < m_slotCount; ++i) markReferenced(&m_slots[i]);
    return true;
}
