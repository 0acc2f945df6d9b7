#pragma once
// Keeps each benchmark's time per iteration so a program can print ratios between
// benchmarks after the run. With repetitions the time is the median of the repetitions
// (taken from the runs themselves, or from the median aggregate when only aggregates are
// reported), never whichever repetition came last.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.iterations <= 0) continue;
            // Seconds per iteration, whatever unit the benchmark prints in.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                // An aggregate's accumulated time is already per iteration.
                if (run.aggregate_name == "median")
                    medianAggregates_[run.run_name.function_name + run.run_name.args] = run.real_accumulated_time;
            } else {
                repetitions_[name].push_back(seconds);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The benchmark's time per iteration in seconds; 0 when it did not run.
    double Time(const std::string& name) const {
        if (auto found = repetitions_.find(name); found != repetitions_.end() && !found->second.empty()) {
            std::vector<double> times = found->second;
            std::sort(times.begin(), times.end());
            const size_t n = times.size();
            return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        if (auto found = medianAggregates_.find(name); found != medianAggregates_.end()) return found->second;
        return 0.0;
    }
    // Prints a / b when both ran.
    void PrintRatio(const char* a, const char* b, const char* target = nullptr) const {
        const double ta = Time(a), tb = Time(b);
        if (ta <= 0 || tb <= 0) return;
        std::printf("%s / %s = %.2f", a, b, ta / tb);
        if (target) std::printf(" (target %s)", target);
        std::printf("\n");
    }

private:
    std::map<std::string, std::vector<double>> repetitions_;
    std::map<std::string, double> medianAggregates_;
};

// Runs the benchmarks of the command line through the reporter; false on an unknown flag.
inline bool RunBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}
