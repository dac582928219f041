// The instance builtins: thin readers of their arguments over the instance commands.
#include "Files/Function/Function_Instance.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Iterator.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_InstanceCommands.h"
#include "Files/Variable/Variable_GlobalRoom.h"
#include "Platform/CInstance.h"

namespace {

// Flags of a copied instance that describe where its original stands in the engine's lists,
// not the copy: it joins the room as a new, undestroyed instance.
constexpr uint32_t kListMembershipFlags =
    INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DESTRUCTION_STARTED | INSTANCE_FLAG_ON_LAYER |
    INSTANCE_FLAG_IN_SPATIAL_INDEX | INSTANCE_FLAG_OBJECT_CHANGED |
    INSTANCE_FLAG_IN_DEACTIVATED_LIST;

void ReturnObject(RValue* result, QKObjectBase* object) {
    RValue_Free(result);
    result->object = object;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

// An instance result: under the newer runtime the instance itself (undefined for none), else
// its id or the given id for none.
void ReturnInstance(RValue* result, CInstance* instance, int32_t noneId) {
    if (g_GameData.header.newerRuntime) {
        if (instance != nullptr) ReturnObject(result, Self_AsObject(instance));
        return;
    }
    Builtin_ReturnReal(result, instance != nullptr ? instance->m_id : noneId);
}

// The live instance at position n (from 0) of what the target denotes, in iterator order.
CInstance* FindNth(CInstance* self, CInstance* other, int32_t target, int32_t n) {
    if (n < 0) return nullptr;
    InstanceIterator iterator;
    iterator.Init(target, self, other);
    for (CInstance* instance = iterator.Current(); instance != nullptr;
         iterator.Advance(), instance = iterator.Current()) {
        if (Self_IsInstance(instance) && Instance_IsLive(instance) && n-- == 0) return instance;
    }
    return nullptr;
}

bool IsLiveInstance(CInstance* instance) {
    return Self_IsInstance(instance) && Instance_IsLive(instance);
}

// instance_copy: a new instance of self's object with everything of self but its id, on self's
// layer and in the room; -1 without a room.
int32_t CopyInstance(CInstance* self, bool runEvents) {
    CRoom* room = g_RunRoom;
    if (room == nullptr || !Self_IsInstance(self)) return -1;
    const int32_t id = Room_NextInstanceId();
    auto* copy = new CInstance(self->m_x, self->m_y, id, self->m_objectIndex, false);
    copy->CopyFrom(self, true);
    copy->m_id = id;
    copy->m_instanceFlags &= ~kListMembershipFlags;
    room->AddInstance(copy);
    if (runEvents) {
        Perform_Event(copy, copy, EVENT_PRE_CREATE, 0);
        Perform_Event(copy, copy, EVENT_CREATE, 0);
        copy->m_instanceFlags |= INSTANCE_FLAG_CREATED;
    }
    return id;
}

// instance_nearest and instance_furthest: (x, y, target), id or noone.
void ReturnPicked(RValue* result, RValue* args, int32_t argc,
                  CInstance* (*pick)(float x, float y, int32_t target)) {
    CBuiltinArgs<3> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const CInstance* picked = pick(x, y, QKGetInt32(a.Values(), 2));
    Builtin_ReturnReal(result, picked != nullptr ? picked->m_id : TARGET_NOONE);
}

}  // namespace

void Instance_DestroyDirect(CInstance* self, CInstance* other, int32_t target,
                            bool runDestroyEvent) {
    Instance_DestroyTarget(self, other, target, runDestroyEvent);
}

bool Instance_ExistsDirect(CInstance* self, CInstance* other, int32_t target) {
    return FindNth(self, other, target, 0) != nullptr;
}

int32_t Instance_ExistsOrCount(CInstance* self, CInstance* other, int32_t target) {
    if (target == TARGET_SELF) return IsLiveInstance(self) ? 1 : 0;
    if (target == TARGET_OTHER) return IsLiveInstance(other) ? 1 : 0;
    return Instance_Number(target);
}

QK_BUILTIN(F_instance_create_depth) {
    CBuiltinArgs<4> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t depth = QKGetInt32(a.Values(), 2);
    const int32_t object = QKGetInt32(a.Values(), 3);
    ReturnInstance(result, Instance_CreateDepth(object, x, y, depth, nullptr, true), -1);
}

QK_BUILTIN(F_instance_create_layer) {
    CBuiltinArgs<4> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t object = QKGetInt32(a.Values(), 3);
    CInstance* instance = nullptr;
    if (RValue_KindOf(&a[2]) == KIND_STRING) {
        instance =
            Instance_CreateOnNamedLayer(object, x, y, QKGetString(a.Values(), 2), nullptr, true);
    } else {
        instance = Instance_CreateOnLayerId(object, x, y, QKGetInt32(a.Values(), 2), nullptr, true);
    }
    ReturnInstance(result, instance, TARGET_NOONE);
}

QK_BUILTIN(F_instance_copy) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, CopyInstance(self, QKGetBool(a.Values(), 0)));
}

QK_BUILTIN(F_instance_change) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t object = QKGetInt32(a.Values(), 0);
    Instance_ChangeObject(self, object, QKGetBool(a.Values(), 1));
}

// Any number of arguments: the target (self when missing), then whether the destroy event runs
// (true when missing).
QK_BUILTIN(F_instance_destroy) {
    const int32_t target = argc > 0 ? QKGetInt32(args, 0) : TARGET_SELF;
    const bool runDestroyEvent = argc > 1 ? QKGetBool(args, 1) : true;
    Instance_DestroyDirect(self, other, target, runDestroyEvent);
}

QK_BUILTIN(F_instance_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result,
                       Instance_ExistsDirect(self, other, QKGetInt32(a.Values(), 0)) ? 1 : 0);
}

QK_BUILTIN(F_instance_number) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Instance_ExistsOrCount(self, other, QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_instance_find) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t target = QKGetInt32(a.Values(), 0);
    const int32_t n = QKGetInt32(a.Values(), 1);
    ReturnInstance(result, FindNth(self, other, target, n), TARGET_NOONE);
}

QK_BUILTIN(F_instance_nearest) {
    ReturnPicked(result, args, argc, Instance_Nearest);
}

QK_BUILTIN(F_instance_furthest) {
    ReturnPicked(result, args, argc, Instance_Furthest);
}

QK_BUILTIN(F_instance_id_get) {
    CBuiltinArgs<1> a(argc, args);
    GV_InstanceId(self, QKGetInt32(a.Values(), 0), result);
}

QK_BUILTIN(F_position_destroy) {
    CBuiltinArgs<2> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    Instance_DestroyAtPosition(x, QKGetFloat(a.Values(), 1));
}

QK_BUILTIN(F_position_change) {
    CBuiltinArgs<4> a(argc, args);
    const float x = QKGetFloat(a.Values(), 0);
    const float y = QKGetFloat(a.Values(), 1);
    const int32_t object = QKGetInt32(a.Values(), 2);
    Instance_ChangeAtPosition(x, y, object, QKGetBool(a.Values(), 3));
}
