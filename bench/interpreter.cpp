// Cost of the bytecode interpreter next to the same work compiled through the facade, both next to
// a plain C++ loop: summing 10 million numbers, and calling a script 1 million times. After the
// runs the program prints each time as a multiple of its plain loop (goal: bytecode within 10x of
// the facade for both).
//
// Every case does the same real work: the loop counter and the running sum are values of the
// kind the case works with, every sum is checked, and the plain loops keep their sum and counter
// in memory (DoNotOptimize each round) so that the optimiser folds nothing to a constant.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_Facade.h"
#include "Files/Code/VM_Exec.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/Run/Run_GlobalObject.h"
#include "Files/Script/Script_Main.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Assembler.h"

TSL_USES_SCRIPT(bench_identity);
TSL_SCRIPT(bench_identity) { return args[0]; }

namespace {

constexpr int kInterpreterRepetitions = 5;
constexpr int32_t kSumCount = 10000000;
constexpr int32_t kCallCount = 1000000;

// The expected sums: 0 + 1 + ... + (n - 1).
constexpr double kSumExpected = static_cast<double>(kSumCount) * (kSumCount - 1) / 2;
constexpr double kCallExpected = static_cast<double>(kCallCount) * (kCallCount - 1) / 2;

const char* const kBytecodeSum = R"(
  push.d 0
  pop.v.d local.total
  push.d 0
  pop.v.d local.i
loop:
  pushloc.v local.i
  push.d 10000000
  set.d.v lt
  bf done
  pushloc.v local.i
  pushloc.v local.total
  add.v.v
  pop.v.v local.total
  push.d 1
  pushloc.v local.i
  add.v.d
  pop.v.v local.i
  b loop
done:
  pushloc.v local.total
  ret.v
)";

const char* const kBytecodeCalls = R"(
  push.d 0
  pop.v.d local.total
  push.d 0
  pop.v.d local.i
loop:
  pushloc.v local.i
  push.d 1000000
  set.d.v lt
  bf done
  pushloc.v local.i
  call.i identity 1
  pushloc.v local.total
  add.v.v
  pop.v.v local.total
  push.d 1
  pushloc.v local.i
  add.v.d
  pop.v.v local.i
  b loop
done:
  pushloc.v local.total
  ret.v
)";

struct InterpreterGame {
    InterpreterGame() {
        datafile::GameDataDescription game;
        game.header.bytecodeVersion = 17;
        game.code.push_back(datafile::DataFile_AssembleEntry("tsl_Script_identity", "push.v argpos.#0\nret.v", game, 1));
        game.scripts.push_back({"identity", 0, false});
        game.code.push_back(datafile::DataFile_AssembleEntry("bench_sum", kBytecodeSum, game));
        game.code.push_back(datafile::DataFile_AssembleEntry("bench_calls", kBytecodeCalls, game));
        const std::vector<uint8_t> bytes = datafile::DataFile_Build(game);
        Script_RegisterLoader();
        Run_InstallGlobalObjectHook();
        uint8_t* image = GameData_LoadFromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        loaded = Header_ReadEarly(image, static_cast<uint32_t>(bytes.size()), {}) && LoadGameData({});
        VM_Init();
        loaded = loaded && VM_PatchFunctionCalls() && Script_PrepareAll();
        sum = Code_GetByIndex(Code_Add(1, 0));
        calls = Code_GetByIndex(Code_Add(2, 0));
        // The facade's script, called by its slot like compiled game code calls scripts.
        const int32_t index = Script_Add("tsl_Script_bench_identity", -1);
        Script_GetByIndex(index)->m_compiled = &compiledIdentity;
        *fn::bench_identity.IdSlot() = SCRIPT_ID_BASE + index;
    }
    CompiledScriptEntry compiledIdentity{"tsl_Script_bench_identity", tsl_Script_bench_identity, nullptr};
    bool loaded = false;
    CCode* sum = nullptr;
    CCode* calls = nullptr;
};

InterpreterGame& TheInterpreterGame() {
    static InterpreterGame* game = new InterpreterGame();
    return *game;
}

void CheckSum(benchmark::State& state, double sum, double expected) {
    if (sum != expected) state.SkipWithError("the sum is wrong");
}

void PlainSumLoop(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0;
        for (double i = 0; i < kSumCount; i += 1) {
            total += i;
            benchmark::DoNotOptimize(total);
            benchmark::DoNotOptimize(i);
        }
        CheckSum(state, total, kSumExpected);
    }
}

void FacadeSumLoop(benchmark::State& state) {
    tsl::Frame frame("bench_sum", nullptr, nullptr);
    for (auto _ : state) {
        tsl::Value total = 0;
        for (tsl::Value i = 0; i < kSumCount; i += 1) total += i;
        CheckSum(state, total.Real(), kSumExpected);
    }
}

void BytecodeSumLoop(benchmark::State& state) {
    InterpreterGame& game = TheInterpreterGame();
    if (!game.loaded) state.SkipWithError("the game did not load");
    for (auto _ : state) {
        RValue result;
        RValue_InitUndefined(&result);
        Code_Execute(nullptr, nullptr, game.sum, &result, 0);
        CheckSum(state, result.real, kSumExpected);
    }
}

[[gnu::noinline]] double PlainIdentity(double value) {
    benchmark::DoNotOptimize(value);
    return value;
}

void PlainCallLoop(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0;
        for (double i = 0; i < kCallCount; i += 1) {
            total += PlainIdentity(i);
            benchmark::DoNotOptimize(total);
        }
        CheckSum(state, total, kCallExpected);
    }
}

void FacadeCallLoop(benchmark::State& state) {
    TheInterpreterGame();
    tsl::Frame frame("bench_calls", nullptr, nullptr);
    for (auto _ : state) {
        tsl::Value total = 0;
        for (tsl::Value i = 0; i < kCallCount; i += 1) total += fn::bench_identity(i);
        CheckSum(state, total.Real(), kCallExpected);
    }
}

void BytecodeCallLoop(benchmark::State& state) {
    InterpreterGame& game = TheInterpreterGame();
    if (!game.loaded) state.SkipWithError("the game did not load");
    for (auto _ : state) {
        RValue result;
        RValue_InitUndefined(&result);
        Code_Execute(nullptr, nullptr, game.calls, &result, 0);
        CheckSum(state, result.real, kCallExpected);
    }
}

}  // namespace

BENCHMARK(PlainSumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(FacadeSumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BytecodeSumLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCallLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(FacadeCallLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BytecodeCallLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kInterpreterRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("PlainSumLoop", "Summing 10 million numbers, as a multiple of a plain C++ loop:", "Sum");
    reporter.PrintRatios("PlainCallLoop", "Calling a script 1 million times, as a multiple of a plain C++ loop:", "Call");
    std::printf("\nBytecode as a multiple of the same work compiled through the facade (goal: 10x or less):\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("BytecodeSumLoop", "FacadeSumLoop", "summing 10 million numbers");
    reporter.PrintRatio("BytecodeCallLoop", "FacadeCallLoop", "calling a script 1 million times");
    benchmark::Shutdown();
    return 0;
}
