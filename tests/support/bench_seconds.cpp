#include "tests/support/bench_seconds.h"

#include <stdio.h>

void SecondsCollector::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& run : runs) {
        if (run.error_occurred) {
            failed = true;
            fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
            continue;
        }
        if (run.iterations > 0)
            perIteration[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
}

double SecondsCollector::seconds(const std::string& name) const
{
    auto i = perIteration.find(name);
    return i == perIteration.end() ? 0.0 : i->second;
}
