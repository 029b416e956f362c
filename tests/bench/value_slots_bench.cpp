// A record of 60 slots of every built value class (numbers, addresses,
// times, choices, tuples, unions, ranges, links, lists) unpacked from a
// device message and packed back through the type's GenericPacker, against
// the same fields read from the message one by one by their keys and
// written to a new message.
#include "foundation/js_parser.h"
#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "gen/type/ctype.h"
#include "gen/slots/lookup_reader.h"
#include "gen/slots/lookup_table.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot.h"
#include "gen/type/generic_object.h"
#include "tests/support/bench_report.h"
#include "tests/support/bench_seconds.h"

#include <benchmark/benchmark.h>

#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

const char* const SLOT_FORMS[] = {
    "{type:'number',id:'u%'}",
    "{type:'ipaddr',id:'u%'}",
    "{type:'netmask',id:'u%'}",
    "{type:'ipaddrandport',id:'u%',portid:'u%'}",
    "{type:'network',id:'u%',maskid:'u%'}",
    "{type:'ip6addr',id:'a%'}",
    "{type:'ip6addr',id:'a%',ifaceid:'u%'}",
    "{type:'network6',id:'a%',maskid:'u%'}",
    "{type:'macaddr',id:'r%'}",
    "{type:'macnetwork',id:'r%',maskid:'r%'}",
    "{type:'addr',id:'m%',allow:'46/'}",
    "{type:'interval',id:'u%'}",
    "{type:'date',id:'u%'}",
    "{type:'dateandtime',id:'u%',timeid:'u%'}",
    "{type:'enm',id:'u%',values:{type:'static',map:{'0':'a','1':'b'}}}",
    "{type:'set',id:'u%',maskid:'u%',values:{type:'static',map:{'1':'a','2':'b'}}}",
    "{type:'string',id:'s%'}",
    "{type:'bool',id:'b%'}",
    "{type:'tuple',c:[{type:'tristate',name:'t%',values:{type:'static',map:{'0':'a'}}},"
    "{type:'number',name:'c%',id:'u%'}]}",
    "{type:'union',id:'u%',mapping:[1,2],c:[{type:'number',name:'x%',id:'u%'},{type:'ipaddr',name:'y%',id:'u%'}]}",
    "{type:'numberrange',id:'u%',highid:'u%'}",
    "{type:'integerrange',id:'u%',idhigh:'u%'}",
    "{type:'community',id:'u%',highid:'u%'}",
    "{type:'hyperlink',id:'u%',path:[20,0]}",
    "{type:'numberlist',id:'U%'}",
    "{type:'multinumber',id:'U%',c:[{type:'number'}]}",
    "{type:'multinetwork',id:'U%',maskid:'U%',c:[{type:'network'}]}",
    "{type:'multibits',id:'u%',maskid:'u%',c:[{type:'number'}]}",
    "{type:'multitristatearray',id:'U%',oid:'U%',c:[{type:'tristate'}]}",
    "{type:'gridmultinumber',id:'U%',maxsize:8,c:[{type:'number'}]}",
};
const unsigned FORM_COUNT = sizeof SLOT_FORMS / sizeof SLOT_FORMS[0];
const unsigned SLOTS = 60;

// Each '%' becomes the next field number; the slot is named after its first.
std::string slotText(unsigned form, unsigned& field)
{
    std::string out;
    const unsigned first = field;
    for (const char* p = SLOT_FORMS[form]; *p; ++p) {
        if (*p == '%')
            out += std::to_string(field++);
        else
            out += *p;
    }
    return out.substr(0, out.size() - 1) + ",name:'s" + std::to_string(first) + "'}";
}

struct Fixture {
    Fixture()
    {
        std::string text = "{path:[9],c:[";
        unsigned field = 1;
        for (unsigned i = 0; i < SLOTS; ++i)
            text += (i ? "," : "") + slotText(i % FORM_COUNT, field);
        text += "]}";
        parser.feed(text.c_str(), static_cast<int>(text.size()));
        type.read(parser.finish());
        realized = type.realize();
        record = type.newRecord();
        record->addRef();
        // The device's message: a value for every field the record sends.
        GenericObject* filled = type.newRecord();
        filled->addRef();
        type.getPacker()->pack(device, filled);
        filled->release();
        for (uint32_t key : device.keys()) {
            switch (key & nv::FIELD_TYPE_MASK) {
            case nv::FIELD_U32: device.setU32(key, 1 + (key & 1)); break; // a union selector maps
            case nv::FIELD_STRING: device.setString(key, string("value of a text")); break;
            case nv::FIELD_U32_ARRAY: {
                vector<uint32_t>& list = device.mutableU32Array(key);
                list.clear();
                for (uint32_t i = 0; i < 4; ++i)
                    list.add(i + 1);
                break;
            }
            default: break;
            }
        }
        keys = device.keys();
    }
    ~Fixture() { record->release(); }

    JSParser parser;
    CType type;
    bool realized = false;
    GenericObject* record = nullptr;
    nv::message device;
    vector<uint32_t> keys;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void throughPacker(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.realized)
        state.SkipWithError("the type did not realize");
    for (auto _ : state) {
        f.type.getPacker()->unpack(f.device, f.record);
        nv::message out;
        f.type.getPacker()->pack(out, f.record);
        benchmark::DoNotOptimize(out);
    }
}

// Every field read alone by its key and written to a new message.
void copyMessage(const nv::message& from, nv::message& to, const vector<uint32_t>& keys)
{
    for (uint32_t key : keys) {
        switch (key & nv::FIELD_TYPE_MASK) {
        case nv::FIELD_BOOL: to.setBool(key, from.getBool(key, false)); break;
        case nv::FIELD_U32: to.setU32(key, from.getU32(key, 0)); break;
        case nv::FIELD_U64: to.setU64(key, from.getU64(key, 0)); break;
        case nv::FIELD_ADDR6: to.setAddr6(key, from.addr6Value(key)); break;
        case nv::FIELD_STRING: to.setString(key, from.stringValue(key)); break;
        case nv::FIELD_RAW: to.setRaw(key, from.rawValue(key)); break;
        case nv::FIELD_U32_ARRAY: to.mutableU32Array(key) = from.u32Array(key); break;
        case nv::FIELD_MESSAGE: {
            nv::message inner = from.getMessage(key, nv::message());
            nv::message copied;
            copyMessage(inner, copied, inner.keys());
            to.setMessage(key, copied);
            break;
        }
        default: break;
        }
    }
}

void directly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        nv::message out;
        copyMessage(f.device, out, f.keys);
        benchmark::DoNotOptimize(out);
    }
}

// A list of 1,000 element records of three fields, each element one nested
// message of the array.
const unsigned ELEMENTS = 1000;

struct ListFixture {
    ListFixture()
    {
        const char* text = "{path:[9],c:[{type:'multi',name:'n',id:'M1',c:[{type:'tuple',c:["
                           "{type:'number',name:'a',id:'u1'},{type:'string',name:'b',id:'s2'},"
                           "{type:'ipaddr',name:'c',id:'u3'}]}]}]}";
        parser.feed(text, static_cast<int>(strlen(text)));
        type.read(parser.finish());
        realized = type.realize();
        record = type.newRecord();
        record->addRef();
        vector<nv::byte_vector>& list = device.mutableMessageArray(nv::message_array_id(1).key());
        for (uint32_t i = 0; i < ELEMENTS; ++i) {
            nv::message e;
            e.setU32(nv::u32_id(1).key(), i);
            e.setString(nv::string_id(2).key(), string("element text"));
            e.setU32(nv::u32_id(3).key(), 0x0100000A + i);
            list.add(e.flatten());
        }
    }
    ~ListFixture() { record->release(); }

    JSParser parser;
    CType type;
    bool realized = false;
    GenericObject* record = nullptr;
    nv::message device;
};

ListFixture& listFixture()
{
    static ListFixture f;
    return f;
}

void listThroughPacker(benchmark::State& state)
{
    ListFixture& f = listFixture();
    if (!f.realized)
        state.SkipWithError("the type did not realize");
    for (auto _ : state) {
        f.type.getPacker()->unpack(f.device, f.record);
        benchmark::DoNotOptimize(f.record);
    }
}

// Each nested message decoded and each of its fields read alone.
void listDirectly(benchmark::State& state)
{
    ListFixture& f = listFixture();
    for (auto _ : state) {
        const vector<nv::byte_vector>& list = f.device.messageArray(nv::message_array_id(1).key());
        uint32_t sum = 0;
        for (uint32_t i = 0; i < list.size(); ++i) {
            nv::message e;
            if (!e.unflatten(list[i]))
                continue;
            sum += e.getU32(nv::u32_id(1).key(), 0);
            string text = e.getString(nv::string_id(2).key(), string());
            sum += e.getU32(nv::u32_id(3).key(), 0) + text.length();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// A lookup's table under a storm of 1,000 changes of the other map: each
// change writes the object's new texts into its record (what the object map
// does anyway) and, with the lookup attached, files the record's key and
// value texts in the lookup's table through the lookup's own reader, as the
// lookup does on the map's event. A tenth of the changes rename the object;
// every pass renames it back, so each pass does the same work.
const uint32_t CHANGES = 1000;

struct LookupFixture {
    explicit LookupFixture(uint32_t objects) : reader("key", "value")
    {
        const char* text = "{path:[9],c:[{type:'string',name:'key',id:'s1'},{type:'string',name:'value',id:'s2'}]}";
        parser.feed(text, static_cast<int>(strlen(text)));
        type.read(parser.finish());
        realized = type.realize() && type.slot("key") && type.slot("value");
        if (!realized)
            return;
        keyOffset = type.slot("key")->offset;
        valueOffset = type.slot("value")->offset;
        for (uint32_t id = 1; id <= objects; ++id) {
            GenericObject* record = type.newRecord();
            record->addRef();
            setText(record, keyOffset, "if" + std::to_string(id));
            setText(record, valueOffset, std::to_string(id));
            rows[id] = record;
            reader.change(table, id, record);
        }
        uint32_t x = 12345;
        for (uint32_t i = 0; i < CHANGES; ++i) {
            x = x * 1103515245u + 12345u;
            changed.push_back(1 + (x >> 8) % objects);
        }
        // The lookup alone gets the same changes with their texts made
        // beforehand: two passes, one renaming, one renaming back, bring
        // every key back to where it started.
        for (uint32_t id = 1; id <= objects; ++id)
            own.add(id, string(("if" + std::to_string(id)).c_str()), string(std::to_string(id).c_str()));
        std::map<uint32_t, std::string> key;
        for (uint32_t parity : {1u, 0u}) {
            for (uint32_t i = 0; i < CHANGES; ++i) {
                const uint32_t id = changed[i];
                const std::string number = std::to_string(id);
                std::string& now = key.emplace(id, "if" + number).first->second;
                if (i % 10 == 0)
                    now = (parity ? "ren" : "if") + number;
                keys[parity].push_back(string(now.c_str()));
                values[parity].push_back(string((std::to_string(parity) + "/" + number).c_str()));
            }
        }
    }
    static void setText(GenericObject* record, uint32_t offset, const std::string& text)
    {
        valueIn<string>(record, offset).assign(text.data(), static_cast<uint32_t>(text.size()));
    }
    // The map's own change: the object's texts in its record.
    GenericObject* apply(uint32_t i, uint32_t pass)
    {
        GenericObject* record = rows[changed[i]];
        const std::string id = std::to_string(changed[i]);
        if (i % 10 == 0)
            setText(record, keyOffset, (pass & 1 ? "ren" : "if") + id);
        setText(record, valueOffset, std::to_string(pass) + "/" + id);
        return record;
    }
    JSParser parser;
    CType type;
    bool realized = false;
    uint32_t keyOffset = 0, valueOffset = 0;
    std::map<uint32_t, GenericObject*> rows;
    std::vector<uint32_t> changed;
    LookupReader reader;
    LookupTable table;
    uint32_t rebuilds = 0;
    // The lookup alone: its own table, and each pass's texts by parity.
    LookupTable own;
    std::vector<string> keys[2], values[2];
    uint32_t ownPasses = 0;
};

LookupFixture& lookupFixture(uint32_t objects)
{
    static LookupFixture* fixtures[2] = {nullptr, nullptr};
    LookupFixture*& f = fixtures[objects > 10000 ? 1 : 0];
    if (!f)
        f = new LookupFixture(objects);
    return *f;
}

void lookupChanges(benchmark::State& state, bool attached)
{
    LookupFixture* f = &lookupFixture(static_cast<uint32_t>(state.range(0)));
    if (!f->realized)
        state.SkipWithError("the map's type did not realize");
    uint32_t pass = 0;
    for (auto _ : state) {
        ++pass;
        for (uint32_t i = 0; i < CHANGES; ++i) {
            GenericObject* record = f->apply(i, pass);
            if (attached && !f->reader.change(f->table, f->changed[i], record)) {
                ++f->rebuilds;
                f->table.clear();
                for (const auto& r : f->rows)
                    f->reader.change(f->table, r.first, r.second);
            }
        }
        benchmark::DoNotOptimize(f->table.keys());
    }
    if (f->rebuilds)
        state.SkipWithError("the lookup table was rebuilt");
}

// The same changes reaching the lookup alone, with nothing of the map's own
// work around them: what the lookup adds per change, at any size of map.
void lookupAlone(benchmark::State& state)
{
    LookupFixture& f = lookupFixture(static_cast<uint32_t>(state.range(0)));
    bool rebuilt = false;
    for (auto _ : state) {
        const uint32_t parity = ++f.ownPasses & 1;
        for (uint32_t i = 0; i < CHANGES; ++i)
            rebuilt |= !f.own.change(f.changed[i], f.keys[parity][i], f.values[parity][i]);
        benchmark::DoNotOptimize(f.own.keys());
    }
    if (rebuilt)
        state.SkipWithError("the lookup table asked for a rebuild");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ours/record unpack+pack", throughPacker)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("direct/record fields", directly)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ours/multi unpack", listThroughPacker)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ours/lookup changes", lookupChanges, true)->Arg(10000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("direct/map changes", lookupChanges, false)->Arg(10000)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ours/lookup alone", lookupAlone)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("direct/multi fields", listDirectly)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    SecondsCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double ours = collector.seconds("ours/record unpack+pack") * 1e6;
    const double direct = collector.seconds("direct/record fields") * 1e6;
    if (ours > 0 && direct > 0)
        printComparison("record unpack+pack (60 slots, every class, " + std::to_string(fixture().keys.size()) +
                            " fields)",
                        ours, "the same fields read and written directly on the message", direct, "us");
    const double oursList = collector.seconds("ours/multi unpack") * 1e6;
    const double directList = collector.seconds("direct/multi fields") * 1e6;
    if (oursList > 0 && directList > 0)
        printComparison("multi unpack (1,000 elements, 3 sub-fields)", oursList,
                        "the nested messages decoded and each field read alone", directList, "us");
    const double oursLookup = collector.seconds("ours/lookup changes/10000") * 1e6;
    const double mapOnly = collector.seconds("direct/map changes/10000") * 1e6;
    if (oursLookup > 0 && mapOnly > 0)
        printComparison("lookup under 1k changes of a 10k map", oursLookup, "the same changes with no lookup attached",
                        mapOnly, "us");
    // Like with like: the lookup's own cost at both sizes. The storm above
    // also walks the harness's ordered map of every row, whose cost grows
    // with the map whether a lookup is attached or not.
    const double aloneSmall = collector.seconds("ours/lookup alone/10000") * 1e6;
    const double aloneLarge = collector.seconds("ours/lookup alone/100000") * 1e6;
    if (aloneSmall > 0 && aloneLarge > 0)
        printComparison("lookup under 1k changes, 100k map against 10k", aloneLarge,
                        "the lookup's same changes at a 10k map (goal: ratio at least 0.67)", aloneSmall, "us");
    benchmark::Shutdown();
    return collector.failed ? 1 : 0;
}
