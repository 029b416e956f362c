/*
 * Builds filter factories over columns of one Record and checks what their predicates answer for
 * given operators and operand texts. A case usually runs through verdict, which asks a factory for
 * a predicate and tests it on the record, giving "accept", "reject" or "none". Simple columns come
 * first, then wrappers for optional, list and alternative columns, then addresses and networks.
 * Filters made with a packer are also checked for the device request their predicates carry, read
 * back from a message that RecordingPacker has written to. Record fields are reused and changed
 * between expectations, so the order of statements inside a test matters.
 */
#include "foundation/member.h"
#include "foundation/message_fields.h"
#include "foundation/vector.h"
#include "kwt/model/static_enum.h"
#include "views/accessor.h"
#include "views/address_spec.h"
#include "views/device_clock.h"
#include "views/field_packer.h"
#include "views/filter_factories.h"
#include "views/ip4_text.h"
#include "views/number_convertors.h"
#include "views/routing_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <stddef.h>
#include <vector>

namespace {

// One record with a column of every kind the filters read.
struct Record {
    // Read in several roles: plain number, interval, time stamp, enum value, bit set, flag number
    // and IPv4 address. A test must set it again before it moves on to another role.
    uint32_t number = 0;
    // Serves as signed and fixed-point number, and in the alternatives test as the selector that
    // picks a factory.
    int32_t integer = 0;
    uint64_t big = 0;
    // Start and end of a range, both inclusive. The signed range filter reads the same two words
    // as int32_t, and the address range filter reads them as IPv4 addresses.
    uint32_t range[2] = {0, 0};
    string text;
    uint8_t flag = 0;
    // Tells the optional filter whether the field after it holds a value: 0 means absent, 1
    // present.
    uint8_t present = 0;
    uint32_t optional = 0;
    vector<unsigned int> list;
    // Address first, then the mask as a full word rather than a prefix length.
    uint32_t network[2] = {0, 0};
    vector<unsigned char> mac;
    AddressSpec address;
};

// Owns a member that describes a place by its byte offset, pairing init with destroy. The
// conversion operator lets it be passed straight to a factory function.
struct Column {
    explicit Column(size_t offset) { init(m, static_cast<uint32_t>(offset), nullptr); }
    ~Column() { destroy(m); }
    operator const member&() const { return m; }
    member m;
};

// The Column made here is a temporary: its destructor calls destroy at the end of the full
// expression, so a factory built from it is used after the Column itself is gone.
#define COLUMN(field) Column(offsetof(Record, field))

// Copies the codes into a std::vector so that gtest can compare and print them. The comparison is
// element by element, so the expected lists fix the order of the operators as well as the set.
std::vector<unsigned int> operators(FilterFactory* f)
{
    vector<unsigned int> codes;
    f->listOperators(codes);
    return std::vector<unsigned int>(codes.begin(), codes.end());
}

// "accept" / "reject" for a built predicate, "none" when there is none.
std::string verdict(FilterFactory* f, unsigned int op, const char* operand, const Record& r)
{
    // The answer "none" comes from either an operand that cannot be read or an operator the
    // factory refuses. An operator missing from listOperators is not always refused: a decimal
    // filter still builds a predicate for contains, and that predicate rejects.
    Reference<FilterPredicate> p(f->makePredicate(op, operand));
    if (!p)
        return "none";
    return p->test(&r) ? "accept" : "reject";
}

// Turns dotted text into the number form the address columns hold. The result of readIp4Text is
// not looked at, so callers must pass a complete, well-formed address.
uint32_t ipValue(const char* dotted)
{
    uint32_t a = 0;
    readIp4Text(dotted, static_cast<uint32_t>(strlen(dotted)), &a);
    return a;
}

// Suffixes multiply by powers of 1000 and the product must still fit the column. 4294M is
// 4,294,000,000 and fits into 32 bits, whose largest value is 4,294,967,295; 4295M and 4294968k
// (4,294,968,000) pass it and give no predicate. For the signed column 2147483648 is one too many.
TEST(NumberFilters, OperandsAndComparisons)
{
    // The entry with the null name ends the table. The name "10" looks like a number on purpose,
    // so that an operand can be both a name and digits.
    static const MapEntry named[] = {{42, "10"}, {7, "seven"}, {0, nullptr}};
    Reference<IEnum> names(createEnum(named));
    Reference<FilterFactory> decimal(numberFilterFactory(COLUMN(number), 10, nullptr));
    Reference<FilterFactory> hex(numberFilterFactory(COLUMN(number), 16, nullptr));
    Reference<FilterFactory> withNames(numberFilterFactory(COLUMN(number), 10, names));
    Reference<FilterFactory> integer(integerFilterFactory(COLUMN(integer)));
    Reference<FilterFactory> big(bigNumberFilterFactory(COLUMN(big)));
    // Codes 2 and 3 are is and is not, 6 to 9 the four orderings.
    EXPECT_EQ((std::vector<unsigned int>{2, 3, 6, 7, 8, 9}), operators(decimal));
    EXPECT_EQ(static_cast<IEnum*>(names), withNames->operandEnum());
    Record r;
    r.number = 1000;
    r.integer = -5;
    // Larger than 32 bits can hold, so that "7G" matches only if both the operand and the column
    // are handled as 64-bit values.
    r.big = 7000000000ull;
    struct Case {
        // A plain pointer: the references declared above keep the factories alive until the test
        // ends.
        FilterFactory* f;
        unsigned int op;
        const char* operand;
        const char* answer;
    } cases[] = {
        {decimal, FILTER_IS, "1k", "accept"},
        {decimal, FILTER_IS, "1000", "accept"},
        {decimal, FILTER_IS_NOT, "1000", "reject"},
        {decimal, FILTER_LESS, "4294M", "accept"},
        {decimal, FILTER_IS, "4295M", "none"},
        {decimal, FILTER_IS, "4294968k", "none"},
        {decimal, FILTER_GREATER, "", "accept"}, // the empty text reads as 0
        {decimal, FILTER_IS, "1x", "none"},
        {decimal, FILTER_CONTAINS, "1000", "reject"}, // no case for the code: false
        {hex, FILTER_IS, "3e8", "accept"},
        {hex, FILTER_IS, "", "none"},
        {hex, FILTER_IS, "3e8k", "none"},
        {withNames, FILTER_GREATER, "10", "accept"}, // the name "10" means 42
        {withNames, FILTER_LESS, "seven", "reject"},
        {integer, FILTER_LESS, "0", "accept"},
        {integer, FILTER_IS, "-5", "accept"},
        {integer, FILTER_IS, "2147483648", "none"},
        {integer, FILTER_IS, "", "none"},
        {big, FILTER_IS, "7G", "accept"},
        {big, FILTER_IS, "7g", "accept"},
        {big, FILTER_GREATER_OR_EQUAL, "k", "accept"}, // a lone suffix reads as 0
        {big, FILTER_IS, "7.5G", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, verdict(c.f, c.op, c.operand, r)) << c.operand << " op " << c.op;
}

TEST(NumberFilters, FixedPointIntervalsAndAges)
{
    // The operand is scaled by 100 before it is compared, so "-1.5" becomes -150, the stored
    // integer.
    Reference<FilterFactory> fixed(fixedPointFilterFactory(COLUMN(integer), 100));
    Reference<FilterFactory> interval(intervalFilterFactory(COLUMN(number), 1));
    Reference<FilterFactory> age(ageFilterFactory(COLUMN(number)));
    Record r;
    r.integer = -150;
    r.number = 3600;
    EXPECT_EQ("accept", verdict(fixed, FILTER_IS, "-1.5", r));
    EXPECT_EQ("accept", verdict(fixed, FILTER_LESS, "", r));
    // An interval operand may be given as hours, minutes and seconds or as a bare count: 1:00:00
    // is 3600 seconds. Two parts alone, as in "1:00", are not accepted.
    EXPECT_EQ("accept", verdict(interval, FILTER_IS, "1:00:00", r));
    EXPECT_EQ("accept", verdict(interval, FILTER_IS, "3600", r));
    EXPECT_EQ("none", verdict(interval, FILTER_IS, "1:00", r));

    // Fixes the present at 10000 so that ages can be computed by hand. The other readings return
    // 0, which would give the stamp 10090 an age of 10090 instead of 90 if the filter took one of
    // them.
    class Clock : public DeviceClock {
    public:
        uint64_t clock() override { return 0; }
        uint64_t date() override { return 0; }
        int32_t gmtOffset() override { return 0; }
        uint64_t now() override { return 10000; }
        uint64_t bootTime() override { return 0; }
    } device;
    // The clock is shared by the whole process and this one lives on the stack, so the previous
    // one must be put back before the test returns. The checks in between are EXPECT, not ASSERT,
    // because a failed ASSERT would return early and leave a dangling pointer.
    DeviceClock* previous = setDeviceClock(&device);
    r.number = 10000 - 90; // ninety seconds ago
    // The age is 10000 - 9910 = 90, which is more than the 60 seconds of 0:01:00.
    EXPECT_EQ("accept", verdict(age, FILTER_GREATER, "0:01:00", r));
    r.number = 10000 + 90; // stamps in the future count the same way
    EXPECT_EQ("accept", verdict(age, FILTER_IS, "90", r));
    setDeviceClock(previous);
}

// For a range, is 10 holds although the end is 20, while is 15 fails: it looks at a bound, and
// contains looks at what lies between. Greater than 10 fails even though the end is 20, so the
// start must be greater. Unlike the plain decimal filter, an empty operand gives no predicate.
TEST(RangeFilters, OnTenToTwenty)
{
    Reference<FilterFactory> range(rangeFilterFactory(COLUMN(range)));
    Reference<FilterFactory> signedRange(integerRangeFilterFactory(COLUMN(range)));
    // There is no is not (3) here, although contains has its negative.
    EXPECT_EQ((std::vector<unsigned int>{2, 0, 1, 6, 7, 8, 9}), operators(range));
    Record r;
    r.range[0] = 10;
    r.range[1] = 20;
    struct Case {
        unsigned int op;
        const char* operand;
        const char* answer;
    } cases[] = {
        {FILTER_IS, "10", "accept"},
        {FILTER_IS, "15", "reject"},
        {FILTER_CONTAINS, "15", "accept"},
        {FILTER_CONTAINS, "21", "reject"},
        {FILTER_CONTAINS_NOT, "21", "accept"},
        {FILTER_GREATER, "9", "accept"},
        {FILTER_GREATER, "10", "reject"},
        {FILTER_LESS, "21", "accept"},
        {FILTER_LESS_OR_EQUAL, "20", "accept"},
        {FILTER_GREATER_OR_EQUAL, "10", "accept"},
        {FILTER_IN, "15", "reject"},
        {FILTER_IS, "", "none"},
        {FILTER_IS, "1x", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, verdict(range, c.op, c.operand, r)) << c.operand << " op " << c.op;
    // As a signed number the range is -5 to 20 and holds -1. Read unsigned, the same word is
    // 4294967291, so the start lies above the end and 15 is not inside.
    r.range[0] = static_cast<uint32_t>(-5);
    EXPECT_EQ("accept", verdict(signedRange, FILTER_CONTAINS, "-1", r));
    EXPECT_EQ("reject", verdict(range, FILTER_CONTAINS, "15", r)) << "unsigned: the start is huge";
}

// Case is ignored on both sides: the stored "CAB" matches the operand "cab", and the stored name
// "Ether1" matches "ETHER1".
TEST(TextFilters, LoweredContainsAndIs)
{
    static const MapEntry named[] = {{1, "Ether1"}, {2, "bridge"}, {0, nullptr}};
    Reference<IEnum> names(createEnum(named));
    Reference<FilterFactory> text(stringFilterFactory(COLUMN(text), nullptr));
    Reference<FilterFactory> byName(enumFilterFactory(COLUMN(number), names));
    // Compares the text the convertor makes in base 16, so 0xABC is matched as "abc" and the
    // operand "BC" is found in it.
    Reference<FilterFactory> raw(rawFilterFactory(COLUMN(number), numberConvertor(16, 0, 0xFFFFFFFFu, 0, 0), nullptr));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), operators(text));
    Record r;
    r.text = "CAB";
    EXPECT_EQ("accept", verdict(text, FILTER_CONTAINS, "ab", r));
    EXPECT_EQ("reject", verdict(text, FILTER_CONTAINS_NOT, "ab", r));
    EXPECT_EQ("accept", verdict(text, FILTER_IS, "cab", r));
    EXPECT_EQ("accept", verdict(text, FILTER_CONTAINS, "", r)) << "the empty operand occurs in every text";
    EXPECT_EQ("reject", verdict(text, FILTER_IS, "", r)) << "only empty texts are the empty operand";
    EXPECT_EQ("none", verdict(text, FILTER_LESS, "a", r));
    r.number = 1;
    EXPECT_EQ("accept", verdict(byName, FILTER_IS, "ETHER1", r));
    // A value without a name has no text at all, which differs from an empty text: even contains
    // with the empty operand rejects it, and the two negative operators accept it.
    r.number = 9; // no name
    EXPECT_EQ("reject", verdict(byName, FILTER_IS, "x", r));
    EXPECT_EQ("reject", verdict(byName, FILTER_CONTAINS, "", r));
    EXPECT_EQ("accept", verdict(byName, FILTER_IS_NOT, "x", r));
    EXPECT_EQ("accept", verdict(byName, FILTER_CONTAINS_NOT, "", r));
    r.number = 0xABC;
    EXPECT_EQ("accept", verdict(raw, FILTER_CONTAINS, "BC", r)) << "the convertor's text, lowered";
}

// An enum value names a bit position, taken modulo 32, not a mask: "read" is bit 1, mask 2, and
// "write" is 35 - 32 = 3, mask 8. A stored 8 therefore has "write" set and "read" clear.
TEST(SetAndYesNoFilters, Operands)
{
    static const MapEntry bits[] = {{1, "read"}, {35, "write"}, {0, nullptr}};
    Reference<IEnum> names(createEnum(bits));
    Reference<FilterFactory> set(setFilterFactory(COLUMN(number), names));
    Record r;
    r.number = 0x8; // bit 3: "write" (35 mod 32)
    EXPECT_EQ("accept", verdict(set, FILTER_CONTAINS, "write", r));
    EXPECT_EQ("accept", verdict(set, FILTER_CONTAINS_NOT, "read", r));
    EXPECT_EQ("none", verdict(set, FILTER_CONTAINS, "Write", r)) << "names are not lowered";
    EXPECT_EQ("none", verdict(set, FILTER_IS, "write", r));

    Reference<FilterFactory> inverted(boolFilterFactory(COLUMN(flag), true));
    Reference<FilterFactory> plainBool(boolFilterFactory(COLUMN(flag), false));
    Reference<FilterFactory> numFlag(numFlagFilterFactory(COLUMN(number), 8));
    // Yes and no need no negative operator: is with the other word says the same.
    EXPECT_EQ((std::vector<unsigned int>{2}), operators(inverted));
    Reference<IEnum> yesNo(inverted->operandEnum());
    // ASSERT, because the lines below dereference the enum.
    ASSERT_TRUE(yesNo);
    string name;
    EXPECT_TRUE(yesNo->name(1, &name));
    EXPECT_EQ("yes", str(name));
    r.flag = 0;
    EXPECT_EQ("accept", verdict(inverted, FILTER_IS, "yes", r)) << "inverted: yes keeps stored 0";
    EXPECT_EQ("accept", verdict(inverted, FILTER_IS, "TRUE", r));
    EXPECT_EQ("reject", verdict(plainBool, FILTER_IS, "Yes", r));
    EXPECT_EQ("none", verdict(plainBool, FILTER_IS, "y", r));
    // The number is still 8 from the set cases above, the same number the factory was given, so
    // the flag counts as yes.
    EXPECT_EQ("accept", verdict(numFlag, FILTER_IS, "yes", r));
    EXPECT_EQ("none", verdict(numFlag, FILTER_IS, "YES", r)) << "the flag-number kind does not lower";
    EXPECT_EQ("reject", verdict(numFlag, FILTER_IS, "false", r));
}

TEST(WrapperFilters, OptionalNotAndLists)
{
    // The wrapper reads the presence column first. While it is 0 the inner filter has no say: the
    // stored optional is 0, and less than 5 would accept it, yet the answer is reject. Is not is
    // the one operator of the four tried that accepts an absent value.
    Reference<FilterFactory> opt(optFilterFactory(COLUMN(present), numberFilterFactory(COLUMN(optional), 10, nullptr)));
    Record r;
    r.present = 0;
    struct Absent {
        unsigned int op;
        const char* answer;
    } absent[] = {
        {FILTER_IS_NOT, "accept"}, {FILTER_IS, "reject"}, {FILTER_LESS, "reject"}, {FILTER_GREATER, "reject"}};
    for (const Absent& a : absent)
        EXPECT_EQ(a.answer, verdict(opt, a.op, "5", r)) << a.op;
    r.present = 1;
    r.optional = 5;
    EXPECT_EQ("accept", verdict(opt, FILTER_IS, "5", r));
    // An operand the inner factory cannot read gives no predicate for the wrapper either.
    EXPECT_EQ("none", verdict(opt, FILTER_IS, "x", r));

    Reference<FilterFactory> negated(
        notFilterFactory(COLUMN(optional), numberFilterFactory(COLUMN(optional), 10, nullptr)));
    EXPECT_EQ("accept", verdict(negated, FILTER_IS, "5", r)) << "the inner answer, unchanged";

    // The inner filter is handed the address of one element, not of the record, so its column
    // starts at offset 0.
    Column element(0);
    Reference<FilterFactory> list(
        arrayFilterFactory(COLUMN(list), arrayAccessor(0), numberFilterFactory(element, 10, nullptr)));
    // Contains takes the place of is for a list: it asks whether some element equals the operand.
    // The inner is and is not (2 and 3) are therefore missing, and the orderings stay.
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 6, 7, 8, 9}), operators(list));
    EXPECT_EQ("reject", verdict(list, FILTER_CONTAINS, "2", r)) << "an empty list fails contains";
    EXPECT_EQ("accept", verdict(list, FILTER_CONTAINS_NOT, "2", r)) << "and passes contains not";
    // With 1 and 2 in the list, less than 3 holds for both, while less than 2 fails on the element
    // 2.
    r.list.add(1);
    r.list.add(2);
    EXPECT_EQ("accept", verdict(list, FILTER_CONTAINS, "2", r));
    EXPECT_EQ("reject", verdict(list, FILTER_CONTAINS_NOT, "2", r));
    EXPECT_EQ("accept", verdict(list, FILTER_CONTAINS_NOT, "3", r));
    EXPECT_EQ("accept", verdict(list, FILTER_LESS, "3", r)) << "every element must pass";
    EXPECT_EQ("reject", verdict(list, FILTER_LESS, "2", r));
}

// Two ways to choose an alternative: by which position holds a value, or by a selector column
// whose number is looked up in a list that runs parallel to the factories.
TEST(WrapperFilters, Alternatives)
{
    vector<member> positions;
    positions.add(COLUMN(number).m);
    positions.add(COLUMN(text).m);
    vector<Reference<FilterFactory>> factories;
    factories.add(numberFilterFactory(positions[0], 10, nullptr));
    factories.add(stringFilterFactory(positions[1], nullptr));
    vector<Reference<IConvertor>> convertors;
    convertors.add(numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0));
    convertors.add(numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0));
    Reference<FilterFactory> alt(altFilterFactory(positions, factories, convertors));
    // The operators of the first factory come in their order, followed by those of the second that
    // are not yet listed: is and is not appear once, and 0 and 1 are added at the end.
    EXPECT_EQ((std::vector<unsigned int>{2, 3, 6, 7, 8, 9, 0, 1}), operators(alt));
    EXPECT_EQ(nullptr, alt->operandEnum());
    Record r;
    r.number = 0; // the number alternative has no value
    EXPECT_EQ("accept", verdict(alt, FILTER_IS_NOT, "5", r));
    EXPECT_EQ("reject", verdict(alt, FILTER_IS, "5", r));
    r.number = 5;
    EXPECT_EQ("accept", verdict(alt, FILTER_IS, "5", r));

    // Selector 1 picks the number factory and 2 the text factory, by their index in this list. A
    // value found nowhere in it, such as 9, selects none, and then is not accepts.
    vector<unsigned int> selectors;
    selectors.add(1);
    selectors.add(2);
    Reference<FilterFactory> bySelector(altFilterFactory(COLUMN(integer), factories, selectors));
    r.integer = 2;
    r.text = "five";
    EXPECT_EQ("accept", verdict(bySelector, FILTER_CONTAINS, "iv", r));
    r.integer = 1;
    EXPECT_EQ("reject", verdict(bySelector, FILTER_CONTAINS, "iv", r)) << "the number alternative has no contains";
    r.integer = 9;
    EXPECT_EQ("accept", verdict(bySelector, FILTER_IS_NOT, "5", r)) << "no alternative selected";
    // The members in a plain vector are released by hand here, as Column does for its own. Each
    // must be destroyed before pop_back takes it out of the vector.
    while (!positions.empty()) {
        destroy(positions.back());
        positions.pop_back();
    }
}

// Stands in for the code that writes an operand into a device request. It stores the first 32-bit
// word of the value, which for a network is the address, under an id the tests read back, and
// counts its calls so that a test can tell how many predicates were packed.
class RecordingPacker : public IFieldPacker {
public:
    void packValue(nv::message& msg, const void* value) override
    {
        msg.setU32(0x08000001u, *static_cast<const uint32_t*>(value));
        ++calls;
    }
    int calls = 0;
};

// Ranges include both ends and a single address is a range of one. A MAC operand is compared as a
// prefix of whole bytes: 00:0c:29 agrees with the first three stored bytes, while 00:0c:2a differs
// in the third.
TEST(AddressFilters, Ip4AndMac)
{
    Reference<FilterFactory> address(ipAddressFilterFactory(COLUMN(number)));
    EXPECT_EQ((std::vector<unsigned int>{4, 5}), operators(address));
    Record r;
    r.number = ipValue("10.1.2.3");
    EXPECT_EQ("accept", verdict(address, FILTER_IN, "10.0.0.0/8", r));
    EXPECT_EQ("reject", verdict(address, FILTER_NOT_IN, "10.0.0.0/8", r));
    EXPECT_EQ("accept", verdict(address, FILTER_IN, "10.1.2.0-10.1.2.9", r));
    EXPECT_EQ("reject", verdict(address, FILTER_IN, "10.1.2.4", r));
    EXPECT_EQ("none", verdict(address, FILTER_IN, "ten", r));

    Reference<FilterFactory> mac(macFilterFactory(COLUMN(mac)));
    const unsigned char vendor[] = {0x00, 0x0C, 0x29, 0xAB, 0xCD, 0xEF};
    r.mac.assign(vendor, vendor + 6);
    EXPECT_EQ("accept", verdict(mac, FILTER_IN, "00:0c:29", r)) << "a vendor prefix";
    EXPECT_EQ("reject", verdict(mac, FILTER_IN, "00:0c:2a", r));
    EXPECT_EQ("accept", verdict(mac, FILTER_IN, "", r)) << "the empty operand keeps every 6-byte address";
    EXPECT_EQ("none", verdict(mac, FILTER_IN, "00::0c", r));
    r.mac.clear();
    EXPECT_EQ("accept", verdict(mac, FILTER_IN, "", r)) << "and every empty value";
    EXPECT_EQ("reject", verdict(mac, FILTER_IN, "00", r));
    r.mac.add(1);
    EXPECT_EQ("reject", verdict(mac, FILTER_NOT_IN, "00", r)) << "a value of another length is false both ways";
}

TEST(AddressFilters, Ip4NetworksAndTheirRequests)
{
    Reference<FilterFactory> local(networkFilterFactory(COLUMN(network), nullptr));
    // The test keeps its own reference, so the packer lives at least as long as the test body,
    // whatever the factory does with its own.
    Reference<RecordingPacker> packer(new RecordingPacker);
    Reference<FilterFactory> hard(networkFilterFactory(COLUMN(network), packer));
    EXPECT_EQ((std::vector<unsigned int>{4, 2, 5, 3, 0, 1}), operators(local));
    // With a packer the list shrinks to in and is, the operators that become a device request
    // below; without one all six are offered and tested locally.
    EXPECT_EQ((std::vector<unsigned int>{4, 2}), operators(hard));
    EXPECT_TRUE(hard->hasHardFilter());
    EXPECT_FALSE(local->hasHardFilter());
    Record r;
    r.network[0] = ipValue("10.1.0.0");
    r.network[1] = ip4Mask(16);
    EXPECT_EQ("accept", verdict(local, FILTER_IN, "10.0.0.0/8", r));
    EXPECT_EQ("none", verdict(local, FILTER_IN, "10.0.0.1/8", r)) << "host bits outside the mask";
    EXPECT_EQ("reject", verdict(local, FILTER_NOT_IN, "10.0.0.0/8", r));
    EXPECT_EQ("accept", verdict(local, FILTER_NOT_IN, "11.0.0.0/8", r));
    EXPECT_EQ("accept", verdict(local, FILTER_CONTAINS, "10.1.2.0/24", r));
    EXPECT_EQ("reject", verdict(local, FILTER_CONTAINS, "10.0.0.0/8", r));
    EXPECT_EQ("accept", verdict(local, FILTER_CONTAINS_NOT, "10.2.0.0/24", r));
    EXPECT_EQ("accept", verdict(local, FILTER_IS, "10.1.0.0/16", r));
    EXPECT_EQ("accept", verdict(local, FILTER_IS_NOT, "10.1.0.0/24", r));

    struct Request {
        unsigned int op;
        uint32_t queryOp;
        bool device;
    } requests[] = {{FILTER_IN, 6, true}, {FILTER_IS, 0, true}, {FILTER_CONTAINS, 0, false}};
    for (const Request& q : requests) {
        Reference<FilterPredicate> p(hard->makePredicate(q.op, "10.0.0.0/8"));
        ASSERT_TRUE(p);
        // The cast with 212 gives the device side of a predicate, or null when it has none.
        // Contains still yields a predicate here, but not one that can be sent to the device.
        DeviceFilterPredicate* d = static_cast<DeviceFilterPredicate*>(p->cast(212));
        EXPECT_EQ(q.device, d != nullptr) << q.op;
        if (d) {
            nv::message m = d->filterMessage();
            // The fallback 99 is none of the expected codes. With 0 as fallback a missing field
            // would pass for the request of is, whose code is 0.
            EXPECT_EQ(q.queryOp, m.getU32(STD_QUERY_OP | nv::FIELD_U32, 99));
            EXPECT_EQ(ipValue("10.0.0.0"), m.getU32(0x08000001u, 0)) << "the packer wrote the operand";
        }
    }
    Reference<FilterPredicate> soft(local->makePredicate(FILTER_IN, "10.0.0.0/8"));
    DeviceFilterPredicate* d = static_cast<DeviceFilterPredicate*>(soft->cast(212));
    ASSERT_NE(nullptr, d);
    EXPECT_FALSE(d->filterMessage().hasField(STD_QUERY_OP | nv::FIELD_U32)) << "no packer: an empty request";
}

TEST(AddressFilters, Ip6NetworksAndRanges)
{
    struct Net {
        Ip6Address address;
    } value;
    // The tested value is this structure itself, with the address as its first field, hence offset
    // 0.
    Column at(0);
    Reference<FilterFactory> v6(ip6NetworkFilterFactory(at, nullptr));
    EXPECT_EQ((std::vector<unsigned int>{4, 2, 5}), operators(v6));
    ASSERT_TRUE(value.address.parseNetwork("2001:db8:1::/48"));
    Reference<FilterPredicate> in(v6->makePredicate(FILTER_IN, "2001:db8::/32"));
    Reference<FilterPredicate> notIn(v6->makePredicate(FILTER_NOT_IN, "2001:db8::/32"));
    Reference<FilterPredicate> is(v6->makePredicate(FILTER_IS, "2001:db8:1::/48"));
    // Same address text, one bit shorter: the prefix length takes part in is, so this predicate is
    // built but must reject the /48 value.
    Reference<FilterPredicate> isShorter(v6->makePredicate(FILTER_IS, "2001:db8:1::/47"));
    EXPECT_TRUE(in->test(&value));
    EXPECT_FALSE(notIn->test(&value));
    EXPECT_TRUE(is->test(&value));
    EXPECT_FALSE(isShorter->test(&value));

    Reference<FilterFactory> ranges(networkAddressFilterFactory(COLUMN(range)));
    Record r;
    r.range[0] = ipValue("10.0.0.10");
    r.range[1] = ipValue("10.0.0.20");
    EXPECT_EQ("accept", verdict(ranges, FILTER_IN, "10.0.0.0/24", r));
    EXPECT_EQ("reject", verdict(ranges, FILTER_IN, "10.0.0.15-10.0.0.30", r));
    EXPECT_EQ("accept", verdict(ranges, FILTER_NOT_IN, "10.0.0.15-10.0.0.30", r));
    EXPECT_EQ("accept", verdict(ranges, FILTER_CONTAINS, "10.0.0.12-10.0.0.14", r));
    EXPECT_EQ("reject", verdict(ranges, FILTER_CONTAINS, "10.0.0.12-10.0.0.24", r));
    EXPECT_EQ("accept", verdict(ranges, FILTER_CONTAINS_NOT, "10.0.0.5", r));
}

TEST(AddressFilters, HostOrAddress)
{
    static const MapEntry scopeNames[] = {{5, "ether1"}, {0, nullptr}};
    // The value 0 is a real entry here, so it is the null name and not the 0 that ends a table.
    static const MapEntry tableNames[] = {{0, "main"}, {7, "vrf1"}, {0, nullptr}};
    Reference<IEnum> scopes(createEnum(scopeNames));
    Reference<IEnum> tables(createEnum(tableNames));
    const unsigned int allowed = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_IP6 | ADDRESS_ALLOW_PREFIX | ADDRESS_ALLOW_SCOPE |
                                 ADDRESS_ALLOW_TABLE | ADDRESS_ALLOW_HOST;
    Reference<IConvertor> convertor(addressConvertor(allowed, scopes, tables));
    Reference<FilterFactory> filter(addressFilterFactory(COLUMN(address), nullptr, convertor, scopes, tables));
    EXPECT_EQ((std::vector<unsigned int>{4, 2, 0, 5, 3, 1}), operators(filter));
    Record r;
    // Records are filled by the same convertor the filter was given, so values and operands follow
    // the same allowed forms.
    convertor->parse(&r.address, "10.1.2.3/24%ether1");
    struct Case {
        unsigned int op;
        const char* operand;
        const char* answer;
    } cases[] = {
        {FILTER_IN, "10.0.0.0/8", "accept"},
        {FILTER_IN, "10.0.0.1/8", "none"}, // bits beyond the prefix
        {FILTER_IN, "10.1.2.0/24", "accept"},
        {FILTER_IN, "10.1.2.0/25", "reject"},
        {FILTER_CONTAINS, "10.1.2.77", "accept"}, // the value's network holds the address
        {FILTER_IS, "10.1.2.3/24", "none"},       // an operand network has no host bits
        {FILTER_IS, "10.1.2.0/24", "reject"},     // the value keeps its host bits
        {FILTER_IN, "::/0", "reject"},            // an IPv6 operand never holds an IPv4 value
        {FILTER_NOT_IN, "10.0.0.0/8%ether1", "reject"},
        {FILTER_NOT_IN, "11.0.0.0/8", "accept"},
        {FILTER_IN, "10.0.0.0/8@main", "accept"}, // table 0 also matches no table
        {FILTER_IN, "10.0.0.0/8@vrf1", "reject"},
        {FILTER_IS, "router", "reject"}, // a host name is tested, not passed
        {FILTER_IS, "bogus/129", "none"},
        {FILTER_LESS, "10.0.0.0/8", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, verdict(filter, c.op, c.operand, r)) << c.operand << " op " << c.op;

    // Not-in with a network and a scope keeps only rows where neither holds.
    Record other;
    convertor->parse(&other.address, "11.0.0.1/32%ether1");
    EXPECT_EQ("reject", verdict(filter, FILTER_NOT_IN, "10.0.0.0/8%ether1", other)) << "the scope holds";
    // Parsing again into the same record replaces the scope as well: without ether1 neither part
    // of the operand holds, and not in accepts.
    convertor->parse(&other.address, "11.0.0.1/32");
    EXPECT_EQ("accept", verdict(filter, FILTER_NOT_IN, "10.0.0.0/8%ether1", other));

    Record named;
    // Host names compare without regard to case, as the text filters do.
    convertor->parse(&named.address, "Router");
    EXPECT_EQ("accept", verdict(filter, FILTER_IS, "router", named));

    // Without "/" an address operand is tested at its full length.
    const unsigned int plainAllowed = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_HOST;
    Reference<IConvertor> plain(addressConvertor(plainAllowed, nullptr, nullptr));
    Reference<FilterFactory> plainFilter(addressFilterFactory(COLUMN(address), nullptr, plain, nullptr, nullptr));
    Record host;
    plain->parse(&host.address, "10.0.0.1");
    EXPECT_EQ("accept", verdict(plainFilter, FILTER_IS, "10.0.0.1", host));
    EXPECT_EQ("reject", verdict(plainFilter, FILTER_IS, "10.0.0.2", host));
    EXPECT_EQ(nullptr, plainFilter->operandEnum());

    // The operand names: scopes with "%", tables with bit 31 and "@".
    IEnum* names = filter->operandEnum();
    ASSERT_NE(nullptr, names);
    vector<unsigned int> values;
    names->values(values);
    // One scope and two tables. ASSERT guards the indexing below, where scopes come first. Bit 31
    // keeps the two kinds apart, so table 7 cannot be taken for a scope numbered 7.
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(5u, values[0]);
    EXPECT_EQ(0x80000007u, values[2]);
    string text;
    EXPECT_TRUE(names->name(0x80000007u, &text));
    EXPECT_EQ("@vrf1", str(text));
    EXPECT_TRUE(names->name(5, &text));
    EXPECT_EQ("%ether1", str(text));
    EXPECT_EQ(names->cast(201), static_cast<void*>(names->notifier()));
}

// Unlike the network filter, contains has a device request here, with code 7, and is listed
// besides in and is. Not in is left out of the list but still builds a predicate, whose message
// has no query code.
TEST(AddressFilters, HostOrAddressRequests)
{
    Reference<RecordingPacker> packer(new RecordingPacker);
    const unsigned int allowed = ADDRESS_ALLOW_IP4 | ADDRESS_ALLOW_PREFIX;
    Reference<IConvertor> convertor(addressConvertor(allowed, nullptr, nullptr));
    Reference<FilterFactory> hard(addressFilterFactory(COLUMN(address), packer, convertor, nullptr, nullptr));
    EXPECT_EQ((std::vector<unsigned int>{4, 2, 0}), operators(hard));
    struct Request {
        unsigned int op;
        uint32_t queryOp;
    } requests[] = {{FILTER_IS, 0}, {FILTER_IN, 6}, {FILTER_CONTAINS, 7}};
    for (const Request& q : requests) {
        Reference<FilterPredicate> p(hard->makePredicate(q.op, "10.0.0.0/8"));
        ASSERT_TRUE(p);
        DeviceFilterPredicate* d = static_cast<DeviceFilterPredicate*>(p->cast(212));
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(q.queryOp, d->filterMessage().getU32(STD_QUERY_OP | nv::FIELD_U32, 99));
    }
    Reference<FilterPredicate> other(hard->makePredicate(FILTER_NOT_IN, "10.0.0.0/8"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(
        static_cast<DeviceFilterPredicate*>(other->cast(212))->filterMessage().hasField(STD_QUERY_OP | nv::FIELD_U32));
    // Three predicates from the loop and the one for not in: the operand is packed once for each,
    // even where no query code is set.
    EXPECT_EQ(4, packer->calls);
}

TEST(FilterOperators, NamesAndNegatives)
{
    Reference<IEnum> names(createOperatorEnum());
    string text;
    EXPECT_TRUE(names->name(FILTER_CONTAINS_NOT, &text));
    EXPECT_EQ("contains not", str(text));
    EXPECT_TRUE(names->name(FILTER_GREATER_OR_EQUAL, &text));
    EXPECT_EQ(">=", str(text));
    // Runs past 9, the highest code the factories list, to check that codes without an operator do
    // not count as negative. The negatives are 1, 3 and 5, each directly after its positive form.
    for (unsigned int op = 0; op < 12; ++op)
        EXPECT_EQ(op == 1 || op == 3 || op == 5, isNegativeOperator(op)) << op;
}

} // namespace
