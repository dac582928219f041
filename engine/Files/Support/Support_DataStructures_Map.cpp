// ds_map: buckets for the observable order, an open-addressing index for lookups.
#include "Files/Support/Support_DataStructures_Map.h"

#include <cstring>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_Crc32.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Platform/MemoryManager.h"

namespace {

// Larger bucket requests are cut to this many: the bucket array must stay a sane block.
constexpr int32_t kMapMostBuckets = 1 << 20;
constexpr uint32_t kMapFirstIndexSize = 16;

uint32_t MapHashOfReal(double real) { return Crc32_Bytes(&real, sizeof real); }

uint32_t MapHashOfPointer(const void* pointer) {
    const uint32_t low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    return Crc32_Bytes(&low, sizeof low);
}

bool MapKeysMatch(const DS_MapNode* node, const RValue* key, uint32_t hash) {
    return node->hash == hash && RValue_Compare(&node->entry.key, key, g_DsPrecision, false) == 0;
}

// The key kinds ds_map_set accepts; an object only when it is a method.
bool MapIsLegalSetKey(const RValue* key) {
    switch (RValue_KindOf(key)) {
        case KIND_NUMBER: case KIND_STRING: case KIND_ARRAY: case KIND_PTR: case KIND_UNDEFINED:
        case KIND_INT32: case KIND_INT64: case KIND_BOOL:
            return true;
        case KIND_OBJECT:
            return key->object != nullptr && key->object->m_kind == OBJECT_KIND_METHOD;
        default:
            return false;
    }
}

}  // namespace

uint32_t DS_KeyHash(const RValue* key) {
    switch (RValue_KindOf(key)) {
        case KIND_NUMBER: return MapHashOfReal(key->real);
        case KIND_STRING: return Crc32_String(RValue_GetCString(key));
        case KIND_ARRAY: case KIND_PTR: case KIND_VEC3: case KIND_OBJECT: case KIND_VEC4:
        case KIND_VEC44: case KIND_ACCESSOR:
            return MapHashOfPointer(key->ptr);
        case KIND_UNDEFINED: case KIND_UNSET: return 0;
        case KIND_INT32: return MapHashOfReal(static_cast<double>(key->i32));
        case KIND_INT64: return MapHashOfReal(static_cast<double>(key->i64));
        case KIND_BOOL: return MapHashOfReal(key->real);
        default: return MapHashOfReal(0.0);  // null and iterators convert to 0
    }
}

CDS_Map::CDS_Map(int32_t buckets) {
    // A count below 1 still gives a working map of one bucket.
    if (buckets < 1) buckets = 1;
    if (buckets > kMapMostBuckets) buckets = kMapMostBuckets;
    m_bucketCount = buckets;
    m_mask = static_cast<uint32_t>(buckets - 1);
    m_buckets = static_cast<Bucket*>(QK_ALLOC_ZERO(sizeof(Bucket) * static_cast<size_t>(buckets)));
}

CDS_Map::~CDS_Map() {
    Clear();
    QK_FREE(m_buckets);
    QK_FREE(m_index);
    DS_ReleaseProxy(&m_proxy);
}

// ---- The index ----

DS_MapNode* CDS_Map::Lookup(const RValue* key, uint32_t hash) const {
    if (m_index == nullptr) return nullptr;
    const uint32_t mask = m_indexSize - 1;
    for (uint32_t slot = (hash * 0x9E3779B1u) >> m_indexShift;; slot = (slot + 1) & mask) {
        const IndexSlot& entry = m_index[slot];
        if (entry.node == nullptr) return nullptr;
        if (entry.hash == hash && MapKeysMatch(entry.node, key, hash)) return entry.node;
    }
}

void CDS_Map::IndexInsert(DS_MapNode* node) {
    if (static_cast<uint32_t>(m_count + 1) * 2 > m_indexSize) IndexGrow();
    const uint32_t mask = m_indexSize - 1;
    uint32_t slot = (node->hash * 0x9E3779B1u) >> m_indexShift;
    while (m_index[slot].node != nullptr) slot = (slot + 1) & mask;
    m_index[slot] = IndexSlot{node->hash, node};
}

void CDS_Map::IndexGrow() {
    const uint32_t size = m_indexSize == 0 ? kMapFirstIndexSize : m_indexSize * 2;
    auto* index = static_cast<IndexSlot*>(QK_ALLOC_ZERO(sizeof(IndexSlot) * size));
    int32_t shift = 32;
    for (uint32_t s = size; s > 1; s >>= 1) --shift;
    const uint32_t mask = size - 1;
    for (uint32_t i = 0; i < m_indexSize; ++i) {
        const IndexSlot& entry = m_index[i];
        if (entry.node == nullptr) continue;
        uint32_t slot = (entry.hash * 0x9E3779B1u) >> shift;
        while (index[slot].node != nullptr) slot = (slot + 1) & mask;
        index[slot] = entry;
    }
    QK_FREE(m_index);
    m_index = index;
    m_indexSize = size;
    m_indexShift = shift;
}

// Removal by backward shift: later members of the probe run move into the gap, so lookups
// never need tombstones.
void CDS_Map::IndexRemove(DS_MapNode* node) {
    const uint32_t mask = m_indexSize - 1;
    uint32_t slot = (node->hash * 0x9E3779B1u) >> m_indexShift;
    while (m_index[slot].node != node) slot = (slot + 1) & mask;
    uint32_t gap = slot;
    for (uint32_t next = (gap + 1) & mask; m_index[next].node != nullptr; next = (next + 1) & mask) {
        const uint32_t home = (m_index[next].hash * 0x9E3779B1u) >> m_indexShift;
        // The entry may fill the gap when its home does not lie in (gap, next].
        const bool homeBetween = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (!homeBetween) {
            m_index[gap] = m_index[next];
            gap = next;
        }
    }
    m_index[gap] = IndexSlot{0, nullptr};
}

// ---- Order ----

void CDS_Map::Append(uint32_t hash, const RValue* key, const RValue* value) {
    auto* node = new DS_MapNode;
    node->hash = hash;
    node->next = nullptr;
    RValue_InitUndefined(&node->entry.key);
    RValue_InitUndefined(&node->entry.value);
    DS_StoreValue(&node->entry.key, key);
    DS_StoreValue(&node->entry.value, value);
    Bucket& bucket = m_buckets[hash & m_mask];
    node->previous = bucket.last;
    if (bucket.last != nullptr) {
        bucket.last->next = node;
    } else {
        bucket.first = node;
    }
    bucket.last = node;
    IndexInsert(node);
    ++m_count;
}

void CDS_Map::Unlink(DS_MapNode* node) {
    Bucket& bucket = m_buckets[node->hash & m_mask];
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        bucket.first = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        bucket.last = node->previous;
    }
    IndexRemove(node);
    --m_count;
}

DS_MapNode* CDS_Map::NextInOrder(const DS_MapNode* node) const {
    if (node->next != nullptr) return node->next;
    for (uint32_t b = (node->hash & m_mask) + 1; b < static_cast<uint32_t>(m_bucketCount); ++b) {
        if (m_buckets[b].first != nullptr) return m_buckets[b].first;
    }
    return nullptr;
}

DS_MapNode* CDS_Map::PreviousInOrder(const DS_MapNode* node) const {
    if (node->previous != nullptr) return node->previous;
    for (int64_t b = static_cast<int64_t>(node->hash & m_mask) - 1; b >= 0; --b) {
        if (m_buckets[b].last != nullptr) return m_buckets[b].last;
    }
    return nullptr;
}

// The first key in iteration order equal to the argument (argument first), for arguments the
// index cannot find (a text such as "5" against the number key 5).
DS_MapNode* CDS_Map::FindInOrder(const RValue* key) const {
    for (int32_t b = 0; b < m_bucketCount; ++b) {
        for (DS_MapNode* node = m_buckets[b].first; node != nullptr; node = node->next) {
            if (RValue_Compare(key, &node->entry.key, g_DsPrecision, false) == 0) return node;
        }
    }
    return nullptr;
}

// ---- Operations ----

DS_MapEntry* CDS_Map::Find(const RValue* key) {
    DS_MapNode* node = Lookup(key, DS_KeyHash(key));
    return node != nullptr ? &node->entry : nullptr;
}

bool CDS_Map::Add(const RValue* key, const RValue* value) {
    const uint32_t hash = DS_KeyHash(key);
    if (Lookup(key, hash) != nullptr) return false;
    const bool traced = DS_IsTracedValue(key) || DS_IsTracedValue(value);
    DS_EnsureProxy(&m_proxy, DS_TYPE_MAP, this, key);
    DS_EnsureProxy(&m_proxy, DS_TYPE_MAP, this, value);
    DSStoreContext context(m_proxy, traced);
    Append(hash, key, value);
    return true;
}

void CDS_Map::Set(const RValue* key, const RValue* value, RValue* previous) {
    if (!MapIsLegalSetKey(key)) Code_Error("Illegal key type for ds_map");
    const bool traced = DS_IsTracedValue(key) || DS_IsTracedValue(value);
    DS_EnsureProxy(&m_proxy, DS_TYPE_MAP, this, key);
    DS_EnsureProxy(&m_proxy, DS_TYPE_MAP, this, value);
    DSStoreContext context(m_proxy, traced);
    const uint32_t hash = DS_KeyHash(key);
    DS_MapNode* node = Lookup(key, hash);
    if (node == nullptr) {
        if (previous != nullptr) DS_StoreValue(previous, value);
        Append(hash, key, value);
        return;
    }
    if (previous != nullptr) DS_StoreValue(previous, &node->entry.value);
    // References are taken before the old ones go: the given key or value may be the entry's own.
    RValue heldKey, heldValue;
    RValue_InitUndefined(&heldKey);
    RValue_InitUndefined(&heldValue);
    DS_StoreValue(&heldKey, key);
    DS_StoreValue(&heldValue, value);
    RValue_Free(&node->entry.key);
    RValue_Free(&node->entry.value);
    node->entry.key = heldKey;
    node->entry.value = heldValue;
}

bool CDS_Map::Replace(const RValue* key, const RValue* value) {
    DS_MapNode* node = Lookup(key, DS_KeyHash(key));
    if (node == nullptr) {
        Add(key, value);
        return false;
    }
    DS_EnsureProxy(&m_proxy, DS_TYPE_MAP, this, value);
    DSStoreContext context(m_proxy, DS_IsTracedValue(value));
    RValue held;
    RValue_InitUndefined(&held);
    DS_StoreValue(&held, value);
    RValue_Free(&node->entry.value);
    node->entry.value = held;
    return true;
}

bool CDS_Map::Delete(const RValue* key) {
    DS_MapNode* node = Lookup(key, DS_KeyHash(key));
    if (node == nullptr) return false;
    Unlink(node);
    RValue_Free(&node->entry.key);
    RValue_Free(&node->entry.value);
    delete node;
    return true;
}

void CDS_Map::FreeNodes() {
    // An empty map (every request record carries one) has no bucket to visit.
    for (int64_t b = m_count > 0 ? m_bucketCount - 1 : -1; b >= 0; --b) {
        DS_MapNode* node = m_buckets[b].first;
        m_buckets[b].first = m_buckets[b].last = nullptr;
        while (node != nullptr) {
            DS_MapNode* next = node->next;
            RValue_Free(&node->entry.key);
            RValue_Free(&node->entry.value);
            delete node;
            node = next;
        }
    }
    if (m_index != nullptr) std::memset(static_cast<void*>(m_index), 0, sizeof(IndexSlot) * m_indexSize);
    m_count = 0;
}

void CDS_Map::Clear() {
    DsMutexHold hold;
    ++m_busy;
    if (m_count > 0) {
        ForEach([](DS_MapEntry& entry) {
            if ((entry.value.kind & (DS_MARK_MAP | DS_MARK_LIST)) != 0) DS_DestroyNested(&entry.value);
        });
    }
    FreeNodes();
    --m_busy;
    DS_ReleaseProxy(&m_proxy);
}

void CDS_Map::Assign(const CDS_Map* source) {
    if (source == this) return;
    FreeNodes();
    if (source == nullptr) return;
    if (m_proxy == nullptr && source->m_proxy != nullptr) m_proxy = new DS_GCProxy(DS_TYPE_MAP, this);
    DSStoreContext context(m_proxy);
    source->ForEach([this](const DS_MapEntry& entry) { Append(DS_KeyHash(&entry.key), &entry.key, &entry.value); });
}

DS_MapEntry* CDS_Map::FindFirst() const {
    for (int32_t b = 0; b < m_bucketCount; ++b) {
        if (m_buckets[b].first != nullptr) return &m_buckets[b].first->entry;
    }
    return nullptr;
}

DS_MapEntry* CDS_Map::FindLast() const {
    for (int64_t b = m_bucketCount - 1; b >= 0; --b) {
        if (m_buckets[b].last != nullptr) return &m_buckets[b].last->entry;
    }
    return nullptr;
}

DS_MapEntry* CDS_Map::FindNext(const RValue* key) {
    DS_MapNode* node = Lookup(key, DS_KeyHash(key));
    if (node == nullptr) node = FindInOrder(key);
    if (node == nullptr) return nullptr;
    DS_MapNode* next = NextInOrder(node);
    return next != nullptr ? &next->entry : nullptr;
}

DS_MapEntry* CDS_Map::FindPrevious(const RValue* key) {
    DS_MapNode* node = Lookup(key, DS_KeyHash(key));
    if (node == nullptr) node = FindInOrder(key);
    if (node == nullptr) return nullptr;
    DS_MapNode* previous = PreviousInOrder(node);
    return previous != nullptr ? &previous->entry : nullptr;
}

bool CDS_Map::AddRealOrString(const char* key, double real, const char* text) {
    ScopedRValue keyValue, value;
    RValue_InitString(&keyValue.value, key);
    if (text != nullptr) {
        RValue_InitString(&value.value, text);
    } else {
        value.value.real = real;
        value.value.kind = KIND_NUMBER;
    }
    return Add(&keyValue.value, &value.value);
}

void CDS_Map::MarkValues() const {
    ForEach([](const DS_MapEntry& entry) {
        GC_MarkRValue(&entry.key);
        GC_MarkRValue(&entry.value);
    });
}

// ---- Engine-facing operations ----

int32_t DS_MapCreateFromPairs(int32_t count, const DSMapPair* pairs) {
    auto* map = new CDS_Map();
    for (int32_t i = 0; i < count; ++i) map->AddRealOrString(pairs[i].key, pairs[i].real, pairs[i].text);
    DsMutexHold hold;
    const int32_t slot = g_DSMaps.NewSlot();
    g_DSMaps.entries[slot] = map;
    return slot;
}

double DS_MapCreateDirect() {
    DsMutexHold hold;
    const int32_t slot = g_DSMaps.NewSlot();
    g_DSMaps.entries[slot] = new CDS_Map();
    return slot;
}

bool DS_MapAddRealById(int32_t handle, const char* key, double real) {
    if (key == nullptr) return false;
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(handle);
    if (map == nullptr) return false;
    map->AddRealOrString(key, real, nullptr);
    return true;
}

bool DS_MapAddRealUnchecked(int32_t handle, const char* key, double real) {
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(handle);
    return map != nullptr && map->AddRealOrString(key, real, nullptr);
}

bool DS_MapAddStringUnchecked(int32_t handle, const char* key, const char* text) {
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(handle);
    return map != nullptr && map->AddRealOrString(key, 0.0, text != nullptr ? text : "");
}

bool DS_MapAddDirect(int32_t handle, const RValue* key, const RValue* value) {
    DsMutexHold hold;
    CDS_Map* map = g_DSMaps.Get(handle);
    if (map == nullptr) {
        Code_Error("Data structure with index %d, does not exist", handle);
        return false;
    }
    return map->Add(key, value);
}

void DS_MapDestroyById(int32_t handle) { DS_DestroyMapAt(handle); }
