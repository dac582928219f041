// CHashMap: the engine's open-addressing hash map with Robin Hood probing, instantiated for
// string, int and pointer keys. Entries are {value, key, stored hash}; a stored hash of 0
// marks an empty slot, so live hashes are kept in 1 .. 2^31 - 1. Removal shifts the following
// displaced entries back, so no tombstones are needed and lookups stay short.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "Files/Support/Support_Murmur.h"
#include "Platform/MemoryManager.h"

// The int-key hash: 1 + key x 0x9E3779B1 modulo 2^32 (the same as 1 - key x 0x61C8864F).
inline uint32_t Hash_Int32(int32_t key) { return 1u + static_cast<uint32_t>(key) * 0x9E3779B1u; }

// The pointer-key hash: (pointer shifted right by 6, arithmetic) x 7 + 1, in 32 bits.
inline uint32_t Hash_Pointer(const void* pointer) {
    return static_cast<uint32_t>(static_cast<uint64_t>(reinterpret_cast<intptr_t>(pointer) >> 6) * 7u + 1u);
}

// Hash and equality of each key kind.
template <typename K>
struct CHashMapKey;

template <>
struct CHashMapKey<int32_t> {
    static uint32_t Hash(int32_t key) { return Hash_Int32(key); }
    static bool Equal(int32_t a, int32_t b) { return a == b; }
};

// The 64-bit key hash: the high word of the low 64 bits of key x 0x9E3779B97F4A7C55, plus 1.
template <>
struct CHashMapKey<int64_t> {
    static uint32_t Hash(int64_t key) {
        return static_cast<uint32_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull) >> 32) + 1u;
    }
    static bool Equal(int64_t a, int64_t b) { return a == b; }
};

template <>
struct CHashMapKey<const char*> {
    static uint32_t Hash(const char* key) { return String_Hash(key); }
    static bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};

template <>
struct CHashMapKey<char*> : CHashMapKey<const char*> {};

template <typename T>
struct CHashMapKey<T*> {
    static uint32_t Hash(T* key) { return Hash_Pointer(key); }
    static bool Equal(T* a, T* b) { return a == b; }
};

template <typename K, typename V>
class CHashMap {
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_copyable_v<V>,
                  "entries are moved as plain bytes");

public:
    struct Element {
        V value;
        K key;
        int32_t hash;  // 0: empty slot
    };
    // Called with the address of an entry's key and the entry before its value is replaced or
    // the entry is removed or freed, so that owned keys and values can be released.
    using ValueHook = void (*)(K* key, Element* entry);

    int32_t m_capacity = 0;  // a power of two
    int32_t m_count = 0;     // live entries
    int32_t m_mask = 0;      // capacity - 1
    int32_t m_growThreshold = 0;
    Element* m_elements = nullptr;
    ValueHook m_valueHook = nullptr;

    CHashMap() = default;
    explicit CHashMap(int32_t capacity) { Init(capacity); }
    ~CHashMap() { ReleaseEntries(); }
    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    // A map record of its own from the memory manager; released with Free.
    static CHashMap* Create(int32_t capacity) {
        void* record = QK_ALLOC(sizeof(CHashMap));
        return new (record) CHashMap(capacity);
    }

    // Frees the entries (calling the value hook on each live one) and the record of a map made
    // by Create.
    void Free() {
        this->~CHashMap();
        QK_FREE(this);
    }

    // Allocates a zeroed table of `capacity` entries (rounded up to a power of two).
    void Init(int32_t capacity) {
        ReleaseEntries();
        SetTable(RoundCapacity(capacity));
    }

    // Inserts the key, or replaces the value of an equal key already present.
    void Insert(K key, V value) {
        if (!m_elements) Init(kDefaultCapacity);
        if (m_count > m_growThreshold) Grow();
        ++m_count;
        Place(Element{value, key, StoredHash(key)}, true);
    }

    // The slot holding the key, or -1.
    int32_t FindIndex(K key) const {
        if (!m_elements) return -1;
        int32_t hash = StoredHash(key);
        int32_t slot = hash & m_mask;
        for (int32_t distance = 0;; ++distance) {
            const Element& entry = m_elements[slot];
            if (entry.hash == 0) return -1;
            if (entry.hash == hash && CHashMapKey<K>::Equal(entry.key, key)) return slot;
            if (distance > ProbeDistance(slot, entry.hash)) return -1;
            slot = (slot + 1) & m_mask;
        }
    }

    // Reads the value of a key into *value; false when the key is absent.
    bool Find(K key, V* value) const {
        int32_t slot = FindIndex(key);
        if (slot < 0) return false;
        *value = m_elements[slot].value;
        return true;
    }

    // Removes the entry at a slot, shifting the displaced entries after it back by one.
    void RemoveAt(int32_t slot) {
        if (m_valueHook) m_valueHook(&m_elements[slot].key, &m_elements[slot]);
        for (int32_t moved = 0; moved < m_capacity; ++moved) {
            int32_t next = (slot + 1) & m_mask;
            const Element& following = m_elements[next];
            if (following.hash == 0 || ProbeDistance(next, following.hash) == 0) break;
            m_elements[slot] = following;
            slot = next;
        }
        m_elements[slot].hash = 0;
        --m_count;
    }

    // Removes a key; false when it is absent.
    bool Remove(K key) {
        int32_t slot = FindIndex(key);
        if (slot < 0) return false;
        RemoveAt(slot);
        return true;
    }

    // Doubles the capacity and places every live entry again, in slot order.
    void Grow() {
        if (!m_elements) {
            Init(kDefaultCapacity);
            return;
        }
        Element* old = m_elements;
        int32_t oldCapacity = m_capacity;
        SetTable(oldCapacity * 2);
        for (int32_t slot = 0; slot < oldCapacity; ++slot) {
            if (old[slot].hash > 0) {
                ++m_count;
                Place(old[slot], false);
            }
        }
        QK_FREE(old);
    }

    // The n-th live entry in slot order (0-based) with its key written out, or null.
    Element* EntryAt(int32_t n, K* key) {
        if (n < 0 || n >= m_count) return nullptr;
        for (int32_t slot = 0; slot < m_capacity; ++slot) {
            if (m_elements[slot].hash > 0 && n-- == 0) {
                *key = m_elements[slot].key;
                return &m_elements[slot];
            }
        }
        return nullptr;
    }

    // Probe distance of an entry with stored hash `hash` sitting at `slot`.
    int32_t ProbeDistance(int32_t slot, int32_t hash) const {
        return (m_capacity + slot - (hash & m_mask)) & m_mask;
    }

    static int32_t StoredHash(K key) {
        int32_t hash = static_cast<int32_t>(CHashMapKey<K>::Hash(key) & 0x7FFFFFFFu);
        // 0 would read as an empty slot and lose the entry; such keys share hash 1 instead,
        // which is safe because keys are always compared as well.
        return hash == 0 ? 1 : hash;
    }

private:
    static constexpr int32_t kDefaultCapacity = 8;

    static int32_t RoundCapacity(int32_t capacity) {
        int32_t rounded = 1;
        while (rounded < capacity) rounded *= 2;
        return rounded;
    }

    void SetTable(int32_t capacity) {
        m_elements = static_cast<Element*>(MemoryManager_Alloc(
            static_cast<uint32_t>(sizeof(Element) * capacity), "MemoryManager.h", __LINE__, true));
        m_capacity = capacity;
        m_mask = capacity - 1;
        m_count = 0;
        m_growThreshold = static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
    }

    // Robin Hood placement: an entry further from its home slot takes the place of one closer
    // to its own, which then moves on. `mayReplace` lets an equal key be replaced in place.
    void Place(Element placing, bool mayReplace) {
        int32_t slot = placing.hash & m_mask;
        for (int32_t distance = 0;; ++distance) {
            Element& entry = m_elements[slot];
            if (entry.hash == 0) {
                entry = placing;
                return;
            }
            int32_t entryDistance = ProbeDistance(slot, entry.hash);
            if (entryDistance < distance) {
                Element displaced = entry;
                entry = placing;
                placing = displaced;
                distance = entryDistance;
                mayReplace = false;  // keys are unique: the displaced one has no twin further on
            } else if (mayReplace && entryDistance == distance && entry.hash == placing.hash &&
                       CHashMapKey<K>::Equal(entry.key, placing.key)) {
                if (m_valueHook) m_valueHook(&entry.key, &entry);
                entry.value = placing.value;
                entry.key = placing.key;
                --m_count;
                return;
            }
            slot = (slot + 1) & m_mask;
        }
    }

    void ReleaseEntries() {
        if (!m_elements) return;
        if (m_valueHook) {
            for (int32_t slot = 0; slot < m_capacity; ++slot) {
                if (m_elements[slot].hash > 0) m_valueHook(&m_elements[slot].key, &m_elements[slot]);
            }
        }
        QK_FREE(m_elements);
        m_elements = nullptr;
        m_capacity = m_count = m_mask = m_growThreshold = 0;
    }
};

// The next live entry at or after *cursor, with its key written out; the cursor moves past
// it. Null at the end. A cursor starts at 0.
template <typename K, typename V>
typename CHashMap<K, V>::Element* HashMap_Next(CHashMap<K, V>* map, int32_t* cursor, K* key) {
    for (int32_t slot = *cursor < 0 ? 0 : *cursor; slot < map->m_capacity; ++slot) {
        if (map->m_elements[slot].hash > 0) {
            *cursor = slot + 1;
            *key = map->m_elements[slot].key;
            return &map->m_elements[slot];
        }
    }
    *cursor = map->m_capacity;
    return nullptr;
}

// Lookups of the integer-keyed maps: the slot of a key or -1, and its entry or null.
template <typename V>
int32_t HashMap_FindSlot(const CHashMap<int32_t, V>* map, int32_t key) {
    return map->FindIndex(key);
}

template <typename V>
typename CHashMap<int32_t, V>::Element* HashMap_Find(CHashMap<int32_t, V>* map, int32_t key) {
    int32_t slot = map->FindIndex(key);
    return slot < 0 ? nullptr : &map->m_elements[slot];
}
