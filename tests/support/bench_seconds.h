#pragma once
// A benchmark reporter that keeps the seconds per iteration of every run by
// its name, for programs that print comparison lines instead of the
// library's own table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SecondsCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override;

    // 0 for a name that did not run or failed.
    double seconds(const std::string& name) const;

    std::map<std::string, double> perIteration;
    bool failed = false;
};
