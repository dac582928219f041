// Property reads and assignments on a script object (JS_GetProperty, JS_PutProperty on an
// existing writable property) next to std::unordered_map<std::string, double> lookups and
// stores, with 8 and with 64 properties. After the runs the program prints each script-object
// time as a multiple of the map's.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Property.h"
#include "Files/ScriptObjects/JS_Runtime.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int kPropertyRepetitions = 10;

std::vector<std::string> Names(int64_t count) {
    std::vector<std::string> names;
    for (int64_t i = 0; i < count; ++i) names.push_back("property" + std::to_string(i));
    return names;
}

RValue Number(double real) {
    RValue value{};
    value.kind = KIND_NUMBER;
    value.real = real;
    return value;
}

QKObjectBase* ObjectWith(const std::vector<std::string>& names) {
    JS_Runtime_InstallHooks();
    QKObjectBase* object = JS_NewPlainObject();
    for (size_t i = 0; i < names.size(); ++i) {
        RValue value = Number(double(i));
        value.flags = 7;
        JS_DefineOwnProperty(object, names[i].c_str(), &value, false);
    }
    return object;
}

void MapGet(benchmark::State& state) {
    const std::vector<std::string> names = Names(state.range(0));
    std::unordered_map<std::string, double> map;
    for (size_t i = 0; i < names.size(); ++i) map[names[i]] = double(i);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(names[i])->second);
        if (++i == names.size()) i = 0;
    }
}

void ObjectGet(benchmark::State& state) {
    const std::vector<std::string> names = Names(state.range(0));
    QKObjectBase* object = ObjectWith(names);
    size_t i = 0;
    RValue out;
    for (auto _ : state) {
        JS_GetProperty(object, &out, names[i].c_str());
        benchmark::DoNotOptimize(out.real);
        if (++i == names.size()) i = 0;
    }
}

void MapPut(benchmark::State& state) {
    const std::vector<std::string> names = Names(state.range(0));
    std::unordered_map<std::string, double> map;
    for (size_t i = 0; i < names.size(); ++i) map[names[i]] = double(i);
    size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        map[names[i]] = value;
        value += 1.0;
        if (++i == names.size()) i = 0;
    }
    benchmark::DoNotOptimize(map);
}

void ObjectPut(benchmark::State& state) {
    const std::vector<std::string> names = Names(state.range(0));
    QKObjectBase* object = ObjectWith(names);
    size_t i = 0;
    double value = 0;
    for (auto _ : state) {
        const RValue number = Number(value);
        JS_PutProperty(object, &number, names[i].c_str(), false);
        value += 1.0;
        if (++i == names.size()) i = 0;
    }
}

BENCHMARK(MapGet)->Arg(8)->Arg(64);
BENCHMARK(ObjectGet)->Arg(8)->Arg(64);
BENCHMARK(MapPut)->Arg(8)->Arg(64);
BENCHMARK(ObjectPut)->Arg(8)->Arg(64);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kPropertyRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nScript-object time as a multiple of std::unordered_map<std::string, double>:\n");
    BenchRatioReporter::PrintColumnHeads();
    for (const char* operation : {"Get", "Put"}) {
        for (const char* count : {"8", "64"}) {
            const std::string label = std::string(operation) + ", " + count + " properties";
            reporter.PrintRatio(std::string("Object") + operation + "/" + count,
                                std::string("Map") + operation + "/" + count, label.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}
