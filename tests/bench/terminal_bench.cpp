// The terminal screen's speed: feeding mixed device output against a plain
// loop that only stores the same bytes into an 80 x 24 cell array and
// against libvterm's screen fed the same blocks, and a line feed with a full
// scrollback against one with an empty scrollback.
//
// The machine may be busy with other work: each side runs several times,
// the runs of all sides interleaved, and the comparison takes each side's
// fastest run in processor time (the work itself, not the wait for a
// processor that the load adds to the wall clock).
#include "api/terminal/terminal_screen.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#ifdef ZV_HAVE_VTERM
#include <vterm.h>
#endif

namespace {

const size_t BLOCK = 4096;
const size_t MEGABYTES = 100;

// 1 MiB of what a device's console sends: text, colours, line drawing,
// cursor moves, erasing, and line feeds that scroll.
const std::string& mixedOutput()
{
    static std::string text;
    if (!text.empty())
        return text;
    uint32_t seed = 42;
    while (text.size() < (1u << 20)) {
        seed = seed * 1103515245u + 12345u;
        switch ((seed >> 16) % 8) {
        case 0: text += "\x1b[1;3" + std::to_string((seed >> 8) % 8) + "m"; break;
        case 1: text += "\x1b[0m"; break;
        case 2: text += "\x0elqqqqqqqqk\x0f"; break;
        case 3:
            text += "\x1b[" + std::to_string(1 + (seed >> 4) % 24) + ";" + std::to_string(1 + (seed >> 9) % 80) + "H";
            break;
        case 4: text += "\x1b[K"; break;
        case 5: text += "\r\n"; break;
        default: text += "interface ether1 rx-bytes 123456789 tx-bytes 987654 "; break;
        }
    }
    text.resize(1u << 20);
    return text;
}

void feedScreen(benchmark::State& state)
{
    const std::string& text = mixedOutput();
    Reference<TerminalScreen> screen = new TerminalScreen;
    for (auto _ : state) {
        for (size_t round = 0; round < MEGABYTES; ++round)
            for (size_t at = 0; at < text.size(); at += BLOCK)
                benchmark::DoNotOptimize(screen->feed(text.data() + at, static_cast<uint32_t>(BLOCK)));
    }
}

struct PlainCell {
    uint16_t character;
    uint32_t attributes;
};

void plainLoop(benchmark::State& state)
{
    const std::string& text = mixedOutput();
    std::vector<PlainCell> cells(80 * 24);
    size_t position = 0;
    for (auto _ : state) {
        for (size_t round = 0; round < MEGABYTES; ++round)
            for (size_t at = 0; at < text.size(); at += BLOCK) {
                for (size_t i = 0; i < BLOCK; ++i) {
                    cells[position] = PlainCell{static_cast<unsigned char>(text[at + i]), 0xF00};
                    if (++position == cells.size())
                        position = 0;
                }
                benchmark::DoNotOptimize(cells.data());
            }
    }
}

#ifdef ZV_HAVE_VTERM
// libvterm with its screen layer (cells kept, bytes read as 8-bit like ours)
// and no scrollback: less work than ours, which keeps 1000 lines.
void feedLibvterm(benchmark::State& state)
{
    const std::string& text = mixedOutput();
    VTerm* vt = vterm_new(24, 80);
    vterm_set_utf8(vt, 0);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    for (auto _ : state) {
        for (size_t round = 0; round < MEGABYTES; ++round)
            for (size_t at = 0; at < text.size(); at += BLOCK)
                benchmark::DoNotOptimize(vterm_input_write(vt, text.data() + at, BLOCK));
    }
    vterm_free(vt);
}
#endif

// Screens fed in one timed stretch: a full 100k-line scrollback holds tens of
// megabytes, so that limit has one.
uint32_t screensFor(uint32_t limit) { return limit <= TerminalScreen::MAIN_LINE_LIMIT ? 16 : 1; }

// Line feeds at the bottom, each after a 40-character line. With `full`, the
// scrollback is at its limit before the timed feeds, so each line leaving
// the screen drops the oldest one; otherwise the scrollback starts empty.
//
// A full scrollback stays full, so its screens are filled once, before the
// timing: filling 100k lines for each timed stretch of about 50 us made the
// 100k cases run for over an hour. Empty screens are made again, outside the
// timing, for each stretch; 16 of them, so that the pause around their
// making weighs little against the feeds.
void lineFeeds(benchmark::State& state, bool full, uint32_t limit)
{
    const uint32_t feeds = 900;
    const uint32_t screens = full ? screensFor(limit) : 16;
    std::string line(40, 'x');
    line += "\r\n";
    std::string timed;
    for (uint32_t i = 0; i < feeds; ++i)
        timed += line;
    std::string before;
    uint32_t lines = full ? limit + 24 : 24;
    for (uint32_t i = 0; i < lines; ++i)
        before += line;
    std::vector<Reference<TerminalScreen>> prepared(screens);
    auto prepare = [&]() {
        for (Reference<TerminalScreen>& screen : prepared) {
            screen = new TerminalScreen;
            screen->setMainLineLimit(limit);
            screen->feed(before.data(), static_cast<uint32_t>(before.size()));
        }
    };
    if (full)
        prepare();
    for (auto _ : state) {
        if (!full) {
            // The last round's screens go outside the timing too.
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        for (Reference<TerminalScreen>& screen : prepared) {
            screen->feed(timed.data(), static_cast<uint32_t>(timed.size()));
            benchmark::DoNotOptimize(screen->getScrollbackLines());
        }
    }
    if (full && prepared[0]->getScrollbackLines() + 24 != limit)
        state.SkipWithError("the scrollback was not full");
    state.counters["screens"] = screens;
}

void fullScrollback(benchmark::State& state) { lineFeeds(state, true, static_cast<uint32_t>(state.range(0))); }
void emptyScrollback(benchmark::State& state) { lineFeeds(state, false, static_cast<uint32_t>(state.range(0))); }

const int REPETITIONS = 5;

benchmark::internal::Benchmark* repeated(benchmark::internal::Benchmark* b)
{
    return b->Repetitions(REPETITIONS)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    repeated(benchmark::RegisterBenchmark("feed", feedScreen));
    repeated(benchmark::RegisterBenchmark("plain", plainLoop));
#ifdef ZV_HAVE_VTERM
    repeated(benchmark::RegisterBenchmark("libvterm", feedLibvterm));
#endif
    const uint32_t limits[] = {TerminalScreen::MAIN_LINE_LIMIT, 100000};
    for (uint32_t limit : limits) {
        repeated(benchmark::RegisterBenchmark(("full/" + std::to_string(limit)).c_str(), fullScrollback)->Arg(limit));
        repeated(benchmark::RegisterBenchmark(("empty/" + std::to_string(limit)).c_str(), emptyScrollback)->Arg(limit));
    }
    // The sides' runs interleaved, unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    // A repeated run is named with its repetitions.
    auto cpu = [&collector](const std::string& name) {
        return collector.cpuSeconds(name + "/repeats:" + std::to_string(REPETITIONS));
    };
    double megabytes = static_cast<double>(MEGABYTES) * mixedOutput().size() / 1e6;
    double ours = cpu("feed");
    double plain = cpu("plain");
    if (ours > 0 && plain > 0)
        printComparison("terminal feed (100 MB mixed)", megabytes / ours, "plain store loop", megabytes / plain,
                        "MB/s");
    double vterm = cpu("libvterm");
    if (ours > 0 && vterm > 0)
        printComparison("terminal feed (100 MB mixed)", megabytes / ours, "libvterm screen", megabytes / vterm, "MB/s");
    for (uint32_t limit : limits) {
        std::string n = std::to_string(limit);
        // Per screen: 900 feeds.
        double full = cpu("full/" + n + "/" + n) * 1e6 / screensFor(limit);
        double empty = cpu("empty/" + n + "/" + n) * 1e6 / 16;
        if (full > 0 && empty > 0)
            printComparison("line feed, full scrollback (" + n + " lines, 900 feeds)", full, "empty scrollback", empty,
                            "us");
    }
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
