#include "Files/Object/Object_Iterator.h"

#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

namespace {

const PendingList& PendingListOfStage(int32_t stage) {
    return stage == 1 ? g_PendingInstanceLists.objectChanges
                      : g_PendingInstanceLists.activationChanges;
}

}  // namespace

void InstanceIterator::Init(int32_t target, CInstance* self, CInstance* other) {
    *this = InstanceIterator{};
    m_target = target;
    if (target == TARGET_SELF || target == TARGET_OTHER || target == TARGET_GLOBAL) {
        m_mode = kSingle;
        if (target == TARGET_SELF) m_single = self;
        if (target == TARGET_OTHER) m_single = other;
        // The global object stands in as the self of code that runs with it.
        if (target == TARGET_GLOBAL) m_single = reinterpret_cast<CInstance*>(GC_GlobalObject());
    } else if (target == TARGET_ALL) {
        m_mode = kRoom;
        m_roomCursor = g_RunRoom ? g_RunRoom->m_active.first : nullptr;
    } else if (target >= TARGET_INSTANCE_ID_BASE) {
        m_mode = kSingle;
        m_single = Instance_FindByID(target);
    } else if ((m_object = Object_FindByIndex(target)) != nullptr) {
        m_mode = kObject;
        m_stage = kOwnList;
        m_node = m_object->m_allInstances.first;
    }
}

CInstance* InstanceIterator::Current() {
    switch (m_mode) {
        case kSingle:
            return m_single;
        case kRoom:
            return m_roomCursor;
        case kObject:
            return CurrentInObjectWalk();
        default:
            return nullptr;
    }
}

CInstance* InstanceIterator::CurrentInObjectWalk() {
    if (m_stage == kOwnList) {
        if (m_node && m_node->instance) return m_node->instance;
        m_stage = kPendingObjectChanges;
        m_position = 0;
    }
    while (m_stage == kPendingObjectChanges || m_stage == kPendingActivations) {
        const PendingList& list = PendingListOfStage(m_stage);
        for (; m_position < list.count; ++m_position) {
            auto* instance = static_cast<CInstance*>(list.items[m_position]);
            if (instance->m_objectIndex == m_target) return instance;
        }
        ++m_stage;
        m_position = 0;
    }
    return nullptr;
}

void InstanceIterator::Advance() {
    switch (m_mode) {
        case kSingle:
            m_single = nullptr;
            break;
        case kRoom:
            if (m_roomCursor) m_roomCursor = m_roomCursor->m_next;
            break;
        case kObject:
            if (m_stage == kOwnList) {
                if (m_node) m_node = m_node->next;
            } else if (m_stage != kDone) {
                ++m_position;
            }
            break;
        default:
            break;
    }
}
