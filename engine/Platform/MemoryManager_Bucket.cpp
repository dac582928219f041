#include "Platform/MemoryManager_Bucket.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/MemoryManager.h"
#include "Platform/MemoryManager_BlockTable.h"
#include "Platform/MemoryManager_Heap.h"
#include "Platform/MemoryManager_Mutex.h"

#if defined(QK_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr uint32_t kBlockHeaderBytes = 2 * sizeof(void*);
constexpr unsigned char kFreshFill = 'x';

// Under AddressSanitizer, free elements (and the unused bytes of a block) are poisoned, so a
// use after release or a double release of a pool element is reported like one of a heap block.
void Poison(void* bytes, size_t count) {
#if defined(QK_ASAN)
    ASAN_POISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes, (void)count;
#endif
}

void Unpoison(void* bytes, size_t count) {
#if defined(QK_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(bytes, count);
#else
    (void)bytes, (void)count;
#endif
}

void* Link(void* element) {
    return *static_cast<void**>(element);
}
void SetLink(void* element, void* next) {
    *static_cast<void**>(element) = next;
}

// Reads the free-list link of an element that may be poisoned.
void* PeekLink(void* element) {
    Unpoison(element, sizeof(void*));
    void* next = Link(element);
    Poison(element, sizeof(void*));
    return next;
}

}  // namespace

constinit bool g_BucketFreeListCorrupt = false;

void CBucket_FlagCorruptFreeList() {
    g_BucketFreeListCorrupt = true;
    std::abort();
}

void CBucketBase::Clear() {
    m_blocks = nullptr;
    m_freeList = nullptr;
    m_usedCount = 0;
    m_freeCount = 0;
}

void CBucketBase::Validate() const {
    for (void* element = m_freeList; element; element = PeekLink(element)) {
        if (!LiesInBlock(element)) CBucket_FlagCorruptFreeList();
    }
}

bool CBucketBase::Free(void* element) {
    if (!m_registered && !LiesInBlock(element)) return false;
    SetLink(element, m_freeList);
    m_freeList = element;
    ++m_freeCount;
    --m_usedCount;
    Poison(element, m_elementSize);
    return true;
}

void* CBucketBase::Alloc() {
    if (!m_freeList && !Refill()) return nullptr;
    void* element = m_freeList;
    Unpoison(element, m_elementSize);
    m_freeList = Link(element);
    --m_freeCount;
    ++m_usedCount;
    return element;
}

bool CBucketBase::LiesInBlock(const void* element) const {
    auto* address = static_cast<const unsigned char*>(element);
    for (void* block = m_blocks; block; block = Link(block)) {
        auto* first = static_cast<const unsigned char*>(block) + kBlockHeaderBytes;
        if (address >= first && address < first + m_blockBytes) return true;
    }
    return false;
}

// Registered blocks are tagged heap blocks (what MemoryManager_Alloc gives for their size, but
// without its failure report: a failed refill is reported once, by the request that caused it)
// entered in the block table; unregistered ones come from operator new.
void* CBucketBase::AllocBlock(uint32_t bytes) {
    if (!m_registered) {
        void* block = ::operator new(bytes, std::nothrow);
        if (block) MemoryManager_TraceHookC(m_blockBytes, m_elementSize);
        return block;
    }
    CAllocatorLock lock;
    void* block = MemoryManager_AllocTaggedBlock(bytes);
    if (!block) return nullptr;
    const unsigned char* first = static_cast<unsigned char*>(block);
    if (!MemoryManager_RegisterBlock(first, first + bytes - 1)) {
        MemoryManager_FreeTaggedBlock(block);
        return nullptr;
    }
    return block;
}

bool CBucketBase::Refill() {
    uint32_t bytes = m_elementSize + m_blockBytes + kBlockHeaderBytes;
    auto* block = static_cast<unsigned char*>(AllocBlock(bytes));
    if (!block) return false;

    CBucketBase* owner = m_registered ? this : nullptr;
    SetLink(block, m_blocks);
    std::memcpy(block + sizeof(void*), &owner, sizeof owner);
    std::memset(block + kBlockHeaderBytes, kFreshFill, bytes - kBlockHeaderBytes);

    // Elements are pushed in ascending address order, so the highest address is handed out
    // first.
    uintptr_t firstAddress = reinterpret_cast<uintptr_t>(block + kBlockHeaderBytes + m_elementSize);
    auto* element = reinterpret_cast<unsigned char*>(firstAddress & ~uintptr_t(m_elementSize - 1));
    uint32_t count = m_blockBytes / m_elementSize - 1;
    for (uint32_t i = 0; i < count; ++i, element += m_elementSize) {
        SetLink(element, m_freeList);
        m_freeList = element;
    }
    m_freeCount += int32_t(count);
    m_blocks = block;
    Poison(block + kBlockHeaderBytes, bytes - kBlockHeaderBytes);
    return true;
}
