// Regular expressions of the script-object runtime over a 1 MB subject, next to PCRE alone:
//  - a global RegExp replace through String.prototype.replace, next to a plain pcre_exec loop
//    building the same text;
//  - a search that finds nothing through String.prototype.search, next to one pcre_exec.
// Both sides compile the same pattern with the same options and study it. After the runs the
// program prints each runtime time as a multiple of PCRE's, min / median / max over the
// repetitions.
#include <benchmark/benchmark.h>
#include <pcre.h>

#include <string>

#include "Bench_RatioReporter.h"
#include "Bench_ScriptRuntime.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_RegExp.h"

namespace {

const char kScriptRegexReplacePattern[] = "o[a-z]";
const char kScriptRegexMissingPattern[] = "qz\\d";

const std::string& ScriptRegexSubject() {
    static const std::string text = [] {
        const std::string words = "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do "
                                  "eiusmod tempor incididunt ut labore et dolore magna aliqua. ";
        std::string subject;
        while (subject.size() < (1u << 20)) subject += words;
        return subject;
    }();
    return text;
}

struct ScriptRegexCompiled {
    explicit ScriptRegexCompiled(const char* pattern) {
        const char* error = nullptr;
        int offset = 0;
        code = pcre_compile(pattern, PCRE_JAVASCRIPT_COMPAT, &error, &offset, nullptr);
        extra = pcre_study(code, PCRE_STUDY_EXTRA_NEEDED, &error);
    }
    ~ScriptRegexCompiled() {
        pcre_free_study(extra);
        pcre_free(code);
    }
    pcre* code = nullptr;
    pcre_extra* extra = nullptr;
};

void Pcre_ReplaceLoop(benchmark::State& state) {
    const std::string& subject = ScriptRegexSubject();
    const ScriptRegexCompiled compiled(kScriptRegexReplacePattern);
    const int length = static_cast<int>(subject.size());
    for (auto _ : state) {
        std::string out;
        int vector[30];
        int copied = 0;
        int start = 0;
        while (start <= length &&
               pcre_exec(compiled.code, compiled.extra, subject.c_str(), length, start, 0, vector, 30) >= 0) {
            out.append(subject, static_cast<size_t>(copied), static_cast<size_t>(vector[0] - copied));
            out += "0";
            copied = vector[1];
            start = vector[1] > vector[0] ? vector[1] : vector[1] + 1;
        }
        out.append(subject, static_cast<size_t>(copied), std::string::npos);
        benchmark::DoNotOptimize(out.data());
    }
}

void Pcre_MissingSearch(benchmark::State& state) {
    const std::string& subject = ScriptRegexSubject();
    const ScriptRegexCompiled compiled(kScriptRegexMissingPattern);
    int vector[30];
    for (auto _ : state) {
        const int rc = pcre_exec(compiled.code, compiled.extra, subject.c_str(),
                                 static_cast<int>(subject.size()), 0, 0, vector, 30);
        benchmark::DoNotOptimize(rc);
    }
}

// The runtime, a String object of the subject (made once: it has a property per position) and
// String.prototype's method.
struct ScriptRegexSetup {
    ScriptRegexSetup() {
        RValue text;
        RValue_InitString(&text, ScriptRegexSubject().c_str());
        text.flags = 0;
        RValue stringValue = BenchScriptRuntime::Member(runtime.Global(), "String");
        RValue made;
        RValue_InitUndefined(&made);
        static_cast<CScriptRef*>(stringValue.object)->m_construct(&made, Object_AsSelf(stringValue.object),
                                                                  nullptr, 1, &text);
        subject = made.object;
        GC_AddRootObject(subject);
        RValue_Free(&text);
    }
    RValue RegExp(const char* pattern, const char* flags) {
        RValue arguments[2];
        RValue_InitString(&arguments[0], pattern);
        RValue_InitString(&arguments[1], flags);
        arguments[0].flags = arguments[1].flags = 0;
        RValue made;
        RValue_InitUndefined(&made);
        JS_RegExp_Construct(&made, nullptr, nullptr, 2, arguments);
        GC_AddRootObject(made.object);
        RValue_Free(&arguments[0]);
        RValue_Free(&arguments[1]);
        return made;
    }
    BenchScriptRuntime runtime;
    QKObjectBase* subject = nullptr;
};

ScriptRegexSetup& ScriptRegex() {
    static ScriptRegexSetup setup;
    return setup;
}

void Script_GlobalReplace(benchmark::State& state) {
    ScriptRegexSetup& setup = ScriptRegex();
    const RValue replace = BenchScriptRuntime::Member(setup.subject, "replace");
    RValue arguments[2] = {setup.RegExp(kScriptRegexReplacePattern, "g"), {}};
    RValue_InitString(&arguments[1], "0");
    arguments[1].flags = 0;
    for (auto _ : state) {
        ScopedRValue result;
        BenchScriptRuntime::Call(replace, setup.subject, &result.value, 2, arguments);
        benchmark::DoNotOptimize(RValue_GetCString(&result.value));
    }
    RValue_Free(&arguments[1]);
}

void Script_MissingSearch(benchmark::State& state) {
    ScriptRegexSetup& setup = ScriptRegex();
    const RValue search = BenchScriptRuntime::Member(setup.subject, "search");
    RValue pattern = setup.RegExp(kScriptRegexMissingPattern, "");
    for (auto _ : state) {
        ScopedRValue result;
        BenchScriptRuntime::Call(search, setup.subject, &result.value, 1, &pattern);
        benchmark::DoNotOptimize(result.value.real);
    }
}

BENCHMARK(Pcre_ReplaceLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(Script_GlobalReplace)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pcre_MissingSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(Script_MissingSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTimes over 1 MB as multiples of PCRE alone:\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("Script_GlobalReplace", "Pcre_ReplaceLoop", "global replace (goal 2x)");
    reporter.PrintRatio("Script_MissingSearch", "Pcre_MissingSearch", "failing search (goal 1.2x)");
    benchmark::Shutdown();
    return 0;
}
