// The room's depth-ordered instance list.
#include "Files/Room/Room_Main.h"
#include "Platform/CInstance.h"

// Walks from the last instance towards the first while the new depth is smaller than the sort
// depth met, so an instance follows every instance of equal depth already in the list.
void InstanceList_InsertSorted(InstanceList* list, CInstance* instance) {
    ++list->count;
    instance->m_sortDepth = instance->m_depth;
    if (!list->first) {
        list->first = list->last = instance;
        instance->m_next = instance->m_previous = nullptr;
        return;
    }
    CInstance* after = list->last;
    while (after && instance->m_depth < after->m_sortDepth) after = after->m_previous;
    instance->m_previous = after;
    if (!after) {
        instance->m_next = list->first;
        list->first->m_previous = instance;
        list->first = instance;
        return;
    }
    instance->m_next = after->m_next;
    (after->m_next ? after->m_next->m_previous : list->last) = instance;
    after->m_next = instance;
}

bool InstanceList_Remove(InstanceList* list, CInstance* instance) {
    (instance->m_previous ? instance->m_previous->m_next : list->first) = instance->m_next;
    (instance->m_next ? instance->m_next->m_previous : list->last) = instance->m_previous;
    instance->m_next = instance->m_previous = nullptr;
    --list->count;
    return true;
}
