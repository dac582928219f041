// The "resource" object.
#include "Files/ScriptObjects/JS_GlobalResource.h"

#include "Files/Object/Object_Lookup.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObjects/JS_GlobalSetup.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Platform/QKObjectBase.h"

namespace {

bool ScriptExists(int32_t index) {
    return Script_GetByIndex(index) != nullptr;
}
const char* ScriptName(int32_t index) {
    return Script_GetName(index);
}

JSResourceTable g_tables[JS_RESOURCE_KIND_COUNT] = {
    {Object_LoadedCount, Object_Exists, Object_GetName},  // objects
    {},                                                   // sprites
    {},                                                   // sounds
    {},                                                   // backgrounds
    {},                                                   // paths
    {},                                                   // fonts
    {},                                                   // timelines
    {Script_Count, ScriptExists, ScriptName},             // scripts
    {},                                                   // rooms
    {},                                                   // shaders
};

void AddAssets(QKObjectBase* resource, const JSResourceTable& table) {
    if (table.count == nullptr || table.exists == nullptr || table.name == nullptr) return;
    const int32_t count = table.count();
    for (int32_t i = 0; i < count; ++i) {
        if (!table.exists(i)) continue;
        const char* name = table.name(i);
        if (name != nullptr && *name != '\0') resource->AddReal(name, i, RVALUE_FLAG_ENUMERABLE);
    }
}

}  // namespace

void JS_SetResourceTable(JSResourceKind kind, const JSResourceTable& table) {
    if (kind >= 0 && kind < JS_RESOURCE_KIND_COUNT) g_tables[kind] = table;
}

void JS_SetupResourceObject() {
    QKObjectBase* global = JS_GlobalObject();
    if (global == nullptr) return;
    QKObjectBase* resource = JS_NewPlainObject();
    for (const JSResourceTable& table : g_tables) AddAssets(resource, table);
    global->AddObject("resource", resource, RVALUE_FLAG_ENUMERABLE);
}
