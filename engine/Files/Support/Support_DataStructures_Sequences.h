// ds_stack (last in, first out), ds_queue (first in, first out) and ds_priority (an unsorted
// list of (value, priority) pairs whose extremes are found by linear scans).
#pragma once

#include <cstdint>

#include "Files/Support/Support_DataStructures.h"

class CDS_Stack {
public:
    CDS_Stack() { RValue_InitUndefined(&m_popped); }
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Push(const RValue* value);
    // The popped value, held by the stack (and marked through its proxy) until the next pop
    // or clear; null when empty.
    RValue* Pop();
    RValue* Top() const { return m_count > 0 ? &m_items[m_count - 1] : nullptr; }
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear();
    void Assign(const CDS_Stack* source);
    void MarkValues() const;

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_items = nullptr;
    DS_GCProxy* m_proxy = nullptr;
    RValue m_popped;
};

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const RValue* value);
    // The dequeued slot (it still holds the value after a compaction); null when empty.
    RValue* Dequeue();
    RValue* Head() const { return m_tail > m_head ? &m_items[m_head] : nullptr; }
    RValue* Tail() const { return m_tail > m_head ? &m_items[m_tail - 1] : nullptr; }
    int32_t Size() const { return m_tail - m_head; }
    bool Empty() const { return m_tail == m_head; }
    void Clear();
    void Assign(const CDS_Queue* source);
    void MarkValues() const;

    int32_t m_tail = 0;  // one past the last entry
    int32_t m_head = 0;  // the first entry
    int32_t m_capacity = 0;
    RValue* m_items = nullptr;
    DS_GCProxy* m_proxy = nullptr;
};

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue* value, const RValue* priority);
    void ChangePriority(const RValue* value, const RValue* priority);
    RValue* FindPriority(const RValue* value) const;
    void DeleteValue(const RValue* value);
    // out := the number 0, then, when not empty, the removed value; the last pair moves into
    // the gap.
    void DeleteMax(RValue* out);
    void DeleteMin(RValue* out);
    RValue* FindMax() const;
    RValue* FindMin() const;
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear();
    void Assign(const CDS_Priority* source);
    void MarkValues() const;

    int32_t m_count = 0;
    int32_t m_capacity = 0;  // of both arrays
    RValue* m_values = nullptr;
    RValue* m_priorities = nullptr;
    DS_GCProxy* m_proxy = nullptr;

private:
    int32_t FindValue(const RValue* value) const;
    // The index of the highest (sign 1) or lowest (sign -1) priority; ties keep the lowest.
    int32_t FindExtreme(int32_t sign) const;
    void DeleteAt(int32_t index, RValue* out);
};

// Compiled code's stack entries.
int32_t DS_StackCreateDirect();
// Null (after the invalid-handle error) for an invalid handle; the shared undefined value when
// empty; else the popped value.
const RValue* DS_StackPopDirect(int32_t handle);
// Pushes values 1 .. count - 1 onto the stack whose handle is value 0.
void DS_StackPushDirect(int32_t count, RValue** values);

// The platform code's queue access: nothing / 0 for a negative handle.
void DS_QueueDequeueById(int32_t handle, RValue* out);
int32_t DS_QueueSizeById(int32_t handle);
