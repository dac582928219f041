// Cost of copying, assigning and releasing values (numbers and strings) next to a plain copy of a
// 16-byte struct. Each iteration handles a batch of values; after the runs the program prints
// every benchmark's time as a multiple of the plain struct copy.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Value.h"

namespace {

constexpr int kBatch = 256;
constexpr const char* kBaseline = "PlainStructCopy";
constexpr int kValueCopyRepetitions = 10;

struct Plain16 {
    uint64_t payload;
    uint32_t flags;
    uint32_t kind;
};
static_assert(sizeof(Plain16) == sizeof(RValue));

RValue NumberValue(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

// A batch of string values, each holding its own reference, released at the end.
struct StringBatch {
    explicit StringBatch(const char* prefix) : values(kBatch) {
        for (int i = 0; i < kBatch; ++i) {
            RValue_InitUndefined(&values[i]);
            RValue_SetString(&values[i], (std::string(prefix) + std::to_string(i)).c_str());
        }
    }
    ~StringBatch() {
        for (RValue& value : values) RValue_Free(&value);
    }
    std::vector<RValue> values;
};

void PlainStructCopy(benchmark::State& state) {
    std::vector<Plain16> source(kBatch), target(kBatch);
    for (int i = 0; i < kBatch; ++i) source[i] = {static_cast<uint64_t>(i), 0, KIND_NUMBER};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) target[i] = source[i];
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void AssignNumber(benchmark::State& state) {
    std::vector<RValue> source(kBatch), target(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        source[i] = NumberValue(i);
        target[i] = NumberValue(0);
    }
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) RValue_Assign(&target[i], &source[i]);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void CopyAssignNumber(benchmark::State& state) {
    std::vector<RValue> source(kBatch), target(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        source[i] = NumberValue(i);
        target[i] = NumberValue(0);
    }
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) RValue_CopyAssign(&target[i], &source[i]);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// A temporary's whole life: copied in, then released.
void CopyAndFreeNumber(benchmark::State& state) {
    std::vector<RValue> source(kBatch);
    for (int i = 0; i < kBatch; ++i) source[i] = NumberValue(i);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            RValue temporary;
            RValue_InitUndefined(&temporary);
            RValue_CopyAssign(&temporary, &source[i]);
            benchmark::DoNotOptimize(temporary);
            RValue_Free(&temporary);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Each assignment releases the string the target held and takes a reference to the new one.
void AssignString(benchmark::State& state) {
    StringBatch first("first"), second("second");
    std::vector<RValue> target(kBatch);
    for (RValue& value : target) RValue_InitUndefined(&value);
    bool useFirst = true;
    for (auto _ : state) {
        const std::vector<RValue>& source = useFirst ? first.values : second.values;
        for (int i = 0; i < kBatch; ++i) RValue_Assign(&target[i], &source[i]);
        useFirst = !useFirst;
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    for (RValue& value : target) RValue_Free(&value);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void CopyAndFreeString(benchmark::State& state) {
    StringBatch source("text");
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            RValue temporary;
            RValue_InitUndefined(&temporary);
            RValue_CopyAssign(&temporary, &source.values[i]);
            benchmark::DoNotOptimize(temporary);
            RValue_Free(&temporary);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Making and releasing a new string value: two blocks from the memory manager and back.
void SetAndFreeString(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            RValue temporary;
            RValue_InitUndefined(&temporary);
            RValue_SetString(&temporary, "a short text");
            benchmark::DoNotOptimize(temporary);
            RValue_Free(&temporary);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Console output as usual, plus each run's time kept for the ratios.

}  // namespace

BENCHMARK(PlainStructCopy);
BENCHMARK(AssignNumber);
BENCHMARK(CopyAssignNumber);
BENCHMARK(CopyAndFreeNumber);
BENCHMARK(AssignString);
BENCHMARK(CopyAndFreeString);
BENCHMARK(SetAndFreeString);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kValueCopyRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(kBaseline, "Time per value as a multiple of a plain 16-byte struct copy:");
    benchmark::Shutdown();
    return 0;
}
