#pragma once
// The one line a benchmark prints per comparison:
//   <what>: ours <v> <unit>, <peer> <v> <unit>, ratio <r>
// where a ratio above 1 always means ours is faster: ours/peer for rates
// (MB/s and the like), peer/ours for times (ns, us, ms, s).
#include <string>

// Whether a smaller value of the unit is the better one.
bool isTimeUnit(const std::string& unit);
// The ratio as the line prints it; 0 when either value is not positive.
double fasterRatio(double ours, double peer, const std::string& unit);
void printComparison(const std::string& what, double ours, const std::string& peer, double theirs,
                     const std::string& unit);
