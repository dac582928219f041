// Entering a room: the kept room of a persistent room or a new copy of the room's definition,
// the instances carried over from the room left, then the creation events and codes, Game Start
// (at game start), the room's creation code and Room Start.
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_Room.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"
#include "Win32/Win32_Error.h"

namespace {

// The instance rejoins its object's lists (once, whatever lists it is still in).
void RelinkToObject(CInstance* instance) {
    if (instance->m_object == nullptr) return;
    instance->m_object->RemoveInstance(instance);
    instance->m_object->AddInstance(instance);
}

// A kept room's instances rejoin the running game.
void ReenterKeptRoom(CRoom* room) {
    for (CInstance* instance = room->m_active.first; instance != nullptr;
         instance = instance->m_next) {
        RelinkToObject(instance);
        Instance_AddToTable(instance);
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
    }
    for (CInstance* instance = room->m_deactivated.first; instance != nullptr;
         instance = instance->m_next) {
        Instance_AddToTable(instance);
        instance->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
    }
    Room_RebuildSpatialIndex(room);
}

CRoom* NewRoomCopy(int32_t index) {
    auto* room = new CRoom();
    Room_RunningCopies().Set(index, room);
    Room_SetCurrent(room);
    // The copy's instances are queued for the spatial index as they are made.
    room->Assign(Room_Get(index), false, true);
    return room;
}

CInstance* FindInRoomById(CRoom* room, int32_t id, const CInstance* except) {
    for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            if (instance->m_id == id && instance != except) return instance;
        }
    }
    return nullptr;
}

// The layer a carried instance goes onto: its old layer's name in this room, made at the
// instance's depth when the room has none; -1 (the automatic layer of its depth) without a name.
int32_t CarriedLayerId(CRoom* room, const CInstance* instance,
                       const std::optional<std::string>& name) {
    if (!name.has_value()) return -1;
    CLayer* layer = Layer_GetByName(room, name->c_str());
    if (layer == nullptr)
        layer = Layer_Create(room, static_cast<int32_t>(instance->m_depth), name->c_str());
    return layer != nullptr ? layer->m_id : -1;
}

void PutOnLayer(CRoom* room, CInstance* instance, int32_t layerId) {
    instance->m_instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->m_layer = layerId;
    Layer_AddInstance(room, instance);
}

// The kept room still holds a copy of the carried instance: the copy takes the carried state
// and stays; the carried instance leaves the game, so no second instance with the id remains.
void ReplaceStoredCopy(CRoom* room, CInstance* stored, CInstance* carried, int32_t layerId) {
    if (Room_UsesLayers()) {
        stored->m_depth = carried->m_depth;
        Layer_RemoveInstance(room, stored);
    }
    Instance_RemoveFromSpatialIndex(stored);
    const bool deactivatedList = (stored->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0;
    InstanceList_Remove(deactivatedList ? &room->m_deactivated : &room->m_active, stored);
    stored->CopyFrom(carried, true);
    // The copied state is the carried, active one: the copy runs in the active list by its depth.
    InstanceList_InsertSorted(&room->m_active, stored);
    PutOnLayer(room, stored, layerId);
    stored->m_instanceFlags |= INSTANCE_FLAG_CARRIED_IN;
    stored->m_instanceFlags &= ~INSTANCE_FLAG_IN_SPATIAL_INDEX;
    Instance_QueueSpatialUpdate(stored);

    carried->UnlinkFromRoom();
    GC_RemoveRootObject(carried);
}

void AddCarriedInstance(CRoom* room, CInstance* carried, int32_t layerId) {
    RelinkToObject(carried);
    carried->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY | INSTANCE_FLAG_CARRIED_IN;
    carried->m_instanceFlags &= ~(INSTANCE_FLAG_ON_LAYER | INSTANCE_FLAG_IN_SPATIAL_INDEX);
    carried->m_layer = layerId;
    // Active list by depth, id table, layer (taking its depth), the object's collision mark
    // and the spatial index.
    room->AddInstance(carried);
}

void PlaceCarriedInstances(CRoom* room) {
    std::vector<std::optional<std::string>>& names = Run_CarriedLayerNames();
    for (size_t i = 0; i < g_RoomCarriedInstances.size(); ++i) {
        CInstance* carried = g_RoomCarriedInstances[i];
        const int32_t layerId =
            CarriedLayerId(room, carried, i < names.size() ? names[i] : std::nullopt);
        if (CInstance* stored = FindInRoomById(room, carried->m_id, carried)) {
            ReplaceStoredCopy(room, stored, carried, layerId);
        } else {
            AddCarriedInstance(room, carried, layerId);
        }
    }
    g_RoomCarriedInstances.clear();
    names.clear();
}

void RunInstanceCode(CInstance* instance, CCode* code) {
    if (code == nullptr) return;
    ScopedRValue result;
    Code_ExecuteChecked(instance, instance, code, &result.value, 0);
}

// Pre-Create, pre-create code, Create and creation code of each instance the room's definition
// made, in creation order; carried-in instances were created long ago.
void RunCreationEvents(CRoom* room) {
    for (int32_t id : room->m_createdInstanceIds) {
        CInstance* instance = Instance_FindByID(id);
        if (instance == nullptr) continue;
        if (instance->m_instanceFlags & INSTANCE_FLAG_CARRIED_IN) {
            instance->m_instanceFlags &= ~INSTANCE_FLAG_CARRIED_IN;
            continue;
        }
        if (instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED) continue;
        Perform_Event_Guarded(instance, instance, instance->m_objectIndex, EVENT_PRE_CREATE, 0);
        RunInstanceCode(instance, instance->m_preCreationCode);
        Perform_Event_Guarded(instance, instance, instance->m_objectIndex, EVENT_CREATE, 0);
        RunInstanceCode(instance, instance->m_creationCode);
        instance->m_instanceFlags |= INSTANCE_FLAG_CREATED;
    }
    room->m_createdInstanceIds.clear();
    room->m_createdInstanceIds.shrink_to_fit();
}

// The carried-in mark only matters while the creation events run.
void ClearCarriedInMarks(CRoom* room) {
    for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) {
            instance->m_instanceFlags &= ~INSTANCE_FLAG_CARRIED_IN;
        }
    }
}

// The room's creation code runs as the global object under the newer runtime, else as a blank
// instance of object 0 that is in no room. Errors name the room creation code.
void RunRoomCreationCode(CRoom* room) {
    if (room->m_creationCode == nullptr) return;
    CurrentEventScope savedEvent;
    Event_SetCurrent({kErrorKindRoomCreationCode, 0, -1});
    ScopedRValue result;
    if (g_GameData.header.newerRuntime) {
        CInstance* global = Object_AsSelf(GC_GlobalObject());
        Code_ExecuteChecked(global, global, room->m_creationCode, &result.value, 0);
        return;
    }
    auto* blank = new CInstance(0.0f, 0.0f, 0, 0, false);
    GC_AddRootObject(blank);
    try {
        Code_ExecuteChecked(blank, blank, room->m_creationCode, &result.value, 0);
    } catch (...) {
        GC_RemoveRootObject(blank);
        throw;
    }
    GC_RemoveRootObject(blank);
}

// The slot of a room index, the slots grown to hold it.
void GrowSlotsFor(int32_t index) {
    cARRAY_CLASS<CRoom>& slots = Room_RunningCopies();
    if (slots.Length() < index + 1) slots.SetLength(index + 1);
}

void PrepareRoomForRun(CRoom* room) {
    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (Room_UsesLayers()) Camera_Manager().PrepareRoom();
    Layer_BindAllInRoom(room);
    if (services.particlesRoomStart != nullptr) services.particlesRoomStart();
    if (services.resizeWindowForRoom != nullptr) services.resizeWindowForRoom();
}

}  // namespace

void StartRoom(int32_t index, bool gameStart) {
    Run_SetPendingRoom(kRoomNone);
    // An empty room order, or an index outside the room table: no room is entered, and none
    // that was left stays current.
    if (index < 0 || index >= Room_Count()) {
        Room_SetCurrent(nullptr);
        Run_SetCurrentRoomIndex(-1);
        return;
    }
    const RoomSwitchServices& services = Run_RoomSwitchServices();
    if (gameStart) IO_Clear();
    if (services.particlesClearEffects != nullptr) services.particlesClearEffects();

    GrowSlotsFor(index);
    Run_SetCurrentRoomIndex(index);
    CRoom* kept = Room_RunningCopies().Get(index);
    Room_SetCurrent(kept);
    CRoom* room = kept;
    if (kept != nullptr) {
        ReenterKeptRoom(kept);
    } else {
        room = NewRoomCopy(index);
    }
    PrepareRoomForRun(room);
    PlaceCarriedInstances(room);

    if (kept == nullptr) RunCreationEvents(room);
    ClearCarriedInMarks(room);
    Run_ApplyChangesAndRemoveDestroyed(room);
    if (gameStart) {
        Perform_EventAll(EVENT_OTHER, kEventOtherGameStart);
        Run_ApplyChangesAndRemoveDestroyed(room);
    }
    if (kept == nullptr) RunRoomCreationCode(room);
    Perform_EventAll(EVENT_OTHER, kEventOtherRoomStart);
    Run_ApplyChangesAndRemoveDestroyed(room);
    Run_MarkRoomEntered();
}
