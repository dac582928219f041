// ds_list: a growable array of values. Entries past the count are spare storage that never
// holds a reference (0, undefined after a clear, or the number a delete left).
#pragma once

#include <cstdint>

#include "Files/Support/Support_DataStructures.h"

class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const RValue* value) {
        // Values that hold no reference go straight into the next entry.
        if (m_count < m_capacity && !RValue_IsCountedKind(value->kind) && RValue_KindOf(value) != KIND_ACCESSOR) {
            m_items[m_count] = *value;
            ++m_count;
            if (m_count > m_filled) m_filled = m_count;
            return;
        }
        AddGrowingOrCounted(value);
    }
    // Nothing outside 0 .. count.
    void Insert(int32_t position, const RValue* value);
    // A negative position raises "DS_LIST index is negative (%d)\n"; a position past the end
    // lengthens the list. previous (when given) receives the entry's old content.
    void Set(int32_t position, const RValue* value, RValue* previous = nullptr);
    void Replace(int32_t position, const RValue* value);
    // Never destroys the nested structure the entry names.
    void Delete(int32_t position);
    int32_t FindIndex(const RValue* value) const;
    RValue* Get(int32_t position) const {
        return position >= 0 && position < m_count ? &m_items[position] : nullptr;
    }
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    // Destroys the nested maps and lists the entries name, empties the list (storage stays)
    // and releases the proxy. Takes the DsMutex.
    void Clear();
    void Assign(const CDS_List* source);
    void Sort(bool ascending);
    // 8 x count swaps of two entries drawn from the shared random generator (16 x count draws).
    void Shuffle();
    void MarkValues() const;

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_items = nullptr;
    int32_t m_allocated = 0;  // entries of the block, m_capacity or more
    // Entries 0 .. m_filled - 1 hold values (the list and the spare storage written so far);
    // entries from m_filled up to the capacity read as the number 0 and are zeroed only when
    // something reaches them, so appending writes each entry once.
    int32_t m_filled = 0;
    int32_t m_stamp = 0;
    DS_GCProxy* m_proxy = nullptr;
    int32_t m_busy = 0;

private:
    bool GrowTo(int64_t capacity);
    // Zeroes the unwritten entries below end (at most the capacity).
    void FillTo(int64_t end);
    void AddGrowingOrCounted(const RValue* value);
    void Store(RValue* slot, const RValue* value);
    // Destroys the nested structures the entries name and releases every entry, under the
    // DsMutex; leaveUndefined makes each entry undefined (a clear keeps the storage).
    void ReleaseEntries(bool leaveUndefined);
};

// Engine-facing: a new list in a new slot (no lock), and additions by handle; an invalid
// handle raises "Data structure with index does not exist.".
int32_t DS_ListCreateDirect();
void DS_ListAddInt64ById(int32_t handle, int64_t value);
void DS_ListAddMapById(int32_t handle, int32_t mapHandle);
void DS_ListClearById(int32_t handle);
