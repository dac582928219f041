// Counting the live instances of a target and finding the one nearest to or furthest from a
// point.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "Files/Code/Code_VariableTargets.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Run/Run_PendingLists.h"
#include "Platform/CInstance.h"

namespace {

// Picks the live instance whose squared distance from (x, y) beats every earlier one under
// better(distance, best): a strict comparison, so among equal distances the first in list order
// stays.
template <typename Better>
CInstance* PickByDistance(float x, float y, int32_t target, float start, Better better) {
    if (g_RunRoom == nullptr) return nullptr;
    CInstance* picked = nullptr;
    float best = start;
    auto consider = [&](CInstance* instance) {
        if (!Instance_IsLive(instance)) return;
        const float dx = instance->m_x - x;
        const float dy = instance->m_y - y;
        const float distance = dx * dx + dy * dy;
        if (better(distance, best)) {
            best = distance;
            picked = instance;
        }
    };
    if (target == TARGET_ALL) {
        for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;
             instance = instance->m_next) {
            consider(instance);
        }
    } else if (target < TARGET_INSTANCE_ID_BASE) {
        const CObjectTS* object = Object_FindByIndex(target);
        if (object == nullptr) return nullptr;
        for (const ObjectInstanceNode* node = object->m_allInstances.first; node != nullptr;
             node = node->next) {
            if (node->instance != nullptr) consider(node->instance);
        }
    }
    return picked;
}

int32_t CountLiveInRoom() {
    int32_t count = 0;
    for (const CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        if (Instance_IsLive(instance)) ++count;
    }
    return count;
}

// The instances of exactly this object waiting in the pending object-change and activation
// lists that are in none of the object's lists yet: those changing into it, and those still on
// the room's deactivated list that are being activated. An instance listed several times counts
// once.
int32_t CountPendingJoins(int32_t object) {
    std::vector<const void*> joining;
    const PendingList& changes = g_PendingInstanceLists.objectChanges;
    for (int32_t i = 0; i < changes.count; ++i) {
        const auto* instance = static_cast<const CInstance*>(changes.items[i]);
        if (instance->m_objectIndex == object && Instance_IsLive(instance))
            joining.push_back(instance);
    }
    const PendingList& activations = g_PendingInstanceLists.activationChanges;
    for (int32_t i = 0; i < activations.count; ++i) {
        const auto* instance = static_cast<const CInstance*>(activations.items[i]);
        const bool offObjectLists =
            (instance->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0;
        if (instance->m_objectIndex == object && offObjectLists && Instance_IsLive(instance)) {
            joining.push_back(instance);
        }
    }
    std::sort(joining.begin(), joining.end());
    return static_cast<int32_t>(std::unique(joining.begin(), joining.end()) - joining.begin());
}

int32_t CountLiveOfObject(int32_t target) {
    constexpr uint32_t kNotCounted =
        INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_OBJECT_CHANGED;
    int32_t count = 0;
    if (const CObjectTS* object = Object_FindByIndex(target)) {
        for (const ObjectInstanceNode* node = object->m_allInstances.first; node != nullptr;
             node = node->next) {
            if (node->instance != nullptr && (node->instance->m_instanceFlags & kNotCounted) == 0)
                ++count;
        }
    }
    return count + CountPendingJoins(target);
}

}  // namespace

CInstance* Instance_Nearest(float x, float y, int32_t target) {
    return PickByDistance(x, y, target, FLT_MAX,
                          [](float distance, float best) { return distance < best; });
}

CInstance* Instance_Furthest(float x, float y, int32_t target) {
    return PickByDistance(x, y, target, -1.0f,
                          [](float distance, float best) { return distance > best; });
}

int32_t Instance_Number(int32_t target) {
    if (g_RunRoom == nullptr) return 0;
    if (target == TARGET_ALL) return CountLiveInRoom();
    if (target >= TARGET_INSTANCE_ID_BASE) {
        const CInstance* instance = Instance_FindByID(target);
        return instance != nullptr && Instance_IsLive(instance) ? 1 : 0;
    }
    return CountLiveOfObject(target);
}
