// "M2" encoding and decoding of a typical request-sized message and of a
// 1 MB table reply, against memcpy of the same bytes. Prints one comparison
// line each.
#include "foundation/message.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An object record as a table reply carries it: ids, flags, counters, names,
// an address and a comment.
nv::message objectRecord(uint32_t i)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, i);
    m.setBool(STD_DISABLED, i % 7 == 0);
    m.setBool(STD_DYNAMIC, i % 3 == 0);
    m.setString(nv::FIELD_STRING | STD_NAME, string(("ether" + std::to_string(i)).c_str()));
    m.setString(nv::FIELD_STRING | STD_DESCR, string("uplink to the core switch"));
    m.setU32(nv::FIELD_U32 | 0x10001, 1500);
    m.setU32(nv::FIELD_U32 | 0x10002, i * 977);
    m.setU32(nv::FIELD_U32 | 0x10003, 6);
    m.setU64(nv::FIELD_U64 | 0x10004, 123456789ull * i);
    m.setU64(nv::FIELD_U64 | 0x10005, 987654321ull * i);
    // The address is IPv4-mapped: ten zero bytes, two 0xff bytes, then the four IPv4 bytes. Record
    // 42 gets 10.0.0.42. The cast keeps the low eight bits, so record 300 gets 10.0.0.44.
    nv::addr6 a;
    memset(a.bytes, 0, 16);
    a.bytes[10] = a.bytes[11] = 0xff;
    a.bytes[12] = 10;
    a.bytes[15] = static_cast<unsigned char>(i);
    m.setAddr6(nv::FIELD_ADDR6 | 0x10006, a);
    m.setRaw(nv::FIELD_RAW | 0x10007, nv::byte_vector(6, static_cast<unsigned char>(i)));
    return m;
}

// Adds to one object record the routing and command fields of a request. The count behind the
// "30-field message" label is 12 fields from objectRecord, 7 SYS_ fields, 8 numbers, and 2 strings
// plus 1 string array. Adding or removing a field here makes that label wrong.
nv::message typicalMessage()
{
    nv::message m = objectRecord(42);
    vector<uint32_t> to;
    to.add(20);
    to.add(3);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, to);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, vector<uint32_t>(1, 7));
    m.setU32(nv::FIELD_U32 | SYS_TYPE, TYPE_REQUEST);
    m.setU32(nv::FIELD_U32 | SYS_CMD, CMD_SETOBJ);
    m.setU32(nv::FIELD_U32 | SYS_REQID, 0x1234);
    m.setU32(nv::FIELD_U32 | SYS_ORIGINATOR, 0x10203);
    m.setBool(SYS_REPLYEXP, true);
    for (uint32_t f = 0; f < 8; ++f)
        m.setU32(nv::FIELD_U32 | (0x20000 + f), f * 1000);
    m.setString(nv::FIELD_STRING | 0x20010, string("comment of the object"));
    m.setString(nv::FIELD_STRING | 0x20011, string(300, 'c'));
    m.setStringArray(nv::FIELD_STRING_ARRAY | 0x20012, vector<string>(3, string("member")));
    return m;
}

// The objects are held as messages, not as bytes, so that flattening each of them is part of the
// work encodeTable does.
struct TableReply {
    std::vector<nv::message> objects;
    nv::message head;
};

TableReply& tableReply()
{
    // Built once, on the first call; later calls return the same reply, which lets decodeTable
    // check its object count against it.
    static TableReply reply = [] {
        TableReply r;
        r.head.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(1, 0));
        r.head.setU32(nv::FIELD_U32 | SYS_TYPE, TYPE_REPLY);
        r.head.setU32(nv::FIELD_U32 | SYS_STATUS, STATUS_OK);
        r.head.setU32(nv::FIELD_U32 | STD_GETALLID, 99);
        uint32_t total = 0;
        // The total is tested before each object is made, so the last one carries it to or past
        // 1048576. Each object counts as its flattened size plus 2 bytes; the head fields are not
        // counted.
        for (uint32_t i = 0; total < (1u << 20); ++i) {
            r.objects.push_back(objectRecord(i));
            total += r.objects.back().flatten().size() + 2;
        }
        return r;
    }();
    return reply;
}

nv::byte_vector encodeTable(const TableReply& r)
{
    // Works on a copy of the head, so the shared reply stays without an object array and each call
    // starts from the same state.
    nv::message m(r.head);
    vector<nv::byte_vector>& objs = m.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
    objs.reserve(static_cast<uint32_t>(r.objects.size()));
    for (const nv::message& o : r.objects)
        objs.add(o.flatten());
    return m.flatten();
}

// The label is also the second half of the benchmark names, so main can find the timings of a case
// from it.
struct Case {
    const char* label;
    nv::byte_vector bytes;
};

std::vector<Case>& cases()
{
    // The order matters: the benchmarks take the typical message as index 0 and the table reply as
    // index 1. The vector must not grow once main has registered pointers to its bytes, because
    // growing would move the elements.
    static std::vector<Case> all = {
        {"30-field message", typicalMessage().flatten()},
        {"1 MB table reply", encodeTable(tableReply())},
    };
    return all;
}

void encodeTypical(benchmark::State& state)
{
    // The message is built before the loop, so only flattening and the output buffer's lifetime
    // are timed.
    nv::message m = typicalMessage();
    for (auto _ : state) {
        nv::byte_vector out = m.flatten();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * cases()[0].bytes.size());
}

void decodeTypical(benchmark::State& state)
{
    const nv::byte_vector& bytes = cases()[0].bytes;
    for (auto _ : state) {
        // A fresh message in each pass makes every decode start from an empty one.
        nv::message m;
        if (!m.unflatten(bytes))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(m.getBody());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

// Every object is flattened into the reply, as the device side of a table
// request does.
void encodeTable(benchmark::State& state)
{
    const TableReply& r = tableReply();
    for (auto _ : state) {
        nv::byte_vector out = encodeTable(r);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * cases()[1].bytes.size());
}

// The reply and every object in it are read, as an object map does.
void decodeTable(benchmark::State& state)
{
    const nv::byte_vector& bytes = cases()[1].bytes;
    for (auto _ : state) {
        nv::message m(bytes);
        const vector<nv::byte_vector>& objs = m.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        // Summing the ids gives every decoded object a visible use. The sum may wrap; its value is
        // not checked.
        uint32_t ids = 0;
        for (uint32_t i = 0; i < objs.size(); ++i) {
            nv::message o(objs[i]);
            ids += o.getU32(nv::FIELD_U32 | STD_ID, 0);
        }
        if (objs.size() != tableReply().objects.size())
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(ids);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

void copyBytes(benchmark::State& state, const nv::byte_vector* bytes)
{
    // The target is allocated before the loop, so the peer's time is the copy alone.
    std::vector<unsigned char> target(bytes->size());
    for (auto _ : state) {
        memcpy(target.data(), bytes->data(), bytes->size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes->size());
}

} // namespace

int main(int argc, char** argv)
{
    // These four names must equal an operation, a slash and a label from cases(), since main
    // rebuilds them that way to look up the times.
    benchmark::RegisterBenchmark("encode/30-field message", encodeTypical);
    benchmark::RegisterBenchmark("decode/30-field message", decodeTypical);
    benchmark::RegisterBenchmark("encode/1 MB table reply", encodeTable);
    benchmark::RegisterBenchmark("decode/1 MB table reply", decodeTable);
    // Calling cases() here encodes both inputs before any benchmark runs. Only the address of the
    // bytes is registered, so no copy is made.
    for (Case& c : cases())
        benchmark::RegisterBenchmark((std::string("memcpy/") + c.label).c_str(), copyBytes, &c.bytes);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    for (const Case& c : cases()) {
        double peer = collector.seconds(std::string("memcpy/") + c.label);
        // Megabytes are decimal: 1048576 bytes count as about 1.05 MB, and taking 0.001 s over
        // them gives about 1049 MB/s.
        double mb = static_cast<double>(c.bytes.size()) / 1e6;
        for (const char* op : {"encode", "decode"}) {
            double ours = collector.seconds(std::string(op) + "/" + c.label);
            // Without a positive time for both sides, as when a filter leaves one of them out,
            // there is no rate to divide for.
            if (ours <= 0 || peer <= 0)
                continue;
            printComparison("M2 " + std::string(op) + " " + c.label + " (" + std::to_string(c.bytes.size()) + " bytes)",
                            mb / ours, "memcpy", mb / peer, "MB/s");
        }
    }
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
