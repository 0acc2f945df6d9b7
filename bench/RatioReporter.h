#pragma once
// Keeps each benchmark's time per iteration (the median when repeated) so a program can
// print ratios between benchmarks after the run.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !medians.count(name)) {
                times[name] = run.GetAdjustedRealTime();
                if (run.run_type == Run::RT_Aggregate) medians.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The benchmark's time per iteration; 0 when it did not run.
    double Time(const std::string& name) const {
        const auto found = times.find(name);
        return found != times.end() ? found->second : 0.0;
    }
    // Prints a / b when both ran.
    void PrintRatio(const char* a, const char* b, const char* target = nullptr) const {
        const double ta = Time(a), tb = Time(b);
        if (ta <= 0 || tb <= 0) return;
        std::printf("%s / %s = %.2f", a, b, ta / tb);
        if (target) std::printf(" (target %s)", target);
        std::printf("\n");
    }

    std::set<std::string> medians;
    std::map<std::string, double> times;
};

// Runs the benchmarks of the command line through the reporter; false on an unknown flag.
inline bool RunBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}
