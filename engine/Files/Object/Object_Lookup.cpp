// Instance and object lookup tables.
#include "Files/Object/Object_Lookup.h"

#include <cstring>

#include "Files/Object/Object_Class.h"
#include "Platform/CInstance.h"
#include "Platform/Hash.h"
#include "Platform/MemoryManager.h"

namespace {

// Rooms hold a few thousand instances at most; a larger table only costs memory.
constexpr int32_t kInstanceBuckets = 8192;
constexpr int32_t kObjectBuckets = 1024;

CHash<CInstance>& InstanceTable() {
    static CHash<CInstance>* table = new CHash<CInstance>(kInstanceBuckets);
    return *table;
}

CHash<CObjectTS>* g_ObjectTable = nullptr;
int32_t g_LoadedObjectCount = 0;
int32_t g_ExtraObjectIndex = 0;

}  // namespace

void Instance_AddToTable(CInstance* instance) {
    InstanceTable().Insert(instance->m_id, instance);
}

void Instance_RemoveFromTable(CInstance* instance) { InstanceTable().Remove(instance->m_id); }

CInstance* Instance_FindByID(int32_t id) {
    if (id < 0) return nullptr;
    return InstanceTable().Find(id);
}

void Instance_ClearTable() { InstanceTable().Clear(CHashDispose_Keep); }

void Object_CreateTable() {
    if (!g_ObjectTable) g_ObjectTable = new CHash<CObjectTS>(kObjectBuckets);
}

void Object_AddToTable(CObjectTS* record) {
    Object_CreateTable();
    g_ObjectTable->Insert(record->m_index, record);
}

CObjectTS* Object_FindByIndex(int32_t index) {
    return g_ObjectTable ? g_ObjectTable->Find(index) : nullptr;
}

bool Object_Exists(int32_t index) { return Object_FindByIndex(index) != nullptr; }

const char* Object_GetName(int32_t index) {
    CObjectTS* record = Object_FindByIndex(index);
    return record && record->m_name ? record->m_name : "<undefined>";
}

int32_t Object_LoadedCount() { return g_LoadedObjectCount; }
void Object_SetLoadedCount(int32_t count) { g_LoadedObjectCount = count; }
int32_t Object_ExtraIndex() { return g_ExtraObjectIndex; }
void Object_SetExtraIndex(int32_t index) { g_ExtraObjectIndex = index; }

void Object_FreeTable() {
    if (g_ObjectTable && g_ExtraObjectIndex > 0) {
        g_ObjectTable->RemoveAndDispose(g_ExtraObjectIndex, CHashDispose_Delete);
    }
    g_ExtraObjectIndex = 0;
    g_LoadedObjectCount = 0;
    if (!g_ObjectTable) return;
    g_ObjectTable->Clear(CHashDispose_Delete);
    delete g_ObjectTable;
    g_ObjectTable = nullptr;
}
