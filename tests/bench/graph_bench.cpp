// One paint's reads of a history graph: the range, the maximum and every
// value of two series, from the packed layout against the plain layout of
// the same values.
#include "kwt/graph/graph_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include "foundation/vector.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const unsigned int SERIES = 2;

struct Arrays {
    explicit Arrays(uint32_t records)
    {
        uint32_t seed = 99;
        for (uint32_t r = 0; r < records; ++r) {
            uint64_t values[SERIES];
            bool big = false;
            for (unsigned int s = 0; s < SERIES; ++s) {
                seed = seed * 1103515245u + 12345u;
                // One record in eight carries a value past 31 bits.
                values[s] = (seed >> 8) % 8 == 0 ? (uint64_t(seed) << 9) : seed >> 4;
                big = big || values[s] >= 0x80000000u;
            }
            plain.push_back(r);
            packed.push_back(r);
            for (unsigned int s = 0; s < SERIES; ++s) {
                plain.push_back(static_cast<uint32_t>(values[s] > 0xFFFFFFFFu ? 0xFFFFFFFFu : values[s]));
                packed.push_back(values[s] >= 0x80000000u ? 0x80000000u | static_cast<uint32_t>(values[s] >> 31)
                                                          : static_cast<uint32_t>(values[s]));
            }
            if (big) {
                packed.push_back(0);
                for (unsigned int s = 0; s < SERIES; ++s)
                    packed.push_back(static_cast<uint32_t>(values[s] & 0x7FFFFFFFu));
            }
        }
    }
    vector<uint32_t> plain;
    vector<uint32_t> packed;
};

void paint(benchmark::State& state, bool packed)
{
    Arrays arrays(static_cast<uint32_t>(state.range(0)));
    Reference<IGraphModel> model =
        createArrayGraphModel(packed ? &arrays.packed : &arrays.plain, SERIES, nullptr, 0, 0, packed);
    for (auto _ : state) {
        Rect range = model->getRange();
        uint64_t sum = model->getMaximum();
        for (unsigned int s = 0; s < SERIES; ++s)
            for (int32_t i = range.left; i < range.right; ++i)
                sum += model->getValue(s, static_cast<unsigned int>(i));
        benchmark::DoNotOptimize(sum);
    }
}

void packedPaint(benchmark::State& state) { paint(state, true); }
void plainPaint(benchmark::State& state) { paint(state, false); }

} // namespace

int main(int argc, char** argv)
{
    const int sizes[] = {1000, 10000, 100000};
    for (int n : sizes) {
        benchmark::RegisterBenchmark(("packed/" + std::to_string(n)).c_str(), packedPaint)->Arg(n);
        benchmark::RegisterBenchmark(("plain/" + std::to_string(n)).c_str(), plainPaint)->Arg(n);
    }
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (int n : sizes) {
        std::string size = std::to_string(n);
        double ours = collector.seconds("packed/" + size + "/" + size) * 1e6;
        double peer = collector.seconds("plain/" + size + "/" + size) * 1e6;
        if (ours > 0 && peer > 0)
            printComparison("graph paint reads of " + size + " packed records, two series", ours, "plain layout", peer,
                            "us");
    }
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
