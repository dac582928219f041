// Leaving the current room: its Room End (and at game end Game End) events, the persistent
// instances carried over, and the room kept (persistent rooms) or destroyed.
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"

namespace {

constexpr size_t kCarryCapacity = 10;

// Cameras of a persistent room's views are kept with it; the others go with the room.
void EndRoomCameras(CRoom* room) {
    CameraManager& cameras = Camera_Manager();
    for (const RoomView* view : room->m_views) {
        if (view->camera == -1) continue;
        if (CCamera* camera = cameras.GetCamera(view->camera))
            camera->m_persistent = room->m_persistent;
    }
    if (Room_UsesLayers()) cameras.DestroyRoomCameras();
}

// The room's end events run even though a room change is pending: the code that asked for the
// change keeps its request, restored afterwards.
void RunEndEvents(CRoom* room, bool gameEnd) {
    const int32_t pending = Run_GetPendingRoom();
    Run_SetPendingRoom(kRoomNone);
    Perform_EventAll(EVENT_OTHER, kEventOtherRoomEnd);
    Run_ApplyChangesAndRemoveDestroyed(room);
    if (gameEnd) {
        room->CleanUpPersistentInstances();
        Perform_EventAll(EVENT_OTHER, kEventOtherGameEnd);
        Run_ApplyChangesAndRemoveDestroyed(room);
    }
    Run_SetPendingRoom(pending);
}

// The name of the instance's layer when the next room should put it on a layer of that name.
std::optional<std::string> CarriedLayerName(CRoom* room, const CInstance* instance) {
    const CLayer* layer = Layer_GetById(room, instance->m_layer);
    if (layer == nullptr || layer->m_automatic || layer->m_name == nullptr) return std::nullopt;
    return std::string(layer->m_name);
}

void CollectCarriedInstances(CRoom* room) {
    Run_FreeCarryLists();
    g_RoomCarriedInstances.reserve(kCarryCapacity);
    Run_CarriedLayerNames().reserve(kCarryCapacity);
    for (CInstance* instance = room->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        // A body belongs to the room's world, which does not go along.
        delete instance->m_physicsBody;
        instance->m_physicsBody = nullptr;
        const uint32_t flags = instance->m_instanceFlags;
        if (!(flags & INSTANCE_FLAG_PERSISTENT) ||
            (flags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED))) {
            continue;
        }
        g_RoomCarriedInstances.push_back(instance);
        Run_CarriedLayerNames().push_back(CarriedLayerName(room, instance));
    }
    // Detached in every room, not only in kept ones: destroying the room must not take the
    // carried instances with it.
    for (CInstance* instance : g_RoomCarriedInstances) room->DetachInstance(instance);
}

// A kept room's instances leave the running game (object lists, layer, id table, spatial
// index) but stay in the room until it is entered again.
void KeepRoom(CRoom* room) {
    for (CInstance* instance = room->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        const uint32_t flags = instance->m_instanceFlags;
        if (flags &
            (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_PERSISTENT))
            continue;
        if (instance->m_object != nullptr) instance->m_object->RemoveInstance(instance);
        const int32_t layerId = instance->m_layer;
        Layer_RemoveInstance(room, instance);
        instance->m_layer = layerId;
        Instance_RemoveFromTable(instance);
    }
    // Deactivated instances leave the id table too: the next room must neither find them by id
    // nor put them on its layers.
    for (CInstance* instance = room->m_deactivated.first; instance != nullptr;
         instance = instance->m_next) {
        Instance_RemoveFromTable(instance);
    }
    Layer_UnbindAllInRoom(room);
    SpatialIndex_Reset();
}

// A room that is not kept is destroyed with its slot emptied. The destructor leaves no current
// room behind. A current room that no slot holds is not room switching's to delete.
void DestroyRoom(CRoom* room) {
    Layer_UnbindAllInRoom(room);
    cARRAY_CLASS<CRoom>& slots = Room_RunningCopies();
    for (int32_t slot = 0; slot < slots.Length(); ++slot) {
        if (slots.Get(slot) != room) continue;
        slots.Set(slot, nullptr);
        delete room;
        return;
    }
    Room_SetCurrent(nullptr);
}

}  // namespace

void EndRoom(bool gameEnd) {
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    EndRoomCameras(room);
    Run_ApplyChangesAndRemoveDestroyed(room);
    RunEndEvents(room, gameEnd);

    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (services.particlesRoomEnd != nullptr) services.particlesRoomEnd();
    if (services.clearVirtualKeys != nullptr) services.clearVirtualKeys();
    Run_ApplyActivationChanges();

    CollectCarriedInstances(room);
    Run_ApplyChangesAndRemoveDestroyed(room);
    g_CachedInstanceListFlags.liveDirty = true;
    g_CachedInstanceListFlags.deactivatedDirty = true;

    if (room->m_persistent) {
        KeepRoom(room);
    } else {
        DestroyRoom(room);
    }
    g_PendingInstanceLists.activationChanges.Clear();
}
