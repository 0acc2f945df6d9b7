#pragma once
// Keeps each benchmark's time per iteration (the median when repeated) so a program can
// print ratios between benchmarks after the run.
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
    std::set<std::string> medians;
    std::map<std::string, double> times;
};
