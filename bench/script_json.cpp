// JSON.parse followed by JSON.stringify of a 1 MB document through the script-object runtime,
// next to json-c alone parsing the same text and writing the tree it parsed. Both free what
// they built in every iteration (the runtime's objects by a full collection). After the runs
// the program prints the runtime's time as a multiple of json-c's, min / median / max over the
// repetitions.
#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

#include "Bench_RatioReporter.h"
#include "Bench_ScriptRuntime.h"
#include "Files/Code/Code_String.h"

namespace {

// About a megabyte of records with numbers, strings, nested arrays and objects.
const std::string& ScriptJsonDocument() {
    static const std::string text = [] {
        std::string document = "[";
        for (int i = 0; document.size() < (1u << 20); ++i) {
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
    const std::string& text = ScriptJsonDocument();
    for (auto _ : state) {
        json_object* tree = json_tokener_parse(text.c_str());
        const char* written = json_object_to_json_string(tree);
        benchmark::DoNotOptimize(written);
        json_object_put(tree);
    }
}

void Script_ParseAndStringify(benchmark::State& state) {
    static BenchScriptRuntime runtime;
    const RValue json = BenchScriptRuntime::Member(runtime.Global(), "JSON");
    const RValue parse = BenchScriptRuntime::Member(json.object, "parse");
    const RValue stringify = BenchScriptRuntime::Member(json.object, "stringify");
    RValue text;
    RValue_InitString(&text, ScriptJsonDocument().c_str());
    text.flags = 0;
    for (auto _ : state) {
        ScopedRValue parsed;
        BenchScriptRuntime::Call(parse, json.object, &parsed.value, 1, &text);
        ScopedRValue written;
        BenchScriptRuntime::Call(stringify, json.object, &written.value, 1, &parsed.value);
        benchmark::DoNotOptimize(RValue_GetCString(&written.value));
        state.PauseTiming();
        RValue_Free(&parsed.value);
        RValue_Free(&written.value);
        GC_CollectNow();
        state.ResumeTiming();
    }
    RValue_Free(&text);
}

BENCHMARK(JsonC_ParseAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(Script_ParseAndStringify)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("JsonC_ParseAndWrite",
                         "JSON.parse + JSON.stringify of 1 MB as a multiple of json-c alone (goal: 3x):");
    benchmark::Shutdown();
    return 0;
}
