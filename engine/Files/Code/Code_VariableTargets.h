// Variable access through a target: a value that holds an object, or a number naming one of
// the special targets, an object index or an instance id.
//
//   -1 self, -2 other     handled by the caller (compiled code holds self and other)
//   -3 all                every active instance of the current room
//   -4 noone
//   -5 global             reached through Global_GetVariable / Global_SetVariable
//   0 .. 99999            an object index: the instances of the object and its descendants
//   >= 100000             an instance id
//
// "Active" means neither marked for deletion nor deactivated. The readers raise the runtime
// errors of a failed access; the not-found flag and the index error record (g_ArrayIndexError)
// tell the caller why an access failed.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
constexpr int32_t TARGET_INSTANCE_ID_BASE = 100000;

// Set by the accessors when no instance was found for a target; cleared at the start of each.
bool Variable_NotFound();
void Variable_SetNotFound(bool notFound);

// By numeric target.
bool Id_GetVariable(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                    bool grow);
bool Id_GetBuiltinVar(int32_t target, int32_t id, int32_t arrayIndex, RValue* out);
bool Id_SetBuiltinVar(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);
bool Id_GetUserVar(int32_t target, int32_t id, int32_t arrayIndex, RValue* out, bool forWrite,
                   bool grow);
bool Id_SetUserVar(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);

// By target value: a number, int32, int64 or bool goes to the numeric form; an object to its
// own variables; any other kind reads or writes nothing (false; the user-variable reader raises).
bool Target_GetBuiltinVar(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out);
bool Target_SetBuiltinVar(const RValue* target, int32_t id, int32_t arrayIndex,
                          const RValue* value);
bool Target_GetUserVar(const RValue* target, int32_t id, int32_t arrayIndex, RValue* out,
                       bool forWrite, bool grow);
bool Target_SetUserVar(const RValue* target, int32_t id, int32_t arrayIndex, const RValue* value);

// The instance a numeric target stands for in an expression that names another instance's
// variable; raises "Unable to find any instance for object index '%d' name '%s'" and gives null
// when there is none.
CInstance* Instance_Resolve(int32_t target);

// What a target refers to, for the interpreter's messages: an instance's object name,
// "accessor", "function", a class name ("struct" for literal structs), or "<unknown_object>"
// (the not-found flag then set).
const char* Target_Describe(const RValue* target, CInstance* self, CInstance* other);

// The first active instance of the current room, or null.
CInstance* Room_FirstActiveInstance();
// Calls visit (instance) for every active instance of the current room, in list order; the
// next link is read before each call. Returns the number visited.
template <typename Visit>
int32_t Room_ForEachActiveInstance(Visit visit);

// True for an instance that is neither marked for deletion nor deactivated.
bool Instance_IsActive(const CInstance* instance);
// True when the instance's object is index or has index among its ancestors.
bool Instance_IsOfObject(const CInstance* instance, int32_t objectIndex);

#include "Platform/CInstance.h"
#include "Files/Room/Room_Main.h"

inline bool Instance_IsActive(const CInstance* instance) {
    return (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) == 0;
}

template <typename Visit>
int32_t Room_ForEachActiveInstance(Visit visit) {
    if (g_RunRoom == nullptr) return 0;
    int32_t visited = 0;
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr;) {
        CInstance* next = instance->m_next;
        if (Instance_IsActive(instance)) {
            ++visited;
            visit(instance);
        }
        instance = next;
    }
    return visited;
}
