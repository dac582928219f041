// A console reporter that also keeps each benchmark's time per iteration, so that a program
// can print its results as multiples of a baseline after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
                m_order.push_back(run.benchmark_name());
                m_repetitions[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Every run's time divided by the baseline run's, under the given heading.
    void PrintRatios(const char* baseline, const char* heading) const {
        const auto base = m_times.find(baseline);
        if (base == m_times.end() || base->second <= 0.0) return;
        std::printf("\n%s\n", heading);
        for (const std::string& name : m_order) {
            std::printf("  %-20s %8.2fx\n", name.c_str(), m_times.at(name) / base->second);
        }
    }

    // A run's time per iteration (CPU time), or 0 when it did not run.
    double TimeOf(const std::string& name) const {
        const auto found = m_times.find(name);
        return found != m_times.end() ? found->second : 0.0;
    }

    // With repetitions: the ratio of each repetition of a benchmark function to the same
    // repetition of its baseline function, as min / median / max, and whether the median stays
    // within the limit.
    void PrintRatioSpread(const std::string& name, const std::string& baseline, double limit) const {
        const auto cases = m_repetitions.find(name);
        const auto bases = m_repetitions.find(baseline);
        if (cases == m_repetitions.end() || bases == m_repetitions.end()) return;
        std::vector<double> ratios;
        for (size_t i = 0; i < cases->second.size() && i < bases->second.size(); ++i) {
            if (bases->second[i] > 0.0) ratios.push_back(cases->second[i] / bases->second[i]);
        }
        if (ratios.empty()) return;
        std::sort(ratios.begin(), ratios.end());
        const double median = ratios[ratios.size() / 2];
        std::printf("  %-28s / %-28s min %5.2fx  median %5.2fx  max %5.2fx  (goal <= %.1fx%s)\n", name.c_str(),
                    baseline.c_str(), ratios.front(), median, ratios.back(), limit, median <= limit ? "" : ", MISSED");
    }

private:
    std::map<std::string, std::vector<double>> m_repetitions;  // by function name, in run order
    std::map<std::string, double> m_times;
    std::vector<std::string> m_order;
};
