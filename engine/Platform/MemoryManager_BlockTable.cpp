#include "Platform/MemoryManager_BlockTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Platform/MemoryManager_Bucket.h"

namespace {

constexpr int32_t kInitialCapacity = 16;

// Pairs stored flat: addresses[2 * i] is the first byte of block i, addresses[2 * i + 1] its
// last byte; blocks never overlap, so the flat array is sorted too.
struct BlockTable {
    uintptr_t* addresses = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
constinit BlockTable g_table;

bool Reserve(int32_t capacity) {
    void* grown = std::realloc(g_table.addresses, size_t(capacity) * 2 * sizeof(uintptr_t));
    if (!grown) return false;
    g_table.addresses = static_cast<uintptr_t*>(grown);
    g_table.capacity = capacity;
    return true;
}

}  // namespace

bool MemoryManager_SetUpBlockTable() {
    return g_table.addresses || Reserve(kInitialCapacity);
}

bool MemoryManager_RegisterBlock(const void* firstByte, const void* lastByte) {
    if (!MemoryManager_SetUpBlockTable()) return false;
    if (g_table.count + 1 >= g_table.capacity && !Reserve(g_table.capacity * 3 / 2)) return false;
    auto first = reinterpret_cast<uintptr_t>(firstByte);
    uintptr_t* end = g_table.addresses + 2 * g_table.count;
    uintptr_t* at = std::lower_bound(g_table.addresses, end, first);
    std::memmove(at + 2, at, size_t(end - at) * sizeof(uintptr_t));
    at[0] = first;
    at[1] = reinterpret_cast<uintptr_t>(lastByte);
    ++g_table.count;
    return true;
}

CBucketBase* MemoryManager_FindPool(const void* block) {
    if (!block || g_table.count == 0) return nullptr;
    auto address = reinterpret_cast<uintptr_t>(block);
    uintptr_t* end = g_table.addresses + 2 * g_table.count;
    uintptr_t* at = std::lower_bound(g_table.addresses, end, address);
    // Inside a block exactly when the first address not below the pointer is a last byte.
    if (at == end || (at - g_table.addresses) % 2 == 0) return nullptr;
    CBucketBase* owner;
    std::memcpy(&owner, reinterpret_cast<const unsigned char*>(at[-1]) + sizeof(void*),
                sizeof owner);
    return owner;
}
