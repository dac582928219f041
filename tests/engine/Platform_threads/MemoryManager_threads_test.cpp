// Several threads allocating, resizing and releasing through the one allocator at once, while
// the pools are switched on part-way and shared strings take the string lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "Platform/MemoryManager.h"

namespace {

struct LiveBlock {
    unsigned char* bytes = nullptr;
    uint32_t size = 0;
    unsigned char fill = 0;
};

bool HoldsFill(const LiveBlock& block) {
    for (uint32_t i = 0; i < block.size; ++i) {
        if (block.bytes[i] != block.fill) return false;
    }
    return true;
}

// Sizes on both sides of every class limit, the 0x4000 class and heap blocks.
uint32_t PickSize(std::mt19937& random) {
    static const uint32_t kSizes[] = {1,   8,   9,    16,    17,    64,    100,   128, 129, 512,
                                      513, 600, 4000, 16383, 16384, 16385, 40000, 24,  48,  300};
    return kSizes[random() % (sizeof kSizes / sizeof kSizes[0])];
}

// sharedCount is a plain counter guarded only by the string lock.
void Churn(int thread, int rounds, std::atomic<int>& corrupted, int& sharedCount) {
    std::mt19937 random(1234u + unsigned(thread));
    std::vector<LiveBlock> live(64);
    for (int round = 0; round < rounds; ++round) {
        LiveBlock& slot = live[random() % live.size()];
        if (slot.bytes && !HoldsFill(slot)) corrupted.fetch_add(1);
        if (slot.bytes && random() % 3 == 0) {
            uint32_t size = PickSize(random);
            auto* moved = static_cast<unsigned char*>(
                MemoryManager_Realloc(slot.bytes, size, __FILE__, __LINE__));
            ASSERT_NE(moved, nullptr);
            uint32_t kept = std::min(size, slot.size);
            for (uint32_t i = 0; i < kept; ++i) {
                if (moved[i] != slot.fill) {
                    corrupted.fetch_add(1);
                    break;
                }
            }
            slot.bytes = moved;
            slot.size = size;
        } else {
            MemoryManager_Free(slot.bytes);
            slot.size = PickSize(random);
            slot.bytes = static_cast<unsigned char*>(
                MemoryManager_Alloc(slot.size, __FILE__, __LINE__, false));
            ASSERT_NE(slot.bytes, nullptr);
        }
        slot.fill = static_cast<unsigned char>(thread * 16 + round % 16);
        std::memset(slot.bytes, slot.fill, slot.size);

        if (round % 64 == 0) {
            MemoryManager_Lock();
            ++sharedCount;
            MemoryManager_Unlock();
        }
    }
    for (LiveBlock& block : live) {
        if (block.bytes && !HoldsFill(block)) corrupted.fetch_add(1);
        MemoryManager_Free(block.bytes);
    }
}

TEST(MemoryManagerThreads, MixedSizesFromManyThreadsStayIntact) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 20000;
    std::atomic<int> corrupted{0};
    int sharedCount = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(Churn, t, kRounds, std::ref(corrupted), std::ref(sharedCount));
        // Blocks taken before the pools are enabled are released after it, on other threads too.
        if (t == kThreads / 2) MemoryManager_Init();
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(sharedCount, kThreads * ((kRounds + 63) / 64));
}

}  // namespace
