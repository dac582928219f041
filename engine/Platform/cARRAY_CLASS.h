// Growable arrays of pointers, the storage of the engine's asset and voice tables. An empty
// slot holds null. Three kinds differ only in what happens to the elements when the array is
// emptied: cARRAY_CLASS owns objects made with new and deletes them, cARRAY_CLASS_NO_DELETE
// only forgets them, and cARRAY_MEMORY frees memory-manager blocks but leaves alone blocks the
// memory manager does not know (such as texts inside the loaded game-data file).
#pragma once

#include <cstdint>
#include <cstring>

#include "Platform/MemoryManager.h"

struct cARRAY_DeleteElement {
    template <typename T>
    static void Release(T* element) {
        delete element;
    }
};

struct cARRAY_ForgetElement {
    template <typename T>
    static void Release(T*) {}
};

struct cARRAY_FreeManagedBlock {
    template <typename T>
    static void Release(T* element) {
        if (MemoryManager_Owns(element)) QK_FREE(const_cast<void*>(static_cast<const void*>(element)));
    }
};

template <typename T, typename ElementPolicy>
class cARRAY_BASE {
public:
    int32_t m_length = 0;  // number of slots
    int32_t m_used = 0;    // slots in use as a slot table: the highest index filled + 1
    int32_t m_step;        // slots added when a full slot table grows
    T** m_elements = nullptr;

    explicit cARRAY_BASE(int32_t growthStep = 8) : m_step(growthStep > 0 ? growthStep : 1) {}
    ~cARRAY_BASE() { SetLength(0); }
    cARRAY_BASE(const cARRAY_BASE&) = delete;
    cARRAY_BASE& operator=(const cARRAY_BASE&) = delete;

    int32_t Length() const { return m_length; }
    T* Get(int32_t index) const {
        return index >= 0 && index < m_length ? m_elements[index] : nullptr;
    }
    // Stores into an existing slot; false outside the array. The used count covers every
    // filled slot, so AddFirstFree never overwrites one.
    bool Set(int32_t index, T* element) {
        if (index < 0 || index >= m_length) return false;
        m_elements[index] = element;
        if (element && m_used <= index) m_used = index + 1;
        return true;
    }

    // Resizes to n slots (new slots empty). The same length does nothing; 0 releases every
    // element by the array's kind and frees the storage.
    void SetLength(int32_t n) {
        if (n == m_length) return;
        if (n <= 0) {
            for (int32_t i = 0; i < m_length; ++i) {
                if (m_elements[i]) ElementPolicy::Release(m_elements[i]);
            }
            if (m_elements) QK_FREE(m_elements);
            m_elements = nullptr;
            m_length = m_used = 0;
            return;
        }
        Resize(n);
        if (m_used > n) m_used = n;
    }

    // Releases the element at the index by the array's kind, moves every later element down
    // one place and shortens the array by one slot. False outside the array.
    bool Delete(int32_t index) {
        if (index < 0 || index >= m_length) return false;
        if (m_elements[index]) ElementPolicy::Release(m_elements[index]);
        std::memmove(m_elements + index, m_elements + index + 1,
                     sizeof(T*) * (m_length - index - 1));
        m_elements[m_length - 1] = nullptr;
        if (index < m_used) --m_used;
        if (m_length == 1) {
            SetLength(0);
            return true;
        }
        Resize(m_length - 1);
        return true;
    }

    // Stores the pointer in the first empty slot below the used count, else at the end
    // (growing by the step when full); the used count covers the index. Returns the index.
    int32_t AddFirstFree(T* element) {
        int32_t index = 0;
        while (index < m_used && m_elements[index]) ++index;
        if (index >= m_length) Resize(m_length + m_step);
        m_elements[index] = element;
        if (m_used <= index) m_used = index + 1;
        return index;
    }

private:
    void Resize(int32_t n) {
        m_elements = static_cast<T**>(QK_REALLOC(m_elements, sizeof(T*) * n));
        if (n > m_length) std::memset(m_elements + m_length, 0, sizeof(T*) * (n - m_length));
        m_length = n;
    }
};

template <typename T>
using cARRAY_CLASS = cARRAY_BASE<T, cARRAY_DeleteElement>;
template <typename T>
using cARRAY_CLASS_NO_DELETE = cARRAY_BASE<T, cARRAY_ForgetElement>;
template <typename T>
using cARRAY_MEMORY = cARRAY_BASE<T, cARRAY_FreeManagedBlock>;
