// What table sorts and views do most: order texts naturally, by version and
// by address, and turn numbers, IPv4 addresses and dates into text and back,
// against the C library's routines on the same inputs.
#include "views/calendar.h"
#include "views/ip4_text.h"
#include "views/number_format.h"
#include "views/text_order.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <string.h>
#include <time.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// Number of inputs of each kind. The ordering benchmarks compare neighbours and so make N - 1 =
// 1023 comparisons a pass, which main must count the same way.
const int N = 1024;

// Holds each text twice, as std::string for the C routines and as the program's string for its
// own, the second copied from the first so that both sides work on equal values. The seed is
// fixed, so repeated runs of one build see the same data.
struct Inputs {
    Inputs()
    {
        unsigned int seed = 12345;
        // A linear congruential generator whose unsigned arithmetic wraps at 2^32. The low bits of
        // such a generator repeat with short periods, so eight are dropped, which leaves results
        // from 0 to 16777215.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        const char* stems[] = {"ether", "wlan", "bridge", "vlan", "sfp-sfpplus", "pppoe-out"};
        // Names look like "ether12" or, for about one in three, "vlan7-31", so that many share a
        // stem and the digits decide their order.
        for (int i = 0; i < N; ++i) {
            names.push_back(std::string(stems[next() % 6]) + std::to_string(next() % 48 + 1) +
                            (next() % 3 ? "" : "-" + std::to_string(next() % 100)));
            // Gives texts such as "6.48.3" and "7.12rc2", mixing the two kinds of ending.
            versions.push_back(
                std::to_string(6 + next() % 2) + "." + std::to_string(next() % 50) +
                (next() % 2 ? "." + std::to_string(next() % 10) : std::string("rc") + std::to_string(next() % 5 + 1)));
            char text[32];
            // The first octet is the same throughout, so an ordering has to look at the later
            // ones.
            snprintf(text, sizeof text, "%u.%u.%u.%u", 10u, next() % 256, next() % 256, next() % 256);
            addresses.push_back(text);
            numbers.push_back(next());
            stamps.push_back(next() % 1893456000u);
        }
        // Converted here once, so that no benchmark pays for turning one string type into the
        // other.
        for (const std::string& s : names)
            ourNames.push_back(string(s.c_str()));
        for (const std::string& s : versions)
            ourVersions.push_back(string(s.c_str()));
        for (const std::string& s : addresses)
            ourAddresses.push_back(string(s.c_str()));
    }
    std::vector<std::string> names, versions, addresses;
    std::vector<string> ourNames, ourVersions, ourAddresses;
    std::vector<unsigned int> numbers, stamps;
};

// The data is built on the first call and shared from then on. Each benchmark calls this before
// its state loop, which keeps the building out of the timings.
const Inputs& inputs()
{
    static Inputs shared;
    return shared;
}

// The results are summed and the sum handed to DoNotOptimize, so the compiler cannot drop
// comparisons whose answers nobody reads. The other ordering benchmarks do likewise.
void BM_OursNatural(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        for (int i = 0; i + 1 < N; ++i)
            less += naturalLess(in.ourNames[i], in.ourNames[i + 1]);
        benchmark::DoNotOptimize(less);
    }
}

void BM_PeerNatural(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        // strverscmp answers with a sign, so the test against zero turns it into the same 0 or 1
        // that the other side adds up.
        for (int i = 0; i + 1 < N; ++i)
            less += strverscmp(in.names[i].c_str(), in.names[i + 1].c_str()) < 0;
        benchmark::DoNotOptimize(less);
    }
}

void BM_OursVersion(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        // Both texts are turned into numbers again for every comparison and nothing is kept
        // between pairs, so a pass makes 2046 conversions and the figure includes them.
        for (int i = 0; i + 1 < N; ++i)
            less += versionNumber(in.ourVersions[i]) < versionNumber(in.ourVersions[i + 1]);
        benchmark::DoNotOptimize(less);
    }
}

void BM_PeerVersion(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        for (int i = 0; i + 1 < N; ++i)
            less += strverscmp(in.versions[i].c_str(), in.versions[i + 1].c_str()) < 0;
        benchmark::DoNotOptimize(less);
    }
}

void BM_OursAddressOrder(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        for (int i = 0; i + 1 < N; ++i)
            less += addressLess(in.ourAddresses[i], in.ourAddresses[i + 1]);
        benchmark::DoNotOptimize(less);
    }
}

// The same work with the system's reader: IPv6 text first, then IPv4, kept
// mapped, then the 16 bytes compared.
bool peerAddress(const char* text, unsigned char out[16])
{
    // Dotted IPv4 text is not valid IPv6 text, so for the generated addresses this call fails and
    // the second reader runs as well.
    if (inet_pton(AF_INET6, text, out) == 1)
        return true;
    memset(out, 0, 10);
    out[10] = out[11] = 0xFF;
    return inet_pton(AF_INET, text, out + 12) == 1;
}

void BM_PeerAddressOrder(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        int less = 0;
        for (int i = 0; i + 1 < N; ++i) {
            unsigned char a[16], b[16];
            if (peerAddress(in.addresses[i].c_str(), a) && peerAddress(in.addresses[i + 1].c_str(), b))
                less += memcmp(a, b, 16) < 0;
        }
        benchmark::DoNotOptimize(less);
    }
}

void BM_OursNumberText(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            // A fresh string for every number, so its construction is timed; the snprintf side
            // ends in the same string type and carries that cost too.
            string s;
            appendDecimal(s, in.numbers[i]);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

void BM_PeerNumberText(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            // Ten digits and the terminator are the most a 32-bit number needs, so 16 bytes are
            // enough.
            char text[16];
            snprintf(text, sizeof text, "%u", in.numbers[i]);
            string s(text);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

void BM_OursIp4Read(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            // Set beforehand so that DoNotOptimize gets a defined value whatever the reader does,
            // as its answer is not looked at.
            uint32_t a = 0;
            readIp4Text(in.ourAddresses[i].data(), in.ourAddresses[i].length(), &a);
            benchmark::DoNotOptimize(a);
        }
    }
}

void BM_PeerIp4Read(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            in_addr a;
            inet_pton(AF_INET, in.addresses[i].c_str(), &a);
            benchmark::DoNotOptimize(a);
        }
    }
}

void BM_OursIp4Text(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            string s = ip4Text(in.numbers[i]);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

void BM_PeerIp4Text(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            char text[INET_ADDRSTRLEN];
            in_addr a;
            a.s_addr = in.numbers[i];
            inet_ntop(AF_INET, &a, text, sizeof text);
            string s(text);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

void BM_OursDateText(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            string s = dateText(in.stamps[i], true);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

void BM_PeerDateText(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            // The stamp is broken down as UTC, which needs no time zone rules: 86400 gives
            // "Jan/02/1970 00:00:00". The month name follows the locale, which stays "C" as
            // nothing here sets another.
            time_t t = in.stamps[i];
            struct tm parts;
            gmtime_r(&t, &parts);
            char text[128];
            strftime(text, sizeof text, "%b/%d/%Y %H:%M:%S", &parts);
            string s(text);
            benchmark::DoNotOptimize(s.data());
        }
    }
}

// Each benchmark is registered under its function's name, and main looks the timings up by those
// same texts, so a rename has to be made in both places.
BENCHMARK(BM_OursNatural);
BENCHMARK(BM_PeerNatural);
BENCHMARK(BM_OursVersion);
BENCHMARK(BM_PeerVersion);
BENCHMARK(BM_OursAddressOrder);
BENCHMARK(BM_PeerAddressOrder);
BENCHMARK(BM_OursNumberText);
BENCHMARK(BM_PeerNumberText);
BENCHMARK(BM_OursIp4Read);
BENCHMARK(BM_PeerIp4Read);
BENCHMARK(BM_OursIp4Text);
BENCHMARK(BM_PeerIp4Text);
BENCHMARK(BM_OursDateText);
BENCHMARK(BM_PeerDateText);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The collector is passed in as the reporter, so the timings land in it and are read back by
    // name once all benchmarks have run.
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    struct Pair {
        const char* what;
        const char* ours;
        const char* peer;
        const char* peerName;
        const char* unit;
    } pairs[] = {
        {"natural order of interface names", "BM_OursNatural", "BM_PeerNatural", "glibc strverscmp", "comparisons/s"},
        {"version order of version texts", "BM_OursVersion", "BM_PeerVersion", "glibc strverscmp", "comparisons/s"},
        {"address order of IPv4 texts", "BM_OursAddressOrder", "BM_PeerAddressOrder", "inet_pton+memcmp",
         "comparisons/s"},
        {"decimal text of u32 numbers", "BM_OursNumberText", "BM_PeerNumberText", "snprintf", "texts/s"},
        {"IPv4 text read", "BM_OursIp4Read", "BM_PeerIp4Read", "inet_pton", "texts/s"},
        {"IPv4 text write", "BM_OursIp4Text", "BM_PeerIp4Text", "inet_ntop", "texts/s"},
        {"date and time text", "BM_OursDateText", "BM_PeerDateText", "gmtime_r+strftime", "texts/s"},
    };
    for (const Pair& p : pairs) {
        double ours = collector.seconds(p.ours);
        double peer = collector.seconds(p.peer);
        // The unit text decides how many operations one pass stands for: 1023 where it mentions
        // comparisons, 1024 otherwise. At 10.23 us a pass, 1023 comparisons make 100 million a
        // second.
        double count = strstr(p.unit, "comparisons") ? N - 1 : N;
        // A time that is not above zero is shown as a rate of 0 instead of being divided by.
        printComparison(p.what, ours > 0 ? count / ours : 0.0, p.peerName, peer > 0 ? count / peer : 0.0, p.unit);
    }
    return collector.failed ? 1 : 0;
}
