// Instance and object lookup tables.
#include "Files/Object/Object_Lookup.h"

#include <cstdio>
#include <cstring>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Platform/CInstance.h"
#include "Platform/Hash.h"
#include "Platform/MemoryManager.h"

CHash<CInstance>* g_InstanceIdTable = nullptr;

namespace {

// Rooms hold a few thousand instances at most; a larger table only costs memory.
constexpr int32_t kInstanceBuckets = 8192;
constexpr int32_t kObjectBuckets = 512;

CHash<CInstance>& InstanceTable() {
    if (g_InstanceIdTable == nullptr) g_InstanceIdTable = new CHash<CInstance>(kInstanceBuckets);
    return *g_InstanceIdTable;
}

CHash<CObjectTS>* g_ObjectTable = nullptr;
int32_t g_ObjectCount = 0;
int32_t g_ExtraObjectIndex = 0;

void DestroyTable() {
    Object_HandlersChanged();
    if (!g_ObjectTable) return;
    g_ObjectTable->Clear(CHashDispose_Delete);
    delete g_ObjectTable;
    g_ObjectTable = nullptr;
}

}  // namespace

void Instance_AddToTable(CInstance* instance) {
    InstanceTable().Insert(instance->m_id, instance);
}

// Only the instance the table holds for the id leaves it: another instance with the same id (a
// saved game's instance read before the load is accepted) never takes a live one out.
void Instance_RemoveFromTable(CInstance* instance) {
    if (InstanceTable().Find(instance->m_id) == instance) InstanceTable().Remove(instance->m_id);
}

void Instance_ClearTable() {
    InstanceTable().Clear(CHashDispose_Keep);
}

void Object_InitTable() {
    Object_FreeEventLists();
    DestroyTable();
    g_ObjectTable = new CHash<CObjectTS>(kObjectBuckets);
    g_ObjectCount = 0;
    g_ExtraObjectIndex = 0;
}

CHash<CInstance>& Instance_IdTable() { return InstanceTable(); }

void Object_CreateTable() {
    if (!g_ObjectTable) g_ObjectTable = new CHash<CObjectTS>(kObjectBuckets);
}

void Object_AddToTable(CObjectTS* record) {
    Object_CreateTable();
    g_ObjectTable->Insert(record->m_index, record);
    Object_HandlersChanged();
}

int32_t Object_Add() {
    const int32_t index = g_ObjectCount;
    char name[48];
    std::snprintf(name, sizeof name, "__QKInternalObject__%d", index);
    Object_AddToTable(new CObjectTS(index, name));
    ++g_ObjectCount;
    return index;
}

void Object_Delete(int32_t index) {
    CObjectTS* record = Object_FindByIndex(index);
    if (!record) return;
    g_ObjectTable->Remove(index);
    Object_HandlersChanged();
    if (record->m_parent) record->m_parent->m_children->Remove(index);
    CHashIterator<CObjectTS> walk{0, nullptr, g_ObjectTable};
    for (CObjectTS* other = CHashIterator_FirstFrom(&walk); other;
         other = CHashIterator_Next(&walk)) {
        if (other->m_parent == record) other->m_parent = nullptr;
        other->ForgetEventsDefinedBy(index);
    }
    Object_ForgetCollisionPairs(index);
    if (index == g_ExtraObjectIndex) g_ExtraObjectIndex = 0;
    delete record;
}

CObjectTS* Object_FindByIndex(int32_t index) {
    return g_ObjectTable ? g_ObjectTable->Find(index) : nullptr;
}

bool Object_Exists(int32_t index) {
    return Object_FindByIndex(index) != nullptr;
}

const char* Object_GetName(int32_t index) {
    CObjectTS* record = Object_FindByIndex(index);
    return record && record->m_name ? record->m_name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
    if (!g_ObjectTable || !name) return -1;
    CHashIterator<CObjectTS> walk{0, nullptr, g_ObjectTable};
    for (CObjectTS* record = CHashIterator_FirstFrom(&walk); record;
         record = CHashIterator_Next(&walk)) {
        if (record->m_name && std::strcmp(record->m_name, name) == 0) return record->m_index;
    }
    return -1;
}

void Object_ClearInstanceLists() {
    if (!g_ObjectTable) return;
    CHashIterator<CObjectTS> walk{0, nullptr, g_ObjectTable};
    for (CObjectTS* record = CHashIterator_FirstFrom(&walk); record;
         record = CHashIterator_Next(&walk)) {
        record->m_instances.Clear();
        record->m_allInstances.Clear();
    }
}

int32_t Object_LoadedCount() {
    return g_ObjectCount;
}
void Object_SetLoadedCount(int32_t count) {
    g_ObjectCount = count;
}
int32_t Object_ExtraIndex() {
    return g_ExtraObjectIndex;
}
void Object_SetExtraIndex(int32_t index) {
    g_ExtraObjectIndex = index;
}

void Object_FreeTable() {
    Object_FreeEventLists();
    DestroyTable();
    g_ExtraObjectIndex = 0;
    g_ObjectCount = 0;
}
