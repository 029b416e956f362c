/*
 * Turns raw bytes into one run of a text convertor, a filter or the enum reader, and the outcome
 * into a line of text. For convertors and filters the leading bytes pick what to run and the rest
 * is the text under test. A convertor's value is formatted and, if its text was valid, read back
 * from that output; an answer starting with VIOLATION marks a broken round trip. Convertors and
 * filters reach their values through untyped addresses, so layouts and offsets must match.
 */
#include "tests/fuzz/convertor_harness.h"

#include "foundation/ip6_address.h"
#include "foundation/js_parser.h"
#include "foundation/member.h"
#include "foundation/stream.h"
#include "kwt/model/static_enum.h"
#include "views/accessor.h"
#include "views/address_convertors.h"
#include "views/address_spec.h"
#include "views/cenum.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/ip4_text.h"
#include "views/mac_address_convertor.h"
#include "views/number_convertors.h"
#include "views/range_convertors.h"
#include "views/routing_convertors.h"
#include "views/text_convertors.h"
#include "views/time_convertors.h"

#include <stddef.h>

namespace {

// The null name ends the table, so the 0 beside it is no value. "ether1" is also the start of
// "ether10", so a reader that stops at the first matching start would give 5 where 7 is right.
const MapEntry NAMES[] = {{0, "none"}, {5, "ether1"}, {7, "ether10"}, {4095, "all"}, {0, nullptr}};

IEnum* names()
{
    static IEnum* shared = nullptr;
    if (!shared) {
        shared = createEnum(NAMES);
        // This extra reference is never given back, so the enum outlives each convertor and filter
        // that takes and releases its own.
        shared->addRef();
    }
    return shared;
}

// Storage for a value of every layout the convertors use.
struct Storage {
    uint32_t words[4] = {0, 0, 0, 0};
    uint64_t big = 0;
    string text;
    vector<unsigned char> bytes[2];
    vector<unsigned int> lists[2];
    Ip6Address ip6;
    AddressSpec spec;
};

enum Layout { WORDS, BIG, TEXT, BYTES, LISTS, IP6, SPEC };

// The result carries no type, so the layout in a table row has to name what its convertor expects.
// BYTES and LISTS give the first of two vectors. The address holds only while the Storage lives.
void* slot(Storage& s, Layout layout)
{
    switch (layout) {
    case BIG: return &s.big;
    case TEXT: return &s.text;
    case BYTES: return s.bytes;
    case LISTS: return s.lists;
    case IP6: return &s.ip6;
    case SPEC: return &s.spec;
    default: return s.words;
    }
}

struct Made {
    const char* name;
    Layout layout;
    IConvertor* (*make)();
    // Whether the value's text is canonical; null: always. A mask that is not
    // contiguous has no prefix text, so its text is not read back.
    bool (*canonical)(const Storage&) = nullptr;
};

// The host bits of a contiguous mask are a run of ones from bit 0.
bool contiguousMask(uint32_t networkOrder)
{
    // Host order 0xFFFFFF00 gives host bits 0xFF, and 0xFF & 0x100 is 0. With a hole, 0xFF00FF00
    // gives 0x00FF00FF, and the AND with 0x00FF0100 leaves 0x00FF0000. A mask of zero gives all
    // ones, where the addition wraps to 0 and the mask passes.
    uint32_t hostBits = ~ip4HostOrder(networkOrder);
    return (hostBits & (hostBits + 1)) == 0;
}

bool maskInWord0(const Storage& s) { return contiguousMask(s.words[0]); }

bool maskInWord1(const Storage& s) { return contiguousMask(s.words[1]); }

const unsigned int SPEC_ALL = 0x1F7;

// The first input byte modulo the 34 rows picks one, so byte 36 reaches "integer". Moving or
// inserting rows changes what a kept input tests; a row added at the end changes it only for bytes
// from 34 up.
const Made CONVERTORS[] = {
    {"number16", WORDS, [] { return numberConvertor(16, 1, 4094, 0, 1); }},
    {"number10", WORDS, [] { return numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0); }},
    {"integer", WORDS, [] { return integerConvertor(-100, 100, 0, 0); }},
    {"unit", WORDS, [] { return unitConvertor(0, 0xFFFFFFFFu); }},
    {"bigUnit", BIG, [] { return bigUnitConvertor(0, -1); }},
    {"bigNumber", BIG, [] { return bigNumberConvertor(0, -1, 0); }},
    {"fixed", WORDS, [] { return fixedPointConvertor(100, 0x80000000u, 0x7FFFFFFFu, true); }},
    {"text", TEXT, [] { return textConvertor(0, 16, false); }},
    {"raw", BYTES, [] { return rawConvertor(); }},
    {"mac", BYTES, [] { return macAddressConvertor(true); }},
    {"macNetwork", BYTES, [] { return macNetworkConvertor(); }},
    {"enum", WORDS, [] { return enumConvertor(names(), 0, false); }},
    {"namedNumber", WORDS, [] { return namedNumberConvertor(names(), numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0)); }},
    {"enumOrValue", WORDS, [] { return enumOrValueConvertor(names(), numberConvertor(10, 0, 100, 0xFFFFFFFFu, 0)); }},
    {"numberRange", WORDS, [] { return numberRangeConvertor(10, 0, 4095, false); }},
    {"unitRange", WORDS, [] { return numberRangeConvertor(10, 0, 0xFFFFFFFFu, true); }},
    {"integerRange", WORDS, [] { return integerRangeConvertor(-1000, 1000); }},
    {"numberList", LISTS, [] { return numberListConvertor(16, 0, 0xFFFFFFFFu); }},
    {"rangeList", LISTS, [] { return numberRangeListConvertor(10, 0, 4095, 1, 4094, names()); }},
    {"interval", WORDS, [] { return intervalConvertor(0, 0xFFFFFFFFu, 100); }},
    {"date", WORDS, [] { return dateConvertor(); }},
    {"dateTime", WORDS, [] { return dateAndTimeConvertor(false, 1, false); }},
    {"clockTime", WORDS, [] { return clockTimeConvertor(); }},
    {"timezone", WORDS, [] { return timezoneConvertor(); }},
    {"ip", WORDS, [] { return ipAddressConvertor(true); }},
    {"ip6", IP6, [] { return ip6AddressConvertor(true, true); }},
    {"netmask", WORDS, [] { return netmaskConvertor(true); }, maskInWord0},
    {"network", WORDS, [] { return networkConvertor(true, true); }, maskInWord1},
    {"ip6Network", IP6, [] { return ip6NetworkConvertor(true, false); }},
    {"ipRange", WORDS, [] { return ipRangeConvertor(false); }},
    {"address", SPEC, [] { return addressConvertor(0x37, names(), names()); }},
    {"asNumber", WORDS, [] { return asNumberConvertor(); }},
    {"community", WORDS, [] { return communityConvertor(names()); }},
    {"hostOrMac", SPEC, [] { return addressConvertor(0x191, nullptr, nullptr); }},
};

const size_t CONVERTOR_COUNT = sizeof CONVERTORS / sizeof CONVERTORS[0];

// Printable ASCII as it is, every other byte as \xNN.
std::string escaped(const string& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i) {
        // Without the cast a byte above 0x7F could be negative and index before the start of hex.
        // A backslash is escaped too, as \x5c, so it cannot be taken for the start of an escape.
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

// The fuzz target compares the first nine characters of the answer with VIOLATION, so nothing may
// come before that word.
std::string runConvertorInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return "empty";
    const Made& made = CONVERTORS[data[0] % CONVERTOR_COUNT];
    Reference<IConvertor> c(made.make());
    string text(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
    Storage value;
    void* v = slot(value, made.layout);
    c->setDefault(v);
    bool valid = c->validate(text);
    // Runs even after validate has refused the text, so parse has to cope with any bytes; what it
    // left in the value shows in the answer.
    c->parse(v, text);
    string shown = c->format(v);
    std::string line = std::string(made.name) + " " + (valid ? "valid" : "invalid") + " [" + escaped(shown) + "]";
    if (!valid || (made.canonical && !made.canonical(value)))
        return line;
    if (!c->validate(shown))
        return "VIOLATION canonical text does not validate: " + line;
    // A fresh value, so nothing left from the first parse can hide a part that the canonical text
    // fails to carry.
    Storage again;
    void* w = slot(again, made.layout);
    c->setDefault(w);
    c->parse(w, shown);
    string reshown = c->format(w);
    if (reshown != shown)
        return "VIOLATION canonical text changes: " + line + " -> [" + escaped(reshown) + "]";
    return line;
}

namespace {

// A record with a value of each kind the filters read, at fixed offsets.
struct FilterRecord {
    uint32_t words[2];
    uint64_t big;
    string text;
    uint8_t flag;
    vector<unsigned int> list;
    vector<unsigned char> mac;
    Ip6Address ip6;
    AddressSpec spec;
};

// Ties the init of a member to its destroy, so each return of makeFactory cleans up. The member is
// gone once the factory is returned, so a factory must take what it needs from it while being
// made.
struct Field {
    explicit Field(size_t offset) { init(m, static_cast<uint32_t>(offset), nullptr); }
    ~Field() { destroy(m); }
    member m;
};

FilterFactory* makeFactory(unsigned int which)
{
    // The offset of element is 0 because the number filter in case 13 reads an array element
    // itself, not a field of the record.
    Field words(offsetof(FilterRecord, words)), big(offsetof(FilterRecord, big)), text(offsetof(FilterRecord, text)),
        flag(offsetof(FilterRecord, flag)), list(offsetof(FilterRecord, list)), mac(offsetof(FilterRecord, mac)),
        ip6(offsetof(FilterRecord, ip6)), spec(offsetof(FilterRecord, spec)), element(0);
    // runFilterInput prints the same modulo 20, so the two must change together; 19 falls to the
    // default.
    switch (which % 20) {
    case 0: return numberFilterFactory(words.m, 10, names());
    case 1: return numberFilterFactory(words.m, 16, nullptr);
    case 2: return integerFilterFactory(words.m);
    case 3: return bigNumberFilterFactory(big.m);
    case 4: return fixedPointFilterFactory(words.m, 1000);
    case 5: return intervalFilterFactory(words.m, 10);
    case 6: return rangeFilterFactory(words.m);
    case 7: return integerRangeFilterFactory(words.m);
    case 8: return stringFilterFactory(text.m, nullptr);
    case 9: return enumFilterFactory(words.m, names());
    case 10: return setFilterFactory(words.m, names());
    case 11: return boolFilterFactory(flag.m, true);
    case 12: return numFlagFilterFactory(words.m, 5);
    case 13: return arrayFilterFactory(list.m, arrayAccessor(0), numberFilterFactory(element.m, 10, nullptr));
    case 14: return ipAddressFilterFactory(words.m);
    case 15: return ip6AddressFilterFactory(ip6.m);
    case 16: return macFilterFactory(mac.m);
    case 17: return networkFilterFactory(words.m, nullptr);
    case 18: return networkAddressFilterFactory(words.m);
    default:
        return addressFilterFactory(spec.m, nullptr, addressConvertor(SPEC_ALL, names(), names()), names(), names());
    }
}

} // namespace

std::string runFilterInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return "empty";
    Reference<FilterFactory> factory(makeFactory(data[0]));
    unsigned int op = data[1] % 12;
    string operand(reinterpret_cast<const char*>(data + 2), static_cast<uint32_t>(size - 2));
    Reference<FilterPredicate> p(factory->makePredicate(op, operand));
    // Input bytes 34 and 15, for example, give "14 op 3:".
    std::string line = std::to_string(data[0] % 20) + " op " + std::to_string(op) + ":";
    if (!p)
        return line + " none";
    // Record 0 stays zero and empty, record 1 gets ordinary values, and record 2 gets the largest
    // numbers.
    FilterRecord records[3] = {};
    records[1].words[0] = 0x0100000A;
    records[1].words[1] = 0x00FFFFFF;
    records[1].big = 7000;
    records[1].text = "Ether1";
    records[1].flag = 1;
    records[1].list.add(5);
    records[1].mac.assign(6, 0x0C);
    if (!records[1].ip6.parseNetwork("fe80::/64"))
        return line + " fixture unreadable";
    records[1].spec.address.setV4(Ip4Address(0x0100000A));
    records[1].spec.prefix = 24;
    records[1].spec.hasAddress = 1;
    // Read as a signed number this is -1, so the signed filters see a negative value here.
    records[2].words[0] = 0xFFFFFFFFu;
    records[2].words[1] = 0xFFFFFFFFu;
    records[2].big = UINT64_MAX;
    records[2].list.add(1);
    records[2].list.add(0xFFFFFFFFu);
    records[2].mac.add(1);
    records[2].spec.hostName = "ether1";
    records[2].spec.scope = 5;
    for (const FilterRecord& r : records)
        line += p->test(&r) ? " 1" : " 0";
    return line;
}

std::string runEnumNodeInput(const uint8_t* data, size_t size)
{
    JSParser parser;
    if (parser.feed(reinterpret_cast<const char*>(data), static_cast<int>(size)) < 0)
        return "syntax";
    JSNode* root = parser.finish();
    if (!root)
        return "open";
    // The log lines of refused nodes are part of the answer.
    stringbuf log;
    streambuf* previous = logStream.rdbuf(&log);
    CEnum* e = createEnum(root);
    // Put back at once, before the next return, because logStream would otherwise keep a pointer
    // to a local buffer.
    logStream.rdbuf(previous);
    string logged = log.str();
    // Escaping turns line breaks into \x0a, so the answer stays on one line.
    std::string line = escaped(logged);
    if (!e)
        return line + "refused";
    IEnum* list = e->getEnum();
    vector<unsigned int> values;
    // Without a list, values stays empty and the loop below never reaches list->name.
    if (list)
        list->values(values);
    string name;
    // At most 64 values are printed, which bounds the answer. A value with a name shows as
    // 5=ether1, one without as the bare number.
    for (uint32_t i = 0; i < values.size() && i < 64; ++i) {
        line += " " + std::to_string(values[i]);
        if (list->name(values[i], &name))
            line += "=" + escaped(name);
    }
    delete e;
    return line;
}
