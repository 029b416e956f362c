/*
 * Checks the convertors that are built from other convertors: optional values, pairs,
 * alternatives, and wrappers that add a mark, prefix or postfix. Each test lays out a small
 * record, describes the places of its fields as byte offsets, and hands those with the inner
 * convertors to the composite. It then parses texts into the record and looks at both the raw
 * fields and the formatted text. The offsets must match the record's layout, since the convertors
 * receive a bare pointer to it.
 */
#include "foundation/member.h"
#include "views/composite_convertors.h"
#include "views/number_convertors.h"
#include "views/text_convertors.h"

#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <stddef.h>

namespace {

// Holds one member per byte offset for the life of a test. Members are set up with init() and
// released with destroy() in the destructor, so they stay usable until the end of the scope.
struct Positions {
    Positions(std::initializer_list<uint32_t> offsets)
    {
        for (uint32_t o : offsets) {
            member m;
            init(m, o, nullptr);
            list.add(m);
        }
    }
    ~Positions()
    {
        for (uint32_t i = 0; i < list.size(); ++i)
            destroy(list[i]);
    }
    const member& operator[](uint32_t i) const { return list[i]; }
    vector<member> list;
};

// A decimal number from 0 to 100 with the given default, used as the inner convertor in most tests
// here.
IConvertor* number(uint32_t def = 0) { return numberConvertor(10, 0, 100, 0, def); }

// The presence byte is at offset 0 and the padding puts the value at offset 4, the offset given to
// the convertors below.
struct Opt {
    uint8_t present;
    uint8_t pad[3];
    uint32_t value;
};

TEST(CompositeConvertors, OptAndOptional)
{
    Positions at{4};
    // The flag decides whether an empty text is accepted as "absent". The inner range starts at 1,
    // so an empty text or 0 is not an ordinary value here.
    Reference<IConvertor> flagged(optConvertor(at[0], numberConvertor(10, 1, 100, 0, 5), true));
    Reference<IConvertor> plain(optConvertor(at[0], numberConvertor(10, 1, 100, 0, 5), false));
    Opt v = {1, {}, 9};
    EXPECT_EQ("9", str(flagged->format(&v)));
    EXPECT_TRUE(flagged->validate(""));
    EXPECT_FALSE(plain->validate("")) << "without the flag the inner convertor decides";
    flagged->parse(&v, "");
    EXPECT_EQ(0, v.present);
    EXPECT_EQ(0u, v.value) << "the inner parse still runs on the empty text";
    EXPECT_EQ("", str(flagged->format(&v)));
    EXPECT_TRUE(flagged->isBlank(&v));
    // The absent record holds the larger number, 50 against 1, which shows that presence is
    // compared before the value.
    Opt absent = {0, {}, 50}, present = {1, {}, 1};
    EXPECT_TRUE(flagged->less(&absent, &present));
    EXPECT_FALSE(flagged->less(&present, &absent));
    EXPECT_FALSE(flagged->less(&absent, &absent));
    // The default of the flagged form is absent, yet the inner default 5 is still written. The
    // plain form marks its default as present.
    flagged->setDefault(&present);
    EXPECT_EQ(0, present.present);
    EXPECT_EQ(5u, present.value);
    plain->setDefault(&absent);
    EXPECT_EQ(1, absent.present);

    Reference<IConvertor> optional(optionalConvertor(numberConvertor(10, 0, 100, 0, 7)));
    uint32_t n = 3;
    optional->parse(&n, "");
    EXPECT_EQ(7u, n) << "the empty text resets to the default";
    // Zero shows as blank although the default is 7, so a blank text does not read back to zero.
    uint32_t none = 0;
    EXPECT_EQ("", str(optional->format(&none)));
    EXPECT_TRUE(optional->isBlank(&none));
    EXPECT_TRUE(optional->validate(""));
    EXPECT_FALSE(optional->validate("x"));
}

TEST(CompositeConvertors, Double)
{
    struct NumberAndText {
        uint32_t n;
        string s;
    } v = {0, string()};
    Positions at{0, static_cast<uint32_t>(offsetof(NumberAndText, s))};
    Reference<IConvertor> pair(
        doubleConvertor(at[0], number(), at[1], textConvertor(0, 0xFFFFFFFFu, false), string("/")));
    pair->parse(&v, "10/20");
    EXPECT_EQ(10u, v.n);
    EXPECT_EQ("20", str(v.s));
    // The record still holds "20" from the parse before; a text without a separator clears the
    // second part instead of keeping it.
    pair->parse(&v, "10");
    EXPECT_EQ("", str(v.s));
    EXPECT_EQ("10", str(pair->format(&v))) << "no separator without a second text";
    pair->parse(&v, "10/");
    EXPECT_EQ("", str(v.s));
    EXPECT_TRUE(pair->validate("5/x/y"));
    pair->parse(&v, "5/x/y");
    EXPECT_EQ("x/y", str(v.s)) << "split at the first separator";
    // The number part must be valid too: 500 is above 100, so the whole text is refused.
    EXPECT_FALSE(pair->validate("500/x"));
    EXPECT_EQ("double field", str(pair->describe()));
}

TEST(CompositeConvertors, AlternativesInListForm)
{
    // A number, then two text alternatives sharing one position.
    struct NumberOrText {
        uint32_t n;
        string s;
    } v = {0, string()};
    uint32_t text = static_cast<uint32_t>(offsetof(NumberOrText, s));
    // The last two offsets are equal on purpose: both text alternatives write the same string.
    Positions at{0, text, text};
    // Order matters, as the first alternative that accepts a text takes it. "42" goes to the
    // number, "abc" to the text of 1 to 3 symbols, and "abcdef" is too long for that and falls to
    // the last.
    vector<Reference<IConvertor>> parts;
    parts.add(number());
    parts.add(textConvertor(1, 3, false));
    parts.add(textConvertor(0, 0xFFFFFFFFu, false));
    Reference<IConvertor> alt(altConvertor(at.list, parts));
    EXPECT_EQ("decimal number in range [0;100] or text with at least 1 and maximum 3 symbols or text",
              str(alt->describe()));
    alt->parse(&v, "42");
    EXPECT_EQ(42u, v.n);
    EXPECT_EQ("42", str(alt->format(&v)));
    // The number must go back to 0 here. If 42 stayed, the number would still have a value and
    // format would show it before the text.
    alt->parse(&v, "abc");
    EXPECT_EQ(0u, v.n) << "earlier alternatives are reset";
    EXPECT_EQ("abc", str(v.s)) << "the later one at the same position is not reset";
    EXPECT_EQ("abc", str(alt->format(&v)));
    alt->parse(&v, "abcdef");
    EXPECT_EQ("abcdef", str(v.s));
    EXPECT_TRUE(alt->hasValue(&v));
    alt->setDefault(&v);
    EXPECT_FALSE(alt->hasValue(&v));
    EXPECT_TRUE(alt->isBlank(&v));
    EXPECT_EQ("0", str(alt->format(&v))) << "no alternative has a value: the first one's text";
}

TEST(CompositeConvertors, AlternativesWithSelector)
{
    // Both alternatives share the value at offset 4, so the selector at offset 0 is what tells
    // them apart.
    Positions at{4, 4};
    Positions selector{0};
    vector<Reference<IConvertor>> parts;
    parts.add(number());
    parts.add(unitConvertor(0, 0xFFFFFFFFu));
    // Runs parallel to the parts: 10 belongs to the plain number, 20 to the number with a unit.
    vector<unsigned int> selectors;
    selectors.add(10);
    selectors.add(20);
    Reference<IConvertor> alt(altConvertor(selector[0], at.list, parts, selectors));
    struct {
        uint32_t selector;
        uint32_t value;
    } v = {99, 5000};
    EXPECT_EQ("5000", str(alt->format(&v))) << "no match formats through the first";
    EXPECT_FALSE(alt->hasValue(&v));
    v.selector = 20;
    EXPECT_EQ("5k", str(alt->format(&v)));
    EXPECT_TRUE(alt->hasValue(&v));
    // Parse writes the selector along with the value. "7" fits the first part and gives 10; "9k"
    // is no plain number, so the second part reads it as 9 * 1000 and gives 20.
    alt->parse(&v, "7");
    EXPECT_EQ(10u, v.selector);
    alt->parse(&v, "9k");
    EXPECT_EQ(20u, v.selector);
    EXPECT_EQ(9000u, v.value);
}

TEST(CompositeConvertors, DisplayOnlyWrappers)
{
    Reference<IConvertor> tri(tristateConvertor(number()));
    struct {
        uint32_t value;
        uint8_t negated;
    } plain = {5, 0}, negated = {0, 1}, big = {50, 0};
    EXPECT_EQ("!0", str(tri->format(&negated)));
    EXPECT_TRUE(tri->hasValue(&negated)) << "a negated value has one even when the inner has none";
    // Negated values sort after the others whatever their number: 50 comes before a negated 0.
    EXPECT_TRUE(tri->less(&big, &negated));
    EXPECT_FALSE(tri->less(&negated, &plain));
    EXPECT_TRUE(tri->less(&plain, &big));
    // What it shows reads back; "!" alone negates the inner default.
    struct Read {
        const char* text;
        bool reads;
        uint32_t value;
        uint32_t state;
    };
    // The nines in the refused rows are placeholders, because the loop skips those rows before
    // parsing.
    const Read reads[] = {{"5", true, 5, 0}, {"!7", true, 7, 1}, {"!x", false, 9, 9}, {"x", false, 9, 9}};
    for (const Read& r : reads) {
        EXPECT_EQ(r.reads, tri->validate(r.text)) << r.text;
        if (!r.reads)
            continue;
        // Starts with neither the expected values nor a valid state, so a part that parse fails to
        // write shows up.
        uint32_t held[2] = {9, 9};
        tri->parse(held, r.text);
        EXPECT_EQ(r.value, held[0]) << r.text;
        EXPECT_EQ(r.state, held[1]) << r.text;
        EXPECT_EQ(r.text, str(tri->format(held)));
    }

    Reference<IConvertor> post(postfixConvertor(textConvertor(0, 0xFFFFFFFFu, false), string(" ms")));
    string empty;
    EXPECT_EQ(" ms", str(post->format(&empty)));
    Positions at{4};
    // This form takes an offset and a flag that hides the prefix while the number is unset; the
    // shorter form below works on the value itself and shows "#0".
    Reference<IConvertor> pre(prefixConvertor(at[0], number(), string("vlan"), true));
    struct {
        uint32_t pad;
        uint32_t id;
    } unset = {0, 0}, set = {0, 12};
    EXPECT_EQ("", str(pre->format(&unset)));
    EXPECT_EQ("vlan12", str(pre->format(&set)));
    Reference<IConvertor> always(prefixConvertor(number(), string("#")));
    uint32_t zero = 0;
    EXPECT_EQ("#0", str(always->format(&zero)));
    // What they show reads back, with or without the prefix.
    EXPECT_TRUE(always->validate("#0"));
    EXPECT_FALSE(always->validate("#x"));
    always->parse(&zero, "#25");
    EXPECT_EQ(25u, zero);
    always->parse(&zero, "26");
    EXPECT_EQ(26u, zero);
    EXPECT_TRUE(pre->validate("")) << "unset where only a set value shows";
    pre->parse(&set, "vlan40");
    EXPECT_EQ(40u, set.id);
    // An empty text puts the number back to 0 rather than keeping 40.
    pre->parse(&set, "");
    EXPECT_EQ(0u, set.id);
    uint32_t ms = 0;
    Reference<IConvertor> after(postfixConvertor(number(), string(" ms")));
    after->parse(&ms, "15 ms");
    EXPECT_EQ(15u, ms);
}

} // namespace
