// Values to json-c trees and json-c scalars to values.
#include "Files/IO/Json_Value.h"

#include <json-c/json.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_GlobalStructJSON.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Platform/QKObjectBase.h"

JsonDataStructureHooks g_JsonDataStructureHooks = {nullptr, nullptr};

namespace {

// Containers being converted further up, innermost last.
std::vector<const void*>& JsonValue_Path() {
    thread_local std::vector<const void*> path;
    return path;
}

}  // namespace

JsonValue_PathEntry::JsonValue_PathEntry(const void* container) {
    std::vector<const void*>& path = JsonValue_Path();
    m_entered = path.size() < kJsonValueMaxDepth && std::find(path.begin(), path.end(), container) == path.end();
    if (m_entered) path.push_back(container);
}

JsonValue_PathEntry::~JsonValue_PathEntry() {
    if (m_entered) JsonValue_Path().pop_back();
}

namespace {

json_object* JsonValue_FromElements(const RValue* elements, int32_t count) {
    json_object* array = json_object_new_array();
    for (int32_t i = 0; i < count; ++i) {
        json_object_array_add(array, Json_FromRValue(&elements[i]));
    }
    return array;
}

json_object* JsonValue_FromObject(QKObjectBase* object) {
    if (object == nullptr || object->m_kind == OBJECT_KIND_ACCESSOR) return nullptr;
    JsonValue_PathEntry entry(object);
    if (!entry.Entered()) return nullptr;
    if (JS_IsArrayObject(object)) {
        // A script Array: its elements, holes as null.
        const QKObjectBase* store = JS_ArrayElementStore(object);
        return store != nullptr ? JsonValue_FromElements(store->m_slots, store->m_slotCount)
                                : json_object_new_array();
    }
    return JS_StructToJSON(object, Json_FromRValue);
}

json_object* JsonValue_FromInt64(int64_t value) {
    if (value > INT32_MIN && value < INT32_MAX) return json_object_new_int(static_cast<int32_t>(value));
    const auto asDouble = static_cast<double>(value);
    if (asDouble >= -9223372036854775808.0 && asDouble < 9223372036854775808.0 &&
        static_cast<int64_t>(asDouble) == value) {
        return Json_NewDouble(asDouble);
    }
    char text[48];
    std::snprintf(text, sizeof text, "@i64@%" PRIx64 "$i64$", static_cast<uint64_t>(value));
    return json_object_new_string(text);
}

// The int64 a string names in the int64 text form.
bool JsonValue_ParseInt64Text(const char* text, int64_t* value) {
    const size_t length = std::strlen(text);
    if (length <= 10 || std::strncmp(text, "@i64@", 5) != 0 ||
        std::strcmp(text + length - 5, "$i64$") != 0) {
        return false;
    }
    unsigned long long bits = 0;
    if (std::sscanf(text, "@i64@%llx", &bits) != 1) return false;
    *value = static_cast<int64_t>(bits);
    return true;
}

}  // namespace

json_object* Json_NewDouble(double value) {
    if (std::isnan(value)) return json_object_new_string("nan");
    if (std::isinf(value)) return json_object_new_string(value > 0 ? "infinity" : "-infinity");
    char text[64];
    std::snprintf(text, sizeof text - 2, "%.32g", value);
    if (std::strpbrk(text, ".eE") == nullptr) std::strcat(text, ".0");
    return json_object_new_double_s(value, text);
}

json_object* Json_FromRValue(const RValue* value) {
    if ((value->kind & kJsonMapMark) != 0) {
        return g_JsonDataStructureHooks.fromMap != nullptr
                   ? g_JsonDataStructureHooks.fromMap(static_cast<int32_t>(value->real))
                   : nullptr;
    }
    if ((value->kind & kJsonListMark) != 0) {
        return g_JsonDataStructureHooks.fromList != nullptr
                   ? g_JsonDataStructureHooks.fromList(static_cast<int32_t>(value->real))
                   : nullptr;
    }
    switch (RValue_KindOf(value)) {
        case KIND_STRING: {
            const char* text = RValue_GetCString(value);
            return json_object_new_string(text != nullptr ? text : "");
        }
        case KIND_ARRAY: {
            RefDynamicArrayOfRValue* array = value->array;
            if (array == nullptr) return json_object_new_array();
            JsonValue_PathEntry entry(array);
            if (!entry.Entered()) return nullptr;
            return JsonValue_FromElements(array->items, Array_Length(array));
        }
        case KIND_PTR: {
            if (value->ptr == nullptr) return nullptr;
            char text[32];
            std::snprintf(text, sizeof text, "%p", value->ptr);
            return json_object_new_string(text);
        }
        case KIND_OBJECT: return JsonValue_FromObject(value->object);
        case KIND_INT32: return json_object_new_int(value->i32);
        case KIND_INT64: return JsonValue_FromInt64(value->i64);
        case KIND_NUMBER: return Json_NewDouble(value->real);
        case KIND_BOOL: return json_object_new_boolean(value->real != 0.0);
        default: return nullptr;  // undefined, null and what JSON cannot express
    }
}

void Json_ScalarToRValue(json_object* node, RValue* out) {
    switch (json_object_get_type(node)) {
        case json_type_null:
            RValue_Free(out);
            out->ptr = nullptr;
            out->flags = 0;
            out->kind = KIND_PTR;
            return;
        case json_type_boolean: RValue_SetReal(out, json_object_get_boolean(node) ? 1.0 : 0.0); return;
        case json_type_int: {
            // Read at 64 bits: the 32-bit read would clamp. Beyond int64 json-c keeps the value
            // unsigned, which the double read gives.
            const int64_t whole = json_object_get_int64(node);
            const double number = whole == INT64_MAX ? json_object_get_double(node)
                                                     : static_cast<double>(whole);
            RValue_SetReal(out, number);
            return;
        }
        case json_type_double: RValue_SetReal(out, json_object_get_double(node)); return;
        case json_type_string: {
            const char* text = json_object_get_string(node);
            int64_t whole = 0;
            if (JsonValue_ParseInt64Text(text, &whole)) {
                RValue_Free(out);
                out->i64 = whole;
                out->flags = 0;
                out->kind = KIND_INT64;
                return;
            }
            RValue_SetString(out, text);
            return;
        }
        default: return;
    }
}
