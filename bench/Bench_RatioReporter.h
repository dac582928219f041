// A console reporter that also keeps each benchmark's time per iteration, so that a program
// can print its results as multiples of a baseline after the runs.
#pragma once

#include <benchmark/benchmark.h>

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

private:
    std::map<std::string, double> m_times;
    std::vector<std::string> m_order;
};
