// The container tables, handles, the DsMutex, the collector proxy and the game-end clean-up.
#include "Files/Support/Support_DataStructures.h"

#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_DataStructures_Sequences.h"
#include "Files/Support/Support_Thread.h"
#include "Platform/MemoryManager.h"

DS_Table<CDS_Map> g_DSMaps;
DS_Table<CDS_List> g_DSLists;
DS_Table<CDS_Stack> g_DSStacks;
DS_Table<CDS_Queue> g_DSQueues;
DS_Table<CDS_Grid> g_DSGrids;
DS_Table<CDS_Priority> g_DSPriorities;

namespace {

Mutex& DsMutexInstance() {
    static Mutex mutex("DsMutex");
    return mutex;
}

// Nested destruction: a child is destroyed in a pass only while its stamp is below its kind's
// generation; destroying it moves both to a fresh value of the shared counter.
uint32_t g_DSMapGeneration = 1;
uint32_t g_DSListGeneration = 1;
uint32_t g_DSSharedCounter = 0;

void (*g_DSAsyncLoadResetHook)() = nullptr;

template <typename T>
T** DSTableArray(DS_Table<T>& table, int32_t* count) {
    if (count != nullptr) *count = table.used;
    return table.entries;
}

template <typename T>
void DSDestroyAllOf(DS_Table<T>& table) {
    for (int32_t i = 0; i < table.used; ++i) {
        T* container = table.entries[i];
        table.entries[i] = nullptr;
        delete container;
    }
}

}  // namespace

template <typename T>
int32_t DS_Table<T>::NewSlot() {
    for (int32_t i = 0; i < used; ++i) {
        if (entries[i] == nullptr) return i;
    }
    if (used >= capacity) {
        const int32_t grown = used + 16;
        auto** resized = static_cast<T**>(QK_REALLOC(entries, sizeof(T*) * static_cast<size_t>(grown)));
        if (resized == nullptr) return -1;
        std::memset(static_cast<void*>(resized + capacity), 0, sizeof(T*) * static_cast<size_t>(grown - capacity));
        entries = resized;
        capacity = grown;
    }
    return used++;
}

template <typename T>
int32_t DS_Table<T>::CountLive() const {
    int32_t live = 0;
    for (int32_t i = 0; i < used; ++i) live += entries[i] != nullptr ? 1 : 0;
    return live;
}

template struct DS_Table<CDS_Map>;
template struct DS_Table<CDS_List>;
template struct DS_Table<CDS_Stack>;
template struct DS_Table<CDS_Queue>;
template struct DS_Table<CDS_Grid>;
template struct DS_Table<CDS_Priority>;

void DsMutex_Lock() { DsMutexInstance().Lock(); }
void DsMutex_Unlock() { DsMutexInstance().Unlock(); }

// ---- The proxy ----

DS_GCProxy::DS_GCProxy(int32_t dsType, void* owner)
    : QKObjectBase(0, KIND_UNSET), m_dsType(dsType), m_owner(owner) {
    m_kind = OBJECT_KIND_CONTAINER;
    GC_RegisterObject(this);
    GC_AddRootObject(this);
}

bool DS_GCProxy::Mark(uint32_t* bitmap, int32_t bitmapBits) {
    const bool marked = QKObjectBase::Mark(bitmap, bitmapBits);
    if (!marked || m_owner == nullptr) return marked;
    switch (m_dsType) {
        case DS_TYPE_MAP: static_cast<const CDS_Map*>(m_owner)->MarkValues(); break;
        case DS_TYPE_LIST: static_cast<const CDS_List*>(m_owner)->MarkValues(); break;
        case DS_TYPE_STACK: static_cast<const CDS_Stack*>(m_owner)->MarkValues(); break;
        case DS_TYPE_QUEUE: static_cast<const CDS_Queue*>(m_owner)->MarkValues(); break;
        case DS_TYPE_GRID: static_cast<const CDS_Grid*>(m_owner)->MarkValues(); break;
        case DS_TYPE_PRIORITY: static_cast<const CDS_Priority*>(m_owner)->MarkValues(); break;
        default: break;
    }
    return marked;
}

void DS_GCProxy::Free(bool keepMap) {
    FreeVariables(keepMap, nullptr);
    delete this;
}

void DS_GCProxy::ThreadFree(bool keepMap, GCThreadFreeContext* context) {
    FreeVariables(keepMap, context);
    delete this;
}

void DS_EnsureProxy(DS_GCProxy** proxy, int32_t dsType, void* owner, const RValue* value) {
    if (*proxy == nullptr && DS_IsTracedValue(value)) *proxy = new DS_GCProxy(dsType, owner);
}

void DS_ReleaseProxy(DS_GCProxy** proxy) {
    if (*proxy == nullptr) return;
    (*proxy)->m_dsType = -1;
    (*proxy)->m_owner = nullptr;
    GC_RemoveRootObject(*proxy);
    *proxy = nullptr;
}

// ---- Tables ----

int32_t DS_ListNewSlot() { return g_DSLists.NewSlot(); }

int32_t DS_MapNewSlot() {
    DsMutexHold hold;
    return g_DSMaps.NewSlot();
}

CDS_Map* DS_MapGetById(int32_t index) {
    DsMutexHold hold;
    return g_DSMaps.Get(index);
}

void DS_RaiseNoSuchStructure() { Code_Error("Data structure with index does not exist."); }

CDS_List* DS_ListGetOrError(int32_t index) {
    CDS_List* list = g_DSLists.Get(index);
    if (list == nullptr) DS_RaiseNoSuchStructure();
    return list;
}

CDS_Grid** DS_GridTable(int32_t* count) { return DSTableArray(g_DSGrids, count); }
CDS_Priority** DS_PriorityTable(int32_t* count) { return DSTableArray(g_DSPriorities, count); }
CDS_Queue** DS_QueueTable(int32_t* count) { return DSTableArray(g_DSQueues, count); }
CDS_Stack** DS_StackTable(int32_t* count) { return DSTableArray(g_DSStacks, count); }

int32_t DS_CountMaps() {
    DsMutexHold hold;
    return g_DSMaps.CountLive();
}
int32_t DS_CountLists() { return g_DSLists.CountLive(); }
int32_t DS_CountGrids() { return g_DSGrids.CountLive(); }
int32_t DS_CountQueues() { return g_DSQueues.CountLive(); }
int32_t DS_CountStacks() { return g_DSStacks.CountLive(); }
int32_t DS_CountPriorities() { return g_DSPriorities.CountLive(); }

// ---- Destruction ----

void DS_DestroyMapAt(int32_t index) {
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(index);
    if (map == nullptr) return;
    // The entry empties before the map's values are released, so a map nested in itself,
    // directly or through others, finds its own handle gone and is never destroyed twice.
    g_DSMaps.entries[index] = nullptr;
    delete map;
}

void DS_DestroyListAt(int32_t index) {
    DsMutexHold hold;
    CDS_List* list = g_DSLists.Get(index);
    if (list == nullptr) return;
    g_DSLists.entries[index] = nullptr;
    delete list;
}

void DS_DestroyNested(const RValue* value) {
    const int32_t handle = RValue_ToInt32(value);
    if ((value->kind & DS_MARK_MAP) != 0) {
        CDS_Map* child = g_DSMaps.Get(handle);
        if (child == nullptr || child->m_busy > 0) return;
        if (static_cast<uint32_t>(child->m_stamp) >= g_DSMapGeneration) return;
        g_DSMapGeneration = ++g_DSSharedCounter;
        child->m_stamp = static_cast<int32_t>(g_DSMapGeneration);
        DS_DestroyMapAt(handle);
    } else if ((value->kind & DS_MARK_LIST) != 0) {
        CDS_List* child = g_DSLists.Get(handle);
        if (child == nullptr || child->m_busy > 0) return;
        if (static_cast<uint32_t>(child->m_stamp) >= g_DSListGeneration) return;
        g_DSListGeneration = ++g_DSSharedCounter;
        child->m_stamp = static_cast<int32_t>(g_DSListGeneration);
        DS_DestroyListAt(handle);
    }
}

void DS_SetAsyncLoadResetHook(void (*hook)()) { g_DSAsyncLoadResetHook = hook; }

void DS_FreeAll() {
    {
        DsMutexHold hold;
        for (int32_t i = 0; i < g_DSMaps.used; ++i) DS_DestroyMapAt(i);
    }
    for (int32_t i = 0; i < g_DSLists.used; ++i) DS_DestroyListAt(i);
    DSDestroyAllOf(g_DSStacks);
    DSDestroyAllOf(g_DSQueues);
    DSDestroyAllOf(g_DSGrids);
    DSDestroyAllOf(g_DSPriorities);
    if (g_DSAsyncLoadResetHook != nullptr) g_DSAsyncLoadResetHook();
}
