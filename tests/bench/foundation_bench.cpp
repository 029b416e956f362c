// The foundation's text, container and stream types against the standard
// library's on the same work: building log-line-sized texts, searching a long
// text, ordering keys, growing arrays by appends, and formatting numbers.
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <stdio.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Joined, the pieces make a 45-character line, longer than the inline buffer of the common
// std::string implementations, so the standard side has to go to the heap as well.
const char* const pieces[] = {"connection ", "10.0.0.1", ":", "8291", " channel ", "6", " state ", "open"};

void BM_OursBuildLine(benchmark::State& state)
{
    for (auto _ : state) {
        // Built anew in each iteration, so the time covers growth from empty and the release at
        // the end, not appends into a buffer that is already large enough.
        string line;
        for (const char* p : pieces)
            line += p;
        benchmark::DoNotOptimize(line.c_str());
    }
}

void BM_StdBuildLine(benchmark::State& state)
{
    for (auto _ : state) {
        std::string line;
        for (const char* p : pieces)
            line += p;
        benchmark::DoNotOptimize(line.c_str());
    }
}

std::string haystackText()
{
    std::string t;
    // The filler is 39 characters, so the loop stops after 1681 rounds at 65559 and the needle
    // brings the text to 65576. The filler's only "n" is followed by "o", which gives a search one
    // false start per round and no earlier match.
    while (t.size() < 65536)
        t += "abcdefghij klmnopqrstuvwxyz 0123456789 ";
    t += "needle-at-the-end";
    return t;
}

void BM_OursFind(benchmark::State& state)
{
    std::string source = haystackText();
    string text(source.data(), static_cast<uint32_t>(source.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("needle-at"));
    // Counts the whole text, though the match starts 17 characters before its end. This feeds only
    // the library's own rate column; main works out its figure from the seconds.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

void BM_StdFind(benchmark::State& state)
{
    std::string text = haystackText();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.find("needle-at"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_OursCompare(benchmark::State& state)
{
    // The keys have equal length and share their first 30 characters, so the order is settled only
    // at "t" against "r", near the end.
    string a("/interface/ethernet/settings/mtu");
    string b("/interface/ethernet/settings/mru");
    for (auto _ : state) {
        // Both directions are timed, one false and one true, so the reported time is that of two
        // comparisons.
        benchmark::DoNotOptimize(a < b);
        benchmark::DoNotOptimize(b < a);
    }
}

void BM_StdCompare(benchmark::State& state)
{
    std::string a("/interface/ethernet/settings/mtu");
    std::string b("/interface/ethernet/settings/mru");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a < b);
        benchmark::DoNotOptimize(b < a);
    }
}

void BM_OursVectorAdd(benchmark::State& state)
{
    for (auto _ : state) {
        vector<uint32_t> v;
        for (uint32_t i = 0; i < 1000; ++i)
            v.add(i);
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_StdVectorAdd(benchmark::State& state)
{
    for (auto _ : state) {
        // No reserve on either side: the reallocations on the way to 1000 elements are part of
        // what is measured.
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < 1000; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_OursFormat(benchmark::State& state)
{
    for (auto _ : state) {
        ostringstream out;
        for (int i = 0; i < 20; ++i)
            out << i * 7919 << ' ' << hex << i << dec << ' ';
        benchmark::DoNotOptimize(out.str().c_str());
    }
}

void BM_StdFormat(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out;
        // Two numbers a round make the 40 in the report; i = 19 writes "150461 13 ". Hex stays set
        // on a stream, so without dec the next product would come out in hexadecimal.
        for (int i = 0; i < 20; ++i)
            out << i * 7919 << ' ' << std::hex << i << std::dec << ' ';
        benchmark::DoNotOptimize(out.str().c_str());
    }
}

// Registers the benchmark under the function's own name, which main uses as a string to look up
// its time; a rename has to be made in both places.
BENCHMARK(BM_OursBuildLine);
BENCHMARK(BM_StdBuildLine);
BENCHMARK(BM_OursFind);
BENCHMARK(BM_StdFind);
BENCHMARK(BM_OursCompare);
BENCHMARK(BM_StdCompare);
BENCHMARK(BM_OursVectorAdd);
BENCHMARK(BM_StdVectorAdd);
BENCHMARK(BM_OursFormat);
BENCHMARK(BM_StdFormat);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // The find benchmarks are not in this table because they are reported as a rate, not as
    // nanoseconds.
    struct Pair {
        const char* what;
        const char* ours;
        const char* peer;
    } pairs[] = {
        {"string build of a log line", "BM_OursBuildLine", "BM_StdBuildLine"},
        {"string compare of two keys", "BM_OursCompare", "BM_StdCompare"},
        {"vector add of 1000 words", "BM_OursVectorAdd", "BM_StdVectorAdd"},
        {"stream format of 40 numbers", "BM_OursFormat", "BM_StdFormat"},
    };
    for (const Pair& p : pairs) {
        printComparison(p.what, collector.seconds(p.ours) * 1e9, "standard library", collector.seconds(p.peer) * 1e9,
                        "ns");
    }
    double mb = static_cast<double>(haystackText().size()) / 1e6;
    double a = collector.seconds("BM_OursFind");
    double b = collector.seconds("BM_StdFind");
    // A time of zero prints as a rate of 0.0 instead of dividing by it.
    printComparison("string find in 64 KB", a > 0 ? mb / a : 0.0, "standard library", b > 0 ? mb / b : 0.0, "MB/s");
    return collector.failed ? 1 : 0;
}
