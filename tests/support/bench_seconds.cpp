/*
 * Reduces the benchmark library's runs to seconds per iteration, held in two maps by benchmark
 * name that the getters read afterwards.
 */
#include "tests/support/bench_seconds.h"

#include <stdio.h>

namespace {

void keepFastest(std::map<std::string, double>& times, const std::string& name, double seconds)
{
    auto i = times.find(name);
    // A name's first value is stored whatever it is; 0.5, 0.3, 0.4 in turn leave 0.3.
    if (i == times.end() || seconds < i->second)
        times[name] = seconds;
}

} // namespace

void SecondsCollector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            failed = true;
            fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
            continue;
        }
        // Guards the divisions below against zero.
        if (run.iterations <= 0)
            continue;
        // The accumulated time covers all iterations: 2 s over 1000 gives 0.002 s.
        keepFastest(perIteration, run.benchmark_name(),
                    run.real_accumulated_time / static_cast<double>(run.iterations));
        keepFastest(cpuPerIteration, run.benchmark_name(),
                    run.cpu_accumulated_time / static_cast<double>(run.iterations));
    }
}

double SecondsCollector::seconds(const std::string& name) const
{
    auto i = perIteration.find(name);
    return i == perIteration.end() ? 0.0 : i->second;
}

double SecondsCollector::cpuSeconds(const std::string& name) const
{
    auto i = cpuPerIteration.find(name);
    return i == cpuPerIteration.end() ? 0.0 : i->second;
}
