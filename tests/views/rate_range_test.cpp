/*
 * Tests the convertors that turn stored rates, ranges and lists of numbers into text and back. The
 * rate convertors go one way, from number to text. The range and list tests run a table of texts
 * through validate, parse and format, starting from a record filled with marker values, so that
 * the result shows what parse left behind. validate is stricter than parse: a text that reads but
 * breaks a limit is still written to the record. What a failed parse leaves differs between the
 * kinds: untouched, zeroed or emptied.
 */
#include "foundation/member_type.h"
#include "kwt/model/static_enum.h"
#include "views/range_convertors.h"
#include "views/rate_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RateConvertors, TextsOfEveryKind)
{
    Reference<IConvertor> bits(bitrateConvertor());
    Reference<IConvertor> bigBits(bigBitrateConvertor());
    Reference<IConvertor> bytes(bytesConvertor());
    Reference<IConvertor> kbytes(kbytesConvertor());
    Reference<IConvertor> bigBytes(bigBytesConvertor());
    // The bit rates step by 1000, change unit at 2000 and cut the decimals: 1999999 gives "1999.9
    // kbps". The byte kinds step by 1024, change unit at 5000 and round: 5000 / 1024 is 4.88 and
    // gives "4.9 KiB", and 4294967295 stays in MiB because 4096 is below 5000.
    struct Case {
        IConvertor* convertor;
        uint64_t value;
        const char* text;
    } cases[] = {
        {bits, 1999, "1999 bps"},
        {bits, 2000, "2.0 kbps"},
        {bits, 2049, "2.0 kbps"},
        {bits, 1999999, "1999.9 kbps"},
        {bits, 2000000, "2.0 Mbps"},
        {bits, 2000000000, "2.0 Gbps"},
        {bits, 4294967295u, "4.2 Gbps"},
        {bigBits, 10000000000ull, "10.0 Gbps"},
        {bigBits, 5000000000000ull, "5000.0 Gbps"},
        {bigBits, 5000000000000000000ull, "705032704.0 Gbps"}, // each number printed in 32 bits
        {bytes, 4999, "4999 B"},
        {bytes, 5000, "4.9 KiB"},
        {bytes, 5000000, "4.8 MiB"},
        {bytes, 4294967295u, "4096.0 MiB"},
        {kbytes, 4999, "4999 KiB"},
        {kbytes, 5000, "4.9 MiB"},
        {kbytes, 5000000, "4.8 GiB"},
        {bigBytes, 5000000000ull, "4.7 GiB"},
        {bigBytes, 0x8000000000000000ull, "8589934592.0 GiB"},
        {bigBytes, 1536 * 1024 * 4, "6.0 MiB"},
    };
    for (const Case& c : cases) {
        uint64_t storage = c.value;
        EXPECT_EQ(c.text, str(c.convertor->format(&storage))) << c.value;
    }
    // These kinds only show values: they refuse both texts, and parse and clear leave the 5 in
    // place.
    for (IConvertor* c : {bits.get(), bigBits.get(), bytes.get(), kbytes.get(), bigBytes.get()}) {
        EXPECT_FALSE(c->validate("1"));
        EXPECT_FALSE(c->validate(""));
        uint64_t v = 5;
        c->parse(&v, "7");
        c->clear(&v);
        EXPECT_EQ(5u, v);
    }
    EXPECT_EQ("bitrate", str(bigBits->describe()));
    EXPECT_EQ("bytes", str(kbytes->describe()));
    // The low 32 bits of large are 0, so a comparison of those alone would put 1 after it.
    uint64_t small = 1, large = 0x100000000ull;
    EXPECT_TRUE(bigBytes->less(&small, &large));
}

TEST(RateConvertors, RateTextForProgressLines)
{
    // Here the step is 1024, the unit changes at 2048 and two decimals are rounded. The unit is
    // picked before rounding: 2097151 is one below 2048 * 1024, so it stays in kbps and shows as
    // 2048.00. A rate of 0 gives no text, not even the prefix.
    struct Case {
        unsigned int rate;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, " at 1 bps"},
        {2047, " at 2047 bps"},
        {2048, " at 2.00 kbps"},
        {2100, " at 2.05 kbps"},
        {3071, " at 3.00 kbps"},
        {2058, " at 2.01 kbps"}, // 2.0097 rounds up
        {2053, " at 2.00 kbps"}, // 2.0048 rounds down
        {2097151, " at 2048.00 kbps"},
        {2097152, " at 2.00 Mbps"},
        {4294967295u, " at 4096.00 Mbps"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, str(bitrate2string(" at ", c.rate))) << c.rate;
    // 2048 * 1.005 = 2058.24: the exact half lies between steps, so check one
    // that lands on it: 1024 * 5.125 = 5248 gives 5.125 -> 5.13.
    EXPECT_EQ("5.13 kbps", str(bitrate2string("", 5248)));
}

TEST(RangeConvertors, NumberRange)
{
    Reference<IConvertor> range(numberRangeConvertor(10, 1, 4094, false));
    Reference<IConvertor> open(numberRangeConvertor(10, 0, 0, false));
    Reference<IConvertor> units(numberRangeConvertor(10, 0, 0xFFFFFFFFu, true));
    struct Case {
        IConvertor* convertor;
        const char* text;
        bool valid;
        // "-" stands for a pair that parse left alone. "20-10" is not that case: it reads, so it
        // is written, and validate refuses it for the order.
        const char* formatted;
    } cases[] = {
        {range, "10-20", true, "10-20"},
        {range, "20-10", false, "20-10"},
        {range, "7", true, "7"},
        {range, "5-", false, "-"},
        {range, "-5", false, "0-5"}, // reads 0 to 5, below the minimum
        {range, "0-4095", false, "0-4095"},
        {range, "1-2-3", false, "-"},
        {open, "20-0", true, "20-0"}, // maximum 0: a start above an end of 0 is allowed
        {open, "20-10", false, "20-10"},
        {open, "5-99999", true, "5-99999"},
        {units, "1k-2k", true, "1k-2k"},
        {units, "1500-2M", true, "1500-2M"},
        {units, "1x", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.valid, c.convertor->validate(c.text));
        NumberPair v = {111, 222};
        c.convertor->parse(&v, c.text);
        std::string shown = v.first == 111 && v.second == 222 ? "-" : str(c.convertor->format(&v));
        EXPECT_EQ(c.formatted, shown);
    }
    NumberPair all = {1, 4094};
    // The full range from minimum to maximum restricts nothing and so counts as no value;
    // setDefault writes the same pair.
    EXPECT_FALSE(range->hasValue(&all));
    NumberPair v;
    range->setDefault(&v);
    EXPECT_EQ(1u, v.first);
    EXPECT_EQ(4094u, v.second);
    EXPECT_EQ("range in [1;4094]", str(range->describe()));
    EXPECT_EQ("range", str(units->describe()));
    // A maximum of 0xFFFFFFFF counts as none, so just the lower limit is named, as minimum - 1: 5
    // gives "greater than 4".
    Reference<IConvertor> above(numberRangeConvertor(10, 5, 0xFFFFFFFFu, false));
    EXPECT_EQ("range greater than 4", str(above->describe()));
    NumberPair a = {1, 9}, b = {1, 10};
    EXPECT_TRUE(range->less(&a, &b));
}

TEST(RangeConvertors, IntegerRange)
{
    Reference<IConvertor> range(integerRangeConvertor(-10, 10));
    struct Case {
        const char* text;
        bool valid;
        int32_t first;
        int32_t second;
    } cases[] = {
        {"-5..-3", true, -5, -3}, {"5..", false, 0, 0},   {"3..1", false, 3, 1},     {"4", true, 4, 4},
        {"4x", false, 0, 0},      {"1...2", false, 0, 0}, {"-11..0", false, -11, 0}, {"1..2x", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.valid, range->validate(c.text));
        // A text that does not read sets both numbers to 0 instead of leaving the 99s, even when
        // the first half was fine, as in "1..2x". "3..1" does read, so 3 and 1 are kept and
        // validate refuses the order.
        int32_t v[2] = {99, 99};
        range->parse(v, c.text);
        EXPECT_EQ(c.first, v[0]);
        EXPECT_EQ(c.second, v[1]);
    }
    int32_t v[2] = {-5, -3};
    EXPECT_EQ("-5..-3", str(range->format(v)));
    EXPECT_EQ("range in [-10;10]", str(range->describe()));
    Reference<IConvertor> full(integerRangeConvertor(INT32_MIN, INT32_MAX));
    EXPECT_EQ("range", str(full->describe()));
}

TEST(RangeConvertors, NumberList)
{
    Reference<IConvertor> list(numberListConvertor(10, 0, 100));
    struct Case {
        const char* text;
        bool valid;
        const char* formatted;
    } cases[] = {
        {"1, 2 ,3", true, "1,2,3"}, {"1,2,", true, "1,2"}, {"", true, ""},
        {"1,,2", false, ""},        {"1;2", false, ""},    {"1,200", false, "1,200"},
        {"4294967296", false, ""},  {" 7 ", true, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.valid, list->validate(c.text));
        vector<unsigned int> v;
        // The 55 must be gone in each row: parse replaces the list, and a text that does not read
        // leaves it empty. "1,200" reads as 1 and 200 and fails in validate alone, as 200 is above
        // 100.
        v.add(55);
        list->parse(&v, c.text);
        EXPECT_EQ(c.formatted, str(list->format(&v)));
    }
    vector<unsigned int> a, b;
    a.add(1);
    a.add(2);
    a.add(3);
    b.add(1);
    b.add(5);
    b.add(3);
    EXPECT_TRUE(list->less(&a, &b));
    EXPECT_EQ("list of numbers", str(list->describe()));
}

TEST(RangeConvertors, NumberRangeList)
{
    static const MapEntry names[] = {{0, "none"}, {0, "zero"}, {4095, "all"}, {0, nullptr}};
    Reference<IEnum> e(createEnum(names));
    Reference<IConvertor> ranges(numberRangeListConvertor(10, 0, 4095, 1, 4094, e));
    struct Case {
        const char* text;
        bool valid;
        const char* formatted;
    } cases[] = {
        {"none,1-5,7", true, "none,1-5,7"},
        {"none-5", false, ""}, // a name followed directly by "-"
        {"1 - 5 , all", true, "1-5,all"},
        {"5-1", false, ""},
        {"1-2-3", false, ""},
        {"", true, ""},
        {"1-5000", false, "1-5000"},
        {"zero", false, ""}, // names are found through values: 0 is "none"
        {"nonex", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.valid, ranges->validate(c.text));
        // v[0] holds the starts and v[1] the ends, matched by index.
        vector<unsigned int> v[2];
        v[0].add(9);
        v[1].add(9);
        ranges->parse(v, c.text);
        EXPECT_EQ(c.formatted, str(ranges->format(v)));
    }
    vector<unsigned int> v[2];
    ranges->setDefault(v);
    EXPECT_EQ("1-4094", str(ranges->format(v)));
    EXPECT_FALSE(ranges->hasValue(v)) << "only the default range is no value";
    v[1][0] = 10;
    EXPECT_TRUE(ranges->hasValue(v));
    // When both default limits are the same number, there is no default range: setDefault leaves
    // the list empty, and an entered 1 counts as a value.
    Reference<IConvertor> single(numberRangeListConvertor(10, 0, 4095, 1, 1, nullptr));
    vector<unsigned int> w[2];
    single->setDefault(w);
    EXPECT_TRUE(w[0].empty());
    w[0].add(1);
    w[1].add(1);
    EXPECT_TRUE(single->hasValue(w));
    vector<unsigned int> noEnd[2];
    noEnd[0].add(3);
    EXPECT_FALSE(single->hasValue(noEnd));
    // The starts are compared first: 3 is above 1, so the missing end does not matter here.
    EXPECT_TRUE(single->less(noEnd, w) == false);
    vector<unsigned int> x[2], y[2];
    x[0].add(3);
    y[0].add(3);
    y[1].add(3);
    EXPECT_TRUE(single->less(x, y)) << "an element without an end is less";
    EXPECT_EQ("list of ranges", str(single->describe()));
}

} // namespace
