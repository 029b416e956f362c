/*
 * Rows of parameters, typed texts and stored values are run through number convertors, and what
 * format, validate, parse and describe give back is compared with fixed expectations. Makers are
 * kept as function pointers, so a convertor is made only when its row is reached, and the loops
 * put the result in a Reference. Values travel by untyped address, so the caller's variable must
 * be as wide as what the convertor reads. After the tables come category buckets, clear and
 * default values, ordering, the sharing of convertors with equal parameters, and what a convertor
 * answers where it defines nothing itself.
 */
#include "views/convertor_texts.h"
#include "views/number_convertors.h"
#include "views/number_format.h"
#include "views/rate_convertors.h"
#include "views/time_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

namespace {

// Ties the short name used in the ReadCase rows to a maker, so a row can stay plain data.
struct MadeConvertor {
    const char* name;
    IConvertor* (*make)();
};

// Texts a user types: whether validate accepts them and what the value
// formats to after parse (parse runs whatever validate says).
struct ReadCase {
    // Must be a name listed in makers; for an unknown one make gives null and the test stops at
    // its ASSERT_TRUE.
    const char* convertor;
    const char* text;
    bool valid;
    // The text "-" stands for a parse that left the stored value alone; otherwise this is the new
    // value as the convertor prints it.
    const char* formatted;
};

// The arguments are base, minimum, maximum, the no-value number and the default. With a maximum of
// 4094, "ff" (255) passes and "fff" (4095) is the first value refused.
IConvertor* hexVlan() { return numberConvertor(16, 1, 4094, 0, 1); }
// The bounds span all 32-bit values, so a refusal in the "dec" rows comes from reading the text,
// not from a range.
IConvertor* decimalAny() { return numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0); }
IConvertor* percent() { return integerConvertor(0, 100, -1, 0); }
IConvertor* unit() { return unitConvertor(0, 0xFFFFFFFFu); }
// The bounds are signed numbers carried in unsigned parameters: 0x80000000 is the lowest 32-bit
// integer and 0x7FFFFFFF the highest. The final false keeps trailing zeros, so 150 prints as
// "1.50".
IConvertor* fixed100() { return fixedPointConvertor(100, 0x80000000u, 0x7FFFFFFFu, false); }
// Bounds count in hundredths, so -500 to 500 means -5.00 to 5.00, and "5.01" reads as 501 and is
// refused. The final true drops trailing zeros: 150 prints as "1.5" and -500 as "-5".
IConvertor* fixedSmall() { return fixedPointConvertor(100, static_cast<unsigned int>(-500), 500, true); }

const MadeConvertor makers[] = {{"hex", hexVlan}, {"dec", decimalAny}, {"int", percent},
                                {"unit", unit},   {"fixed", fixed100}, {"fixedSmall", fixedSmall}};

// Searches makers in order and calls the first match, so a name added twice would hide the later
// entry. The caller takes the result into a Reference.
IConvertor* make(const char* name)
{
    for (const MadeConvertor& m : makers) {
        if (strcmp(m.name, name) == 0)
            return m.make();
    }
    return nullptr;
}

TEST(NumberConvertors, ReadValidateAndFormat)
{
    // An empty text reads as 0, so its verdict depends on the bounds: "dec" and "int" accept it,
    // while "hex" starts at 1 and refuses it. Parse does not apply the bounds: "101" is invalid
    // for "int" but is still stored as 101.
    const ReadCase cases[] = {
        {"hex", "0xff", true, "ff"},
        {"hex", "FF", true, "ff"},
        {"hex", " ff", true, "ff"},   // leading blanks read
        {"hex", "ff ", false, "ff"},  // nothing may follow
        {"hex", "fff", false, "fff"}, // 4095 above the maximum
        {"hex", "", false, "0"},      // reads 0, below the minimum
        {"hex", "0x", false, "0"},
        {"dec", "", true, "0"},
        {"dec", "4294967295", true, "4294967295"},
        {"dec", "4294967296", false, "4294967295"}, // parse clamps as the runtime does
        {"dec", "-1", false, "4294967295"},
        {"dec", "12a", false, "12"},
        {"int", "50", true, "50"},
        {"int", "101", false, "101"},
        {"int", "-1", false, "-1"},
        {"int", "2147483648", false, "2147483647"},
        {"int", "", true, "0"},
        {"unit", "5k", true, "5k"},
        {"unit", "1500", true, "1500"},
        {"unit", "4294968k", false, "-"},
        {"unit", "5x", false, "-"},
        {"unit", "3M", true, "3M"},
        {"fixed", "1.5", true, "1.50"},
        {"fixed", "-0.05", true, "-0.05"},
        {"fixed", "1.257", true, "1.25"},
        {"fixed", "x", false, "-"},
        {"fixedSmall", "5.01", false, "5.01"},
        {"fixedSmall", "-5", true, "-5"},
        {"fixedSmall", "1.5", true, "1.5"},
    };
    for (const ReadCase& c : cases) {
        // Names the convertor and the text in a failure; the angle brackets make leading and
        // trailing blanks visible.
        SCOPED_TRACE(std::string(c.convertor) + " <" + c.text + ">");
        Reference<IConvertor> conv(make(c.convertor));
        ASSERT_TRUE(conv);
        EXPECT_EQ(c.valid, conv->validate(c.text));
        // A marker value that no case formats to tells "parse left the value".
        uint32_t value = 0x7654321u;
        // The marker is printed by the convertor under test because its text differs between them:
        // "7654321" in base 16, "124076833" in base 10.
        std::string marker = str(conv->format(&value));
        // Runs after a failed validate too, since the rows also pin what a refused text does to
        // the value: "12a" stores 12, while "5x" in a unit convertor stores nothing.
        conv->parse(&value, c.text);
        std::string shown = str(conv->format(&value));
        EXPECT_EQ(c.formatted, shown == marker ? std::string("-") : shown);
    }
}

// Format alone, on values that need not lie inside the bounds. Here 20 with bounds 1 to 10 prints
// as it is, because only a value equal to the default is replaced when it is out of range.
TEST(NumberConvertors, FormatsOfStoredValues)
{
    struct Case {
        IConvertor* (*make)();
        // Wide enough for the 64-bit convertors; the 32-bit ones read only its low half.
        uint64_t value;
        const char* text;
    };
    // A unit is used only when it divides the value exactly, the largest one first: 3000000 gives
    // "3M", 1500000 gives "1500k" and 1000001 has none. An integer default outside the bounds
    // shows the nearer bound (12 with 5 to 9 gives "9"). The 64-bit decimal separates only the
    // last two groups of three, hence "12345678 901 234".
    const Case cases[] = {
        {[] { return numberConvertor(16, 0, 0xFFFFFFFFu, 0, 0); }, 255, "ff"},
        {[] { return numberConvertor(2, 0, 0xFFFFFFFFu, 0, 0); }, 5, "5"},
        {[] { return numberConvertor(10, 1, 10, 0, 0); }, 0, "1"},   // the default outside the bounds shows the minimum
        {[] { return numberConvertor(10, 1, 10, 0, 0); }, 20, "20"}, // not the default: shown as it is
        {[] { return integerConvertor(5, 9, 0, 2); }, 2, "5"},
        {[] { return integerConvertor(5, 9, 0, 12); }, 12, "9"},
        {[] { return integerConvertor(5, 9, 0, 2147483647); }, 5, "5"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 999, "999"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 1000, "1k"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 2000, "2k"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 1500000, "1500k"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 3000000, "3M"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, 1000001, "1000001"},
        {[] { return bigUnitConvertor(0, -1); }, 3000000000ull, "3G"},
        {[] { return bigUnitConvertor(0, -1); }, 3000000ull, "3M"},
        {[] { return bigUnitConvertor(0, -1); }, 1500000000ull, "1500M"},
        {[] { return bigUnitConvertor(0, -1); }, 999, "999"},
        {[] { return bigNumberConvertor(5, 10, 0); }, 0, "5"},
        {[] { return bigNumberConvertor(0, -1, 0); }, UINT64_MAX, "18446744073709551615"},
        {[] { return fixedPointConvertor(100, 0, 100000, false); }, 150, "1.50"},
        {[] { return fixedPointConvertor(100, 0, 100000, true); }, 150, "1.5"},
        {[] { return fixedPointConvertor(100, 0, 100000, true); }, 100, "1"},
        {[] { return fixedPointConvertor(100, 0, 100000, false); }, static_cast<uint32_t>(-5), "-0.05"},
        {[] { return fixedPointConvertor(1, 0, 100000, false); }, 5, "5.0"},
        {[] { return fixedPointConvertor(0, 0, 100000, false); }, 5, "5.0"}, // scale 0 counts as 1
        {[] { return fixedPointConvertor(100, 0, 0, false); }, 0x80000000u, "-21474836.48"},
        {[] { return decimalConvertor(); }, 1234567, "1 234 567"},
        {[] { return decimalConvertor(); }, 999, "999"},
        {[] { return decimalConvertor(); }, 1000, "1 000"},
        {[] { return decimalConvertor(); }, 1000005, "1 000 005"},
        {[] { return bigDecimalConvertor(); }, static_cast<uint64_t>(-1500), "-1 500"},
        {[] { return bigDecimalConvertor(); }, 12345678901234ull, "12345678 901 234"},
        {[] { return bigDecimalConvertor(); }, 0x8000000000000000ull, "-9223372036854 775 808"},
    };
    for (const Case& c : cases) {
        Reference<IConvertor> conv(c.make());
        uint64_t storage = c.value; // little-endian: the low half is the 32-bit value
        EXPECT_EQ(c.text, str(conv->format(&storage))) << c.value;
    }
}

// The wording follows from which bounds sit at the type's limits. Both there gives the bare noun,
// only the upper one gives "greater than" the minimum less one (-5 gives -6), and an upper bound
// below the limit gives a range. The -1 passed to the 64-bit makers is their highest value.
TEST(NumberConvertors, DescribeTextsAsPrinted)
{
    struct Case {
        IConvertor* (*make)();
        const char* text;
    };
    const Case cases[] = {
        {[] { return numberConvertor(16, 1, 4094, 0, 1); }, "hexadecimal number in range [1;4094]"},
        {[] { return numberConvertor(10, 0, 0xFFFFFFFFu, 0, 0); }, "decimal number"},
        {[] { return numberConvertor(8, 1, 0xFFFFFFFFu, 0, 0); }, "8 base number greater than 0"},
        {[] { return numberConvertor(2, 0, 0xFFFFFFFEu, 0, 0); }, "binary number in range [0;-2]"},
        {[] { return integerConvertor(INT32_MIN, INT32_MAX, 0, 0); }, "integer"},
        {[] { return integerConvertor(-5, INT32_MAX, 0, 0); }, "integer greater than -6"},
        {[] { return integerConvertor(0, 100, 0, 0); }, "ingeger in range [0;100]"},
        {[] { return integerConvertor(INT32_MIN, 100, 0, 0); }, "ingeger in range [-2147483648;100]"},
        {[] { return unitConvertor(0, 0xFFFFFFFFu); }, "number"},
        {[] { return unitConvertor(3000000000u, 0xFFFFFFFFu); }, "number greater than -1294967297"},
        {[] { return bigUnitConvertor(0, -1); }, "number"},
        {[] { return bigNumberConvertor(1, -1, 0); }, "number greater than 0"},
        {[] { return bigNumberConvertor(0, 5000000000ll, 0); }, "number in range [0;5000000000]"},
        {[] { return fixedPointConvertor(10, 0, 1, false); }, "fixed point decimal"},
        {[] { return decimalConvertor(); }, "decimal"},
        {[] { return bigDecimalConvertor(); }, "bitrate"},
    };
    for (const Case& c : cases) {
        Reference<IConvertor> conv(c.make());
        EXPECT_EQ(c.text, str(conv->describe()));
    }
}

TEST(NumberConvertors, BucketsValuesAndOrder)
{
    // 7 is the no-value number and 3 the default; they differ so that the clear and setDefault
    // checks below can tell them apart.
    Reference<IConvertor> number(numberConvertor(10, 0, 0xFFFFFFFFu, 7, 3));
    Reference<IConvertor> integer(integerConvertor(INT32_MIN, INT32_MAX, 7, 3));
    Reference<IConvertor> unit(unitConvertor(0, 0xFFFFFFFFu));
    Reference<IConvertor> big(bigUnitConvertor(0, -1));
    // One input with its expected bucket in three convertors. A bucket is named by its upper
    // bound, which belongs to it: 10 falls in "10" and 11 in "100".
    struct Bucket {
        int64_t value;
        // The category number; 0xFFFFFFFF is the bucket above 10000.
        uint32_t number;
        const char* numberName;
        const char* integerName;
        const char* unitName;
    } buckets[] = {
        {-5, 0xFFFFFFFFu, "4294967295", "10", "10G"},
        {0, 10, "10", "10", "1k"},
        {10, 10, "10", "10", "1k"},
        {11, 100, "100", "100", "1k"},
        {10000, 10000, "10000", "10000", "1M"},
        {50000, 0xFFFFFFFFu, "4294967295", "more than 10000", "1M"},
        {1000001, 0xFFFFFFFFu, "4294967295", "more than 10000", "1G"},
        {2000000000, 0xFFFFFFFFu, "4294967295", "more than 10000", "10G"},
    };
    for (const Bucket& b : buckets) {
        SCOPED_TRACE(b.value);
        // The same bits are read both ways: -5 becomes 4294967291 here and lands in the top
        // bucket, while the signed copy stays -5 and lands in "10".
        uint32_t u = static_cast<uint32_t>(b.value);
        int32_t i = static_cast<int32_t>(b.value);
        EXPECT_EQ(b.number, number->getCategory(&u));
        EXPECT_EQ(b.numberName, str(number->getCategoryName(&u)));
        EXPECT_EQ(b.integerName, str(integer->getCategoryName(&i)));
        EXPECT_EQ(b.unitName, str(unit->getCategoryName(&u)));
    }
    // Above the 32-bit range, so the category has to come from all 64 bits.
    uint64_t huge = 5000000000ull;
    EXPECT_EQ("10G", str(big->getCategoryName(&huge)));
    EXPECT_EQ(0xFFFFFFFFu, big->getCategory(&huge));

    // Clear writes the no-value number, which hasValue reports as absent; setDefault then writes
    // 3, which counts as a value.
    uint32_t v = 1;
    number->clear(&v);
    EXPECT_EQ(7u, v);
    EXPECT_FALSE(number->hasValue(&v));
    number->setDefault(&v);
    EXPECT_EQ(3u, v);
    EXPECT_TRUE(number->hasValue(&v));

    // Both pairs hold the same bits, so they show that the integer convertor compares signed and
    // the number convertor unsigned.
    int32_t minus = -1, plus = 1;
    uint32_t uMinus = 0xFFFFFFFFu, uPlus = 1;
    EXPECT_TRUE(integer->less(&minus, &plus));
    EXPECT_FALSE(number->less(&uMinus, &uPlus));
    int64_t bigMinus = -1500, bigTen = 10;
    Reference<IConvertor> bigDecimal(bigDecimalConvertor());
    EXPECT_TRUE(bigDecimal->less(&bigMinus, &bigTen));
    EXPECT_FALSE(bigDecimal->validate("1"));

    uint64_t bn = 9;
    // A single third argument serves as both default and no-value number. An empty text is refused
    // here although 0 is within the bounds, unlike in the 32-bit number convertor.
    Reference<IConvertor> bigNumber(bigNumberConvertor(0, 100, 9));
    EXPECT_FALSE(bigNumber->hasValue(&bn)) << "the default is the no-value number";
    EXPECT_FALSE(bigNumber->validate("101"));
    EXPECT_FALSE(bigNumber->validate("-1"));
    EXPECT_FALSE(bigNumber->validate(""));
    bigNumber->parse(&bn, "x");
    EXPECT_EQ(9u, bn) << "a text that does not read leaves the value";
}

// The convertors that keep nothing but their parameters are shared: the
// same parameters give the same object, and a difference in any one of
// them gives another, which keeps its own texts. A shared one outlives
// every holder, and parameters past the sharing bound still get theirs.
TEST(SharedConvertors, EqualParametersShareOneAndAnyDifferenceMakesAnother)
{
    struct Kind {
        const char* what;
        IConvertor* (*make)();
        uint64_t value;
        const char* text;
    };
    // Rows of one kind change a single parameter from the first row of that kind, and the text
    // depends on the row's own parameters: default 7 prints "7" up to 10 but "1" when the maximum
    // is 5. No two rows may have equal parameters, as each pair must give different objects.
    const Kind kinds[] = {
        {"number", [] { return numberConvertor(10, 1, 10, 0, 7); }, 7, "7"},
        {"number base", [] { return numberConvertor(16, 1, 10, 0, 7); }, 255, "ff"},
        {"number minimum", [] { return numberConvertor(10, 2, 10, 0, 7); }, 7, "7"},
        {"number maximum", [] { return numberConvertor(10, 1, 5, 0, 7); }, 7, "1"},
        {"number no value", [] { return numberConvertor(10, 1, 10, 3, 7); }, 7, "7"},
        {"number default", [] { return numberConvertor(10, 1, 10, 0, 20); }, 20, "1"},
        {"big number", [] { return bigNumberConvertor(1, 10, 20); }, 20, "1"},
        {"big number minimum", [] { return bigNumberConvertor(2, 10, 20); }, 20, "2"},
        {"big number maximum", [] { return bigNumberConvertor(1, 30, 20); }, 20, "20"},
        {"big number default", [] { return bigNumberConvertor(1, 10, 21); }, 20, "20"},
        {"interval", [] { return intervalConvertor(0, 100000, 1); }, 90, "00:01:30"},
        {"interval unit", [] { return intervalConvertor(0, 100000, 10); }, 90, "00:00:09"},
        {"interval maximum", [] { return intervalConvertor(0, 50, 1); }, 90, "00:01:30"},
        {"bytes", bytesConvertor, 2048, "2048 B"},
        {"kibibytes", kbytesConvertor, 2048, "2048 KiB"},
        {"bit rate", bitrateConvertor, 2048, "2.0 kbps"},
    };
    const uint32_t count = sizeof(kinds) / sizeof(kinds[0]);
    // Holds the whole set alive while addresses are compared; a freed object's address could be
    // reused and make two kinds look the same.
    std::vector<Reference<IConvertor>> made;
    for (const Kind& k : kinds)
        made.push_back(Reference<IConvertor>(k.make()));
    for (uint32_t i = 0; i < count; ++i) {
        Reference<IConvertor> again(kinds[i].make());
        EXPECT_EQ(made[i].get(), again.get()) << kinds[i].what;
        // Starting at i + 1 visits each pair once: 16 kinds make 120 pairs.
        for (uint32_t j = i + 1; j < count; ++j)
            EXPECT_NE(made[i].get(), made[j].get()) << kinds[i].what << " and " << kinds[j].what;
    }
    // Drops the test's references before asking again, so the loop below shows that a convertor
    // still prints properly after its earlier holders are gone.
    made.clear();
    for (const Kind& k : kinds) {
        Reference<IConvertor> c(k.make());
        uint64_t value = k.value;
        EXPECT_STREQ(k.text, c->format(&value).c_str()) << k.what;
    }
    // Two hundred convertors that differ only in their maximum. Checking top and top + 1 catches
    // one handed out for the wrong maximum: the convertor for 1000 would refuse "1001" when top is
    // 1001.
    for (uint32_t top = 1000; top < 1200; ++top) {
        Reference<IConvertor> c(numberConvertor(10, 0, top, 0, 0));
        EXPECT_TRUE(c->validate(string(decimalText(top).c_str()))) << top;
        EXPECT_FALSE(c->validate(string(decimalText(top + 1).c_str()))) << top;
    }
}

TEST(ConvertorTexts, SharedFunctions)
{
    EXPECT_EQ("ff", str(number2string(255, 16)));
    EXPECT_EQ("255", str(number2string(255, 10)));
    // Bases other than 16 print decimal digits, so 5 in base 2 stays "5".
    EXPECT_EQ("5", str(number2string(5, 2)));
    EXPECT_EQ("4294967295", str(number2string(0xFFFFFFFFu, 8)));
    EXPECT_EQ("-2147483648", str(integer2string(INT32_MIN)));
    EXPECT_EQ("8 base", str(baseName(8)));
    EXPECT_EQ("hexadecimal", str(baseName(16)));
    EXPECT_EQ("binary", str(baseName(2)));
    // The last two arguments are the type's limits. A maximum equal to the upper limit goes
    // unmentioned; with 4094 below it, the next line prints both ends.
    EXPECT_EQ("range greater than 0", str(describeBounded(string("range"), 1, 0xFFFFFFFFu, 0, 0xFFFFFFFFu)));
    EXPECT_EQ("range in range [0;4094]", str(describeBounded(string("range"), 0, 4094, 0, 0xFFFFFFFFu)));
}

TEST(ConvertorInterface, DefaultsOfTheInterface)
{
    Reference<IConvertor> c(numberConvertor(10, 0, 0xFFFFFFFFu, 0, 4));
    uint32_t v = 1234;
    EXPECT_EQ(static_cast<IConvertor*>(c.get()), c->cast(210));
    EXPECT_EQ(nullptr, c->cast(200));
    EXPECT_EQ(nullptr, c->cast(201));
    // The fixed-point convertor has no buckets: the category is 0xFFFFFFFF whatever the value, and
    // the category name is the formatted value itself.
    Reference<IConvertor> fixed(fixedPointConvertor(10, 0, 100, false));
    int32_t f = 15;
    EXPECT_EQ(0xFFFFFFFFu, fixed->getCategory(&f));
    EXPECT_EQ(str(fixed->format(&f)), str(fixed->getCategoryName(&f)));
    fixed->clear(&f);
    EXPECT_EQ(0, f) << "clear is setDefault where a convertor defines no clear";
    EXPECT_FALSE(c->isBlank(&v));
    EXPECT_EQ("", str(c->getTooltip("1")));
    EXPECT_EQ(0u, c->getFontStyle(&v));
}

} // namespace
