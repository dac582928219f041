// Cost of writing and reading 10 million buffer_u32 values through IBuffer::Write and
// IBuffer::Read, next to a plain loop that converts each number and copies its four bytes with
// memcpy, then copies them back and makes the value. After the runs the program prints the
// buffer's time as a multiple of the plain loop's.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"

namespace {

constexpr int32_t kBufferRwCount = 10'000'000;
constexpr const char* kBufferRwBaseline = "PlainConvertAndCopy";
constexpr int kBufferRwRepetitions = 5;

RValue BufferRwNumber(double real) {
    RValue value;
    value.real = real;
    value.flags = 0;
    value.kind = KIND_NUMBER;
    return value;
}

void PlainConvertAndCopy(benchmark::State& state) {
    std::vector<uint8_t> block(static_cast<size_t>(kBufferRwCount) * 4);
    for (auto _ : state) {
        RValue value = BufferRwNumber(0);
        for (int32_t i = 0; i < kBufferRwCount; ++i) {
            value.real = i;
            const uint32_t word = Real_TruncateToUint32(value.real);
            std::memcpy(block.data() + static_cast<size_t>(i) * 4, &word, 4);
        }
        benchmark::ClobberMemory();
        int64_t sum = 0;
        for (int32_t i = 0; i < kBufferRwCount; ++i) {
            uint32_t word;
            std::memcpy(&word, block.data() + static_cast<size_t>(i) * 4, 4);
            RValue out;
            out.i64 = word;
            out.flags = 0;
            out.kind = KIND_INT64;
            benchmark::DoNotOptimize(out);
            sum += out.i64;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBufferRwCount);
}

void BufferWriteAndRead(benchmark::State& state) {
    Buffer_Standard buffer(kBufferRwCount * 4, BUFFER_FIXED, 1);
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        RValue value = BufferRwNumber(0);
        for (int32_t i = 0; i < kBufferRwCount; ++i) {
            value.real = i;
            buffer.Write(BUFFER_U32, &value);
        }
        benchmark::ClobberMemory();
        buffer.Seek(BUFFER_SEEK_START, 0);
        int64_t sum = 0;
        RValue out = BufferRwNumber(0);
        for (int32_t i = 0; i < kBufferRwCount; ++i) {
            buffer.Read(BUFFER_U32, &out);
            benchmark::DoNotOptimize(out);
            sum += out.i64;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBufferRwCount);
}

}  // namespace

BENCHMARK(PlainConvertAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BufferWriteAndRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kBufferRwRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(kBufferRwBaseline, "Time of 10 million u32 writes and reads as a multiple of the plain loop:");
    benchmark::Shutdown();
    return 0;
}
