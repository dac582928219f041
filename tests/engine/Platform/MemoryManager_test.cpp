#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Platform/MemoryManager_BlockTable.h"
#include "Platform/MemoryManager_Bucket.h"

namespace {

// Allocated by a static initialiser, before anything enables the pools: it must stay a heap
// block and be released as one afterwards. 100 bytes would come from a pool once enabled.
void* const g_blockBeforePools = MemoryManager_Alloc(100, __FILE__, __LINE__, false);

bool IsAlignedTo(const void* block, uintptr_t alignment) {
    return reinterpret_cast<uintptr_t>(block) % alignment == 0;
}

// The element size of the pool that served block, or 0 for a block that is no pool element.
uint32_t PoolClassOf(const void* block) {
    CBucketBase* pool = MemoryManager_FindPool(block);
    return pool ? pool->ElementSize() : 0;
}

class MemoryManagerTest : public testing::Test {
  protected:
    void SetUp() override { MemoryManager_Init(); }
};

TEST_F(MemoryManagerTest, ZeroBytesGiveNullWithoutTouchingThePools) {
    uint64_t freeBefore = MemoryManager_PoolFreeBytes();
    EXPECT_EQ(MemoryManager_Alloc(0, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(MemoryManager_Alloc(0, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(MemoryManager_AllocAligned(0, 64, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(MemoryManager_PoolFreeBytes(), freeBefore);
    MemoryManager_Free(nullptr);
}

TEST_F(MemoryManagerTest, SizeChoosesTheFirstClassThatHoldsIt) {
    struct Case {
        uint32_t size;
        uint32_t poolClass;  // 0: a tagged heap block
    };
    const Case cases[] = {
        {1, 8},   {8, 8},    {9, 16},    {16, 16},        {17, 32},   {32, 32},     {33, 64},
        {64, 64}, {65, 128}, {128, 128}, {129, 256},      {256, 256}, {257, 512},   {512, 512},
        {513, 0}, {600, 0},  {16383, 0}, {16384, 0x4000}, {16385, 0}, {0x20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* block =
            static_cast<unsigned char*>(MemoryManager_Alloc(c.size, __FILE__, __LINE__, true));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(PoolClassOf(block), c.poolClass);
        EXPECT_EQ(MemoryManager_IsManaged(block), c.poolClass == 0);
        EXPECT_TRUE(IsAlignedTo(block, c.poolClass ? c.poolClass : 16));
        for (uint32_t i = 0; i < c.size; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
        std::memset(block, 0xAB, c.size);
        MemoryManager_Free(block);
    }
}

TEST_F(MemoryManagerTest, PoolElementsAreReusedAfterRelease) {
    void* first = MemoryManager_Alloc(24, __FILE__, __LINE__, false);
    CBucketBase* pool = MemoryManager_FindPool(first);
    ASSERT_NE(pool, nullptr);
    int32_t freeBefore = pool->FreeCount();
    uint64_t bytesBefore = MemoryManager_PoolFreeBytes();
    MemoryManager_Free(first);
    EXPECT_EQ(pool->FreeCount(), freeBefore + 1);
    EXPECT_EQ(MemoryManager_PoolFreeBytes(), bytesBefore + 32);
    EXPECT_EQ(MemoryManager_Alloc(20, __FILE__, __LINE__, false), first);
    MemoryManager_Free(first);
}

// A registered pool of the 8-byte class of its own, so that its first block is really fresh.
CBucket8 g_ownPool8;

TEST_F(MemoryManagerTest, FirstBlockHandsOutHighestAddressFirst) {
    constexpr uint32_t kPerBlock = CBucket8::kElementsPerBlock;
    ASSERT_EQ(kPerBlock, 16383u);
    std::vector<unsigned char*> elements;
    elements.reserve(kPerBlock + 1);
    for (uint32_t i = 0; i < kPerBlock; ++i) {
        elements.push_back(static_cast<unsigned char*>(g_ownPool8.Alloc()));
        ASSERT_NE(elements.back(), nullptr);
        if (i > 0) {
            ASSERT_EQ(elements[i], elements[i - 1] - 8) << "element " << i;
        }
    }
    EXPECT_EQ(g_ownPool8.FreeCount(), 0);
    EXPECT_EQ(g_ownPool8.UsedCount(), int32_t(kPerBlock));
    EXPECT_TRUE(IsAlignedTo(elements.back(), 8));
    EXPECT_EQ(MemoryManager_FindPool(elements[0]), &g_ownPool8);
    EXPECT_EQ(MemoryManager_FindPool(elements.back()), &g_ownPool8);

    // The next request opens a second block.
    elements.push_back(static_cast<unsigned char*>(g_ownPool8.Alloc()));
    EXPECT_EQ(g_ownPool8.FreeCount(), int32_t(kPerBlock - 1));
    EXPECT_EQ(MemoryManager_FindPool(elements.back()), &g_ownPool8);

    for (unsigned char* element : elements) MemoryManager_Free(element);
    EXPECT_EQ(g_ownPool8.UsedCount(), 0);
    EXPECT_EQ(g_ownPool8.FreeCount(), int32_t(2 * kPerBlock));
    g_ownPool8.Validate();
}

TEST_F(MemoryManagerTest, ValidateStopsOnAStrayFreeListEntry) {
    EXPECT_DEATH(
        {
            alignas(8) static unsigned char stray[8];
            g_ownPool8.Free(stray);  // registered pools take what the block table hands them
            g_ownPool8.Validate();
        },
        "");
}

// Unregistered pools of the value-cell and interpreter-stack classes of their own: the engine's
// value-cell pool forgets its blocks when the first collected object of the process is made, so
// a block this test added to it would be lost.
CValueCellBucket g_ownValueCellPool;
CInterpreterStackBucket g_ownInterpreterStackPool;

TEST_F(MemoryManagerTest, UnregisteredPoolsKeepToTheirOwnBlocks) {
    struct Case {
        CBucketBase* pool;
        int32_t perBlock;
    };
    const Case cases[] = {{&g_ownValueCellPool, 65535}, {&g_ownInterpreterStackPool, 31}};
    for (const Case& c : cases) {
        CBucketBase& pool = *c.pool;
        SCOPED_TRACE(pool.ElementSize());
        std::vector<void*> elements;
        elements.reserve(size_t(c.perBlock) + 1 + size_t(pool.FreeCount()));
        while (pool.FreeCount() > 0) elements.push_back(pool.Alloc());
        auto* fresh = static_cast<unsigned char*>(pool.Alloc());
        elements.push_back(fresh);
        EXPECT_EQ(pool.FreeCount(), c.perBlock - 1);
        // A new block is filled with 'x'; only the free-list link overwrote the first word.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(fresh) + 8, pool.ElementSize() - 8),
                  std::string(pool.ElementSize() - 8, 'x'));
        for (void* element : elements) {
            ASSERT_TRUE(IsAlignedTo(element, pool.ElementSize()));
            EXPECT_EQ(MemoryManager_FindPool(element), nullptr);
            EXPECT_FALSE(MemoryManager_IsManaged(element));
        }

        alignas(16) static unsigned char foreign[16];
        int32_t usedBefore = pool.UsedCount();
        EXPECT_FALSE(pool.Free(foreign));
        EXPECT_EQ(pool.UsedCount(), usedBefore);

        for (void* element : elements) EXPECT_TRUE(pool.Free(element));
        pool.Validate();
    }
}

TEST_F(MemoryManagerTest, ResizingMovesOrKeepsTheBlock) {
    struct Case {
        uint32_t from;
        uint32_t to;
        bool sameBlock;
    };
    const Case cases[] = {
        {10, 12, false},     // a pool element counts as its element size, 16
        {10, 16, true},      //
        {16, 16, true},      //
        {600, 600, true},    // heap block, same size
        {600, 1000, false},  // heap block grows
        {700, 20, false},    // heap block shrinks into a pool
        {16384, 16384, true}, {16384, 16385, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* block =
            static_cast<unsigned char*>(MemoryManager_Alloc(c.from, __FILE__, __LINE__, true));
        uint32_t oldUsable = PoolClassOf(block) ? PoolClassOf(block) : c.from;
        for (uint32_t i = 0; i < c.from; ++i) block[i] = uint8_t(i * 7 + 1);
        auto* resized =
            static_cast<unsigned char*>(MemoryManager_Realloc(block, c.to, __FILE__, __LINE__));
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(resized == block, c.sameBlock);
        uint32_t kept = std::min(c.from, c.to);
        for (uint32_t i = 0; i < kept; ++i)
            ASSERT_EQ(resized[i], uint8_t(i * 7 + 1)) << "byte " << i;
        // Beyond the old block's usable size the new block is zero-filled.
        if (!c.sameBlock) {
            for (uint32_t i = oldUsable; i < c.to; ++i) ASSERT_EQ(resized[i], 0) << "byte " << i;
        }
        MemoryManager_Free(resized);
    }
}

TEST_F(MemoryManagerTest, ResizingToZeroFreesAndNullAllocates) {
    void* element = MemoryManager_Alloc(16, __FILE__, __LINE__, false);
    CBucketBase* pool = MemoryManager_FindPool(element);
    ASSERT_NE(pool, nullptr);
    int32_t freeBefore = pool->FreeCount();
    EXPECT_EQ(MemoryManager_Realloc(element, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(pool->FreeCount(), freeBefore + 1);

    void* variable = nullptr;
    void* result = MemoryManager_ReallocPtr(&variable, 3000, __FILE__, __LINE__);
    EXPECT_EQ(result, variable);
    ASSERT_NE(variable, nullptr);
    auto* bytes = static_cast<unsigned char*>(variable);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(bytes[i], 0);
    EXPECT_EQ(MemoryManager_ReallocPtr(&variable, 0, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(variable, nullptr);
}

TEST_F(MemoryManagerTest, ResizingAForeignBlockStopsTheProgram) {
    alignas(16) static unsigned char foreign[64];
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the console text goes to standard output
            MemoryManager_Realloc(foreign + 32, 100, __FILE__, __LINE__);
        },
        "Why are we reallocing a block that we didn't alloc\\?!");
}

TEST_F(MemoryManagerTest, IsManagedOnlyForTheAllocatorsHeapBlocks) {
    void* element = MemoryManager_Alloc(40, __FILE__, __LINE__, false);
    void* heapBlock = MemoryManager_Alloc(600, __FILE__, __LINE__, false);
    void* alignedHeapBlock = MemoryManager_AllocAligned(1000, 256, __FILE__, __LINE__, false);
    void* alignedElement = MemoryManager_AllocAligned(100, 64, __FILE__, __LINE__, false);
    void* foreignHeap = std::malloc(64);
    alignas(16) static unsigned char foreignStatic[64];

    EXPECT_FALSE(MemoryManager_IsManaged(nullptr));
    EXPECT_FALSE(MemoryManager_IsManaged(element));
    EXPECT_TRUE(MemoryManager_IsManaged(heapBlock));
    EXPECT_TRUE(MemoryManager_IsManaged(alignedHeapBlock));
    EXPECT_FALSE(MemoryManager_IsManaged(alignedElement));
    EXPECT_FALSE(MemoryManager_IsManaged(foreignHeap));
    EXPECT_FALSE(MemoryManager_IsManaged(foreignStatic + 32));
    EXPECT_FALSE(MemoryManager_IsManaged(foreignStatic + 3));

    for (void* block : {element, heapBlock, alignedHeapBlock, alignedElement})
        MemoryManager_Free(block);
    MemoryManager_Free(foreignHeap);  // handed on to the runtime's free
}

TEST_F(MemoryManagerTest, BlockFromBeforeThePoolsIsFreedAsAHeapBlock) {
    ASSERT_NE(g_blockBeforePools, nullptr);
    EXPECT_EQ(MemoryManager_FindPool(g_blockBeforePools), nullptr);
    EXPECT_TRUE(MemoryManager_IsManaged(g_blockBeforePools));
    void* resized = MemoryManager_Realloc(g_blockBeforePools, 100, __FILE__, __LINE__);
    EXPECT_EQ(resized, g_blockBeforePools);
    MemoryManager_Free(g_blockBeforePools);

    void* sameSizeNow = MemoryManager_Alloc(100, __FILE__, __LINE__, false);
    EXPECT_EQ(PoolClassOf(sameSizeNow), 128u);
    MemoryManager_Free(sameSizeNow);
}

TEST_F(MemoryManagerTest, AlignedBlocksAreAlignedZeroedAndReleasable) {
    struct Case {
        uint32_t size;
        uint32_t alignment;
        bool fromPool;
    };
    const Case cases[] = {
        {100, 16, true},   {100, 256, true},  {1, 0x4000, true},  // 1 + 0x3FFF is the 0x4000 class
        {1000, 16, false}, {1000, 64, false}, {1000, 4096, false}, {70000, 0x10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " aligned to " << c.alignment);
        auto* block = static_cast<unsigned char*>(
            MemoryManager_AllocAligned(c.size, c.alignment, __FILE__, __LINE__, true));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(IsAlignedTo(block, c.alignment));
        EXPECT_EQ(MemoryManager_FindPool(block) != nullptr, c.fromPool);
        EXPECT_EQ(MemoryManager_IsManaged(block), !c.fromPool);
        for (uint32_t i = 0; i < c.size; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
        std::memset(block, 0xCD, c.size);
        MemoryManager_Free(block);
    }
}

// Heap memory is reused; guard words left behind in it must not make an aligned pointer look
// like the start of a tagged block.
TEST_F(MemoryManagerTest, AlignedBlockIgnoresStaleGuardWordsInReusedMemory) {
    constexpr uint32_t kAlignment = 4096;
    constexpr uint32_t kSize = 2000;
    constexpr uint32_t kPadded = kSize + kAlignment - 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        auto* words =
            static_cast<uint32_t*>(MemoryManager_Alloc(kPadded, __FILE__, __LINE__, false));
        for (uint32_t i = 0; i + 1 < kPadded / 4; i += 2) {
            words[i] = 0xDEADC0DE;
            words[i + 1] = 0xBAADB00B;
        }
        MemoryManager_Free(words);
        void* aligned = MemoryManager_AllocAligned(kSize, kAlignment, __FILE__, __LINE__, false);
        ASSERT_NE(aligned, nullptr);
        EXPECT_TRUE(MemoryManager_IsManaged(aligned));
        MemoryManager_Free(aligned);
    }
}

std::string g_failureText;
void RecordFailure(const char* text) {
    g_failureText = text;
}

TEST_F(MemoryManagerTest, FailedAllocationIsReportedAfterTheMemoryTotal) {
    MemoryManager_SetFailureHandler(RecordFailure);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MemoryManager_Alloc(0xFFFFFFF0u, __FILE__, __LINE__, true), nullptr);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_failureText, "Memory allocation failed: Attempting to allocate 4294967280 bytes\n");
    EXPECT_THAT(printed, testing::StartsWith("Total memory used = "));

    // A failed resize keeps the old block; aligned requests fail without a report.
    void* block = MemoryManager_Alloc(600, __FILE__, __LINE__, false);
    std::memset(block, 5, 600);
    g_failureText.clear();
    EXPECT_EQ(MemoryManager_Realloc(block, 0xFFFFFFE0u, __FILE__, __LINE__), nullptr);
    EXPECT_NE(g_failureText, "");
    EXPECT_EQ(static_cast<unsigned char*>(block)[599], 5);
    MemoryManager_Free(block);
    g_failureText.clear();
    EXPECT_EQ(MemoryManager_AllocAligned(0xFFFFFF00u, 0x1000, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(g_failureText, "");

    MemoryManager_SetFailureHandler(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MemoryManager_Alloc(0xFFFFFFFFu, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

long long PrintedTotal() {
    testing::internal::CaptureStdout();
    MemoryManager_DumpTotal();
    std::string text = testing::internal::GetCapturedStdout();
    long long decimal = 0;
    unsigned long long hex = 0;
    int length = 0;
    if (std::sscanf(text.c_str(), "Total memory used = %lld(0x%llx) bytes\n%n", &decimal, &hex,
                    &length) != 2 ||
        size_t(length) != text.size() || (unsigned long long)decimal != hex) {
        ADD_FAILURE() << "unexpected total line: " << text;
    }
    return decimal;
}

TEST_F(MemoryManagerTest, MemoryTotalCountsHeapBlocks) {
    constexpr uint32_t kBig = 8 << 20;
    long long before = PrintedTotal();
    auto* block = static_cast<unsigned char*>(MemoryManager_Alloc(kBig, __FILE__, __LINE__, true));
    long long during = PrintedTotal();
    MemoryManager_Free(block);
    EXPECT_GE(during - before, (long long)kBig);
    EXPECT_LT(PrintedTotal(), during);
}

}  // namespace
