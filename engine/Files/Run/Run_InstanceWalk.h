// The walk of the frame step's own per-instance passes over the current room's active list.
#pragma once

#include "Files/Room/Room_Main.h"
#include "Platform/CInstance.h"

// Calls act(instance) for every active instance of the room that is neither destroyed nor
// deactivated, in list order. The next instance is read before the current one is handled, so
// an instance the handler inserts just behind the current one is not visited.
template <typename Act>
void Run_ForEachLiveInstance(CRoom* room, Act act) {
    for (CInstance* instance = room->m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (!(instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED))) {
            act(instance);
        }
        instance = next;
    }
}
