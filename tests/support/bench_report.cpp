/*
 * Prints two measured values and their ratio, whose direction the unit's name alone decides.
 */
#include "tests/support/bench_report.h"

#include <stdio.h>

bool isTimeUnit(const std::string& unit)
{
    static const char* const times[] = {"ns", "us", "ms", "s"};
    for (const char* t : times)
        if (unit == t)
            return true;
    return false;
}

double fasterRatio(double ours, double peer, const std::string& unit)
{
    if (ours <= 0 || peer <= 0)
        return 0.0;
    // 2 ms against 6 ms gives 6 / 2 = 3; 300 MB/s against 100 gives 300 / 100 = 3.
    return isTimeUnit(unit) ? peer / ours : ours / peer;
}

void printComparison(const std::string& what, double ours, const std::string& peer, double theirs,
                     const std::string& unit)
{
    printf("%s: ours %.1f %s, %s %.1f %s, ratio %.3g\n", what.c_str(), ours, unit.c_str(), peer.c_str(), theirs,
           unit.c_str(), fasterRatio(ours, theirs, unit));
    fflush(stdout);
}
