// Loading 10k and 100k objects of a 15-field record into an object map in
// pages, and applying 10k notified changes, against decoding the same "M2"
// bytes and reading every field of every object alone. Prints nanoseconds
// per object; a last line compares the 100k load per object with the 10k one.
// The same loads with a table's row model following the map, as a table
// pane's table does, compare the rows' 100k load per object with their 10k one.
// A query's results map taking a reply of 2000 results into a limit of 1000
// (loaded, then the first 1000 dropped) against decoding that reply alone.
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "api/container/object_map.h"
#include "api/container/object_query.h"
#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"
#include "kwt/table/table_model.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

namespace {

const uint32_t NUMBERS = 9, TEXTS = 3, FLAGS = 2; // and one u64: 15 fields
// At this size the 10k load takes 10 replies and the 100k load takes 100.
const uint32_t PAGE = 1000;

// Each key is a type combined with an id. The ids run 0x10 to 0x18 for numbers, 0x20 to 0x22 for
// texts and 0x30 to 0x31 for flags, with 0x40 for the big number. A group has room for 16 ids
// before it reaches the next range.
uint32_t numberKey(uint32_t i) { return nv::FIELD_U32 | (0x10 + i); }
uint32_t textKey(uint32_t i) { return nv::FIELD_STRING | (0x20 + i); }
uint32_t flagKey(uint32_t i) { return nv::FIELD_BOOL | (0x30 + i); }
const uint32_t BIG_KEY = nv::FIELD_U64 | 0x40;

IPacker* recordPacker();

class Record : public IObject {
public:
    IPacker* getPacker() override;
    uint32_t numbers[NUMBERS];
    uint8_t flags[FLAGS];
    uint64_t big;
    string texts[TEXTS];
};

// Describes a field by its byte offset from the start of the record and its type. The record
// passed in serves only to measure that distance, and the offset then holds for every Record. The
// caller destroys the returned member.
template <class T> member at(Record& r, T& field, member_type* type)
{
    member m;
    init(m, static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&field) - reinterpret_cast<unsigned char*>(&r)),
         type);
    return m;
}

// One packer for the kind, shared by every record.
IPacker* recordPacker()
{
    // Built on the first call and then shared. The addRef gives the static pointer a reference of
    // its own.
    static IPacker* packer = [] {
        // A sample used only for measuring offsets. It may go away when the lambda returns,
        // because the members carry offsets and not addresses.
        Record r;
        IPacker* p = createPacker();
        p->addRef();
        for (uint32_t i = 0; i < NUMBERS; ++i) {
            // The width given to mbr_type_generic must match the field: 4 for uint32_t here, 1 for
            // the uint8_t flags and 8 for the uint64_t below.
            member m = at(r, r.numbers[i], mbr_type_generic(4));
            // Tags below 100 are the well-known ones (enabled, comment, ...).
            p->add(fldNumber(m, nv::u32_id(numberKey(i))), 400 + i);
            destroy(m);
        }
        // Every field needs a tag of its own: texts take 100 to 102, flags 200 and 201, the big
        // number 300 and the numbers 400 to 408.
        for (uint32_t i = 0; i < TEXTS; ++i) {
            member m = at(r, r.texts[i], &mbr_type_string);
            p->add(fldString(m, nv::string_id(textKey(i))), 100 + i);
            destroy(m);
        }
        for (uint32_t i = 0; i < FLAGS; ++i) {
            member m = at(r, r.flags[i], mbr_type_generic(1));
            p->add(fldBool(m, nv::bool_id(flagKey(i))), 200 + i);
            destroy(m);
        }
        member m = at(r, r.big, mbr_type_generic(8));
        p->add(fldBigNumber(m, nv::u64_id(BIG_KEY)), 300);
        destroy(m);
        return p;
    }();
    return packer;
}

IPacker* Record::getPacker() { return recordPacker(); }

// The cast to IObject* comes before the conversion to void*, because a void* must be turned back
// into the same type it was made from. The message is ignored; the fields are filled later through
// the packer.
void* makeRecord(const nv::message&) { return static_cast<IObject*>(new Record()); }

// Gives predictable contents for an id. The version shifts the nine numbers and the big number,
// while texts and flags depend on the id alone. For id 2 and version 0, number 3 is 2 * 31 + 3 =
// 65, the first text is "ether2-0", and the flags are true and false.
nv::message object(uint32_t id, uint32_t version)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, id);
    for (uint32_t i = 0; i < NUMBERS; ++i)
        m.setU32(numberKey(i), id * 31 + i + version);
    for (uint32_t i = 0; i < TEXTS; ++i)
        m.setString(textKey(i), string(("ether" + std::to_string(id) + "-" + std::to_string(i)).c_str()));
    for (uint32_t i = 0; i < FLAGS; ++i)
        m.setBool(flagKey(i), (id + i) % 2 == 0);
    // The ull constant makes this a 64-bit product; id 100000 gives about 1.0e14, far beyond 32
    // bits.
    m.setU64(BIG_KEY, 1000000007ull * id + version);
    return m;
}

// Page replies of PAGE objects, as the device sends them, in "M2" bytes.
std::vector<nv::byte_vector> pages(uint32_t count)
{
    std::vector<nv::byte_vector> out;
    // Object ids start at 1, so a count of 10000 yields ids 1 to 10000. The inner loop's second
    // bound cuts the last page short when the count is no multiple of PAGE: 2500 would give 1000,
    // 1000 and 500.
    for (uint32_t first = 0; first < count; first += PAGE) {
        nv::message reply;
        reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t id = first; id < first + PAGE && id < count; ++id)
            objs.add(object(id + 1, 0).flatten());
        // Only a page with another one after it carries STD_GETALLID, holding the index of that
        // next page. For 10k objects the first nine replies carry 1 to 9 and the tenth carries
        // none.
        if (first + PAGE < count)
            reply.setU32(nv::FIELD_U32 | STD_GETALLID, first / PAGE + 1);
        out.push_back(reply.flatten());
    }
    return out;
}

std::vector<nv::byte_vector>& pagesOf(uint32_t count)
{
    // Both sets are built on the first call, whichever count is asked for. Any count other than
    // 10000 gets the large set, so a new size needs a set of its own here.
    static std::vector<nv::byte_vector> small = pages(10000), large = pages(100000);
    return count == 10000 ? small : large;
}

std::vector<nv::byte_vector>& notifications()
{
    static std::vector<nv::byte_vector> all = [] {
        std::vector<nv::byte_vector> out;
        // Each notification holds one object, and ids 1 to 10000 each occur once. The version is
        // never 0, so the numbers differ from the loaded ones: number 0 of id 1 goes from 31 to
        // 32.
        for (uint32_t i = 0; i < 10000; ++i) {
            nv::message n;
            n.setU32(nv::FIELD_U32 | SYS_CMD, CMD_NOTIFY);
            n.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS).add(object(i % 10000 + 1, i + 1).flatten());
            out.push_back(n.flatten());
        }
        return out;
    }();
    return all;
}

const uint32_t path[] = {71, 3, 0xFFFFFFFF};

// Each pass fills a new map, so creating it, decoding the pages and shutting it down are all part
// of the time. Decoding is included on purpose, as decodeLoad measures that share alone.
void mapLoad(benchmark::State& state, uint32_t count)
{
    std::vector<nv::byte_vector>& bytes = pagesOf(count);
    for (auto _ : state) {
        Reference<ObjectMap> map(createObjectMap(makeRecord, path, true, 0));
        map->startGetAll(0);
        for (const nv::byte_vector& page : bytes)
            map->onGetAllReply(nv::message(page));
        // An object that was lost or merged with another would leave the map smaller than the
        // count.
        if (map->size() != count)
            state.SkipWithError("not every object loaded");
        map->shutdown();
    }
}

// Ignores everything the row model reports, so paneLoad measures the upkeep of the rows without
// any drawing.
class NoHost : public ITableHost {
public:
    void invalidate() override {}
    void relayout() override {}
    void selectionChanged() override {}
    void statusChanged() override {}
    void emptyMessageChanged(bool) override {}
};

// The map loads while a row model listens to it: every object becomes a row.
void paneLoad(benchmark::State& state, uint32_t count)
{
    std::vector<nv::byte_vector>& bytes = pagesOf(count);
    // Declared outside the loop so that it outlives every row model that holds its address.
    NoHost host;
    for (auto _ : state) {
        Reference<ObjectMap> map(createObjectMap(makeRecord, path, true, 0));
        TableModel rows(false, &host);
        rows.setSource(static_cast<IGenericMap*>(map.get()));
        // Attached before the first page arrives, so the rows follow the map as it fills instead
        // of being taken from a full one.
        rows.attach();
        map->startGetAll(0);
        for (const nv::byte_vector& page : bytes)
            map->onGetAllReply(nv::message(page));
        if (rows.rowCount() != count)
            state.SkipWithError("not every object became a row");
        // The model lets go of the map before the map shuts down, so the teardown does not reach
        // the rows.
        rows.detach();
        rows.setSource(nullptr);
        map->shutdown();
    }
}

// The peer: the same bytes decoded, and every field of every object read.
void decodeLoad(benchmark::State& state, uint32_t count)
{
    std::vector<nv::byte_vector>& bytes = pagesOf(count);
    for (auto _ : state) {
        // Every value read goes into this sum, which is handed to DoNotOptimize below; otherwise
        // the compiler could drop reads whose results go nowhere.
        uint64_t sum = 0;
        for (const nv::byte_vector& page : bytes) {
            nv::message reply(page);
            const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
            for (uint32_t i = 0; i < objs.size(); ++i) {
                nv::message o(objs[i]);
                // The id comes on top of the 15 record fields, which makes 16 reads for each
                // object.
                sum += o.getU32(nv::FIELD_U32 | STD_ID, 0);
                for (uint32_t f = 0; f < NUMBERS; ++f)
                    sum += o.getU32(numberKey(f), 0);
                for (uint32_t f = 0; f < TEXTS; ++f)
                    sum += o.getString(textKey(f), string()).length();
                for (uint32_t f = 0; f < FLAGS; ++f)
                    sum += o.getBool(flagKey(f), false);
                sum += o.getU64(BIG_KEY, 0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void mapNotify(benchmark::State& state)
{
    // The map is loaded once, before the loop. Its ids 1 to 10000 are those of the notifications,
    // so each change meets an object that is already there and the map does not grow.
    Reference<ObjectMap> map(createObjectMap(makeRecord, path, true, 0));
    map->startGetAll(0);
    for (const nv::byte_vector& page : pagesOf(10000))
        map->onGetAllReply(nv::message(page));
    for (auto _ : state)
        for (const nv::byte_vector& n : notifications())
            map->onNotify(nv::message(n));
    map->shutdown();
}

void decodeNotify(benchmark::State& state)
{
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const nv::byte_vector& bytes : notifications()) {
            nv::message n(bytes);
            // Index 0 is enough because notifications() puts exactly one object into each message.
            // Decoding therefore takes two steps, first the envelope and then the object.
            nv::message o(n.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS)[0]);
            for (uint32_t f = 0; f < NUMBERS; ++f)
                sum += o.getU32(numberKey(f), 0);
            for (uint32_t f = 0; f < TEXTS; ++f)
                sum += o.getString(textKey(f), string()).length();
            for (uint32_t f = 0; f < FLAGS; ++f)
                sum += o.getBool(flagKey(f), false);
            sum += o.getU64(BIG_KEY, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// A query's reply of 2000 results into a limit of 1000: loaded, then the
// first 1000 dropped with one reset.
const uint32_t TRIM_REPLY = 2000, TRIM_LIMIT = 1000;

nv::byte_vector& trimReply()
{
    // The 2000 objects travel in a single reply without STD_GETALLID, in the same form as the last
    // page of a load.
    static nv::byte_vector bytes = [] {
        nv::message reply;
        reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t id = 1; id <= TRIM_REPLY; ++id)
            objs.add(object(id, 0).flatten());
        return reply.flatten();
    }();
    return bytes;
}

void queryTrim(benchmark::State& state)
{
    for (auto _ : state) {
        Reference<IObjectQuery> query(createObjectQuery(nullptr, createFunctionFactory(makeRecord, NO_OBJECT_ID),
                                                        nullptr, path, false, TRIM_LIMIT));
        // A plain pointer to the map that belongs to the query, so it is used only before the
        // query shuts down.
        ObjectMap* results = query->getResults();
        results->startGetAll(0);
        results->onGetAllReply(nv::message(trimReply()));
        // The size alone would not show which end was dropped. Finding id 2000, the last one in
        // the reply, shows that the trim kept the newer end.
        if (results->size() != TRIM_LIMIT || !results->findObject(TRIM_REPLY))
            state.SkipWithError("the results were not trimmed to the last 1000");
        query->shutdown();
    }
}

void decodeTrim(benchmark::State& state)
{
    for (auto _ : state) {
        uint64_t sum = 0;
        nv::message reply(trimReply());
        const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t i = 0; i < objs.size(); ++i) {
            nv::message o(objs[i]);
            sum += o.getU32(nv::FIELD_U32 | STD_ID, 0);
            for (uint32_t f = 0; f < NUMBERS; ++f)
                sum += o.getU32(numberKey(f), 0);
            for (uint32_t f = 0; f < TEXTS; ++f)
                sum += o.getString(textKey(f), string()).length();
            for (uint32_t f = 0; f < FLAGS; ++f)
                sum += o.getBool(flagKey(f), false);
            sum += o.getU64(BIG_KEY, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The part after the slash pairs a map benchmark with its decode peer, and main uses the same
    // names to look up the times. The count is passed on as the benchmark's second argument.
    benchmark::RegisterBenchmark("map/10k", mapLoad, 10000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/10k", decodeLoad, 10000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("map/100k", mapLoad, 100000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/100k", decodeLoad, 100000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pane/10k", paneLoad, 10000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pane/100k", paneLoad, 100000u)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("map/notify", mapNotify)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/notify", decodeNotify)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("query/trim", queryTrim)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/trim", decodeTrim)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // The name is the suffix shared by a "map/" and a "decode/" benchmark; objects is the number
    // handled in one pass, by which its time is divided.
    struct Line {
        const char* name;
        const char* what;
        double objects;
    };
    const Line lines[] = {{"10k", "map load of 10k objects in pages", 10000},
                          {"100k", "map load of 100k objects in pages", 100000},
                          {"notify", "10k notified changes", 10000}};
    for (const Line& l : lines) {
        // One pass covers all the objects, so 0.005 s for 10000 of them becomes 500 ns per object.
        double ours = collector.seconds(std::string("map/") + l.name) * 1e9 / l.objects;
        double peer = collector.seconds(std::string("decode/") + l.name) * 1e9 / l.objects;
        if (ours > 0 && peer > 0)
            printComparison(std::string(l.what) + " (per object)", ours, "decoding and reading every field", peer,
                            "ns");
    }
    // This pair is reported per reply in microseconds, not per object.
    double trim = collector.seconds("query/trim") * 1e6;
    double trimPeer = collector.seconds("decode/trim") * 1e6;
    if (trim > 0 && trimPeer > 0)
        printComparison("query trim, reply of 2000 into a limit of 1000", trim, "decoding the same reply alone",
                        trimPeer, "us");
    // Loading that scales linearly gives the same cost per object at both sizes; 300 ns against
    // 200 ns would mean each object costs half as much again in the larger map.
    double small = collector.seconds("map/10k") * 1e9 / 10000;
    double large = collector.seconds("map/100k") * 1e9 / 100000;
    if (small > 0 && large > 0)
        printComparison("map load per object, 100k against 10k", large, "10k", small, "ns");
    // The pane loads have no decoding peer and are compared only with each other.
    const double paneSmall = collector.seconds("pane/10k") * 1e9 / 10000;
    const double paneLarge = collector.seconds("pane/100k") * 1e9 / 100000;
    if (paneSmall > 0 && paneLarge > 0)
        printComparison("map load into the pane's rows, 100k against 10k objects (per object)", paneLarge, "10k",
                        paneSmall, "ns");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
