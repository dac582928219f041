#include "Files/Function/Function_Json.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Struct.h"
#include "Files/Function/Function_String.h"
#include "Files/Function/Function_Variable.h"
#include "Files/IO/Json_Value.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Text.h"
#include "Platform/QKObjectBase.h"

namespace {

json_object* JsonDS_FromMap(int32_t handle) {
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(handle);
    if (map == nullptr) return nullptr;
    JsonValue_PathEntry entry(map);
    if (!entry.Entered()) return nullptr;
    json_object* object = json_object_new_object();
    map->ForEach([&](const DS_MapEntry& member) {
        const std::string key = RValue_KindOf(&member.key) == KIND_STRING ? RValue_GetCStringOrEmpty(&member.key)
                                                                           : String_RenderValue(&member.key);
        json_object_object_add(object, key.c_str(), Json_FromRValue(&member.value));
    });
    return object;
}

json_object* JsonDS_FromList(int32_t handle) {
    DsMutexHold hold;
    CDS_List* list = g_DSLists.Get(handle);
    if (list == nullptr) return nullptr;
    JsonValue_PathEntry entry(list);
    if (!entry.Entered()) return nullptr;
    json_object* array = json_object_new_array();
    for (int32_t i = 0; i < list->Size(); ++i) json_object_array_add(array, Json_FromRValue(list->Get(i)));
    return array;
}

void JsonDS_SetNullPointer(RValue* out) {
    RValue_Free(out);
    out->ptr = nullptr;
    out->flags = 0;
    out->kind = KIND_PTR;
}

int32_t JsonDS_ToList(json_object* array);

// A JSON node as a value stored in a map or list; objects and arrays become nested
// containers whose handles carry the nesting mark.
void JsonDS_NodeToValue(json_object* node, RValue* out, bool inList) {
    switch (json_object_get_type(node)) {
        case json_type_object:
            RValue_SetReal(out, Json_ToMap(node));
            out->kind |= DS_MARK_MAP;
            return;
        case json_type_array:
            RValue_SetReal(out, JsonDS_ToList(node));
            out->kind |= DS_MARK_LIST;
            return;
        case json_type_null:
            if (inList) {
                RValue_Free(out);
                RValue_InitUndefined(out);
            } else {
                JsonDS_SetNullPointer(out);
            }
            return;
        default: Json_ScalarToRValue(node, out); return;
    }
}

int32_t JsonDS_ToList(json_object* array) {
    const int32_t handle = DS_ListCreateDirect();
    CDS_List* list = g_DSLists.Get(handle);
    const auto count = json_object_array_length(array);
    for (size_t i = 0; i < count; ++i) {
        RValue value;
        RValue_InitUndefined(&value);
        JsonDS_NodeToValue(json_object_array_get_idx(array, i), &value, true);
        list->Add(&value);
        RValue_Free(&value);
    }
    return handle;
}

// The value of a JSON tree for json_parse: objects become structs, arrays arrays.
void JsonValue_FromNode(json_object* node, RValue* out) {
    switch (json_object_get_type(node)) {
        case json_type_object: {
            RValue made;
            RValue_InitUndefined(&made);
            RValue_NewStruct(&made);
            Struct_SetClassName(made.object, "___struct___");
            RValue_Free(out);
            *out = made;
            json_object_object_foreach(node, key, member) {
                RValue value;
                RValue_InitUndefined(&value);
                JsonValue_FromNode(member, &value);
                Variable_SetByNameDirect(nullptr, nullptr, out, key, &value);
                RValue_Free(&value);
            }
            return;
        }
        case json_type_array: {
            const auto count = static_cast<int32_t>(json_object_array_length(node));
            RefDynamicArrayOfRValue* array = Array_New();
            array->owner = g_CopyOnWriteOwner;
            RValue_Free(out);
            out->array = array;
            out->flags = 0;
            out->kind = KIND_ARRAY;
            if (count == 0 || !Array_Resize(array, count)) return;
            GCContext_Push(array);
            for (int32_t i = count - 1; i >= 0; --i) {
                JsonValue_FromNode(json_object_array_get_idx(node, static_cast<size_t>(i)), Array_ElementAt(array, i));
            }
            GCContext_PopOne();
            return;
        }
        default: Json_ScalarToRValue(node, out); return;
    }
}

std::string JsonText_Of(json_object* tree) { return json_object_to_json_string(tree); }

// The map json_decode makes of a text that is no JSON object: its "default" holds the text.
int32_t JsonDS_DefaultTextMap(const char* text) {
    DsMutexHold hold;
    const int32_t handle = DS_MapNewSlot();
    auto* map = new CDS_Map();
    g_DSMaps.entries[handle] = map;
    map->AddRealOrString("default", 0, text);
    return handle;
}

}  // namespace

void Json_InstallDataStructureHooks() { g_JsonDataStructureHooks = {JsonDS_FromMap, JsonDS_FromList}; }

json_object* Json_ParseText(const char* text, size_t length) {
    json_tokener* tokener = json_tokener_new_ex(static_cast<int>(kJsonValueMaxDepth));
    if (tokener == nullptr) return nullptr;
    // The terminating NUL goes in too, so that a number at the very end is complete.
    json_object* tree = json_tokener_parse_ex(tokener, text, static_cast<int>(length) + 1);
    bool parsed = json_tokener_get_error(tokener) == json_tokener_success;
    // Text after the first complete value makes the whole text no JSON.
    for (size_t at = json_tokener_get_parse_end(tokener); parsed && at < length; ++at) {
        parsed = Text_IsBlank(text[at]);
    }
    json_tokener_free(tokener);
    if (parsed) return tree;
    json_object_put(tree);
    return nullptr;
}

int32_t Json_ToMap(json_object* object) {
    DsMutexHold hold;
    const int32_t handle = DS_MapNewSlot();
    auto* map = new CDS_Map();
    g_DSMaps.entries[handle] = map;
    json_object_object_foreach(object, key, member) {
        RValue name;
        RValue value;
        RValue_InitUndefined(&name);
        RValue_InitUndefined(&value);
        RValue_SetString(&name, key);
        JsonDS_NodeToValue(member, &value, false);
        map->Set(&name, &value);
        RValue_Free(&name);
        RValue_Free(&value);
    }
    return handle;
}

std::string Json_MapToText(int32_t handle) {
    DsMutexHold hold;
    json_object* tree = JsonDS_FromMap(handle);
    if (tree == nullptr) return "";
    std::string text = JsonText_Of(tree);
    json_object_put(tree);
    return text;
}

QK_BUILTIN(F_json_encode) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Json_MapToText(QKGetInt32(a.Values(), 0)).c_str());
}

QK_BUILTIN(F_json_stringify) {
    if (argc < 1) {
        Code_Error("json_stringify expects a parameter");
        return;
    }
    json_object* tree = Json_FromRValue(&args[0]);
    RValue_SetString(result, JsonText_Of(tree).c_str());
    json_object_put(tree);
}

QK_BUILTIN(F_json_decode) {
    CBuiltinArgs<1> a(argc, args);
    std::string text;
    if (RValue_KindOf(&a[0]) == KIND_STRING) {
        text = RValue_GetCStringOrEmpty(&a[0]);
    } else {
        char number[64];
        std::snprintf(number, sizeof number, "%.2f", QKGetReal(a.Values(), 0));
        Builtin_ReturnReal(result, JsonDS_DefaultTextMap(number));
        return;
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    size_t first = 0;
    size_t last = text.size();
    while (first < last && Text_IsBlank(text[first])) ++first;
    while (last > first && Text_IsBlank(text[last - 1])) --last;
    const bool object = last - first >= 2 && text[first] == '{' && text[last - 1] == '}';
    const bool array = last - first >= 2 && text[first] == '[' && text[last - 1] == ']';
    json_object* tree = object || array ? Json_ParseText(text.c_str(), text.size()) : nullptr;
    int32_t handle = -1;
    if (tree != nullptr && object && json_object_get_type(tree) == json_type_object) {
        handle = Json_ToMap(tree);
    } else if (tree != nullptr && array && json_object_get_type(tree) == json_type_array) {
        // An array is the "default" member of a new map.
        json_object* wrapper = json_object_new_object();
        json_object_object_add(wrapper, "default", json_object_get(tree));
        handle = Json_ToMap(wrapper);
        json_object_put(wrapper);
    } else {
        // Any other text is held exactly, never spliced into JSON text.
        handle = JsonDS_DefaultTextMap(text.c_str());
    }
    json_object_put(tree);
    Builtin_ReturnReal(result, handle);
}

QK_BUILTIN(F_json_parse) {
    CBuiltinArgs<1> a(argc, args);
    if (RValue_KindOf(&a[0]) != KIND_STRING) {
        Code_Error("json_parse : expects a string argument");
        return;
    }
    const char* text = RValue_GetCStringOrEmpty(&a[0]);
    json_object* tree = Json_ParseText(text, std::strlen(text));
    if (tree == nullptr) {
        Code_Error("JSON parse error");
        return;
    }
    JsonValue_FromNode(tree, result);
    json_object_put(tree);
}
