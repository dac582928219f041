// The script containers against the standard library doing the same work: map set, find and
// exists of 1,000,000 number keys and 1,000,000 string keys against std::unordered_map; list
// append against std::vector<RValue>::push_back; list sort against std::sort with the same
// comparison; grid region set, add, sum and value search against plain loops doing the same
// per-cell work. Each case runs several repetitions; after the runs every case's ratio to its
// baseline is printed as min / median / max over the repetitions.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Support/Support_DataStructures_Grid.h"
#include "Files/Support/Support_DataStructures_List.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

constexpr int32_t kKeyCount = 1000000;
constexpr int32_t kGridSide = 1000;
constexpr int kBenchHeapThreshold = 1 << 30;

RValue BenchNumber(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

// Distinct keys, as numbers and as texts, in insertion order and in another order for lookups.
struct BenchKeys {
    std::vector<double> numbers;
    std::vector<RValue> numberValues;  // the same numbers as number values
    std::vector<double> numberLookups;
    std::vector<std::string> texts;
    std::vector<RValue> textValues;  // the same texts as string values
    std::vector<size_t> lookupOrder;
};

const BenchKeys& Keys() {
    static BenchKeys keys = [] {
        BenchKeys made;
        std::mt19937 random(42);
        for (int32_t i = 0; i < kKeyCount; ++i) {
            made.numbers.push_back(i * 1.5 + 0.25);
            made.numberValues.push_back(BenchNumber(made.numbers.back()));
            made.texts.push_back("key_" + std::to_string(random()) + "_" + std::to_string(i));
            RValue text;
            RValue_InitUndefined(&text);
            RValue_InitString(&text, made.texts.back().c_str());
            made.textValues.push_back(text);
            made.lookupOrder.push_back(static_cast<size_t>(i));
        }
        std::shuffle(made.lookupOrder.begin(), made.lookupOrder.end(), random);
        for (size_t i : made.lookupOrder) made.numberLookups.push_back(made.numbers[i]);
        return made;
    }();
    return keys;
}

// ---- Maps ----

void MapSetNumbers(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        CDS_Map map;
        for (double key : keys.numbers) {
            const RValue k = BenchNumber(key), v = BenchNumber(key);
            map.Set(&k, &v);
        }
        benchmark::DoNotOptimize(map.Size());
    }
}

void MapSetNumbers_unordered_map(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        std::unordered_map<double, RValue> map;
        for (double key : keys.numbers) map.insert_or_assign(key, BenchNumber(key));
        benchmark::DoNotOptimize(map.size());
    }
}

void MapFindNumbers(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    CDS_Map map;
    for (double key : keys.numbers) {
        const RValue k = BenchNumber(key);
        map.Set(&k, &k);
    }
    for (auto _ : state) {
        double sum = 0;
        for (double key : keys.numberLookups) {
            const RValue k = BenchNumber(key);
            sum += map.Find(&k)->value.real;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void MapFindNumbers_unordered_map(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    std::unordered_map<double, RValue> map;
    for (double key : keys.numbers) map.insert_or_assign(key, BenchNumber(key));
    for (auto _ : state) {
        double sum = 0;
        for (double key : keys.numberLookups) sum += map.find(key)->second.real;
        benchmark::DoNotOptimize(sum);
    }
}

void MapSetTexts(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        CDS_Map map;
        for (const RValue& key : keys.textValues) map.Set(&key, &key);
        benchmark::DoNotOptimize(map.Size());
    }
}

void MapSetTexts_unordered_map(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        std::unordered_map<std::string, RValue> map;
        for (size_t i = 0; i < keys.texts.size(); ++i) map.insert_or_assign(keys.texts[i], keys.textValues[i]);
        benchmark::DoNotOptimize(map.size());
    }
}

void MapExistsTexts(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    CDS_Map map;
    for (const RValue& key : keys.textValues) map.Set(&key, &key);
    for (auto _ : state) {
        int64_t found = 0;
        for (size_t i : keys.lookupOrder) found += map.Exists(&keys.textValues[i]) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}

void MapExistsTexts_unordered_map(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    std::unordered_map<std::string, RValue> map;
    for (size_t i = 0; i < keys.texts.size(); ++i) map.insert_or_assign(keys.texts[i], keys.textValues[i]);
    for (auto _ : state) {
        int64_t found = 0;
        for (size_t i : keys.lookupOrder) found += map.count(keys.texts[i]);
        benchmark::DoNotOptimize(found);
    }
}

// ---- Lists ----

// Both sides append the same ready-made values, so neither pays for building them.
void ListAdd(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        CDS_List list;
        for (const RValue& value : keys.numberValues) list.Add(&value);
        benchmark::DoNotOptimize(list.m_items);
    }
}

void ListAdd_vector(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    for (auto _ : state) {
        std::vector<RValue> list;
        for (const RValue& value : keys.numberValues) list.push_back(value);
        benchmark::DoNotOptimize(list.data());
    }
}

void ListSort(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    CDS_List list;
    for (auto _ : state) {
        state.PauseTiming();
        list.Clear();
        for (double key : keys.numberLookups) {
            const RValue v = BenchNumber(key);
            list.Add(&v);
        }
        state.ResumeTiming();
        list.Sort(true);
        benchmark::DoNotOptimize(list.m_items);
    }
}

void ListSort_std_sort(benchmark::State& state) {
    const BenchKeys& keys = Keys();
    std::vector<RValue> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        for (double key : keys.numberLookups) list.push_back(BenchNumber(key));
        state.ResumeTiming();
        std::sort(list.begin(), list.end(), [](const RValue& a, const RValue& b) {
            return RValue_Compare(&a, &b, g_DsPrecision, false) < 0;
        });
        benchmark::DoNotOptimize(list.data());
    }
}

// ---- Grids ----

CDS_Grid& BenchGrid() {
    static CDS_Grid grid(kGridSide, kGridSide);
    return grid;
}

std::vector<RValue>& PlainCells() {
    static std::vector<RValue> cells(static_cast<size_t>(kGridSide) * kGridSide, BenchNumber(0));
    return cells;
}

void GridSetRegion(benchmark::State& state) {
    const RValue value = BenchNumber(3);
    for (auto _ : state) BenchGrid().RegionOp(DS_CELL_SET, 0, 0, kGridSide - 1, kGridSide - 1, &value);
    benchmark::DoNotOptimize(BenchGrid().m_cells);
}

void GridSetRegion_loop(benchmark::State& state) {
    const RValue value = BenchNumber(3);
    std::vector<RValue>& cells = PlainCells();
    for (auto _ : state) {
        for (RValue& cell : cells) DS_CellOp(DS_CELL_SET, &cell, &value);
        benchmark::DoNotOptimize(cells.data());
    }
}

void GridAddRegion(benchmark::State& state) {
    const RValue value = BenchNumber(0.5);
    for (auto _ : state) BenchGrid().RegionOp(DS_CELL_ADD, 0, 0, kGridSide - 1, kGridSide - 1, &value);
    benchmark::DoNotOptimize(BenchGrid().m_cells);
}

void GridAddRegion_loop(benchmark::State& state) {
    const RValue value = BenchNumber(0.5);
    std::vector<RValue>& cells = PlainCells();
    for (auto _ : state) {
        for (RValue& cell : cells) DS_CellOp(DS_CELL_ADD, &cell, &value);
        benchmark::DoNotOptimize(cells.data());
    }
}

void GridSum(benchmark::State& state) {
    for (auto _ : state) {
        RValue sum = BenchNumber(0);
        BenchGrid().RegionSum(&sum, 0, 0, kGridSide - 1, kGridSide - 1);
        benchmark::DoNotOptimize(sum.real);
    }
}

void GridSum_loop(benchmark::State& state) {
    const std::vector<RValue>& cells = PlainCells();
    for (auto _ : state) {
        double sum = 0;
        for (const RValue& cell : cells) sum += cell.kind == KIND_NUMBER ? cell.real : RValue_ToReal(&cell);
        benchmark::DoNotOptimize(sum);
    }
}

void GridValueSearch(benchmark::State& state) {
    const RValue missing = BenchNumber(-1);
    for (auto _ : state) {
        RValue found = BenchNumber(0);
        BenchGrid().RegionValueExists(&found, 0, 0, kGridSide - 1, kGridSide - 1, &missing);
        benchmark::DoNotOptimize(found.real);
    }
}

void GridValueSearch_loop(benchmark::State& state) {
    const RValue missing = BenchNumber(-1);
    const std::vector<RValue>& cells = PlainCells();
    for (auto _ : state) {
        bool found = false;
        for (const RValue& cell : cells) {
            if (RValue_Compare(&cell, &missing, g_DsPrecision, false) == 0) {
                found = true;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

constexpr int kBenchRepetitions = 5;

}  // namespace

#define QK_DS_BENCH(name) BENCHMARK(name)->Repetitions(kBenchRepetitions)->Unit(benchmark::kMillisecond)
QK_DS_BENCH(MapSetNumbers);
QK_DS_BENCH(MapSetNumbers_unordered_map);
QK_DS_BENCH(MapFindNumbers);
QK_DS_BENCH(MapFindNumbers_unordered_map);
QK_DS_BENCH(MapSetTexts);
QK_DS_BENCH(MapSetTexts_unordered_map);
QK_DS_BENCH(MapExistsTexts);
QK_DS_BENCH(MapExistsTexts_unordered_map);
QK_DS_BENCH(ListAdd);
QK_DS_BENCH(ListAdd_vector);
QK_DS_BENCH(ListSort);
QK_DS_BENCH(ListSort_std_sort);
QK_DS_BENCH(GridSetRegion);
QK_DS_BENCH(GridSetRegion_loop);
QK_DS_BENCH(GridAddRegion);
QK_DS_BENCH(GridAddRegion_loop);
QK_DS_BENCH(GridSum);
QK_DS_BENCH(GridSum_loop);
QK_DS_BENCH(GridValueSearch);
QK_DS_BENCH(GridValueSearch_loop);
#undef QK_DS_BENCH

int main(int argc, char** argv) {
    // glibc moves its threshold for serving large blocks from fresh mappings each time such a
    // block is freed, so a case's blocks would come from warm heap memory or from fresh pages
    // (a page fault per 4 KB touched) depending on which cases ran before it and on the sizes
    // they freed. Fixing the threshold above every block used here, and keeping freed memory,
    // gives every case the same warm heap whatever runs first.
    mallopt(M_MMAP_THRESHOLD, kBenchHeapThreshold);
    mallopt(M_TRIM_THRESHOLD, kBenchHeapThreshold);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime as a multiple of the standard library doing the same work (goal in brackets):\n");
    BenchRatioReporter::PrintColumnHeads();
    const struct {
        const char* name;
        const char* baseline;
        const char* label;
    } pairs[] = {
        {"MapSetNumbers", "MapSetNumbers_unordered_map", "MapSetNumbers (1.5x)"},
        {"MapFindNumbers", "MapFindNumbers_unordered_map", "MapFindNumbers (1.5x)"},
        {"MapSetTexts", "MapSetTexts_unordered_map", "MapSetTexts (1.5x)"},
        {"MapExistsTexts", "MapExistsTexts_unordered_map", "MapExistsTexts (1.5x)"},
        {"ListAdd", "ListAdd_vector", "ListAdd (2x)"},
        {"ListSort", "ListSort_std_sort", "ListSort (1.5x)"},
        {"GridSetRegion", "GridSetRegion_loop", "GridSetRegion (1.5x)"},
        {"GridAddRegion", "GridAddRegion_loop", "GridAddRegion (1.5x)"},
        {"GridSum", "GridSum_loop", "GridSum (1.5x)"},
        {"GridValueSearch", "GridValueSearch_loop", "GridValueSearch (1.5x)"},
    };
    for (const auto& pair : pairs) reporter.PrintRatio(pair.name, pair.baseline, pair.label);
    benchmark::Shutdown();
    return 0;
}
