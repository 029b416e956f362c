// One paint's reads of a history graph: the range, the maximum and every
// value of two series, from the packed layout against the plain layout of
// the same values. Then one add of two curves to a full sliding graph that
// keeps 100k indexes, against one that keeps 1k and against a plain ring.
#include "kwt/graph/graph_model.h"
#include "kwt/graph/sliding_graph_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include "foundation/vector.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// --- adding to a sliding graph ---

// The samples of two curves, one index a second, as a form's loads add them.
const unsigned int CURVES = 2;

uint64_t sample(uint32_t index, unsigned int curve) { return (index * 2654435761u >> (8 + curve)) & 0xFFFFF; }

// A plain ring of the same samples: the least an add can cost.
struct PlainRing {
    explicit PlainRing(uint32_t kept) : slots(size_t(kept) * CURVES), kept(kept), next(0) {}
    void add(uint32_t index)
    {
        uint64_t* row = &slots[size_t(next) * CURVES];
        for (unsigned int c = 0; c < CURVES; ++c)
            row[c] = sample(index, c);
        if (++next == kept)
            next = 0;
    }
    std::vector<uint64_t> slots;
    uint32_t kept;
    uint32_t next;
};

void slidingAdd(benchmark::State& state)
{
    uint32_t kept = static_cast<uint32_t>(state.range(0));
    Reference<ISlidingGraphModel> model = createSlidingGraphModel(CURVES, string());
    model->setCapacity(kept);
    uint32_t index = 1000;
    // Full before timing: every timed add slides the window.
    // A form's load adds the curves' samples of one time as one row,
    // through the inline add, with a count known only when the program
    // runs (addSlidingSamples passes its number of curves).
    const unsigned int count = model->getSeriesCount();
    uint64_t row[CURVES];
    for (uint32_t i = 0; i < kept; ++i, ++index) {
        for (unsigned int c = 0; c < CURVES; ++c)
            row[c] = sample(index, c);
        model->addRow(index, row, count);
    }
    for (auto _ : state) {
        for (unsigned int c = 0; c < CURVES; ++c)
            row[c] = sample(index, c);
        model->addRow(index, row, count);
        ++index;
    }
    benchmark::DoNotOptimize(model->getRange());
}

void ringAdd(benchmark::State& state)
{
    PlainRing ring(static_cast<uint32_t>(state.range(0)));
    uint32_t index = 1000;
    for (auto _ : state) {
        ring.add(index++);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ring.slots.data());
}

} // namespace

int main(int argc, char** argv)
{
    const int sizes[] = {1000, 10000, 100000};
    for (int n : sizes) {
        benchmark::RegisterBenchmark(("packed/" + std::to_string(n)).c_str(), packedPaint)->Arg(n);
        benchmark::RegisterBenchmark(("plain/" + std::to_string(n)).c_str(), plainPaint)->Arg(n);
    }
    const int kept[] = {1000, 100000};
    for (int n : kept) {
        benchmark::RegisterBenchmark(("sliding add/" + std::to_string(n)).c_str(), slidingAdd)->Arg(n);
        benchmark::RegisterBenchmark(("ring add/" + std::to_string(n)).c_str(), ringAdd)->Arg(n);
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
    double small = collector.seconds("sliding add/1000/1000") * 1e9;
    double large = collector.seconds("sliding add/100000/100000") * 1e9;
    double ring = collector.seconds("ring add/100000/100000") * 1e9;
    if (small > 0 && large > 0)
        printComparison("sliding graph add, 100k kept", large, "1k kept", small, "ns");
    if (large > 0 && ring > 0)
        printComparison("sliding graph add, 100k kept", large, "plain ring buffer", ring, "ns");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
