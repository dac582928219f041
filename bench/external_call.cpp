// Cost of external_call on a native two-number addition next to a builtin doing the same
// addition through the dispatcher; both are also printed as multiples of a direct typed call of
// the library function (goal: external_call at most 1.5x the builtin).
//
// Every case adds the same two numbers for real: the direct call goes through a function
// pointer the optimiser cannot see through, and every result is kept.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Files/Code/Code_Function.h"
#include "Files/Extension/Extension_DLL.h"
#include "Files/Function/Function_External.h"
#include "Files/IO/IO_GameData.h"
#include "Win32/Win32_Platform.h"

namespace {

constexpr int kExternalCallRepetitions = 10;

RValue ExternalBenchNumber(double real) {
    RValue value{};
    value.kind = KIND_NUMBER;
    value.real = real;
    return value;
}

[[gnu::noinline]] void ExternalBenchAddTwo(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    result->kind = KIND_NUMBER;
    result->real = argc == 2 ? args[0].real + args[1].real : 0.0;
}

// A program folder in a temporary folder with the test library in it.
class ExternalBenchFolder {
public:
    ExternalBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qk_extbench_XXXXXX").string();
        m_path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::copy_file(EXTCALL_TESTLIB_PATH, m_path + "/extcall.so");
        g_GameData.gameFilePath = m_path + "/data.win";
        Platform_ResetGamePaths();
    }
    ~ExternalBenchFolder() {
        DLL_FreeAll();
        g_GameData.gameFilePath.clear();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string Library() const { return m_path + "/extcall.so"; }

private:
    std::string m_path;
};

void DirectTypedCall(benchmark::State& state) {
    ExternalBenchFolder folder;
    void* library = dlopen(folder.Library().c_str(), RTLD_NOW | RTLD_LOCAL);
    auto add = reinterpret_cast<double (*)(double, double)>(dlsym(library, "extcall_add"));
    double a = 1.0, b = 2.0, sum = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(add);
        benchmark::DoNotOptimize(a);
        sum = add(a, b);
        benchmark::DoNotOptimize(sum);
    }
    dlclose(library);
}

void BuiltinAddition(benchmark::State& state) {
    Function_FreeTable();
    Function_Add("add_two", ExternalBenchAddTwo, 2);
    int32_t id = -1;
    Code_FindFunction("add_two", &id);
    RValue a = ExternalBenchNumber(1), b = ExternalBenchNumber(2);
    RValue* args[2] = {&a, &b};
    RValue result = ExternalBenchNumber(0);
    for (auto _ : state) {
        Builtin_Call(nullptr, nullptr, &result, 2, id, args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    Function_FreeTable();
}

void ExternalCall(benchmark::State& state) {
    ExternalBenchFolder folder;
    Function_FreeTable();
    Function_Add("external_call", F_external_call, -1);
    int32_t id = -1;
    Code_FindFunction("external_call", &id);
    const bool numbers[kDLLFlagPositions] = {};
    RValue function = ExternalBenchNumber(DLL_Define("extcall.so", "extcall_add", 0, 2, numbers, false));
    RValue a = ExternalBenchNumber(1), b = ExternalBenchNumber(2);
    RValue* args[3] = {&function, &a, &b};
    RValue result = ExternalBenchNumber(0);
    for (auto _ : state) {
        Builtin_Call(nullptr, nullptr, &result, 3, id, args);
        benchmark::DoNotOptimize(result);
        benchmark::ClobberMemory();
    }
    if (result.real != 3.0) state.SkipWithError("external_call did not add");
    Function_FreeTable();
}

}  // namespace

BENCHMARK(DirectTypedCall);
BENCHMARK(BuiltinAddition);
BENCHMARK(ExternalCall);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kExternalCallRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("DirectTypedCall", "Time per call as a multiple of a direct typed call of the library function:");
    reporter.PrintRatios("BuiltinAddition", "Time per call as a multiple of the builtin addition (goal for ExternalCall: 1.5x):");
    benchmark::Shutdown();
    return 0;
}
