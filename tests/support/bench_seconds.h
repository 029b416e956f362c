#pragma once
// A benchmark reporter that keeps the seconds per iteration of every run by
// its name, for programs that print comparison lines instead of the
// library's own table. A benchmark run several times (repetitions) keeps its
// fastest run: on a loaded machine the slower ones measured the load.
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
    // The process's processor time instead of the wall clock's: what the
    // work itself cost, without the time spent waiting for a processor.
    double cpuSeconds(const std::string& name) const;

    std::map<std::string, double> perIteration;
    std::map<std::string, double> cpuPerIteration;
    bool failed = false;
};
