// The gzip sink inflating a descriptor set of a device's size (about 60
// files of 2 to 60 KiB of descriptor text, gzip-compressed as the device
// serves them), against zlib's own inflate loop into memory.
#include "app/download/file_sink.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// Appends whole objects until the text has reached the wanted size. The length is tested only
// before each object, so the result passes the target by at most one object and the closing
// bracket.
std::string descriptorText(std::mt19937& rng, size_t bytes, int file)
{
    static const char* const words[] = {"address", "interface", "comment", "disabled", "mtu", "name", "type", "vlan"};
    std::string out = "[";
    for (int i = 0; out.size() < bytes; ++i) {
        out += std::string(i ? "," : "") + "{name:'d" + std::to_string(file) + "-" + std::to_string(i) +
               "',type:" + std::to_string(rng() % 1000) + ",fields:[";
        int n = 3 + static_cast<int>(rng() % 8);
        for (int f = 0; f < n; ++f)
            out += std::string(f ? "," : "") + "{id:" + std::to_string(rng() % 65536) + ",title:'" + words[rng() % 8] +
                   "',kind:" + std::to_string(rng() % 12) + "}";
        out += "]}";
    }
    return out + "]";
}

Bytes gzip(const std::string& text)
{
    // A gzip member put together by hand: this fixed ten-byte header, a raw deflate body, then the
    // CRC-32 and the length of the plain text.
    Bytes out = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    z_stream z = {};
    // Negative window bits make zlib write bare deflate data without its own header or trailer,
    // which would not belong inside the gzip framing.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // With deflateBound's room a single Z_FINISH call can complete the stream; the buffer is then
    // cut to the bytes really written.
    Bytes body(deflateBound(&z, text.size()));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = body.data();
    z.avail_out = static_cast<uInt>(body.size());
    deflate(&z, Z_FINISH);
    body.resize(z.total_out);
    deflateEnd(&z);
    out.insert(out.end(), body.begin(), body.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // The trailer goes out least significant byte first: a CRC of 0x11223344 becomes 44 33 22 11.
    // The length below follows the same order.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(crc >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(text.size() >> (8 * i)));
    return out;
}

struct Set {
    std::vector<Bytes> files;
    size_t inflated = 0;
    size_t compressed = 0;
};

// Built once, on the first call, from a fixed seed, so both benchmarks inflate identical files.
// Each calls it ahead of its timed loop, which keeps the compression out of the figures.
const Set& theSet()
{
    static Set set = [] {
        Set s;
        std::mt19937 rng(25);
        for (int i = 0; i < 61; ++i) {
            // The remainder is 0 to 59391, so the target sizes run from 2048 to 61439 bytes.
            std::string text = descriptorText(rng, 2048 + rng() % (58 * 1024), i);
            s.inflated += text.size();
            s.files.push_back(gzip(text));
            s.compressed += s.files.back().size();
        }
        return s;
    }();
    return set;
}

// The device's pieces: the sink takes each file in writes of 32768 bytes.
void sinkInflate(benchmark::State& state)
{
    const Set& set = theSet();
    for (auto _ : state) {
        for (const Bytes& file : set.files) {
            // A new sink for each file puts setup and teardown inside the timing, as the zlib side
            // does with its init and end calls.
            Reference<GzipFileSink> sink(new GzipFileSink());
            if (!sink->open(string("/dev/null"))) {
                state.SkipWithError("cannot open /dev/null");
                return;
            }
            // A compressed file of 40000 bytes goes in as 32768 and then 7232.
            for (size_t at = 0; at < file.size(); at += 32768) {
                uint32_t n = static_cast<uint32_t>(std::min<size_t>(32768, file.size() - at));
                if (!sink->write(file.data() + at, n).empty()) {
                    state.SkipWithError("inflate failed");
                    return;
                }
            }
            sink->write(nullptr, 0);
        }
    }
}

void zlibInflate(benchmark::State& state)
{
    const Set& set = theSet();
    // One byte over 64 KiB holds even the largest text of the set, so an intact file inflates in
    // one call. The buffer is reused and the output overwritten.
    Bytes out(64 * 1024 + 1);
    for (auto _ : state) {
        for (const Bytes& file : set.files) {
            z_stream z = {};
            // Adding 16 to the window bits selects the gzip format, so zlib parses the header and
            // verifies the trailer too.
            inflateInit2(&z, 16 + 15);
            z.next_in = const_cast<Bytef*>(file.data());
            z.avail_in = static_cast<uInt>(file.size());
            int r;
            do {
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                r = inflate(&z, Z_NO_FLUSH);
            } while (r == Z_OK);
            inflateEnd(&z);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("sink", sinkInflate);
    benchmark::RegisterBenchmark("zlib", zlibInflate);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const Set& set = theSet();
    double mb = static_cast<double>(set.inflated) / 1e6;
    double ours = collector.seconds("sink");
    double zlib = collector.seconds("zlib");
    // The rates divide by these times, so the line is printed only when both benchmarks gave a
    // positive one.
    if (ours > 0 && zlib > 0) {
        char what[160];
        snprintf(what, sizeof what, "gzip sink inflating the descriptor set (%zu files, %.1f MiB, %.1f MiB compressed)",
                 set.files.size(), set.inflated / 1048576.0, set.compressed / 1048576.0);
        printComparison(what, mb / ours, "zlib into memory", mb / zlib, "MB/s");
    }
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
