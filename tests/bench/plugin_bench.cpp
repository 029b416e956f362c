// The plug-in support library against the program's own foundation: a
// 20-field record through flatten and unflatten, caption texts (build,
// compare, find), a 65535-element array read per element against a short
// one (linear time), and the curve of appending one character at a time,
// which the texts' exact-fit growth makes quadratic (reported, no goal).
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/plugins/plugin_test_support.h"
#include "tests/support/bench_report.h"

using namespace plugin_test;

namespace {

template <class T> using ProgramVec = vector<T>;

double secondsOf(const std::function<void()>& f, int rounds)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs f for about a quarter second; answers the seconds per call.
double perCall(const std::function<void()>& f)
{
    int rounds = 1;
    double s = secondsOf(f, rounds);
    while (s < 0.25) {
        rounds *= 2;
        s = secondsOf(f, rounds);
    }
    return s / rounds;
}

std::vector<M2CaseField> twentyFields()
{
    return parseM2CaseFields({"88ff0001=88,1",
                              "08ff0007=16646146",
                              "08ff0003=1",
                              "08ff0006=4660",
                              "00ff0005=1",
                              "08fe0001=42",
                              "00fe000a=0",
                              "20fe0010=65746865723432",
                              "08000001=1500",
                              "08000002=41034",
                              "08000003=6",
                              "10000004=12345678",
                              "10000005=987654321",
                              "18000006=00000000000000000000ffff0a00002a",
                              "30000007=2a2a2a2a2a2a",
                              "20000008=75706c696e6b20746f2074686520636f726520737769746368",
                              "08000009=100000",
                              "0800000a=255",
                              "a000000b=6d656d626572,6d656d626572",
                              "8800000c=1,2,3,4"},
                             0);
}

volatile size_t sink;

} // namespace

int main()
{
    // Records: bytes through flatten and unflatten per second.
    std::vector<M2CaseField> fields = twentyFields();
    pw::nv::message ours = pluginRecord(fields);
    nv::message theirs;
    setM2CaseFields<nv::message, string, nv::byte_vector, ProgramVec, nv::addr6>(theirs, fields);
    std::string flat = flatOf(ours);
    double oursRecord = perCall([&] {
        pw::byte_vector bytes;
        ours.flatten(bytes);
        pw::nv::message back;
        sink = back.unflatten(bytes.data(), bytes.size());
    });
    double theirsRecord = perCall([&] {
        nv::byte_vector bytes = theirs.flatten();
        nv::message back;
        sink = back.unflatten(bytes);
    });
    double mb = flat.size() / 1e6;
    printComparison("plugin record flatten+unflatten (20-field record)", mb / oursRecord, "program nv::message",
                    mb / theirsRecord, "MB/s");

    // Captions of 8 to 40 characters: build, compare with the previous,
    // find a character and a word.
    std::vector<std::string> captions;
    for (int i = 0; i < 64; ++i)
        captions.push_back(std::string("Caption ") + std::string(i % 33, 'x') + " Rate");
    double oursText = perCall([&] {
        pw::string previous;
        for (const std::string& c : captions) {
            pw::string s(c.c_str());
            sink = s.compare(previous) + s.find('R') + s.find("Rate");
            previous = s;
        }
    });
    double theirsText = perCall([&] {
        string previous;
        for (const std::string& c : captions) {
            string s(c.c_str());
            sink = s.compare(previous) + s.find('R') + s.find("Rate");
            previous = s;
        }
    });
    printComparison("plugin string (8-40 char captions: build, compare, find)", oursText * 1e9, "program string",
                    theirsText * 1e9, "ns");

    // Linear reads: per element, against the program's reader of the same
    // bytes, and at 4096 elements against 65535.
    for (uint32_t n : {4096u, 65535u}) {
        pw::nv::message m;
        m.setU32Array(pw::nv::TYPE_U32_ARRAY | 1, pw::vector<uint32_t>(n, 7));
        std::string bytes = flatOf(m);
        double oursRead = perCall([&] {
            pw::nv::message r;
            sink = readInto(r, bytes);
        });
        double theirsRead = perCall([&] {
            nv::message r;
            sink = r.unflatten(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        });
        printComparison("plugin " + std::to_string(n) + "-element u32 array read, per element", oursRead / n * 1e9,
                        "program nv::message", theirsRead / n * 1e9, "ns");
    }

    // The exact-fit growth curve of appending one character at a time.
    for (uint32_t n : {1024u, 4096u, 16384u, 65536u}) {
        double s = perCall([&] {
            pw::string t;
            for (uint32_t i = 0; i < n; ++i)
                t += 'a';
            sink = t.length();
        });
        printf("plugin string append one character to %u characters: %.1f us (%.2f ns per character)\n", n, s * 1e6,
               s * 1e9 / n);
    }
    return 0;
}
