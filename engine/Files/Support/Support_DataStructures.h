// The six tables of script containers (maps, lists, stacks, queues, grids, priority queues),
// their handles, the lock that guards maps against worker threads, and the collector proxy
// through which a container keeps the arrays, structs and methods stored in it alive.
//
// A handle is the container's index in the table of its kind. Tables grow by 16 entries, never
// shrink, and hand out the lowest empty entry again: handles carry no generation, so a stale
// handle reaches whatever container took its entry since.
#pragma once

#include <cstdint>

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_Value.h"
#include "Platform/QKObjectBase.h"

// The ds type numbers (also the builtin constants ds_type_map .. ds_type_priority).
enum DSType : int32_t {
    DS_TYPE_MAP = 1,
    DS_TYPE_LIST = 2,
    DS_TYPE_STACK = 3,
    DS_TYPE_QUEUE = 4,
    DS_TYPE_GRID = 5,
    DS_TYPE_PRIORITY = 6,
};

// Marks on the kind word of a value stored in a map or list: the value's number is the handle
// of a nested map (bit 31) or list (bit 30) that the container owns.
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;

class CDS_Map;
class CDS_List;
class CDS_Stack;
class CDS_Queue;
class CDS_Grid;
class CDS_Priority;

// The recursive lock of maps and of every operation that may reach a map (nested destruction,
// list clearing). Created on first use.
void DsMutex_Lock();
void DsMutex_Unlock();
class DsMutexHold {
public:
    DsMutexHold() { DsMutex_Lock(); }
    ~DsMutexHold() { DsMutex_Unlock(); }
    DsMutexHold(const DsMutexHold&) = delete;
    DsMutexHold& operator=(const DsMutexHold&) = delete;
};

// A container's link to the collector: a root while its container lives, whose Mark marks the
// values the container holds. Made on the first store of an array, object or accessor.
class DS_GCProxy : public QKObjectBase {
public:
    DS_GCProxy(int32_t dsType, void* owner);
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    void Free(bool keepMap) override;
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    int32_t m_dsType;  // -1 once the owner has let go
    void* m_owner;
};

// True for the kinds the collector traces through a container: array, object, accessor.
inline bool DS_IsTracedValue(const RValue* value) {
    const uint32_t kind = RValue_KindOf(value);
    return kind == KIND_ARRAY || kind == KIND_OBJECT || kind == KIND_ACCESSOR;
}

// The proxy of a container, made when a traced value is about to be stored and none exists.
void DS_EnsureProxy(DS_GCProxy** proxy, int32_t dsType, void* owner, const RValue* value);
// Detaches and unroots the proxy (the collector frees it later); nothing when there is none.
void DS_ReleaseProxy(DS_GCProxy** proxy);

// Pushes a container's proxy (possibly null) as the collector's context for the stores made
// in its scope, so that the write barrier sees the container as the referrer.
// Values that are not traced trigger no write barrier, so their stores skip the push.
class DSStoreContext {
public:
    explicit DSStoreContext(DS_GCProxy* proxy, bool needed = true) : m_pushed(needed) {
        if (m_pushed) GCContext_Push(proxy);
    }
    ~DSStoreContext() {
        if (m_pushed) GCContext_PopOne();
    }
    DSStoreContext(const DSStoreContext&) = delete;
    DSStoreContext& operator=(const DSStoreContext&) = delete;

private:
    bool m_pushed;
};

// Releases what dst held and copies src in with its reference.
inline void DS_StoreValue(RValue* dst, const RValue* src) { RValue_CopyAssign(dst, src); }
// A copy for game code: its own reference, and the nested-structure marks cleared.
inline void DS_CopyOut(RValue* dst, const RValue* src) {
    RValue_CopyAssign(dst, src);
    dst->kind &= RVALUE_KIND_MASK;
}

// One table per kind.
template <typename T>
struct DS_Table {
    int32_t capacity = 0;
    T** entries = nullptr;
    int32_t used = 0;

    T* Get(int32_t index) const {
        return index >= 0 && index < used ? entries[index] : nullptr;
    }
    bool InRange(int32_t index) const { return index >= 0 && index < used; }
    // The lowest empty entry, or a new one at the end (the table grows by 16).
    int32_t NewSlot();
    int32_t CountLive() const;
};

extern DS_Table<CDS_Map> g_DSMaps;
extern DS_Table<CDS_List> g_DSLists;
extern DS_Table<CDS_Stack> g_DSStacks;
extern DS_Table<CDS_Queue> g_DSQueues;
extern DS_Table<CDS_Grid> g_DSGrids;
extern DS_Table<CDS_Priority> g_DSPriorities;

// Engine-facing table access.
int32_t DS_ListNewSlot();
int32_t DS_MapNewSlot();  // under the DsMutex
CDS_Map* DS_MapGetById(int32_t index);  // under the DsMutex; null for an invalid handle
// An invalid handle raises "Data structure with index does not exist." and gives null.
CDS_List* DS_ListGetOrError(int32_t index);
CDS_Grid** DS_GridTable(int32_t* count);
CDS_Priority** DS_PriorityTable(int32_t* count);
CDS_Queue** DS_QueueTable(int32_t* count);
CDS_Stack** DS_StackTable(int32_t* count);

int32_t DS_CountMaps();
int32_t DS_CountLists();
int32_t DS_CountGrids();
int32_t DS_CountQueues();
int32_t DS_CountStacks();
int32_t DS_CountPriorities();

// The invalid-handle error of every container builtin.
void DS_RaiseNoSuchStructure();

// Destroys the map or list of a handle: the entry is emptied first, then the container is
// destroyed with its nested containers. Nothing for an empty entry or an index outside the
// table.
void DS_DestroyMapAt(int32_t index);
void DS_DestroyListAt(int32_t index);

// Destroys the nested map or list a marked value names, when the nested-destruction guard lets
// it (a live handle, not a container being cleared, not yet destroyed in this pass).
void DS_DestroyNested(const RValue* value);

// Game end: every container of every kind, maps first, then lists, stacks, queues, grids and
// priority queues; nested containers go with their owners.
void DS_FreeAll();

// Hook for the asynchronous request list: called by DS_FreeAll to set async_load's map to -1.
void DS_SetAsyncLoadResetHook(void (*hook)());
