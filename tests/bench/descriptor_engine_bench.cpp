// The descriptor set the device peer serves (seed 1, 60 files) read into
// services and types, against the reader's walk of the same bytes in the
// same 2 KiB pieces (the parse alone). A second line loads four times the
// set at once against four loads of one set: linear when the ratio is near
// 1 (keyword and name lookups do not grow with the number of types). A
// third times the clear of a set's services alone (the replacement the
// next load starts with), its build outside the timing.
#include "foundation/js_parser.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "tests/peer/file_set.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& descriptorFiles()
{
    static std::vector<std::string> files = [] {
        peer::FileSet set;
        set.generate(1, 60);
        std::vector<std::string> texts;
        for (const auto& f : set.files) {
            const std::string& name = f.first;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                continue;
            texts.emplace_back(f.second.content.begin(), f.second.content.end());
        }
        return texts;
    }();
    return files;
}

size_t setBytes()
{
    size_t n = 0;
    for (const std::string& t : descriptorFiles())
        n += t.size();
    return n;
}

// One file in 2 KiB pieces, the outer list one element at a time, as the
// program loads it; every element goes to the maker when there is one.
bool walk(const std::string& text, IServiceMaker* maker)
{
    const int piece = 2048;
    JSParser parser;
    parser.setStopDepth(2);
    for (size_t at = 0; at < text.size();) {
        const int length = static_cast<int>(std::min(text.size() - at, size_t(piece)));
        int done = 0;
        while (done < length) {
            const int read = parser.feed(text.data() + at + done, length - done);
            if (read < 0)
                return false;
            done += read;
            if (parser.getState() != JSParser::STATE_DONE)
                break;
            const JSNode* outer = parser.root();
            if (!outer || outer->childCount() == 0)
                return true;
            if (maker)
                for (const JSNode* n = outer->value.child; n; n = n->next)
                    if (n->kind == JSNode::JS_OBJECT)
                        maker->makeService(*n);
            const uint32_t kind = outer->kind;
            if (!parser.reset() || !parser.prime(kind))
                return false;
        }
        at += static_cast<size_t>(length);
    }
    return true;
}

void load(benchmark::State& state, int copies, bool build)
{
    for (auto _ : state) {
        ServiceBuilder builder;
        for (int c = 0; c < copies; ++c)
            for (const std::string& text : descriptorFiles())
                if (!walk(text, build ? &builder : nullptr))
                    state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(builder.count);
    }
    clearServices();
}

// The set is built right before its clear, as the next load's replacement
// finds it.
void clearOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            ServiceBuilder builder;
            for (const std::string& text : descriptorFiles())
                if (!walk(text, &builder))
                    state.SkipWithError("parse failed");
        }
        state.ResumeTiming();
        clearServices();
    }
}

void intoServices(benchmark::State& state) { load(state, 1, true); }
void parseOnly(benchmark::State& state) { load(state, 1, false); }
void fourSets(benchmark::State& state) { load(state, 4, true); }

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/set into services", intoServices)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("walk/set", parseOnly)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ours/four sets into services", fourSets)->Unit(benchmark::kMillisecond);
    // Each timed clear costs a build besides: fewer of them.
    benchmark::RegisterBenchmark("ours/clear of a set", clearOnly)->Unit(benchmark::kMillisecond)->MinTime(0.1);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double ours = collector.seconds("ours/set into services") * 1e3;
    const double parse = collector.seconds("walk/set") * 1e3;
    const double four = collector.seconds("ours/four sets into services") * 1e3;
    const double clear = collector.seconds("ours/clear of a set/min_time:0.100") * 1e3;
    const std::string what = "descriptor set into services and types (" + std::to_string(descriptorFiles().size()) +
                             " files, " + std::to_string(setBytes() / 1024) + " KiB)";
    if (ours > 0 && parse > 0)
        printComparison(what, ours, "JSParser walk of the same bytes in 2 KiB pieces", parse, "ms");
    if (ours > 0 && four > 0)
        printComparison("four descriptor sets into services and types", four, "four times one set", 4 * ours, "ms");
    if (clear > 0 && parse > 0)
        printComparison("the clear of one descriptor set's services", clear, "the JSParser walk of its bytes", parse,
                        "ms");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
