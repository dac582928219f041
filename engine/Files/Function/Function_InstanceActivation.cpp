// Activation and deactivation builtins, and the two cached instance lists they walk.
//
// An activation or deactivation sets or clears the instance's deactivated flag at once and
// appends the instance to the pending activation list; the frame step later moves it between
// the room's active and deactivated lists. Until then the cached lists also take in the
// instances whose flag already changed but which still stand in the other room list.
#include <functional>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

namespace {

using InstanceVisitor = std::function<void(CInstance*)>;

constexpr size_t kCachedListStartCapacity = 32;

std::vector<CInstance*> g_liveList;
std::vector<CInstance*> g_deactivatedList;

// The region of the last region builtin: x1 = left, y1 = top, x2 = left + width,
// y2 = top + height, and whether the instances inside it are the ones acted on.
struct ActivationRegion {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool inside = false;
};
ActivationRegion g_region;

bool IsDeactivated(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
}

bool IsDestroyed(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) != 0;
}

bool ActivationsPending() {
    return g_PendingInstanceLists.activationChanges.count != 0;
}

// Starts a rebuild: the dirty flag is cleared first, so that a visitor's own changes mark the
// list dirty again.
void BeginRebuild(std::vector<CInstance*>& list, bool& dirty) {
    dirty = false;
    list.clear();
    list.reserve(kCachedListStartCapacity);
}

void Take(std::vector<CInstance*>& list, CInstance* instance, const InstanceVisitor* visitor) {
    list.push_back(instance);
    if (visitor != nullptr) (*visitor)(instance);
}

// The active-list instances that are neither destroyed nor deactivated and, while activations
// are pending, the deactivated-list instances whose deactivated flag is already clear.
const std::vector<CInstance*>& LiveList(const InstanceVisitor* visitor = nullptr) {
    bool& dirty = g_CachedInstanceListFlags.liveDirty;
    if (!dirty && visitor == nullptr) return g_liveList;
    BeginRebuild(g_liveList, dirty);
    if (g_RunRoom == nullptr) return g_liveList;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        if (Instance_IsLive(instance)) Take(g_liveList, instance, visitor);
    }
    if (ActivationsPending()) {
        for (CInstance* instance = g_RunRoom->m_deactivated.first; instance != nullptr;
             instance = instance->m_next) {
            if (Instance_IsLive(instance)) Take(g_liveList, instance, visitor);
        }
    }
    return g_liveList;
}

// While activations are pending, the active-list instances deactivated this frame; then the
// deactivated-list instances that are still deactivated. Destroyed instances are left out.
const std::vector<CInstance*>& DeactivatedList(const InstanceVisitor* visitor = nullptr) {
    bool& dirty = g_CachedInstanceListFlags.deactivatedDirty;
    if (!dirty && visitor == nullptr) return g_deactivatedList;
    BeginRebuild(g_deactivatedList, dirty);
    if (g_RunRoom == nullptr) return g_deactivatedList;
    auto takeDeactivated = [visitor](CInstance* first) {
        for (CInstance* instance = first; instance != nullptr; instance = instance->m_next) {
            if (IsDeactivated(instance) && !IsDestroyed(instance))
                Take(g_deactivatedList, instance, visitor);
        }
    };
    if (ActivationsPending()) takeDeactivated(g_RunRoom->m_active.first);
    takeDeactivated(g_RunRoom->m_deactivated.first);
    return g_deactivatedList;
}

void Activate(CInstance* instance) {
    instance->SetDeactivated(false);
    g_PendingInstanceLists.activationChanges.Add(instance);
}

void Deactivate(CInstance* instance) {
    instance->SetDeactivated(true);
    g_PendingInstanceLists.activationChanges.Add(instance);
}

void ActivateAll() {
    const std::vector<CInstance*>& list = DeactivatedList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsDeactivated(list[i]) && !IsDestroyed(list[i])) Activate(list[i]);
    }
}

bool IsOfObject(const CInstance* instance, int32_t object) {
    return instance->m_objectIndex == object ||
           (instance->m_object != nullptr && instance->m_object->HasAncestor(object));
}

// An instance named on its own (self, other, an id, or self kept active by notme).
void ActivateOne(CInstance* instance, bool onlyWhenDeactivated) {
    if (!Self_IsInstance(instance) || IsDestroyed(instance)) return;
    if (onlyWhenDeactivated && !IsDeactivated(instance)) return;
    Activate(instance);
}

void SetRegion(RValue* args, int32_t inside) {
    const float left = QKGetFloat(args, 0);
    const float top = QKGetFloat(args, 1);
    const float width = QKGetFloat(args, 2);
    const float height = QKGetFloat(args, 3);
    g_region = {left, top, left + width, top + height, QKGetBool(args, inside)};
}

void RefreshBox(CInstance* instance) {
    if (instance->m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
}

bool BoxOutsideRegion(CInstance* instance) {
    RefreshBox(instance);
    return g_region.y2 < instance->m_bboxTop || g_region.y1 > instance->m_bboxBottom ||
           g_region.x2 < instance->m_bboxLeft || g_region.x1 > instance->m_bboxRight;
}

// Instances with neither a sprite nor a mask are tested by their position.
bool OutsideRegionForActivation(CInstance* instance) {
    if (Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex)) {
        return BoxOutsideRegion(instance);
    }
    const float x = instance->m_x;
    const float y = instance->m_y;
    return y > g_region.y2 || y < g_region.y1 || x > g_region.x2 || x < g_region.x1;
}

}  // namespace

void Instance_ActivateDirect(CInstance* self, CInstance* other, int32_t target) {
    if (target == TARGET_SELF || target == TARGET_OTHER) {
        ActivateOne(target == TARGET_SELF ? self : other, false);
    } else if (target == TARGET_ALL) {
        ActivateAll();
    } else if (target >= TARGET_INSTANCE_ID_BASE) {
        ActivateOne(Instance_FindByID(target), true);
    } else {
        const std::vector<CInstance*>& list = DeactivatedList();
        for (size_t i = 0; i < list.size(); ++i) {
            CInstance* instance = list[i];
            if (IsDeactivated(instance) && !IsDestroyed(instance) && IsOfObject(instance, target)) {
                Activate(instance);
            }
        }
    }
}

QK_BUILTIN(F_instance_activate_all) {
    ActivateAll();
}

QK_BUILTIN(F_instance_activate_object) {
    CBuiltinArgs<1> a(argc, args);
    Instance_ActivateDirect(self, other, QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_instance_activate_region) {
    CBuiltinArgs<5> a(argc, args);
    SetRegion(a.Values(), 4);
    const InstanceVisitor visitor = [](CInstance* instance) {
        if (!IsDeactivated(instance) || IsDestroyed(instance)) return;
        if (OutsideRegionForActivation(instance) != g_region.inside) Activate(instance);
    };
    DeactivatedList(&visitor);
}

QK_BUILTIN(F_instance_deactivate_all) {
    CBuiltinArgs<1> a(argc, args);
    const bool notMe = QKGetBool(a.Values(), 0);
    const std::vector<CInstance*>& list = LiveList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (Instance_IsLive(list[i])) Deactivate(list[i]);
    }
    if (notMe) ActivateOne(self, false);
}

// The target's live instances are deactivated during the walk; they join the pending list only
// after it, as the walk itself visits the pending list.
QK_BUILTIN(F_instance_deactivate_object) {
    CBuiltinArgs<1> a(argc, args);
    std::vector<CInstance*> deactivated;
    InstanceIterator iterator;
    iterator.Init(QKGetInt32(a.Values(), 0), self, other);
    for (CInstance* instance = iterator.Current(); instance != nullptr;
         iterator.Advance(), instance = iterator.Current()) {
        if (!Self_IsInstance(instance) || !Instance_IsLive(instance)) continue;
        instance->SetDeactivated(true);
        deactivated.push_back(instance);
    }
    for (CInstance* instance : deactivated) g_PendingInstanceLists.activationChanges.Add(instance);
}

QK_BUILTIN(F_instance_deactivate_region) {
    CBuiltinArgs<6> a(argc, args);
    SetRegion(a.Values(), 4);
    const bool notMe = QKGetBool(a.Values(), 5);
    const InstanceVisitor visitor = [](CInstance* instance) {
        if (BoxOutsideRegion(instance) != g_region.inside) Deactivate(instance);
    };
    LiveList(&visitor);
    if (notMe) ActivateOne(self, true);
}
