// The JSON members of a struct.
#include "Files/ScriptObjects/JS_GlobalStructJSON.h"

#include <json-c/json.h>

#include "Files/Code/Code_Value.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/QKObjectBase.h"

json_object* JS_StructToJSON(QKObjectBase* object, JSONValueConverter convert) {
    json_object* json = json_object_new_object();
    if (object == nullptr || object->m_vars == nullptr) return json;
    int32_t cursor = 0;
    int32_t id = 0;
    while (QKVariableMap::Element* entry = HashMap_Next(object->m_vars, &cursor, &id)) {
        const RValue* value = entry->value;
        const uint32_t kind = RValue_KindOf(value);
        if (kind == KIND_UNSET) continue;
        if (kind == KIND_OBJECT && value->object != nullptr &&
            value->object->m_kind == OBJECT_KIND_METHOD) {
            continue;
        }
        json_object_object_add(json, Variable_GetName(id), convert(value));
    }
    return json;
}
