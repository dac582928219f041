// The ds_map builtins. Each holds the DsMutex for the whole operation, argument conversion
// included, so worker threads may build event maps meanwhile.
#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_DataStructuresArgs.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Text.h"

namespace {

CDS_Map* MapArg(const RValue* args, int32_t i) { return DS_ArgContainer(g_DSMaps, args, i); }

// ds_map_add_list / ds_map_add_map: the value must be a plain number naming a live container.
template <typename T>
void MapAddNested(RValue* result, int32_t argc, RValue* args, DS_Table<T>& table, uint32_t mark,
                  const char* refusal) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    Builtin_ReturnReal(result, 0.0);
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    const RValue& handle = a[2];
    if (handle.kind != KIND_NUMBER || table.Get(RValue_ToInt32(&handle)) == nullptr) {
        Code_Error("%s", refusal);
        return;
    }
    RValue marked = handle;
    marked.kind = mark;
    Builtin_ReturnReal(result, map->Add(&a[1], &marked) ? 1.0 : 0.0);
}

template <typename T>
void MapReplaceNested(RValue* result, int32_t argc, RValue* args, DS_Table<T>& table, uint32_t mark,
                      const char* refusal, bool refuseSelf) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    Builtin_ReturnReal(result, 0.0);
    const int32_t self = QKGetInt32(a.Values(), 0);
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    const int32_t handle = QKGetInt32(a.Values(), 2);
    if (table.Get(handle) == nullptr) {
        Code_Error("%s", refusal);
        return;
    }
    if (refuseSelf && handle == self) {
        Code_Error("Unable to use same map for replace");
        return;
    }
    RValue marked = a[2];
    marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
    Builtin_ReturnReal(result, map->Replace(&a[1], &marked) ? 1.0 : 0.0);
}

// The bit of the value stored under the key, as a bool; undefined when the key is absent.
void MapValueMark(RValue* result, int32_t argc, RValue* args, uint32_t mark) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->Find(&a[1])) DS_ReturnBool(result, (entry->value.kind & mark) != 0);
}

// ds_map_keys_to_array / ds_map_values_to_array.
void MapToArray(RValue* result, CInstance* self, int32_t argc, RValue* args, bool keys) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    int32_t next = 0;
    if (argc > 1) {
        if (RValue_KindOf(&args[1]) == KIND_ARRAY) {
            RValue_CopyAssign(result, &args[1]);
            next = result->array != nullptr ? result->array->length : 0;
        } else {
            Code_Error("expected array got %s\n", RValue_KindName(&args[1]));
        }
    }
    map->ForEach([&](const DS_MapEntry& entry) {
        RValue element = keys ? entry.key : entry.value;
        element.kind &= RVALUE_KIND_MASK;
        Array_SetElement(result, &element, self, next++);
    });
}

}  // namespace

QK_BUILTIN(F_ds_map_create) {
    DsMutexHold hold;
    const int32_t buckets = argc > 0 ? QKGetInt32(args, 0) : CDS_Map::kDefaultBuckets;
    const int32_t slot = g_DSMaps.NewSlot();
    g_DSMaps.entries[slot] = new CDS_Map(buckets);
    Builtin_ReturnReal(result, slot);
}

QK_BUILTIN(F_ds_map_destroy) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    const int32_t index = QKGetInt32(a.Values(), 0);
    if (!g_DSMaps.InRange(index)) {
        DS_RaiseNoSuchStructure();
        return;
    }
    DS_DestroyMapAt(index);
}

QK_BUILTIN(F_ds_map_clear) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) map->Clear();
}

QK_BUILTIN(F_ds_map_copy) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (CDS_Map* source = MapArg(a.Values(), 1)) map->Assign(source);
}

QK_BUILTIN(F_ds_map_size) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) Builtin_ReturnReal(result, map->Size());
}

QK_BUILTIN(F_ds_map_empty) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) Builtin_ReturnReal(result, map->Empty() ? 1.0 : 0.0);
}

QK_BUILTIN(F_ds_map_add) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    Builtin_ReturnReal(result, 0.0);
    if (CDS_Map* map = MapArg(a.Values(), 0)) Builtin_ReturnReal(result, map->Add(&a[1], &a[2]) ? 1.0 : 0.0);
}

QK_BUILTIN(F_ds_map_set) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) map->Set(&a[1], &a[2]);
}

QK_BUILTIN(F_ds_map_set_pre) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    RValue_CopyAssign(result, &a[2]);
    map->Set(&a[1], &a[2]);
}

QK_BUILTIN(F_ds_map_set_post) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    map->Set(&a[1], &a[2], result);
    result->kind &= RVALUE_KIND_MASK;
}

QK_BUILTIN(F_ds_map_add_list) {
    MapAddNested(result, argc, args, g_DSLists, DS_MARK_LIST, "Invalid list index for value");
}

QK_BUILTIN(F_ds_map_add_map) {
    MapAddNested(result, argc, args, g_DSMaps, DS_MARK_MAP, "Invalid map index for value");
}

QK_BUILTIN(F_ds_map_replace) {
    CBuiltinArgs<3> a(argc, args);
    DsMutexHold hold;
    Builtin_ReturnReal(result, 0.0);
    if (CDS_Map* map = MapArg(a.Values(), 0)) Builtin_ReturnReal(result, map->Replace(&a[1], &a[2]) ? 1.0 : 0.0);
}

QK_BUILTIN(F_ds_map_replace_list) {
    MapReplaceNested(result, argc, args, g_DSLists, DS_MARK_LIST, "Invalid list index for value", false);
}

QK_BUILTIN(F_ds_map_replace_map) {
    MapReplaceNested(result, argc, args, g_DSMaps, DS_MARK_MAP, "Invalid map index for value", true);
}

QK_BUILTIN(F_ds_map_delete) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) map->Delete(&a[1]);
}

QK_BUILTIN(F_ds_map_exists) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) Builtin_ReturnReal(result, map->Exists(&a[1]) ? 1.0 : 0.0);
}

QK_BUILTIN(F_ds_map_keys_to_array) { MapToArray(result, self, argc, args, true); }
QK_BUILTIN(F_ds_map_values_to_array) { MapToArray(result, self, argc, args, false); }

QK_BUILTIN(F_ds_map_find_value) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->Find(&a[1])) DS_ReturnCopy(result, &entry->value);
}

QK_BUILTIN(F_ds_map_is_map) { MapValueMark(result, argc, args, DS_MARK_MAP); }
QK_BUILTIN(F_ds_map_is_list) { MapValueMark(result, argc, args, DS_MARK_LIST); }

QK_BUILTIN(F_ds_map_find_previous) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->FindPrevious(&a[1])) DS_ReturnCopy(result, &entry->key);
}

QK_BUILTIN(F_ds_map_find_next) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->FindNext(&a[1])) DS_ReturnCopy(result, &entry->key);
}

QK_BUILTIN(F_ds_map_find_first) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->FindFirst()) DS_ReturnCopy(result, &entry->key);
}

QK_BUILTIN(F_ds_map_find_last) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    if (DS_MapEntry* entry = map->FindLast()) DS_ReturnCopy(result, &entry->key);
}

QK_BUILTIN(F_ds_map_write) {
    CBuiltinArgs<1> a(argc, args);
    DsMutexHold hold;
    if (CDS_Map* map = MapArg(a.Values(), 0)) DS_ReturnText(result, DS_WriteMapText(map));
}

QK_BUILTIN(F_ds_map_read) {
    CBuiltinArgs<2> a(argc, args);
    DsMutexHold hold;
    CDS_Map* map = MapArg(a.Values(), 0);
    if (map == nullptr) return;
    DS_ReadMapText(map, QKGetString(a.Values(), 1));
}

// ---- Engine code filling maps through the builtins ----

namespace {

// Calls a map builtin with the handle as a number, the key as a string and a third value.
// The key text and the result are released also when the builtin raises its error.
void MapCallWithKey(QKBuiltinRoutine routine, int32_t handle, const char* key, const RValue& value) {
    ScopedRValue keyText, result;
    RValue_InitString(&keyText.value, key);
    RValue args[3];
    args[0].real = handle;
    args[0].flags = 0;
    args[0].kind = KIND_NUMBER;
    args[1] = keyText.value;
    args[2] = value;
    routine(&result.value, nullptr, nullptr, 3, args);
}

RValue MapNumberArg(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

}  // namespace

void DS_MapAddRealByBuiltin(int32_t handle, const char* key, double value) {
    MapCallWithKey(F_ds_map_add, handle, key, MapNumberArg(value));
}

void DS_MapAddIntByBuiltin(int32_t handle, const char* key, int32_t value) {
    MapCallWithKey(F_ds_map_add, handle, key, MapNumberArg(value));
}

void DS_MapAddInt64ByBuiltin(int32_t handle, const char* key, int64_t value) {
    RValue number;
    number.i64 = value;
    number.flags = 0;
    number.kind = KIND_INT64;
    MapCallWithKey(F_ds_map_add, handle, key, number);
}

void DS_MapAddStringByBuiltin(int32_t handle, const char* key, const char* text) {
    ScopedRValue value;
    RValue_InitString(&value.value, text);
    MapCallWithKey(F_ds_map_add, handle, key, value.value);
}

void DS_MapAddListByBuiltin(int32_t handle, const char* key, int32_t list) {
    MapCallWithKey(F_ds_map_add_list, handle, key, MapNumberArg(list));
}

void DS_MapClearByBuiltin(int32_t handle) {
    RValue arg = MapNumberArg(handle);
    ScopedRValue result;
    F_ds_map_clear(&result.value, nullptr, nullptr, 1, &arg);
}
