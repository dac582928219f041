// JSON.parse and JSON.stringify.
#include "Files/ScriptObjects/JS_JSON.h"

#include <json-c/json.h>

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_String.h"
#include "Files/IO/Json_Value.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Result.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/QKObjectBase.h"

namespace {

void JSON_parse(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ScopedRValue text;
    const int32_t status = F_JS_ToString(&text.value, JS_Argument(argc, args, 0));
    if (status == JS_STATUS_EXCEPTION) return;
    if (status == JS_STATUS_FAILED) {
        JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* chars = RValue_GetCString(&text.value);
    if (chars == nullptr) chars = "";
    const auto length = static_cast<int32_t>(std::strlen(chars));
    json_tokener* tokener = json_tokener_new();
    // The terminating NUL goes in too: without it json-c cannot tell that a number at the very
    // end of the text is complete, and a text holding one number would never parse.
    json_object* tree = json_tokener_parse_ex(tokener, chars, length + 1);
    const json_tokener_error error = json_tokener_get_error(tokener);
    const auto stoppedAt = static_cast<int32_t>(json_tokener_get_parse_end(tokener));
    json_tokener_free(tokener);
    // Stopping before the end is reported first, so an error in the middle gives its position.
    if (stoppedAt < length) {
        json_object_put(tree);
        char message[1024];
        std::snprintf(message, sizeof message,
                      "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      stoppedAt);
        JS_ThrowSyntaxError(message);
        return;
    }
    if (error != json_tokener_success) {
        json_object_put(tree);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    JSON_ToScriptValue(tree, result);
    json_object_put(tree);
}

void JSON_stringify(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    json_object* tree = Json_FromRValue(JS_Argument(argc, args, 0));
    RValue_SetString(result, json_object_to_json_string(tree));
    json_object_put(tree);
}

}  // namespace

void JSON_ToScriptValue(json_object* node, RValue* out) {
    switch (json_object_get_type(node)) {
        case json_type_object: {
            QKObjectBase* object = JS_NewPlainObject();
            const RValue made = JS_ObjectValue(object);
            RValue_CopyAssign(out, &made);
            json_object_object_foreach(node, key, member) {
                ScopedRValue value;
                JSON_ToScriptValue(member, &value.value);
                object->AddRValue(key, &value.value, JS_ATTR_ALL);
            }
            return;
        }
        case json_type_array: {
            const auto count = static_cast<int32_t>(json_object_array_length(node));
            JS_NewArrayObject(out, count);
            QKObjectBase* store = JS_ArrayElementStore(JS_ObjectOf(out));
            for (int32_t i = 0; i < count; ++i) {
                ScopedRValue value;
                JSON_ToScriptValue(json_object_array_get_idx(node, static_cast<size_t>(i)), &value.value);
                JS_ArrayStoreSet(store, static_cast<uint32_t>(i), &value.value);
            }
            return;
        }
        default: Json_ScalarToRValue(node, out); return;
    }
}

void JS_SetupJSON() {
    QKObjectBase* json = JS_NewPlainObject();
    json->m_className = "JSON";
    JS_AddNativeMethod(json, "parse", JSON_parse, 0, JS_ATTR_METHOD);
    JS_AddNativeMethod(json, "stringify", JSON_stringify, 0, JS_ATTR_METHOD);
    JS_GlobalObject()->AddObject("JSON", json, 0);
}
