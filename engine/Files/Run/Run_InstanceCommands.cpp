// Creating instances and changing their object.
#include "Files/Run/Run_InstanceCommands.h"

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Layers.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

// The room and object a new instance needs; false (with the error raised for a missing object)
// when either is missing.
bool CanCreate(int32_t object) {
    if (g_RunRoom == nullptr) return false;
    if (Object_FindByIndex(object) == nullptr) {
        Code_Error("Creating instance for non-existing object: %d", object);
        return false;
    }
    return true;
}

// False, with the error raised, when the object has no record.
bool CanChangeInto(int32_t object) {
    if (Object_FindByIndex(object) != nullptr) return true;
    Code_Error("Asking to change into non-existing object: %d", object);
    return false;
}

void RunCreateEvents(CInstance* instance) {
    Perform_Event(instance, instance, EVENT_PRE_CREATE, 0);
    Perform_Event(instance, instance, EVENT_CREATE, 0);
}

// The steps every form of creation shares once the room has made the instance.
CInstance* FinishCreation(CInstance* instance, QKObjectBase* owner, bool runEvents) {
    if (instance == nullptr) return nullptr;
    if (owner != nullptr) {
        instance->m_instanceFlags |= INSTANCE_FLAG_SEQUENCE_CREATED | INSTANCE_FLAG_SEQUENCE_PLAYED;
        instance->m_sequenceInstance = owner;
        GC_WriteBarrier(instance, owner);
    }
    if (runEvents) RunCreateEvents(instance);
    instance->m_instanceFlags |= INSTANCE_FLAG_CREATED;
    instance->m_createEventsRun = runEvents;
    return instance;
}

}  // namespace

bool Instance_IsLive(const CInstance* instance) {
    return (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) == 0;
}

CInstance* Instance_CreateDepth(int32_t object, float x, float y, int32_t depth,
                                QKObjectBase* owner, bool runEvents) {
    if (!CanCreate(object)) return nullptr;
    CInstance* instance = g_RunRoom->CreateInstance(x, y, static_cast<float>(depth), object);
    return FinishCreation(instance, owner, runEvents);
}

CInstance* Instance_CreateOnLayerId(int32_t object, float x, float y, int32_t layerId,
                                    QKObjectBase* owner, bool runEvents) {
    if (!CanCreate(object)) return nullptr;
    CLayer* layer = Layer_GetById(g_RunRoom, layerId);
    if (layer == nullptr) {
        Console_Debug().Output("Specified layer does not exist\n");
        return nullptr;
    }
    CInstance* instance = g_RunRoom->CreateInstanceOnLayer(x, y, layer, object);
    return FinishCreation(instance, owner, runEvents);
}

CInstance* Instance_CreateOnNamedLayer(int32_t object, float x, float y, const char* layerName,
                                       QKObjectBase* owner, bool runEvents) {
    if (!CanCreate(object)) return nullptr;
    CLayer* layer = Layer_GetByName(g_RunRoom, layerName);
    if (layer == nullptr) {
        Code_Error("instance_create_layer :: specified layer \"%s\" does not exist",
                   layerName != nullptr ? layerName : "");
        return nullptr;
    }
    CInstance* instance = g_RunRoom->CreateInstanceOnLayer(x, y, layer, object);
    return FinishCreation(instance, owner, runEvents);
}

void Instance_ChangeObject(CInstance* instance, int32_t object, bool runEvents) {
    if (!CanChangeInto(object)) return;
    if (!Self_IsInstance(instance)) {
        Code_Error("not an instance");
        return;
    }
    if (instance->m_objectIndex == object) return;
    if (runEvents && (instance->m_instanceFlags & INSTANCE_FLAG_DESTRUCTION_STARTED) == 0) {
        Perform_Event(instance, instance, EVENT_DESTROY, 0);
        Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
    }
    instance->ChangeObject(object);
    if (runEvents) RunCreateEvents(instance);
}

void Instance_ChangeAtPosition(float x, float y, int32_t object, bool runEvents) {
    if (!CanChangeInto(object)) return;
    if (g_RunRoom == nullptr) return;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (Instance_IsLive(instance) && instance->CollidePoint(x, y, true)) {
            Instance_ChangeObject(instance, object, runEvents);
        }
        instance = next;
    }
}
