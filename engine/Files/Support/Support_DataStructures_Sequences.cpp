// ds_stack, ds_queue and ds_priority.
#include "Files/Support/Support_DataStructures_Sequences.h"

#include <algorithm>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_DataStructures_Values.h"

namespace {

// Grows a sequence's array to fill + 16 entries when it is full.
bool SequenceGrow(RValue** items, int32_t* capacity, int32_t fill) {
    if (fill < *capacity) return true;
    const int64_t grown = static_cast<int64_t>(fill) + 16;
    if (grown > INT32_MAX || !DS_ResizeValues(items, *capacity, grown)) return false;
    *capacity = static_cast<int32_t>(grown);
    return true;
}

// Releases what the slot held and stores a copy of value (taken first: it may be the slot's
// own value).
void SequenceStore(RValue* slot, const RValue* value) {
    RValue held;
    RValue_InitUndefined(&held);
    DS_StoreValue(&held, value);
    RValue_Free(slot);
    *slot = held;
}

void SequenceMarkAll(const RValue* items, int64_t count) {
    for (int64_t i = 0; i < count; ++i) GC_MarkRValue(&items[i]);
}

// Makes an array a copy of another's first count entries (entries past the old capacity start
// out zero).
bool SequenceCopyFrom(RValue** items, int32_t* capacity, const RValue* source, int32_t sourceCapacity) {
    if (!DS_ResizeValues(items, *capacity, sourceCapacity)) return false;
    for (int32_t i = *capacity; i < sourceCapacity; ++i) RValue_InitUndefined(&(*items)[i]);
    *capacity = sourceCapacity;
    for (int32_t i = 0; i < sourceCapacity; ++i) SequenceStore(&(*items)[i], &source[i]);
    return true;
}

}  // namespace

// ---- Stack ----

CDS_Stack::~CDS_Stack() { Clear(); }

void CDS_Stack::Push(const RValue* value) {
    if (!SequenceGrow(&m_items, &m_capacity, m_count)) return;
    DS_EnsureProxy(&m_proxy, DS_TYPE_STACK, this, value);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value));
    RValue* slot = &m_items[m_count];
    RValue_InitUndefined(slot);
    DS_StoreValue(slot, value);
    ++m_count;
}

RValue* CDS_Stack::Pop() {
    if (m_count == 0) return nullptr;
    --m_count;
    // The top entry's reference moves to the popped slot, which the proxy keeps marked.
    RValue_Free(&m_popped);
    m_popped = m_items[m_count];
    RValue_InitUndefined(&m_items[m_count]);
    return &m_popped;
}

void CDS_Stack::Clear() {
    DS_FreeValues(&m_items, m_count);
    m_count = 0;
    m_capacity = 0;
    RValue_Free(&m_popped);
    RValue_InitUndefined(&m_popped);
    DS_ReleaseProxy(&m_proxy);
}

void CDS_Stack::Assign(const CDS_Stack* source) {
    if (source == this || source == nullptr) return;
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_STACK, this);
    DSStoreContext context(m_proxy);
    for (int32_t i = 0; i < m_count; ++i) {
        RValue_Free(&m_items[i]);
        RValue_InitUndefined(&m_items[i]);
    }
    m_count = 0;
    if (!DS_ResizeValues(&m_items, m_capacity, source->m_capacity)) return;
    m_capacity = source->m_capacity;
    for (int32_t i = 0; i < m_capacity; ++i) RValue_InitUndefined(&m_items[i]);
    for (int32_t i = 0; i < source->m_count; ++i) DS_StoreValue(&m_items[i], &source->m_items[i]);
    m_count = source->m_count;
}

void CDS_Stack::MarkValues() const {
    SequenceMarkAll(m_items, m_count);
    GC_MarkRValue(&m_popped);
}

int32_t DS_StackCreateDirect() {
    const int32_t slot = g_DSStacks.NewSlot();
    g_DSStacks.entries[slot] = new CDS_Stack();
    return slot;
}

const RValue* DS_StackPopDirect(int32_t handle) {
    CDS_Stack* stack = g_DSStacks.Get(handle);
    if (stack == nullptr) {
        DS_RaiseNoSuchStructure();
        return nullptr;
    }
    const RValue* popped = stack->Pop();
    return popped != nullptr ? popped : &g_UndefinedValue;
}

void DS_StackPushDirect(int32_t count, RValue** values) {
    CDS_Stack* stack = count >= 1 ? g_DSStacks.Get(RValue_ToInt32(values[0])) : nullptr;
    if (count < 2 || stack == nullptr) {
        DS_RaiseNoSuchStructure();
        return;
    }
    for (int32_t i = 1; i < count; ++i) stack->Push(values[i]);
}

// ---- Queue ----

CDS_Queue::~CDS_Queue() { Clear(); }

void CDS_Queue::Enqueue(const RValue* value) {
    if (!SequenceGrow(&m_items, &m_capacity, m_tail)) return;
    DS_EnsureProxy(&m_proxy, DS_TYPE_QUEUE, this, value);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value));
    SequenceStore(&m_items[m_tail], value);
    ++m_tail;
}

RValue* CDS_Queue::Dequeue() {
    if (m_head == m_tail) return nullptr;
    RValue* slot = &m_items[m_head];
    ++m_head;
    if (m_head > 16 && m_head > m_tail / 2) {
        // Compaction: the dequeued slot lies at or past the new tail, so it keeps its value.
        DSStoreContext context(m_proxy);
        for (int32_t i = 0; i < m_tail - m_head; ++i) SequenceStore(&m_items[i], &m_items[m_head + i]);
        m_tail -= m_head;
        m_head = 0;
    }
    return slot;
}

void CDS_Queue::Clear() {
    DS_FreeValues(&m_items, m_capacity);
    m_head = m_tail = m_capacity = 0;
    DS_ReleaseProxy(&m_proxy);
}

void CDS_Queue::Assign(const CDS_Queue* source) {
    if (source == this || source == nullptr) return;
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_QUEUE, this);
    DSStoreContext context(m_proxy);
    for (int32_t i = source->m_capacity; i < m_capacity; ++i) {
        RValue_Free(&m_items[i]);
        RValue_InitUndefined(&m_items[i]);
    }
    if (!SequenceCopyFrom(&m_items, &m_capacity, source->m_items, source->m_capacity)) return;
    m_head = source->m_head;
    m_tail = source->m_tail;
}

void CDS_Queue::MarkValues() const { SequenceMarkAll(m_items, m_capacity); }

void DS_QueueDequeueById(int32_t handle, RValue* out) {
    if (handle < 0) return;
    CDS_Queue* queue = g_DSQueues.Get(handle);
    if (queue == nullptr) {
        DS_RaiseNoSuchStructure();
        return;
    }
    if (RValue* value = queue->Dequeue()) DS_CopyOut(out, value);
}

int32_t DS_QueueSizeById(int32_t handle) {
    if (handle < 0) return 0;
    CDS_Queue* queue = g_DSQueues.Get(handle);
    if (queue == nullptr) {
        DS_RaiseNoSuchStructure();
        return 0;
    }
    return queue->Size();
}

// ---- Priority queue ----

CDS_Priority::~CDS_Priority() { Clear(); }

void CDS_Priority::Add(const RValue* value, const RValue* priority) {
    if (m_count >= m_capacity) {
        const int64_t grown = static_cast<int64_t>(m_count) + 16;
        if (grown > INT32_MAX || !DS_ResizeValues(&m_values, m_capacity, grown) ||
            !DS_ResizeValues(&m_priorities, m_capacity, grown)) {
            return;
        }
        m_capacity = static_cast<int32_t>(grown);
    }
    DS_EnsureProxy(&m_proxy, DS_TYPE_PRIORITY, this, value);
    DS_EnsureProxy(&m_proxy, DS_TYPE_PRIORITY, this, priority);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value) || DS_IsTracedValue(priority));
    SequenceStore(&m_values[m_count], value);
    SequenceStore(&m_priorities[m_count], priority);
    ++m_count;
}

int32_t CDS_Priority::FindValue(const RValue* value) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (RValue_Compare(&m_values[i], value, g_DsPrecision, false) == 0) return i;
    }
    return -1;
}

void CDS_Priority::ChangePriority(const RValue* value, const RValue* priority) {
    const int32_t i = FindValue(value);
    if (i < 0) return;
    DS_EnsureProxy(&m_proxy, DS_TYPE_PRIORITY, this, priority);
    DSStoreContext context(m_proxy);
    SequenceStore(&m_priorities[i], priority);
}

RValue* CDS_Priority::FindPriority(const RValue* value) const {
    const int32_t i = FindValue(value);
    return i >= 0 ? &m_priorities[i] : nullptr;
}

void CDS_Priority::DeleteAt(int32_t index, RValue* out) {
    if (out != nullptr) DS_CopyOut(out, &m_values[index]);
    RValue_Free(&m_values[index]);
    RValue_Free(&m_priorities[index]);
    // The last pair moves into the gap as it is; its old place holds nothing afterwards.
    const int32_t last = m_count - 1;
    if (index != last) {
        m_values[index] = m_values[last];
        m_priorities[index] = m_priorities[last];
    }
    RValue_InitUndefined(&m_values[last]);
    RValue_InitUndefined(&m_priorities[last]);
    --m_count;
}

void CDS_Priority::DeleteValue(const RValue* value) {
    const int32_t i = FindValue(value);
    if (i >= 0) DeleteAt(i, nullptr);
}

int32_t CDS_Priority::FindExtreme(int32_t sign) const {
    int32_t best = 0;
    for (int32_t i = 1; i < m_count; ++i) {
        const int32_t order = RValue_Compare(&m_priorities[i], &m_priorities[best], g_DsPrecision, false);
        if ((sign > 0 && order > 0) || (sign < 0 && order < 0)) best = i;
    }
    return best;
}

void CDS_Priority::DeleteMax(RValue* out) {
    RValue_Free(out);
    out->real = 0.0;
    out->flags = 0;
    out->kind = KIND_NUMBER;
    if (m_count > 0) DeleteAt(FindExtreme(1), out);
}

void CDS_Priority::DeleteMin(RValue* out) {
    RValue_Free(out);
    out->real = 0.0;
    out->flags = 0;
    out->kind = KIND_NUMBER;
    if (m_count > 0) DeleteAt(FindExtreme(-1), out);
}

RValue* CDS_Priority::FindMax() const { return m_count > 0 ? &m_values[FindExtreme(1)] : nullptr; }
RValue* CDS_Priority::FindMin() const { return m_count > 0 ? &m_values[FindExtreme(-1)] : nullptr; }

void CDS_Priority::Clear() {
    DS_FreeValues(&m_values, m_capacity);
    DS_FreeValues(&m_priorities, m_capacity);
    m_count = 0;
    m_capacity = 0;
    DS_ReleaseProxy(&m_proxy);
}

void CDS_Priority::Assign(const CDS_Priority* source) {
    if (source == this) return;
    if (source == nullptr) {
        Clear();
        return;
    }
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_PRIORITY, this);
    DSStoreContext context(m_proxy);
    for (int32_t i = source->m_capacity; i < m_capacity; ++i) {
        RValue_Free(&m_values[i]);
        RValue_InitUndefined(&m_values[i]);
        RValue_Free(&m_priorities[i]);
        RValue_InitUndefined(&m_priorities[i]);
    }
    int32_t valueCapacity = m_capacity;
    if (!SequenceCopyFrom(&m_values, &valueCapacity, source->m_values, source->m_capacity)) return;
    int32_t priorityCapacity = m_capacity;
    if (!SequenceCopyFrom(&m_priorities, &priorityCapacity, source->m_priorities, source->m_capacity)) return;
    m_capacity = source->m_capacity;
    m_count = source->m_count;
}

void CDS_Priority::MarkValues() const {
    SequenceMarkAll(m_values, m_capacity);
    SequenceMarkAll(m_priorities, m_capacity);
}
