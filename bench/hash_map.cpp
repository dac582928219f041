// CHashMap with int keys against std::unordered_map on the same keys: lookups of present keys
// and inserts into a new map. After the run the time ratios (CHashMap / unordered_map) are
// printed; below 1 means CHashMap is faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Platform/HashMap.h"

namespace {

constexpr int kHashMapRepetitions = 5;

// Distinct random keys in 0 .. 2^31 - 1, and the same keys in another order for lookups.
struct KeySet {
    std::vector<int32_t> keys;
    std::vector<int32_t> lookupOrder;
};

const KeySet& Keys(int64_t count) {
    static std::map<int64_t, KeySet> sets;
    KeySet& set = sets[count];
    if (set.keys.empty()) {
        std::mt19937 random(static_cast<uint32_t>(count));
        std::unordered_map<int32_t, bool> seen;
        while (static_cast<int64_t>(set.keys.size()) < count) {
            int32_t key = static_cast<int32_t>(random() & 0x7FFFFFFF);
            if (seen.emplace(key, true).second) set.keys.push_back(key);
        }
        set.lookupOrder = set.keys;
        std::shuffle(set.lookupOrder.begin(), set.lookupOrder.end(), random);
    }
    return set;
}

void Lookup_CHashMap(benchmark::State& state) {
    const KeySet& set = Keys(state.range(0));
    CHashMap<int32_t, int32_t> map(128);
    for (int32_t key : set.keys) map.Insert(key, key ^ 1);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t key : set.lookupOrder) {
            int32_t value = 0;
            map.Find(key, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.keys.size()));
}

void Lookup_unordered_map(benchmark::State& state) {
    const KeySet& set = Keys(state.range(0));
    std::unordered_map<int32_t, int32_t> map;
    for (int32_t key : set.keys) map[key] = key ^ 1;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t key : set.lookupOrder) {
            auto found = map.find(key);
            if (found != map.end()) sum += found->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.keys.size()));
}

void Insert_CHashMap(benchmark::State& state) {
    const KeySet& set = Keys(state.range(0));
    for (auto _ : state) {
        CHashMap<int32_t, int32_t> map(128);
        for (int32_t key : set.keys) map.Insert(key, key);
        benchmark::DoNotOptimize(map.m_elements);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.keys.size()));
}

void Insert_unordered_map(benchmark::State& state) {
    const KeySet& set = Keys(state.range(0));
    for (auto _ : state) {
        std::unordered_map<int32_t, int32_t> map;
        for (int32_t key : set.keys) map[key] = key;
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.keys.size()));
}

BENCHMARK(Lookup_CHashMap)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(Lookup_unordered_map)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(Insert_CHashMap)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(Insert_unordered_map)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kHashMapRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCHashMap time / std::unordered_map time (below 1: CHashMap faster)\n");
    BenchRatioReporter::PrintColumnHeads();
    for (const char* operation : {"Lookup", "Insert"}) {
        for (int count : {1 << 10, 1 << 16, 1 << 20}) {
            const std::string suffix = "/" + std::to_string(count);
            const std::string label = std::string(operation) + " " + std::to_string(count) + " keys";
            reporter.PrintRatio(std::string(operation) + "_CHashMap" + suffix,
                                std::string(operation) + "_unordered_map" + suffix, label.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}
