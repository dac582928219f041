// With loops: gathering the targets, walking them from the last gathered to the first, and
// restoring self and other.
#include "Files/Code/Code_With.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

// The with-list: instances linked through their with-links, in append order. The list's own
// address is the owner mark of the links of listed instances.
struct WithList {
    CInstance* first = nullptr;
    CInstance* last = nullptr;
    int32_t count = 0;
};
WithList g_withList;

void Unlink(CInstance* instance) {
    WithListLink& link = instance->m_withLink;
    (link.previous ? link.previous->m_withLink.next : g_withList.first) = link.next;
    (link.next ? link.next->m_withLink.previous : g_withList.last) = link.previous;
    link = WithListLink{};
    --g_withList.count;
}

CInstance** NewBlock(int32_t entries) {
    return static_cast<CInstance**>(QK_ALLOC_ZERO(sizeof(CInstance*) * size_t(entries)));
}

// A single target: a list of one null entry, so the first With_Next ends the loop.
int32_t BeginSingle(WithIterator* iterator, CInstance** self, CInstance** other, CInstance* newSelf) {
    iterator->list = NewBlock(1);
    iterator->cursor = iterator->list + 1;
    *self = newSelf;
    *other = iterator->savedSelf;
    return 1;
}

// Walks the gathered instances from the last to the first: the last becomes self now.
int32_t BeginGathered(WithIterator* iterator, CInstance** self, CInstance** other) {
    int32_t count = 0;
    CInstance* last = nullptr;
    iterator->list = WithList_ReadOut(&count, &last);
    if (count == 0) return 0;
    iterator->cursor = iterator->list + count;
    *self = last;
    *other = iterator->savedSelf;
    return count;
}

bool IsTargetNumber(uint32_t kind) {
    return kind == KIND_NUMBER || kind == KIND_STRING || kind == KIND_INT32 || kind == KIND_INT64 ||
           kind == KIND_BOOL;
}

}  // namespace

// ---- The with-list ----------------------------------------------------------------------------

void WithList_GatherObject(int32_t objectIndex) {
    if (const CObjectTS* object = Object_FindByIndex(objectIndex)) {
        for (ObjectInstanceNode* node = object->m_allInstances.first; node && node->instance; node = node->next) {
            if (Instance_IsActive(node->instance)) WithList_Append(node->instance);
        }
    }
    for (const PendingList* list :
         {&g_PendingInstanceLists.objectChanges, &g_PendingInstanceLists.activationChanges}) {
        for (int32_t i = 0; i < list->count; ++i) {
            auto* instance = static_cast<CInstance*>(list->items[i]);
            if (Instance_IsActive(instance) && instance->m_objectIndex == objectIndex) WithList_Append(instance);
        }
    }
}

bool WithList_AppendReportingListed(CInstance* instance) {
    const bool listed = instance->m_withLink.owner == &g_withList;
    if (listed) Unlink(instance);
    WithListLink& link = instance->m_withLink;
    link.previous = g_withList.last;
    link.next = nullptr;
    link.owner = &g_withList;
    (g_withList.last ? g_withList.last->m_withLink.next : g_withList.first) = instance;
    g_withList.last = instance;
    ++g_withList.count;
    return listed;
}

void WithList_Append(CInstance* instance) { WithList_AppendReportingListed(instance); }

int32_t WithList_Count() { return g_withList.count; }

CInstance** WithList_ReadOut(int32_t* count, CInstance** last) {
    *count = g_withList.count;
    *last = nullptr;
    if (g_withList.count == 0) return nullptr;
    CInstance** block = NewBlock(g_withList.count);
    int32_t entry = 1;
    while (CInstance* instance = g_withList.first) {
        Unlink(instance);
        if (g_withList.first == nullptr) {
            *last = instance;
        } else {
            block[entry++] = instance;
        }
    }
    return block;
}

// ---- The loop ---------------------------------------------------------------------------------

int32_t With_Begin(WithIterator* iterator, CInstance** self, CInstance** other, const RValue* target) {
    iterator->savedSelf = *self;
    iterator->savedOther = *other;
    iterator->list = nullptr;
    iterator->cursor = nullptr;

    const uint32_t kind = RValue_KindOf(target);
    if (kind == KIND_OBJECT && target->object != nullptr) {
        return BeginSingle(iterator, self, other, Object_AsSelf(target->object));
    }
    if (!IsTargetNumber(kind)) {
        Code_Error("invalid with reference");
        return 0;
    }
    const int32_t number = RValue_ToInt32(target);
    switch (number) {
        case TARGET_SELF:
        case -6:
            return BeginSingle(iterator, self, other, *self);
        case TARGET_OTHER:
            return BeginSingle(iterator, self, other, iterator->savedOther);
        case TARGET_ALL:
            Room_ForEachActiveInstance([](CInstance* instance) { WithList_Append(instance); });
            return BeginGathered(iterator, self, other);
        default:
            break;
    }
    if (number < 0) return 0;
    if (number < TARGET_INSTANCE_ID_BASE) {
        WithList_GatherObject(number);
        return BeginGathered(iterator, self, other);
    }
    CInstance* instance = Instance_FindByID(number);
    if (instance == nullptr || !Instance_IsActive(instance)) return 0;
    return BeginSingle(iterator, self, other, instance);
}

bool With_Next(WithIterator* iterator, CInstance** self) {
    if (iterator->list == nullptr || iterator->cursor <= iterator->list) return false;
    --iterator->cursor;
    if (*iterator->cursor == nullptr) return false;
    *self = *iterator->cursor;
    return true;
}

void With_End(WithIterator* iterator, CInstance** self, CInstance** other) {
    if (iterator->list != nullptr) QK_FREE(iterator->list);
    iterator->list = nullptr;
    iterator->cursor = nullptr;
    *self = iterator->savedSelf;
    *other = iterator->savedOther;
}
