// Small-object allocation through the pools against the runtime heap.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Platform/MemoryManager.h"

namespace {

// Allocates a batch of blocks of one size and releases them again.
void BM_PoolAllocFree(benchmark::State& state) {
    MemoryManager_Init();
    auto size = uint32_t(state.range(0));
    std::vector<void*> blocks(256);
    for (auto _ : state) {
        for (void*& block : blocks) block = MemoryManager_Alloc(size, __FILE__, __LINE__, false);
        for (void* block : blocks) MemoryManager_Free(block);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(blocks.size()));
}
BENCHMARK(BM_PoolAllocFree)->Arg(16)->Arg(100)->Arg(512)->Arg(600)->Arg(16384);

void BM_MallocFree(benchmark::State& state) {
    auto size = size_t(state.range(0));
    std::vector<void*> blocks(256);
    for (auto _ : state) {
        for (void*& block : blocks) block = std::malloc(size);
        benchmark::DoNotOptimize(blocks.data());
        for (void* block : blocks) std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(blocks.size()));
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(100)->Arg(512)->Arg(600)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
