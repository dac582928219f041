// json_parse followed by json_stringify of a 10 MB document through the builtins, next to
// json-c alone parsing the same text and writing the tree it parsed. Both free what they built
// in every iteration (the builtins' structs and arrays by a full collection, outside the timed
// part). After the runs the program prints the builtins' time as a multiple of json-c's,
// min / median / max over the repetitions (goal: 2x).
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

#include "Bench_RatioReporter.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_File.h"
#include "Platform/QKObjectBase.h"

namespace {

// About ten megabytes of records with numbers, strings, nested arrays and objects.
const std::string& JsonBench_Document() {
    static const std::string text = [] {
        std::string document = "[";
        for (int i = 0; document.size() < (10u << 20); ++i) {
            if (i > 0) document += ",";
            document += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(i) +
                        "\",\"score\":" + std::to_string(i * 0.25) +
                        ",\"tags\":[\"red\",\"green\",true,null],\"pos\":{\"x\":" +
                        std::to_string(i % 640) + ",\"y\":" + std::to_string(i % 480) + "}}";
        }
        return document + "]";
    }();
    return text;
}

void JsonC_ParseAndWrite(benchmark::State& state) {
    const std::string& text = JsonBench_Document();
    for (auto _ : state) {
        json_object* tree = json_tokener_parse(text.c_str());
        const char* written = json_object_to_json_string(tree);
        benchmark::DoNotOptimize(written);
        json_object_put(tree);
    }
}

void Builtins_ParseAndStringify(benchmark::State& state) {
    GC_SetEnabled(true);
    QKObjectBase* global = QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false);
    GC_SetGlobalObject(global);
    Function_FreeTable();
    File_RegisterBuiltins();
    const int32_t parse = Function_FindBuiltin("json_parse");
    const int32_t stringify = Function_FindBuiltin("json_stringify");
    RValue text;
    RValue_InitString(&text, JsonBench_Document().c_str());
    text.flags = 0;
    RValue* parseArgs[] = {&text};
    for (auto _ : state) {
        ScopedRValue parsed;
        Builtin_Call(nullptr, nullptr, &parsed.value, 1, parse, parseArgs);
        RValue* stringifyArgs[] = {&parsed.value};
        ScopedRValue written;
        Builtin_Call(nullptr, nullptr, &written.value, 1, stringify, stringifyArgs);
        benchmark::DoNotOptimize(RValue_GetCString(&written.value));
        state.PauseTiming();
        RValue_Free(&parsed.value);
        RValue_Free(&written.value);
        GC_CollectNow();
        state.ResumeTiming();
    }
    RValue_Free(&text);
    Function_FreeTable();
}

BENCHMARK(JsonC_ParseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(Builtins_ParseAndStringify)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("JsonC_ParseAndWrite",
                         "json_parse + json_stringify of 10 MB as a multiple of json-c alone (goal: 2x):");
    benchmark::Shutdown();
    return 0;
}
