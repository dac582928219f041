// Fixed-size element pools: the size classes of the allocator, the value pool's cells and the
// bytecode interpreter's stacks.
//
// A pool takes large blocks and carves them into elements of one size; every element is
// aligned to that size. Free elements form a singly linked list through their first word.
// Blocks are never given back: a pool only grows.
//
// Pool block layout. On a 32-bit build the header is two 32-bit words (next block, owning
// pool); here both are full-width pointers, so the header is 16 bytes:
//   bytes 0..7    the next block of the same pool (the newest block comes first)
//   bytes 8..15   the owning pool (registered pools only; null otherwise)
//   from byte 16  filled with 'x' (0x78) when the block is made
// A block is one allocation of element size + block bytes + 16 bytes. The first element starts
// at (block start + 16 + element size) rounded down to a multiple of the element size, and a
// block yields (block bytes / element size) - 1 elements, the same counts as on 32-bit.
//
// Registered pools belong to the allocator: their blocks are tagged heap blocks entered in the
// block table, so MemoryManager_Free finds the owning pool of any element. Unregistered pools
// take their blocks from operator new and are used by their owner directly.
//
// Pools have no lock of their own: registered pools are used under the allocator lock, the
// unregistered ones by the main thread.
#pragma once

#include <cstdint>

class CBucketBase {
  public:
    // Forgets every block and free element (the blocks are not released) and zeroes the counts.
    virtual void Clear();
    // Checks that every free-list entry lies inside one of this pool's blocks; a stray entry
    // marks the process-wide corrupt-pool flag and stops the program.
    virtual void Validate() const;
    virtual uint32_t ElementSize() const { return m_elementSize; }
    // Puts an element back on the free list. An unregistered pool first checks that the element
    // lies in one of its blocks and returns false, changing nothing, when it does not.
    virtual bool Free(void* element);

    // Hands out the free element with the highest address of the newest block, adding a block
    // when the free list is empty. Null when no block can be had.
    void* Alloc();

    int32_t UsedCount() const { return m_usedCount; }
    int32_t FreeCount() const { return m_freeCount; }
    uint64_t FreeBytes() const { return uint64_t(m_freeCount) * m_elementSize; }
    uint32_t BlockBytes() const { return m_blockBytes; }
    bool IsRegistered() const { return m_registered; }

  protected:
    constexpr CBucketBase(uint32_t elementSize, uint32_t blockBytes, bool registered)
        : m_elementSize(elementSize), m_blockBytes(blockBytes), m_registered(registered) {}
    // Pools live in static storage for the whole process and are never deleted through a base
    // pointer; a trivial destructor keeps them out of the exit-time destructor list.
    ~CBucketBase() = default;

  private:
    bool Refill();
    void* AllocBlock(uint32_t bytes);
    bool LiesInBlock(const void* element) const;

    uint32_t m_elementSize;
    uint32_t m_blockBytes;
    bool m_registered;
    void* m_blocks = nullptr;
    void* m_freeList = nullptr;
    int32_t m_usedCount = 0;
    int32_t m_freeCount = 0;
};

template <uint32_t kElementSize, uint32_t kBlockBytes, bool kRegistered>
class CBucket final : public CBucketBase {
    static_assert(kElementSize >= sizeof(void*) && (kElementSize & (kElementSize - 1)) == 0,
                  "elements hold a free-list link and are aligned to their size");
    static_assert(kBlockBytes % kElementSize == 0 && kBlockBytes / kElementSize >= 2);

  public:
    static constexpr uint32_t kElementsPerBlock = kBlockBytes / kElementSize - 1;

    constexpr CBucket() : CBucketBase(kElementSize, kBlockBytes, kRegistered) {}
};

// The allocator's size classes.
using CBucket8 = CBucket<8, 0x20000, true>;
using CBucket16 = CBucket<16, 0x40000, true>;
using CBucket32 = CBucket<32, 0x40000, true>;
using CBucket64 = CBucket<64, 0x80000, true>;
using CBucket128 = CBucket<128, 0x80000, true>;
using CBucket256 = CBucket<256, 0x100000, true>;
using CBucket512 = CBucket<512, 0x200000, true>;
using CBucket16K = CBucket<0x4000, 0x40000, true>;
// The value pool's 16-byte cells and the interpreter's 32 KB stacks.
using CValueCellBucket = CBucket<16, 0x100000, false>;
using CInterpreterStackBucket = CBucket<0x8000, 0x100000, false>;

extern CValueCellBucket g_ValueCellBucket;
extern CInterpreterStackBucket g_InterpreterStackBucket;

// Set by Validate when it finds a free list entry outside the pool's blocks.
extern bool g_BucketFreeListCorrupt;
[[noreturn]] void CBucket_FlagCorruptFreeList();
