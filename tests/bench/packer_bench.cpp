// Unpacking and packing a 20-field record through the code packer and the
// descriptor type's generic packer, against reading and writing the same 20
// fields directly on the message. Prints one comparison line per direction
// and packer, in nanoseconds per record.
#include <stdint.h>
#include <string.h>

#include <string>

#include <benchmark/benchmark.h>

#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"
#include "tests/objects/test_type.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

namespace {

// Ten numbers, six flags and four texts: the same mix in every contender.
const uint32_t NUMBERS = 10, FLAGS = 6, TEXTS = 4;

// A plain struct reached in two ways: directly by the peer functions, and by offset through the
// packer from codePacker.
struct Record {
    uint32_t numbers[NUMBERS];
    uint8_t flags[FLAGS];
    string texts[TEXTS];
};

// The id ranges stay apart: 0x10 to 0x19 for numbers, 0x30 to 0x35 for flags and 0x50 to 0x53 for
// texts.
uint32_t numberId(uint32_t i) { return 0x10 + i; }
uint32_t flagId(uint32_t i) { return 0x30 + i; }
uint32_t textId(uint32_t i) { return 0x50 + i; }

// The common input of all six benchmarks: numbers 7, 1007 and so on up to 9007, flags alternating
// from true, and four equal texts.
nv::message sampleMessage()
{
    nv::message m;
    for (uint32_t i = 0; i < NUMBERS; ++i)
        m.set(nv::u32_id(numberId(i)), i * 1000 + 7);
    for (uint32_t i = 0; i < FLAGS; ++i)
        m.set(nv::bool_id(flagId(i)), i % 2 == 0);
    for (uint32_t i = 0; i < TEXTS; ++i)
        m.set(nv::string_id(textId(i)), string("interface-name"));
    return m;
}

template <class T> member memberAt(Record& r, T& field, member_type* type)
{
    member m;
    init(m, static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&field) - reinterpret_cast<unsigned char*>(&r)),
         type);
    return m;
}

// Makes a new packer on every call, with a reference already taken for the caller. Functions that
// use it in a timed loop therefore keep the result in a static.
IPacker* codePacker()
{
    // Needed only for measuring field offsets, so its contents may stay unset.
    Record r;
    IPacker* p = createPacker();
    p->addRef();
    for (uint32_t i = 0; i < NUMBERS; ++i) {
        member m = memberAt(r, r.numbers[i], mbr_type_generic(4));
        // Tags must not collide between the groups: 0 to 9 here, 100 to 105 for flags and 200 to
        // 203 for texts.
        p->add(fldNumber(m, nv::u32_id(numberId(i))), i);
        destroy(m);
    }
    for (uint32_t i = 0; i < FLAGS; ++i) {
        member m = memberAt(r, r.flags[i], mbr_type_generic(1));
        p->add(fldBool(m, nv::bool_id(flagId(i))), 100 + i);
        destroy(m);
    }
    for (uint32_t i = 0; i < TEXTS; ++i) {
        member m = memberAt(r, r.texts[i], &mbr_type_string);
        p->add(fldString(m, nv::string_id(textId(i))), 200 + i);
        destroy(m);
    }
    return p;
}

TestType& descriptorType()
{
    static TestType* type = [] {
        static const char* names[NUMBERS + FLAGS + TEXTS] = {};
        // Static because the slots receive pointers into these strings. The array has a fixed size
        // and each entry is assigned once, before its pointer is taken, so the pointers stay
        // valid.
        static std::string texts[NUMBERS + FLAGS + TEXTS];
        TestType* t = new TestType();
        // Runs on through all three loops, giving numbers entries 0 to 9, flags 10 to 15 and texts
        // 16 to 19.
        uint32_t n = 0;
        for (uint32_t i = 0; i < NUMBERS; ++i, ++n) {
            texts[n] = "n" + std::to_string(i);
            t->add(&(new NumSlot(texts[n].c_str()))->id(nv::u32_id(numberId(i))));
        }
        for (uint32_t i = 0; i < FLAGS; ++i, ++n) {
            texts[n] = "f" + std::to_string(i);
            t->add(&(new FlagSlot(texts[n].c_str()))->id(nv::bool_id(flagId(i))));
        }
        for (uint32_t i = 0; i < TEXTS; ++i, ++n) {
            texts[n] = "t" + std::to_string(i);
            t->add(&(new TextSlot(texts[n].c_str()))->id(nv::string_id(textId(i))));
        }
        (void)names;
        // Comes after the last slot is added, so the type is completed with all 20 fields known.
        t->realize();
        return t;
    }();
    return *type;
}

void directUnpack(benchmark::State& state)
{
    nv::message m = sampleMessage();
    Record r;
    for (auto _ : state) {
        // Each field is tested for presence before it is read, so an absent one would leave the
        // record's value alone. Here all 20 are present, and each costs two calls on the message.
        for (uint32_t i = 0; i < NUMBERS; ++i)
            if (m.hasU32(nv::u32_id(numberId(i)).key()))
                r.numbers[i] = m.getU32(nv::u32_id(numberId(i)).key(), 0);
        for (uint32_t i = 0; i < FLAGS; ++i)
            if (m.hasBool(nv::bool_id(flagId(i)).key()))
                r.flags[i] = m.getBool(nv::bool_id(flagId(i)).key(), false);
        for (uint32_t i = 0; i < TEXTS; ++i)
            if (m.hasField(nv::string_id(textId(i)).key()))
                r.texts[i] = m.stringValue(nv::string_id(textId(i)).key());
        benchmark::DoNotOptimize(&r);
    }
}

void directPack(benchmark::State& state)
{
    Record r;
    // Fills the record before timing starts, so direct packing writes the same values as the
    // packers do.
    codePacker()->unpack(sampleMessage(), &r);
    for (auto _ : state) {
        nv::message m;
        for (uint32_t i = 0; i < NUMBERS; ++i)
            m.setU32(nv::u32_id(numberId(i)).key(), r.numbers[i]);
        for (uint32_t i = 0; i < FLAGS; ++i)
            m.setBool(nv::bool_id(flagId(i)).key(), r.flags[i] != 0);
        for (uint32_t i = 0; i < TEXTS; ++i)
            m.setString(nv::string_id(textId(i)).key(), r.texts[i]);
        benchmark::DoNotOptimize(m.fieldCount());
    }
}

void packerUnpack(benchmark::State& state)
{
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps one packer across those calls.
    static IPacker* packer = codePacker();
    nv::message m = sampleMessage();
    Record r;
    for (auto _ : state) {
        packer->unpack(m, &r);
        benchmark::DoNotOptimize(&r);
    }
}

void packerPack(benchmark::State& state)
{
    static IPacker* packer = codePacker();
    Record r;
    packer->unpack(sampleMessage(), &r);
    for (auto _ : state) {
        // Packing starts from an empty message in each pass, as it does in directPack, so both
        // sides pay for adding the fields.
        nv::message m;
        packer->pack(m, &r);
        benchmark::DoNotOptimize(m.fieldCount());
    }
}

void genericUnpack(benchmark::State& state)
{
    TestType& type = descriptorType();
    nv::message m = sampleMessage();
    // The layout belongs to the descriptor type, so the record is allocated and freed through it
    // and handled only as a void pointer.
    void* record = type.newRecord();
    for (auto _ : state) {
        type.packer->unpack(m, record);
        benchmark::DoNotOptimize(record);
    }
    type.freeRecord(record);
}

void genericPack(benchmark::State& state)
{
    TestType& type = descriptorType();
    void* record = type.newRecord();
    // The record must hold values before it can be packed; this happens once, outside the timed
    // loop.
    type.packer->unpack(sampleMessage(), record);
    for (auto _ : state) {
        nv::message m;
        type.packer->pack(m, record);
        benchmark::DoNotOptimize(m.fieldCount());
    }
    type.freeRecord(record);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("direct/unpack", directUnpack);
    benchmark::RegisterBenchmark("direct/pack", directPack);
    benchmark::RegisterBenchmark("Packer/unpack", packerUnpack);
    benchmark::RegisterBenchmark("Packer/pack", packerPack);
    benchmark::RegisterBenchmark("GenericPacker/unpack", genericUnpack);
    benchmark::RegisterBenchmark("GenericPacker/pack", genericPack);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Yields up to four lines, each packer's unpack and pack against the direct version of the
    // same operation. The strings must match the registered names.
    for (const char* packer : {"Packer", "GenericPacker"}) {
        for (const char* op : {"unpack", "pack"}) {
            // One iteration handles one record, so seconds times 1e9 is already nanoseconds per
            // record: 2e-7 s is 200 ns.
            double ours = collector.seconds(std::string(packer) + "/" + op) * 1e9;
            double peer = collector.seconds(std::string("direct/") + op) * 1e9;
            if (ours > 0 && peer > 0)
                printComparison(std::string(packer) + " " + op + " of a 20-field record", ours,
                                "fields read and written on the message", peer, "ns");
        }
    }
    benchmark::Shutdown();
    // A failure noted by the collector becomes a nonzero exit status, which a calling script can
    // test.
    return collector.failed ? 1 : 0;
}
