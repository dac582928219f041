// CHash: a chained hash table keyed by int with doubly linked buckets. It keeps its bucket
// count for life; equal keys may be held more than once (the older first). The object table
// and the instance-id table are CHash tables.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Platform/MemoryManager.h"

// What CHash::RemoveAndDispose and CHash::Clear do with the values they drop.
enum CHashDispose : int {
    CHashDispose_Keep = 0,            // the value is left alone
    CHashDispose_Delete = 1,          // destructor and delete (a value made with new)
    CHashDispose_Free = 2,            // the value block is freed through the memory manager
    CHashDispose_DestroyAndFree = 3,  // destructor, then the memory-manager block is freed
};

template <typename T>
class CHash {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    Bucket* m_buckets;
    int32_t m_mask;  // bucket count - 1
    int32_t m_count;

    // `bucketCount` is rounded up to a power of two.
    explicit CHash(int32_t bucketCount) : m_mask(RoundBuckets(bucketCount) - 1), m_count(0) {
        m_buckets = static_cast<Bucket*>(QK_ALLOC_ZERO(sizeof(Bucket) * (m_mask + 1)));
    }
    ~CHash() {
        Clear(CHashDispose_Keep);
        QK_FREE(m_buckets);
    }
    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    int32_t BucketCount() const { return m_mask + 1; }
    Bucket& BucketOf(int32_t key) const { return m_buckets[key & m_mask]; }

    // Appends a node at the end of the key's bucket (an equal key already there stays).
    void Insert(int32_t key, T* value) {
        auto* node = static_cast<Node*>(QK_ALLOC(sizeof(Node)));
        Bucket& bucket = BucketOf(key);
        node->previous = bucket.last;
        node->next = nullptr;
        node->key = key;
        node->value = value;
        if (bucket.last) {
            bucket.last->next = node;
        } else {
            bucket.first = node;
        }
        bucket.last = node;
        ++m_count;
    }

    // The value of the first node with the key, or null.
    T* Find(int32_t key) const {
        Node* node = FindNode(key);
        return node ? node->value : nullptr;
    }

    // Unlinks and frees the first node with the key; the value is left alone.
    bool Remove(int32_t key) { return RemoveAndDispose(key, CHashDispose_Keep); }

    // As Remove, disposing of the value by `mode` (a CHashDispose).
    bool RemoveAndDispose(int32_t key, int mode) {
        Node* node = FindNode(key);
        if (!node) return false;
        Unlink(node);
        Dispose(node->value, mode);
        QK_FREE(node);
        --m_count;
        return true;
    }

    // Removes every node of every bucket, disposing of each value by `mode`.
    void Clear(int mode) {
        for (int32_t index = 0; index <= m_mask; ++index) {
            Node* node = m_buckets[index].first;
            while (node) {
                Node* next = node->next;
                Dispose(node->value, mode);
                QK_FREE(node);
                node = next;
            }
            m_buckets[index].first = m_buckets[index].last = nullptr;
        }
        m_count = 0;
    }

private:
    static int32_t RoundBuckets(int32_t count) {
        int32_t rounded = 1;
        while (rounded < count) rounded *= 2;
        return rounded;
    }

    Node* FindNode(int32_t key) const {
        for (Node* node = BucketOf(key).first; node; node = node->next) {
            if (node->key == key) return node;
        }
        return nullptr;
    }

    void Unlink(Node* node) {
        Bucket& bucket = BucketOf(node->key);
        if (node->previous) {
            node->previous->next = node->next;
        } else {
            bucket.first = node->next;
        }
        if (node->next) {
            node->next->previous = node->previous;
        } else {
            bucket.last = node->previous;
        }
    }

    static void Dispose(T* value, int mode) {
        if (!value) return;
        if constexpr (!std::is_void_v<T>) {
            switch (mode) {
                case CHashDispose_Delete:
                    delete value;
                    return;
                case CHashDispose_DestroyAndFree:
                    value->~T();
                    QK_FREE(value);
                    return;
                default:
                    break;
            }
        }
        if (mode == CHashDispose_Free) QK_FREE(value);
    }
};

// A walk over a CHash: bucket by bucket in index order, each bucket from first to last node.
template <typename T>
struct CHashIterator {
    int32_t bucket;
    typename CHash<T>::Node* node;
    CHash<T>* table;
};

// From the iterator's bucket index on, makes the first node of the first non-empty bucket
// current and returns its value. Past the last bucket: index -1, node null, result null.
template <typename T>
T* CHashIterator_FirstFrom(CHashIterator<T>* iterator) {
    CHash<T>* table = iterator->table;
    for (int32_t index = iterator->bucket; index >= 0 && index <= table->m_mask; ++index) {
        if (table->m_buckets[index].first) {
            iterator->bucket = index;
            iterator->node = table->m_buckets[index].first;
            return iterator->node->value;
        }
    }
    iterator->bucket = -1;
    iterator->node = nullptr;
    return nullptr;
}

// The next value of a walk: the current node's next in its bucket, else the first node of
// the following non-empty bucket; null at the end.
template <typename T>
T* CHashIterator_Next(CHashIterator<T>* iterator) {
    if (!iterator->node) return nullptr;
    if (iterator->node->next) {
        iterator->node = iterator->node->next;
        return iterator->node->value;
    }
    ++iterator->bucket;
    return CHashIterator_FirstFrom(iterator);
}
