// ds_list: growth by 16 up to 128 entries, then by an eighth; nested-structure marks.
#include "Files/Support/Support_DataStructures_List.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_DataStructures_Values.h"
#include "Files/Support/Support_Random.h"
#include "Platform/MemoryManager.h"

namespace {

// The comparison of one list sort: its direction lives with the sort, so a sort started from
// inside a comparison (a nested sort) cannot change it.
struct ListSortOrder {
    int32_t direction;
    int32_t operator()(const RValue& a, const RValue& b) const {
        return RValue_Compare(&a, &b, g_DsPrecision, false) * direction;
    }
};

}  // namespace

CDS_List::~CDS_List() {
    // The storage goes with the list, so the entries are only released, not rewritten.
    ReleaseEntries(false);
    m_count = 0;
    DS_FreeValues(&m_items, 0);  // entries hold no references after the release
    DS_ReleaseProxy(&m_proxy);
}

// The capacity game code sees grows by the list's own rule; the block behind it doubles, so
// appending a million entries moves the entries a few times instead of dozens. Only the written
// entries are kept; those the capacity gains read as 0 until FillTo writes them.
bool CDS_List::GrowTo(int64_t capacity) {
    if (capacity > INT32_MAX) {
        MemoryManager_ReportFailure(static_cast<uint64_t>(capacity) * sizeof(RValue));
        return false;
    }
    if (capacity > m_allocated) {
        const int64_t allocated = std::min<int64_t>(std::max<int64_t>(capacity, int64_t{m_allocated} * 2), INT32_MAX);
        if (!DS_ResizeValues(&m_items, m_filled, allocated, false)) return false;
        m_allocated = static_cast<int32_t>(allocated);
    }
    m_capacity = static_cast<int32_t>(capacity);
    return true;
}

void CDS_List::FillTo(int64_t end) {
    end = std::min<int64_t>(end, m_capacity);
    if (end <= m_filled) return;
    std::memset(static_cast<void*>(m_items + m_filled), 0, sizeof(RValue) * static_cast<size_t>(end - m_filled));
    m_filled = static_cast<int32_t>(end);
}

void CDS_List::Store(RValue* slot, const RValue* value) {
    if (!DS_IsTracedValue(value)) {
        DS_StoreValue(slot, value);
        return;
    }
    DS_EnsureProxy(&m_proxy, DS_TYPE_LIST, this, value);
    DSStoreContext context(m_proxy);
    DS_StoreValue(slot, value);
}

// Add's path for a full list or a value that holds a reference.
void CDS_List::AddGrowingOrCounted(const RValue* value) {
    if (m_count >= m_capacity) {
        const int64_t growth = m_capacity < 128 ? 16 : m_capacity / 8;
        if (!GrowTo(static_cast<int64_t>(m_count) + growth)) return;
    }
    RValue* slot = &m_items[m_count];
    ++m_count;
    if (m_count > m_filled) m_filled = m_count;
    // Numbers and the other kinds that hold no reference are copied as they are.
    if (!RValue_IsCountedKind(value->kind) && RValue_KindOf(value) != KIND_ACCESSOR) {
        *slot = *value;
        return;
    }
    RValue_InitUndefined(slot);  // spare storage holds no reference
    Store(slot, value);
}

void CDS_List::Insert(int32_t position, const RValue* value) {
    if (position < 0 || position > m_count) return;
    if (m_count >= m_capacity && !GrowTo(static_cast<int64_t>(m_count) + 16)) return;
    // Take the reference before the entries move: the value may be one of them.
    RValue held;
    RValue_InitUndefined(&held);
    Store(&held, value);
    std::memmove(static_cast<void*>(&m_items[position + 1]), &m_items[position],
                 sizeof(RValue) * static_cast<size_t>(m_count - position));
    m_items[position] = held;
    ++m_count;
    if (m_count > m_filled) m_filled = m_count;
}

void CDS_List::Set(int32_t position, const RValue* value, RValue* previous) {
    if (position < 0) {
        Code_Error("DS_LIST index is negative (%d)\n", position);
        return;
    }
    const int64_t count = position >= m_count ? static_cast<int64_t>(position) + 1 : m_count;
    if (count >= m_capacity && !GrowTo(count + 16)) return;
    FillTo(count);  // entries the list now covers that were never written read as 0
    m_count = static_cast<int32_t>(count);
    RValue* slot = &m_items[position];
    if (previous != nullptr) DS_StoreValue(previous, slot);
    RValue held;
    RValue_InitUndefined(&held);
    Store(&held, value);
    RValue_Free(slot);
    *slot = held;
}

void CDS_List::Replace(int32_t position, const RValue* value) {
    if (position < 0 || position >= m_count) return;
    RValue held;
    RValue_InitUndefined(&held);
    Store(&held, value);
    RValue_Free(&m_items[position]);
    m_items[position] = held;
}

void CDS_List::Delete(int32_t position) {
    if (position < 0 || position >= m_count) return;
    RValue_Free(&m_items[position]);
    std::memmove(static_cast<void*>(&m_items[position]), &m_items[position + 1],
                 sizeof(RValue) * static_cast<size_t>(m_count - position - 1));
    // The vacated last entry is a stale copy: it becomes the number 0 and holds nothing.
    RValue& vacated = m_items[m_count - 1];
    vacated.real = 0.0;
    vacated.flags = 0;
    vacated.kind = KIND_NUMBER;
    --m_count;
}

int32_t CDS_List::FindIndex(const RValue* value) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (RValue_Compare(&m_items[i], value, g_DsPrecision, false) == 0) return i;
    }
    return -1;
}

void CDS_List::ReleaseEntries(bool leaveUndefined) {
    DsMutexHold hold;
    ++m_busy;
    for (int32_t i = 0; i < m_count; ++i) {
        RValue* entry = &m_items[i];
        if ((entry->kind & (DS_MARK_MAP | DS_MARK_LIST)) != 0) {
            DS_DestroyNested(entry);
            entry->kind &= 0x0000FFFFu;
        }
        RValue_Free(entry);
        if (leaveUndefined) RValue_InitUndefined(entry);
    }
    --m_busy;
}

void CDS_List::Clear() {
    ReleaseEntries(true);
    m_count = 0;
    DS_ReleaseProxy(&m_proxy);
}

void CDS_List::Assign(const CDS_List* source) {
    if (source == this) return;
    if (source == nullptr) {
        Clear();
        return;
    }
    // Entries past the new capacity are released and count as unwritten again.
    if (source->m_capacity > m_capacity) {
        if (!GrowTo(source->m_capacity)) return;
    } else {
        for (int32_t i = source->m_capacity; i < m_filled; ++i) RValue_Free(&m_items[i]);
        m_capacity = source->m_capacity;
        m_filled = std::min(m_filled, m_capacity);
    }
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_LIST, this);
    DSStoreContext context(m_proxy);
    // Every entry takes the source's, whole; the source's unwritten entries read as 0.
    FillTo(m_capacity);
    RValue zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    for (int32_t i = 0; i < m_capacity; ++i) {
        DS_StoreValue(&m_items[i], i < source->m_filled ? &source->m_items[i] : &zero);
    }
    m_count = source->m_count;
}

void CDS_List::Sort(bool ascending) {
    ListSortOrder order{ascending ? 1 : -1};
    DS_QuickSort(m_items, m_count, order);
}

void CDS_List::Shuffle() {
    if (m_count <= 0) return;
    const int64_t swaps = static_cast<int64_t>(m_count) * 8;
    for (int64_t i = 1; i <= swaps; ++i) {
        const int32_t a = Random_Below(m_count);
        const int32_t b = Random_Below(m_count);
        std::swap(m_items[a], m_items[b]);
    }
}

void CDS_List::MarkValues() const {
    for (int32_t i = 0; i < m_count; ++i) GC_MarkRValue(&m_items[i]);
}

// ---- Engine-facing operations ----

int32_t DS_ListCreateDirect() {
    const int32_t slot = DS_ListNewSlot();
    g_DSLists.entries[slot] = new CDS_List();
    return slot;
}

void DS_ListAddInt64ById(int32_t handle, int64_t value) {
    CDS_List* list = DS_ListGetOrError(handle);
    if (list == nullptr) return;
    RValue number;
    number.i64 = value;
    number.flags = 0;
    number.kind = KIND_INT64;
    list->Add(&number);
}

void DS_ListAddMapById(int32_t handle, int32_t mapHandle) {
    CDS_List* list = DS_ListGetOrError(handle);
    if (list == nullptr) return;
    RValue number;
    number.real = mapHandle;
    number.flags = 0;
    number.kind = KIND_NUMBER;
    list->Add(&number);
    if (list->m_count > 0) list->m_items[list->m_count - 1].kind |= DS_MARK_MAP;
}

void DS_ListClearById(int32_t handle) {
    CDS_List* list = DS_ListGetOrError(handle);
    if (list != nullptr) list->Clear();
}
