// ds_map: a key-to-value container with a fixed number of buckets (256 by default).
//
// Iteration visits the buckets in index order (bucket = key hash AND mask) and, inside a
// bucket, the keys in insertion order; game code observes that order, so it stays. Lookups do
// not walk the buckets: an open-addressing index of the nodes, grown with the map, finds a key
// by its hash. Every operation runs under the DsMutex (the builtins take it).
#pragma once

#include <cstdint>

#include "Files/Support/Support_DataStructures.h"

struct DS_MapEntry {
    RValue key;
    RValue value;
};

struct DS_MapNode {
    DS_MapNode* previous;
    DS_MapNode* next;
    uint32_t hash;
    DS_MapEntry entry;
};

// The hash of a key: the CRC register (no closing complement) of the number's 8 bytes, the
// text's bytes or the payload pointer's low 4 bytes; 0 for undefined and unset; other kinds as
// the number they convert to.
uint32_t DS_KeyHash(const RValue* key);

class CDS_Map {
public:
    static constexpr int32_t kDefaultBuckets = 256;
    explicit CDS_Map(int32_t buckets = kDefaultBuckets);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    DS_MapEntry* Find(const RValue* key);
    bool Exists(const RValue* key) { return Find(key) != nullptr; }
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }

    // Adds only when the key is absent; true when added.
    bool Add(const RValue* key, const RValue* value);
    // Adds or overwrites; previous (when given) receives the old value, or the new one when the
    // key was absent. Refuses nothing, but raises "Illegal key type for ds_map" for key kinds
    // that cannot be keys and carries on when that error returns.
    void Set(const RValue* key, const RValue* value, RValue* previous = nullptr);
    // True when the key existed and its value was replaced; false when the entry was added.
    bool Replace(const RValue* key, const RValue* value);
    bool Delete(const RValue* key);
    // Destroys the nested maps and lists the values name, releases everything and the proxy.
    void Clear();
    // Becomes a copy of source (marks included; the copy names the same nested structures).
    // Assigning a map to itself changes nothing.
    void Assign(const CDS_Map* source);

    DS_MapEntry* FindFirst() const;
    DS_MapEntry* FindLast() const;
    DS_MapEntry* FindNext(const RValue* key);
    DS_MapEntry* FindPrevious(const RValue* key);

    // Add of a key text -> the text as a string when not null, else the number.
    bool AddRealOrString(const char* key, double real, const char* text);

    // Calls visit(entry) for every entry in iteration order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (int32_t b = 0; b < m_bucketCount; ++b) {
            for (DS_MapNode* node = m_buckets[b].first; node != nullptr; node = node->next) visit(node->entry);
        }
    }

    int32_t BucketCount() const { return m_bucketCount; }
    // The marking of the collector proxy.
    void MarkValues() const;

    int32_t m_stamp = 0;  // nested-destruction stamp
    DS_GCProxy* m_proxy = nullptr;
    int32_t m_busy = 0;  // > 0 while being cleared: never destroyed as a nested child then

private:
    struct Bucket {
        DS_MapNode* first;
        DS_MapNode* last;
    };

    DS_MapNode* Lookup(const RValue* key, uint32_t hash) const;
    DS_MapNode* FindInOrder(const RValue* key) const;
    DS_MapNode* NextInOrder(const DS_MapNode* node) const;
    DS_MapNode* PreviousInOrder(const DS_MapNode* node) const;
    void Append(uint32_t hash, const RValue* key, const RValue* value);
    void Unlink(DS_MapNode* node);
    void IndexInsert(DS_MapNode* node);
    void IndexRemove(DS_MapNode* node);
    void IndexGrow();
    // Frees every node and entry (releasing key and value), without nested destruction.
    void FreeNodes();

    Bucket* m_buckets = nullptr;
    int32_t m_bucketCount = 0;
    uint32_t m_mask = 0;
    int32_t m_count = 0;
    // Open addressing with linear probing, power-of-two size; each slot keeps its node's hash so
    // probing and growing never touch the nodes of other keys.
    struct IndexSlot {
        uint32_t hash;
        DS_MapNode* node;
    };
    IndexSlot* m_index = nullptr;
    uint32_t m_indexSize = 0;
    int32_t m_indexShift = 32;
};

// ---- Engine-facing operations ----

struct DSMapPair {
    const char* key;
    double real;
    const char* text;  // the value is this text when not null, else the number
};
// A new default map filled from the pairs (Add, in order), then published under the DsMutex:
// worker threads build their event maps this way while the main thread runs map builtins.
int32_t DS_MapCreateFromPairs(int32_t count, const DSMapPair* pairs);
double DS_MapCreateDirect();
// False for a null key text or an invalid handle; else Add and true (also when the key existed).
bool DS_MapAddRealById(int32_t handle, const char* key, double real);
bool DS_MapAddRealUnchecked(int32_t handle, const char* key, double real);
bool DS_MapAddStringUnchecked(int32_t handle, const char* key, const char* text);
// Compiled code's map add: an invalid handle raises "Data structure with index %d, does not
// exist" and gives false.
bool DS_MapAddDirect(int32_t handle, const RValue* key, const RValue* value);
void DS_MapDestroyById(int32_t handle);
