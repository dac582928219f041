// The object, room and timeline builtins of the resource group. A missing asset makes a getter
// answer its default and a setter do nothing.
#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Method.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Support/Support_Console.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/CScriptRef.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kResourceLastObjectIndex = 999999;

CObjectTS* ResourceObjectArg(const RValue* args) { return Object_FindByIndex(QKGetInt32(args, 0)); }

template <typename Read>
void ResourceObjectQuery(RValue* result, int32_t argc, RValue* args, double missing, Read read) {
    CBuiltinArgs<1> a(argc, args);
    const CObjectTS* object = ResourceObjectArg(a.Values());
    Builtin_ReturnReal(result, object != nullptr ? read(*object) : missing);
}

void ResourceObjectSetFlag(int32_t argc, RValue* args, uint32_t flag) {
    CBuiltinArgs<2> a(argc, args);
    CObjectTS* object = ResourceObjectArg(a.Values());
    if (object == nullptr) return;
    if (QKGetBool(a.Values(), 1)) {
        object->m_flags |= flag;
    } else {
        object->m_flags &= ~flag;
    }
}

// Moves the object from its old parent's children to the new parent's.
void ResourceObjectLinkParent(CObjectTS& object, int32_t parent) {
    if (object.m_parent != nullptr && object.m_parent->m_children != nullptr) {
        object.m_parent->m_children->Remove(object.m_index);
    }
    object.m_parentIndex = parent;
    object.m_parent = parent >= 0 && parent <= kResourceLastObjectIndex ? Object_FindByIndex(parent) : nullptr;
    if (object.m_parent != nullptr && object.m_parent->m_children != nullptr) {
        object.m_parent->m_children->Insert(object.m_index, &object);
    }
}

CRoom* ResourceRoomArg(const RValue* args) { return Room_Get(QKGetInt32(args, 0)); }

RoomView* ResourceRoomView(CRoom* room, int32_t view) {
    if (room == nullptr || view < 0 || view >= ROOM_VIEW_SLOTS) return nullptr;
    return room->m_views[view];
}

CTimeLine* ResourceTimeLineArg(const RValue* args) { return TimeLine_Get(QKGetInt32(args, 0)); }

}  // namespace

// ---- Objects ----

QK_BUILTIN(F_object_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Object_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}
QK_BUILTIN(F_object_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Object_GetName(QKGetInt32(a.Values(), 0)));
}
QK_BUILTIN(F_object_get_sprite) {
    ResourceObjectQuery(result, argc, args, -1, [](const CObjectTS& o) { return o.m_spriteIndex; });
}
QK_BUILTIN(F_object_get_mask) {
    ResourceObjectQuery(result, argc, args, -1, [](const CObjectTS& o) { return o.m_maskIndex; });
}
QK_BUILTIN(F_object_get_parent) {
    ResourceObjectQuery(result, argc, args, -1, [](const CObjectTS& o) { return o.m_parentIndex; });
}
QK_BUILTIN(F_object_get_solid) {
    ResourceObjectQuery(result, argc, args, 0, [](const CObjectTS& o) { return o.IsSolid() ? 1 : 0; });
}
QK_BUILTIN(F_object_get_visible) {
    ResourceObjectQuery(result, argc, args, 0, [](const CObjectTS& o) { return o.IsVisible() ? 1 : 0; });
}
QK_BUILTIN(F_object_get_persistent) {
    ResourceObjectQuery(result, argc, args, 0, [](const CObjectTS& o) { return o.IsPersistent() ? 1 : 0; });
}
QK_BUILTIN(F_object_get_physics) {
    ResourceObjectQuery(result, argc, args, 0, [](const CObjectTS& o) { return o.m_usesPhysics ? 1 : 0; });
}
QK_BUILTIN(F_object_is_ancestor) {
    CBuiltinArgs<2> a(argc, args);
    const CObjectTS* object = ResourceObjectArg(a.Values());
    Builtin_ReturnReal(result, object != nullptr && object->HasAncestor(QKGetInt32(a.Values(), 1)) ? 1.0 : 0.0);
}
QK_BUILTIN(F_object_set_sprite) {
    CBuiltinArgs<2> a(argc, args);
    if (CObjectTS* object = ResourceObjectArg(a.Values())) object->m_spriteIndex = QKGetInt32(a.Values(), 1);
}
QK_BUILTIN(F_object_set_mask) {
    CBuiltinArgs<2> a(argc, args);
    if (CObjectTS* object = ResourceObjectArg(a.Values())) object->m_maskIndex = QKGetInt32(a.Values(), 1);
}
QK_BUILTIN(F_object_set_solid) { ResourceObjectSetFlag(argc, args, OBJECT_SOLID); }
QK_BUILTIN(F_object_set_visible) { ResourceObjectSetFlag(argc, args, OBJECT_VISIBLE); }
QK_BUILTIN(F_object_set_persistent) { ResourceObjectSetFlag(argc, args, OBJECT_PERSISTENT); }

// The checks come before the inherited handlers are dropped, so a refused change leaves the
// object as it was.
QK_BUILTIN(F_object_set_parent) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    const int32_t parent = QKGetInt32(a.Values(), 1);
    CObjectTS* object = Object_FindByIndex(index);
    if (index == parent || object == nullptr) return;
    if (parent >= 0) {
        const CObjectTS* parentRecord = Object_FindByIndex(parent);
        if (parentRecord == nullptr) {
            Code_Error("Setting a non-existing parent.");
            return;
        }
        if (parentRecord->HasAncestor(index)) {
            Code_Error("Creating a cycle in the parent relation.");
            return;
        }
    }
    object->RemoveInheritedEvents();
    ResourceObjectLinkParent(*object, parent < 0 ? -1 : parent);
    object->InheritEvents();
    Object_BuildEventLists();
}

QK_BUILTIN(F_object_add) { Builtin_ReturnReal(result, Object_Add()); }

QK_BUILTIN(F_object_delete) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    Builtin_ReturnReal(result, 0.0);
    if (!Object_Exists(index)) {
        Code_Error("Trying to delete non-existing object.");
        return;
    }
    Object_Delete(index);
    Builtin_ReturnReal(result, 1.0);
}

QK_BUILTIN(F_object_event_add) { Console_Debug().Output("object_event_add :: deprecated function\n"); }

// Clearing a handler does nothing here; the lists are rebuilt as after any handler change.
QK_BUILTIN(F_object_event_clear) {
    CBuiltinArgs<3> a(argc, args);
    const CObjectTS* object = ResourceObjectArg(a.Values());
    if (object == nullptr || object->GetOwnEvent(QKGetInt32(a.Values(), 1), QKGetInt32(a.Values(), 2)) == nullptr) {
        return;
    }
    Object_BuildEventLists();
}

// ---- Rooms ----

QK_BUILTIN(F_room_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Room_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}
QK_BUILTIN(F_room_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Room_GetName(QKGetInt32(a.Values(), 0)));
}
QK_BUILTIN(F_room_set_width) {
    CBuiltinArgs<2> a(argc, args);
    if (CRoom* room = ResourceRoomArg(a.Values())) room->m_width = QKGetInt32(a.Values(), 1);
}
QK_BUILTIN(F_room_set_height) {
    CBuiltinArgs<2> a(argc, args);
    if (CRoom* room = ResourceRoomArg(a.Values())) room->m_height = QKGetInt32(a.Values(), 1);
}
QK_BUILTIN(F_room_set_caption) {
    CBuiltinArgs<2> a(argc, args);
    CRoom* room = ResourceRoomArg(a.Values());
    if (room == nullptr) return;
    const char* text = QKGetString(a.Values(), 1);
    QK_FREE(room->m_caption);
    room->m_caption = QKStrDup(text != nullptr ? text : "");
}
QK_BUILTIN(F_room_set_persistent) {
    CBuiltinArgs<2> a(argc, args);
    if (CRoom* room = ResourceRoomArg(a.Values())) room->m_persistent = QKGetBool(a.Values(), 1);
}
QK_BUILTIN(F_room_set_background_colour) {
    CBuiltinArgs<3> a(argc, args);
    CRoom* room = ResourceRoomArg(a.Values());
    if (room == nullptr) return;
    room->m_colour = static_cast<uint32_t>(QKGetInt32(a.Values(), 1));
    room->m_showColour = QKGetBool(a.Values(), 2);
}
QK_BUILTIN(F_room_set_view_enabled) {
    CBuiltinArgs<2> a(argc, args);
    if (CRoom* room = ResourceRoomArg(a.Values())) room->m_enableViews = QKGetBool(a.Values(), 1);
}
QK_BUILTIN(F_room_set_viewport) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    RoomView* view = ResourceRoomView(ResourceRoomArg(v), QKGetInt32(v, 1));
    if (view == nullptr) return;
    view->visible = QKGetBool(v, 2);
    view->portX = QKGetInt32(v, 3);
    view->portY = QKGetInt32(v, 4);
    view->portWidth = QKGetInt32(v, 5);
    view->portHeight = QKGetInt32(v, 6);
}
QK_BUILTIN(F_room_get_viewport) {
    CBuiltinArgs<2> a(argc, args);
    const RoomView* view = ResourceRoomView(ResourceRoomArg(a.Values()), QKGetInt32(a.Values(), 1));
    double values[5] = {};
    if (view != nullptr) {
        values[0] = view->visible ? 1 : 0;
        values[1] = view->portX;
        values[2] = view->portY;
        values[3] = view->portWidth;
        values[4] = view->portHeight;
    }
    Array_CreateOfReals(result, 5, values);
}
QK_BUILTIN(F_room_set_camera) {
    CBuiltinArgs<3> a(argc, args);
    if (RoomView* view = ResourceRoomView(ResourceRoomArg(a.Values()), QKGetInt32(a.Values(), 1))) {
        view->camera = QKGetInt32(a.Values(), 2);
    }
}
QK_BUILTIN(F_room_get_camera) {
    CBuiltinArgs<2> a(argc, args);
    const RoomView* view = ResourceRoomView(ResourceRoomArg(a.Values()), QKGetInt32(a.Values(), 1));
    Builtin_ReturnReal(result, view != nullptr ? view->camera : -1);
}
QK_BUILTIN(F_room_add) { Builtin_ReturnReal(result, Room_Add()); }
QK_BUILTIN(F_room_duplicate) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Room_Duplicate(QKGetInt32(a.Values(), 0)));
}
QK_BUILTIN(F_room_assign) {
    CBuiltinArgs<2> a(argc, args);
    if (!Room_Assign(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1))) Code_Error("Error assigning a room.");
}
QK_BUILTIN(F_room_instance_add) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    CRoom* room = ResourceRoomArg(v);
    Builtin_ReturnReal(result, room != nullptr ? room->AddInstanceDefinition(QKGetFloat(v, 1), QKGetFloat(v, 2),
                                                                            QKGetInt32(v, 3))
                                               : -1);
}
QK_BUILTIN(F_room_instance_clear) {}

// ---- Timelines ----

QK_BUILTIN(F_timeline_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, TimeLine_Exists(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}
QK_BUILTIN(F_timeline_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, TimeLine_GetName(QKGetInt32(a.Values(), 0)));
}
QK_BUILTIN(F_timeline_add) { Builtin_ReturnReal(result, TimeLine_Add()); }
QK_BUILTIN(F_timeline_delete) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 0);
    Builtin_ReturnReal(result, 0.0);
    if (!TimeLine_Exists(index)) {
        Code_Error("Trying to delete non-existing timeline.");
        return;
    }
    Builtin_ReturnReal(result, TimeLine_Delete(index) ? 1.0 : 0.0);
}
QK_BUILTIN(F_timeline_clear) {
    CBuiltinArgs<1> a(argc, args);
    if (CTimeLine* timeline = ResourceTimeLineArg(a.Values())) timeline->Clear();
}
QK_BUILTIN(F_timeline_size) {
    CBuiltinArgs<1> a(argc, args);
    const CTimeLine* timeline = ResourceTimeLineArg(a.Values());
    Builtin_ReturnReal(result, timeline != nullptr ? timeline->GetMomentCount() : -1);
}
QK_BUILTIN(F_timeline_max_moment) {
    CBuiltinArgs<1> a(argc, args);
    const CTimeLine* timeline = ResourceTimeLineArg(a.Values());
    if (timeline == nullptr) {
        Builtin_ReturnReal(result, -1);
        return;
    }
    const int32_t count = timeline->GetMomentCount();
    Builtin_ReturnReal(result, count > 0 ? timeline->GetMomentTime(count - 1) : 0);
}
QK_BUILTIN(F_timeline_moment_add) { Console_Debug().Output("timeline_moment_add :: deprecated function\n"); }
// A step that has a moment keeps that moment's code: a moment holds one code slot.
QK_BUILTIN(F_timeline_moment_add_script) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    CTimeLine* timeline = ResourceTimeLineArg(v);
    if (timeline == nullptr) return;
    const bool method = RValue_KindOf(&v[2]) == KIND_OBJECT && v[2].object != nullptr &&
                        v[2].object->m_kind == OBJECT_KIND_METHOD;
    const int32_t script = method ? Method_FunctionId(static_cast<const CScriptRef*>(v[2].object)) : QKGetInt32(v, 2);
    timeline->SetMomentScript(QKGetInt32(v, 1), script);
}
QK_BUILTIN(F_timeline_moment_clear) {
    CBuiltinArgs<2> a(argc, args);
    if (CTimeLine* timeline = ResourceTimeLineArg(a.Values())) timeline->DeleteMoment(QKGetInt32(a.Values(), 1));
}
