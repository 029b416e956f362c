// A wireless card record through wavor2's older packer (the stand-in's
// field packers over the plug-in's card) against the program's own Packer
// over the same fields in the program's types, both in one 32-bit process:
// unpack a device record with every field set, then pack it again.
#include <stdio.h>

#include <chrono>
#include <string>
#include <vector>

#include "api/container/object_map.h"
#include "api/packer/fields.h"
#include "api/packer/packer.h"
#include "foundation/member_access.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/scan_result.h"
#include "plugins/wavor2/support/plugin_memory.h"
#include "plugins/wavor2/wireless_interface.h"
#include "tests/support/bench_report.h"

namespace po = plugin_older;

namespace {

// The card's device fields (after the host's generic ones), by kind.
const uint32_t NUMBERS[] = {2,     3,     4,     5,     6,     0x3ea, 0x83d, 0x83e, 0x840, 0x804, 0x805, 0x80a,
                            0x80b, 0x80c, 0x8b1, 0x7d1, 0x7d2, 0x7f9, 0x8ac, 0x8ad, 0x8ae, 0x7d4, 0x7d5, 0x8a2,
                            0x838, 0x7d8, 0x7da, 0x7d9, 0x7db, 0x7d6, 0x816, 0x839, 0x83f, 0x836, 0x806, 0x834,
                            0x89b, 0x7f0, 0x7f1, 0x83a, 0x83b, 0x83c, 0x89c, 0x89d, 0x8af, 0x7d7};
// The first text and the first flag come from named constants or low ids shared by all interfaces;
// what matters here is that programPacker walks these lists in the same order as deviceRecord, so
// texts[k] and flags[k] always belong to TEXTS[k] and BOOLS[k]. Adding an id to one of the lists
// is enough to add it to both sides.
const uint32_t TEXTS[] = {1, STD_DESCR, 0x7d3, 0x8b2, 0x89a};
const uint32_t RAWS[] = {0x3e9};
const uint32_t BOOLS[] = {STD_DISABLED, 0x7ee, 0x7ef, 0x802, 0x808, 0x8b4, 0x807, 0x809};
// The two ids are not interchangeable: deviceRecord puts the scan list under element 0 and the
// powers under element 1 by index, not by a loop. Swapping them would give the older card's rate
// table field a list of frequencies to read as pairs of rate and power.
const uint32_t ARRAYS[] = {0x7f8, 0x8b0};
// These counts size the members of ProgramCard and bound the loops of programPacker. 46 numbers, 5
// texts, 1 raw, 8 flags and 2 arrays make a record of 62 fields; 60 of them are packed again,
// because two numbers are read but not sent.
const unsigned N_NUMBERS = sizeof NUMBERS / sizeof NUMBERS[0];
const unsigned N_TEXTS = sizeof TEXTS / sizeof TEXTS[0];
const unsigned N_BOOLS = sizeof BOOLS / sizeof BOOLS[0];
const unsigned N_ARRAYS = sizeof ARRAYS / sizeof ARRAYS[0];

const uint32_t SCAN_LIST[] = {2400, 2500, 5100, 5900};
const uint32_t POWERS[] = {0, 17, 3, 20, 11, 15};

// One body fills the record for both libraries, so their inputs cannot drift apart. The type
// parameters choose the message and container types; the five arguments are each library's type
// bits, which are ORed onto the plain field ids to form keys.
template <class Message, class Text, class Bytes, class Words>
Message deviceRecord(uint32_t u32, uint32_t str, uint32_t raw, uint32_t boolean, uint32_t array)
{
    Message m;
    // A number holds its id plus 1, so field 0x83d holds 0x83e. The exception is 0x7d1, the card
    // type: the type 35 factory reads it, and 0 would make a virtual AP instead of a card.
    for (uint32_t id : NUMBERS)
        m.setU32(u32 | id, id == 0x7d1 ? 1 : id + 1);
    for (uint32_t id : TEXTS)
        m.setString(str | id, Text("a text of the card"));
    for (uint32_t id : RAWS) {
        Bytes address;
        for (unsigned char b : {0x00, 0x0C, 0x42, 0x01, 0x02, 0x03})
            address.push_back(b);
        m.setRaw(raw | id, address);
    }
    for (uint32_t id : BOOLS)
        m.setBool(boolean | id, true);
    Words scan, powers;
    for (uint32_t v : SCAN_LIST)
        scan.push_back(v);
    for (uint32_t v : POWERS)
        powers.push_back(v);
    m.setU32Array(array | ARRAYS[0], scan);
    m.setU32Array(array | ARRAYS[1], powers);
    return m;
}

// The same fields as members of the program's types.
struct ProgramCard {
    uint32_t numbers[N_NUMBERS];
    string texts[N_TEXTS];
    vector<unsigned char> address;
    uint8_t flags[N_BOOLS];
    vector<uint32_t> arrays[N_ARRAYS];
};

// Describes a member by its distance in bytes from the start of the record, so numbers[3] is 12
// bytes after numbers[0]. The given card serves only to measure that distance. T must be the
// member's declared type, since init<T> is chosen by it.
template <class T> member memberAt(const ProgramCard& card, const T& place)
{
    member m;
    init<T>(m, static_cast<uint32_t>(reinterpret_cast<const char*>(&place) - reinterpret_cast<const char*>(&card)));
    return m;
}

IPacker* programPacker(const ProgramCard& c)
{
    IPacker* p = createPacker();
    unsigned tag = 1;
    for (unsigned k = 0; k < N_NUMBERS; ++k) {
        member m = memberAt(c, c.numbers[k]);
        IField* f = fldNumber(m, nv::u32_id(NUMBERS[k]));
        destroy(m);
        // The type number and the card type are read-only in the older card's packer, so they are
        // added for unpacking only here too. Added with add instead, they would be packed on this
        // side alone, and the field counts compared in main would differ.
        if (NUMBERS[k] == 2 || NUMBERS[k] == 0x7d1)
            p->addUnpackOnly(f, tag++);
        else
            p->add(f, tag++);
    }
    for (unsigned k = 0; k < N_TEXTS; ++k) {
        member m = memberAt(c, c.texts[k]);
        p->add(fldString(m, nv::string_id(TEXTS[k])), tag++);
        destroy(m);
    }
    member a = memberAt(c, c.address);
    p->add(fldRaw(a, nv::raw_id(RAWS[0])), tag++);
    destroy(a);
    for (unsigned k = 0; k < N_BOOLS; ++k) {
        member m = memberAt(c, c.flags[k]);
        // BOOLS[0] is STD_DISABLED, which the record keeps inverted: the device's true becomes 0
        // in flags[0] and turns back into true when packed. The other seven flags are stored as
        // they come.
        p->add(k == 0 ? fldInvBool(m, nv::bool_id(BOOLS[k])) : fldBool(m, nv::bool_id(BOOLS[k])), tag++);
        destroy(m);
    }
    for (unsigned k = 0; k < N_ARRAYS; ++k) {
        member m = memberAt(c, c.arrays[k]);
        p->add(fldArray(m, nv::u32_array_id(ARRAYS[k])), tag++);
        destroy(m);
    }
    return p;
}

// A record of scalar members of one kind, for the cost per field as the
// record grows and the blocks a packing round takes.
const unsigned MAX_SCALARS = 192;
// Each array has room for the largest record measured, 192 fields. scalarPacker takes the address
// of element k for k below `fields`, so a larger entry in main's SIZES needs a larger MAX_SCALARS
// as well.
struct ScalarRecord {
    unsigned int numbers[MAX_SCALARS];
    unsigned char flags[MAX_SCALARS];
    uint64_t bigs[MAX_SCALARS];
};

// The values are indexes into KIND_NAMES, so a new kind must be added at the same place in both.
enum ScalarKind { U32, BOOL, U64 };
const char* const KIND_NAMES[] = {"u32", "bool", "u64"};

// Fields 1 to `fields` of one kind.
po::IPacker* scalarPacker(const ScalarRecord& r, ScalarKind kind, unsigned fields)
{
    // The packer is returned with one reference already taken, which the caller gives back with
    // release. The sizes 4, 1 and 8 passed below are those of the members in ScalarRecord; a wrong
    // one would make a field read or write its neighbours.
    po::IPacker* p = po::createPacker();
    p->acquire();
    for (unsigned k = 0; k < fields; ++k) {
        po::IFieldPacker* f = nullptr;
        switch (kind) {
        case U32: f = po::fldNumber(po::memberOf(&r, &r.numbers[k], po::mbr_type_generic(4)), k + 1); break;
        case BOOL: f = po::fldBool(po::memberOf(&r, &r.flags[k], po::mbr_type_generic(1)), k + 1); break;
        case U64: f = po::fldBigNumber(po::memberOf(&r, &r.bigs[k], po::mbr_type_generic(8)), k + 1); break;
        }
        p->addField(f, po::ROLE_ORDINARY);
    }
    return p;
}

po::nv::message scalarDevice(ScalarKind kind, unsigned fields)
{
    po::nv::message m;
    for (unsigned k = 0; k < fields; ++k) {
        switch (kind) {
        case U32: m.setU32(po::nv::TYPE_U32 | (k + 1), k * 7 + 1); break;
        case BOOL: m.setBool(po::nv::TYPE_BOOL | (k + 1), k % 2 == 0); break;
        // The index goes into both halves of the u64: k = 1 gives 0x10000000001. From the second
        // field on, the value does not fit 32 bits, so the whole width is carried through unpack
        // and pack.
        case U64: m.setU64(po::nv::TYPE_U64 | (k + 1), (uint64_t(k) << 40) | k); break;
        }
    }
    return m;
}

// A scan refresh: the device's results in pages of 1000, each result
// with every field of a scan row set.
const uint32_t SCAN_PAGE = 1000;
const uint32_t SCAN_NUMBERS[] = {3, 4, 6};
const uint32_t SCAN_TEXTS[] = {2, 0xd, 0xe};
const uint32_t SCAN_FLAGS[] = {5, 7, 0xf, 0xa, 0xb};
const uint32_t SCAN_PATH[] = {88, 6, 0xFFFFFFFF};

// Makes one scan row whose values follow from its id. The last three address bytes are the id
// itself, so id 1000 (0x3E8) ends in 00 03 E8 and addresses stay distinct up to 24 bits. A flag is
// set when id + k is even: odd ids set four of the five flags, even ids one.
nv::message scanResult(uint32_t id)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, id);
    vector<unsigned char> address;
    for (uint32_t b : {0u, 0x0Cu, 0x42u, id >> 16, id >> 8, id})
        address.push_back(static_cast<unsigned char>(b));
    m.setRaw(nv::FIELD_RAW | 1, address);
    for (uint32_t k : SCAN_NUMBERS)
        m.setU32(nv::FIELD_U32 | k, id * 7 + k);
    for (uint32_t k : SCAN_TEXTS)
        m.setString(nv::FIELD_STRING | k, string(("network-" + std::to_string(id)).c_str()));
    for (uint32_t k : SCAN_FLAGS)
        m.setBool(nv::FIELD_BOOL | k, (id + k) % 2 == 0);
    return m;
}

std::vector<nv::byte_vector> scanPages(uint32_t count)
{
    std::vector<nv::byte_vector> out;
    // Cuts the results into pages and flattens them, with ids from 1 to count. A page that is not
    // the last carries its page number plus 1 in STD_GETALLID: 2,000 results make two pages, the
    // first with 1 there and the second without the field, which marks the end.
    for (uint32_t first = 0; first < count; first += SCAN_PAGE) {
        nv::message reply;
        reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
        for (uint32_t id = first; id < first + SCAN_PAGE && id < count; ++id)
            objs.add(scanResult(id + 1).flatten());
        if (first + SCAN_PAGE < count)
            reply.setU32(nv::FIELD_U32 | STD_GETALLID, first / SCAN_PAGE + 1);
        out.push_back(reply.flatten());
    }
    return out;
}

// Ours: each page read by the older library, each result made by the
// plug-in's factory, unpacked by its packer and asked for its flags.
unsigned long olderScanRefresh(const std::vector<nv::byte_vector>& pages)
{
    unsigned long flagged = 0;
    for (const nv::byte_vector& bytes : pages) {
        // The time measured covers reading the page, reading every record inside it, making the
        // object, unpacking and listing its flags. The total of the flags is returned so that main
        // can see that the rows were really filled.
        po::nv::message page(&bytes[0], static_cast<uint32_t>(bytes.size()));
        po::vector<po::byte_vector> objects = page.getMessageArray(po::nv::TYPE_MESSAGE_ARRAY | po::nv::STD_OBJS);
        for (unsigned int i = 0; i < objects.size(); ++i) {
            po::nv::message record(objects[i]);
            po::IObject* row = po::createScanResult(record);
            row->acquire();
            row->getPacker()->unpack(record, row);
            po::vector<po::IFlag*> flags;
            row->getFlags(flags);
            flagged += flags.size();
            row->release();
        }
    }
    return flagged;
}

// The program's side: a row of the same fields, loaded by its object map.
class ProgramScanRow : public IObject {
public:
    IPacker* getPacker() override;
    vector<unsigned char> address;
    uint32_t numbers[3];
    string texts[3];
    uint8_t flags[5];
};

template <class T> member scanMember(const ProgramScanRow& row, const T& place)
{
    member m;
    init<T>(m, static_cast<uint32_t>(reinterpret_cast<const char*>(&place) - reinterpret_cast<const char*>(&row)));
    return m;
}

// The packer is built once, on the first call, and shared by all rows; its reference is kept for
// the life of the process. The row made inside the initializer only lends its layout to scanMember
// and is gone once the packer exists.
IPacker* ProgramScanRow::getPacker()
{
    static IPacker* packer = [] {
        ProgramScanRow r;
        IPacker* p = createPacker();
        p->addRef();
        unsigned tag = 1;
        member a = scanMember(r, r.address);
        p->addUnpackOnly(fldRaw(a, nv::raw_id(1)), tag++);
        destroy(a);
        for (unsigned k = 0; k < 3; ++k) {
            member m = scanMember(r, r.numbers[k]);
            p->addUnpackOnly(fldNumber(m, nv::u32_id(SCAN_NUMBERS[k])), tag++);
            destroy(m);
            member t = scanMember(r, r.texts[k]);
            p->addUnpackOnly(fldString(t, nv::string_id(SCAN_TEXTS[k])), tag++);
            destroy(t);
        }
        for (unsigned k = 0; k < 5; ++k) {
            member m = scanMember(r, r.flags[k]);
            p->addUnpackOnly(fldBool(m, nv::bool_id(SCAN_FLAGS[k])), tag++);
            destroy(m);
        }
        return p;
    }();
    return packer;
}

void* makeProgramScanRow(const nv::message&) { return static_cast<IObject*>(new ProgramScanRow()); }

bool programScanRefresh(const std::vector<nv::byte_vector>& pages, uint32_t count)
{
    // Plays the whole exchange of a listing without a device: startGetAll first, then each page as
    // a reply in order. A map that ends with another size than count makes the result false, and
    // main then stops with an error.
    Reference<ObjectMap> map(createObjectMap(makeProgramScanRow, SCAN_PATH, false, 0));
    map->startGetAll(0);
    for (const nv::byte_vector& page : pages)
        map->onGetAllReply(nv::message(page));
    bool all = map->size() == count;
    map->shutdown();
    return all;
}

// Milliseconds per call: the median of nine rounds.
template <class F> double medianMs(F call)
{
    // Nine rounds are timed one by one and sorted in place; element 4 is the fifth smallest, with
    // four rounds below and four above. A few rounds disturbed by other work therefore do not move
    // the result.
    double ms[9];
    for (double& m : ms) {
        auto start = std::chrono::steady_clock::now();
        call();
        m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j)
            if (ms[j] < ms[i]) {
                double k = ms[i];
                ms[i] = ms[j];
                ms[j] = k;
            }
    return ms[4];
}

unsigned long blocksTaken = 0;
void countBlock(size_t) { ++blocksTaken; }

// Records per second: the median of nine rounds of `count` records.
template <class F> double recordsPerSecond(unsigned count, F record)
{
    double rates[9];
    for (double& r : rates) {
        auto start = std::chrono::steady_clock::now();
        for (unsigned i = 0; i < count; ++i)
            record();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A round too short for the clock would divide by zero; it counts as rate 0 instead, and
        // the callers test for 0 before they divide by a rate.
        r = s > 0 ? count / s : 0;
    }
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j)
            if (rates[j] < rates[i]) {
                double k = rates[i];
                rates[i] = rates[j];
                rates[j] = k;
            }
    return rates[4];
}

} // namespace

int main()
{
    const unsigned COUNT = 2000;
    po::nv::message device = deviceRecord<po::nv::message, po::string, po::byte_vector, po::vector<unsigned int>>(
        po::nv::TYPE_U32, po::nv::TYPE_STRING, po::nv::TYPE_RAW, po::nv::TYPE_BOOL, po::nv::TYPE_U32_ARRAY);
    po::IObject* card = po::createType35Interface(device);
    card->acquire();
    po::IPacker* older = card->getPacker();
    unsigned sent = 0;
    // Both sides do the same in a round: unpack into one lasting object, pack into a new message.
    // Counting the packed fields uses the result and gives the number that is compared below: 60
    // fields times 2,000 records times nine rounds, 1,080,000 on either side.
    double ours = recordsPerSecond(COUNT, [&] {
        older->unpack(device, card);
        po::nv::message out;
        older->pack(card, out);
        sent += out.fieldCount();
    });
    card->release();

    nv::message programDevice = deviceRecord<nv::message, string, vector<unsigned char>, vector<uint32_t>>(
        nv::u32_id(0).key(), nv::string_id(0).key(), nv::raw_id(0).key(), nv::bool_id(0).key(),
        nv::u32_array_id(0).key());
    ProgramCard* programCard = new ProgramCard();
    IPacker* program = programPacker(*programCard);
    program->addRef();
    unsigned programSent = 0;
    double theirs = recordsPerSecond(COUNT, [&] {
        program->unpack(programDevice, programCard);
        nv::message out;
        program->pack(out, programCard);
        programSent += out.fieldCount();
    });
    program->release();
    delete programCard;
    if (sent != programSent)
        return 1; // the two sides did not pack the same fields
    printComparison("wavor2 card record unpack+pack through the older packer", ours,
                    "the program's own Packer over the same fields", theirs, "records/s");

    // Cost per field as the record grows: linear means the same time per
    // field at every size (a ratio near 1 against the smallest record).
    const unsigned SIZES[] = {24, 48, 96, 192};
    const unsigned N_SIZES = sizeof SIZES / sizeof SIZES[0];
    ScalarRecord* scalars = new ScalarRecord();
    for (ScalarKind kind : {U32, BOOL, U64}) {
        double perField[N_SIZES] = {};
        unsigned long kept[N_SIZES] = {}, fresh[N_SIZES] = {}, again[N_SIZES] = {};
        for (unsigned s = 0; s < N_SIZES; ++s) {
            const unsigned fields = SIZES[s];
            po::IPacker* packer = scalarPacker(*scalars, kind, fields);
            po::nv::message deviceScalars = scalarDevice(kind, fields);
            po::nv::message out;
            packer->pack(scalars, out); // the kept record has every key once
            // The number of records shrinks as they grow, so a round handles 384,000 fields at
            // every size: 16,000 records of 24 fields or 2,000 of 192. The rounds then last about
            // as long and their times can be compared.
            double rate = recordsPerSecond(COUNT * SIZES[N_SIZES - 1] / fields, [&] {
                packer->unpack(deviceScalars, scalars);
                packer->pack(scalars, out);
            });
            // Turns records per second into nanoseconds per field: 100,000 records of 24 fields in
            // a second are 2.4 million fields, or about 417 ns each.
            perField[s] = rate > 0 ? 1e9 / (rate * fields) : 0;
            // Blocks of one round: unpacking, then packing into the kept
            // record (the fields' own cost); packing into a new record (the
            // record's body and its tables or nodes).
            po::setAllocationHook(countBlock);
            blocksTaken = 0;
            packer->unpack(deviceScalars, scalars);
            packer->pack(scalars, out);
            kept[s] = blocksTaken;
            blocksTaken = 0;
            {
                // The inner block ends the new record before the count is read, so whatever it
                // gives back is available to the second one made below. That is the difference
                // between `fresh` and `again`.
                po::nv::message newRecord;
                packer->pack(scalars, newRecord);
            }
            fresh[s] = blocksTaken;
            // The same new record made again: freed u64 nodes wait for the
            // next ones, so a record that is made again and again takes
            // only its body and tables.
            blocksTaken = 0;
            {
                po::nv::message newRecord;
                packer->pack(scalars, newRecord);
            }
            again[s] = blocksTaken;
            // The hook is taken out before the packer is released and before anything is printed,
            // so that only the rounds above are counted.
            po::setAllocationHook(nullptr);
            packer->release();
        }
        for (unsigned s = 1; s < N_SIZES; ++s) {
            char what[128], peer[64];
            snprintf(what, sizeof what, "wavor2 older packer, %u %s fields unpack+pack, time per field", SIZES[s],
                     KIND_NAMES[kind]);
            snprintf(peer, sizeof peer, "%u fields", SIZES[0]);
            printComparison(what, perField[s], peer, perField[0], "ns");
        }
        for (unsigned s = 0; s < N_SIZES; ++s)
            printf("wavor2 older packer, %u %s fields: blocks per unpack+pack into a kept record %lu, "
                   "per pack into a new record %lu, %lu when made again\n",
                   SIZES[s], KIND_NAMES[kind], kept[s], fresh[s], again[s]);
    }
    delete scalars;

    // A scan refresh of 2,000 and of 4,000 results.
    po::createRowFlags();
    // The pages are made before any timing starts, so that building them is not part of either
    // side's time.
    const std::vector<nv::byte_vector> pages2000 = scanPages(2000), pages4000 = scanPages(4000);
    unsigned long flagged = 0;
    bool loaded = true;
    double ours2000 = medianMs([&] { flagged += olderScanRefresh(pages2000); });
    double ours4000 = medianMs([&] { flagged += olderScanRefresh(pages4000); });
    double theirs2000 = medianMs([&] { loaded = programScanRefresh(pages2000, 2000) && loaded; });
    if (!loaded || flagged == 0)
        return 1; // a side did not load every result
    printComparison("wavor2 scan refresh (2,000 results: factory, unpack, flags)", ours2000,
                    "the program's object map loading the same rows through its Packer", theirs2000, "ms");
    // Twice the results should take about twice the time; a ratio well above 2 would show work
    // that grows faster than the number of rows.
    printf("wavor2 scan refresh: 4,000 results %.1f ms, 2,000 results %.1f ms, %.2f times\n", ours4000, ours2000,
           ours2000 > 0 ? ours4000 / ours2000 : 0.0);
    fflush(stdout);
    return 0;
}
