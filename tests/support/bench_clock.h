#pragma once
// The clock of the benchmarks that run under Wine, and the fastest of a few
// runs of one measure: on a loaded machine the slower runs measured the load.

// Seconds on the performance counter, from an arbitrary start.
double benchSeconds();

// The smallest value `run` gave in `rounds` calls.
template <class F> double bestOf(int rounds, F run)
{
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const double v = run();
        if (round == 0 || v < best)
            best = v;
    }
    return best;
}
