// A console reporter that also keeps every repetition's time per iteration of each benchmark, so
// that a program can print its results after the runs as multiples of a baseline, each with its
// spread over the repetitions: min / median / max.
//
// How a ratio's spread is formed: repetitions of two benchmarks never run at the same moment
// (all repetitions of one benchmark run before the next one starts, or in random order under
// --benchmark_enable_random_interleaving), so repetition i of a benchmark has no particular
// partner among the baseline's. Every repetition of the benchmark is therefore divided by every
// repetition of the baseline, and the min / median / max of those N x M ratios are printed: the
// min and max are the widest spread the samples allow (fastest run over slowest baseline run,
// and the reverse), the median the typical ratio.
//
// Times are CPU time per iteration, or real time for benchmarks measured in real time
// (UseRealTime, UseManualTime). A program sets its repetitions with BenchRatio_Initialize (a
// default for every benchmark, overridden by --benchmark_repetitions) or with ->Repetitions(n)
// on a benchmark; names given to the functions below leave out the "repeats:n" part either way.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Initialises Google Benchmark with `repetitions` repetitions of every benchmark unless the
// command line gives --benchmark_repetitions. Leaves in argc/argv what it did not recognise.
inline void BenchRatio_Initialize(int* argc, char** argv, int repetitions) {
    static std::string defaultFlag;
    static std::vector<char*> arguments;
    defaultFlag = "--benchmark_repetitions=" + std::to_string(repetitions);
    arguments.assign(argv, argv + *argc);
    // The default goes first: a repetition count on the command line comes later and wins.
    arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), defaultFlag.data());
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    for (int i = 0; i < count; ++i) argv[i] = arguments[static_cast<size_t>(i)];
    argv[count] = nullptr;
    *argc = count;
}

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    struct Spread {
        double min = 0.0;
        double median = 0.0;
        double max = 0.0;
        size_t samples = 0;  // 0: nothing to report
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
            benchmark::BenchmarkName key = run.run_name;
            key.repetitions.clear();
            const std::string name = key.str();
            Samples& samples = m_samples[name];
            if (samples.seconds.empty()) m_order.push_back(name);
            const bool realTime = !run.run_name.time_type.empty();
            const double accumulated = realTime ? run.real_accumulated_time : run.cpu_accumulated_time;
            samples.seconds.push_back(accumulated / static_cast<double>(run.iterations));
            samples.inUnit.push_back(realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Every benchmark's time as a multiple of the baseline's, under the given heading.
    void PrintRatios(const char* baseline, const char* heading) const { PrintRatios(baseline, heading, ""); }

    // The same for the benchmarks whose names contain `only` (and the baseline is always usable,
    // whether or not its name contains it).
    void PrintRatios(const std::string& baseline, const char* heading, const std::string& only) const {
        if (Seconds(baseline).empty()) return;
        std::printf("\n%s\n", heading);
        PrintColumnHeads();
        for (const std::string& name : m_order) {
            if (name.find(only) != std::string::npos) PrintRatio(name, baseline, name.c_str());
        }
    }

    // One line: `label`, then min / median / max of name's time over baseline's, and the number
    // of repetitions of each. Nothing when either has no time.
    void PrintRatio(const std::string& name, const std::string& baseline, const char* label) const {
        const Spread ratio = RatioOf(name, baseline);
        if (ratio.samples == 0) return;
        std::printf("  %-*s %8.2fx %8.2fx %8.2fx   (%zu x %zu repetitions)\n", kLabelWidth, label, ratio.min,
                    ratio.median, ratio.max, Seconds(name).size(), Seconds(baseline).size());
    }

    // The column heads matching PrintRatio's lines.
    static void PrintColumnHeads() { std::printf("  %-*s %9s %9s %9s\n", kLabelWidth, "", "min", "median", "max"); }

    // min / median / max of the ratio of name's time to baseline's over every pair of their
    // repetitions; samples 0 when either did not run.
    Spread RatioOf(const std::string& name, const std::string& baseline) const {
        std::vector<double> ratios;
        for (double time : Seconds(name)) {
            for (double base : Seconds(baseline)) {
                if (base > 0.0) ratios.push_back(time / base);
            }
        }
        return SpreadOfValues(std::move(ratios));
    }

    // min / median / max of a benchmark's time per iteration over its repetitions, in the
    // benchmark's own unit.
    Spread SpreadOf(const std::string& name) const {
        const auto found = m_samples.find(name);
        return SpreadOfValues(found != m_samples.end() ? found->second.inUnit : std::vector<double>{});
    }

    // A benchmark's median time per iteration in its own unit, or 0 when it did not run.
    double TimeOf(const std::string& name) const { return SpreadOf(name).median; }

private:
    static constexpr int kLabelWidth = 32;

    struct Samples {
        std::vector<double> seconds;  // per repetition, seconds per iteration
        std::vector<double> inUnit;   // the same in the benchmark's unit
    };

    const std::vector<double>& Seconds(const std::string& name) const {
        static const std::vector<double> none;
        const auto found = m_samples.find(name);
        return found != m_samples.end() ? found->second.seconds : none;
    }

    static Spread SpreadOfValues(std::vector<double> values) {
        Spread spread;
        if (values.empty()) return spread;
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        spread.min = values.front();
        spread.max = values.back();
        spread.median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
        spread.samples = values.size();
        return spread;
    }

    std::map<std::string, Samples> m_samples;
    std::vector<std::string> m_order;  // names in the order they first ran
};
