/*
 * Checks how texts are ordered, grouped, shown and read back: first by the free comparison
 * functions, then through convertors. The cases sit in tables, and the loop over a table names the
 * text that failed. A convertor is handed the address of a value, not the value: parse and clear
 * write through that pointer, while format, less and getCategory read through it. Two things
 * outlast a single call: the convertor that numbers runs of equal texts counts from call to call,
 * and the Hide Passwords switch is global, so the test that replaces it must put the former one
 * back.
 */
#include "kwt/model/event_source.h"
#include "kwt/model/static_enum.h"
#include "views/hide_passwords.h"
#include "views/text_convertors.h"
#include "views/text_order.h"

#include "foundation/event.h"
#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Wraps both C strings for naturalLess, so that a table row can be asked in either direction.
bool naturalLessText(const char* a, const char* b) { return naturalLess(textref(a), textref(b)); }

TEST(TextOrder, NaturalOrder)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
        bool greater;
    } cases[] = {
        {"ether2", "ether10", true, false},  {"port9", "port10", true, false},
        {"a0", "a00", true, false},                                          // 0 starts no number: plain order
        {"a00", "a0", false, true},          {"x1y2", "x1y10", true, false}, // the rests compare after the equal 1
        {"x1y2", "x1y2", false, false},      {"a2", "b1", true, false},      // the prefixes decide first
        {"ab2", "a10", false, true},                                         // digits at other places: plain order
        {"v4294967295", "v5", true, false},  // that very number falls back to plain order
        {"v10000000000", "v5", true, false}, // so does an overflow
        {"v5", "v4294967294", true, false},  {"", "a", true, false},
        {"ether2x", "ether2", false, true},  {"e007", "e7", true, false}, // 0 before the 7: plain order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(c.less, naturalLessText(c.a, c.b));
        // The swapped question matters as much as the first: equal texts must give false both
        // ways, as x1y2 does against itself, or the order is not strict and std::sort must not be
        // given it.
        EXPECT_EQ(c.greater, naturalLessText(c.b, c.a));
    }
    std::vector<std::string> names = {"ether10", "ether2", "bridge", "ether1", "wlan1", "ether1-gateway"};
    // Plain order would put ether10 ahead of ether2, since '1' sorts before '2'. Natural order
    // compares 2 with 10, and ether1 still precedes the longer ether1-gateway.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalLessText(a.c_str(), b.c_str()); });
    EXPECT_EQ((std::vector<std::string>{"bridge", "ether1", "ether1-gateway", "ether2", "ether10", "wlan1"}), names);
}

TEST(TextOrder, VersionNumbers)
{
    // The number packs a version into four bytes, so that comparing numbers compares releases.
    // 6.41beta3 gives 06, 29 (41), 62 and 03. The third byte rises from 61 for alpha through 62
    // for beta and 63 for rc to 66 for a final or unmarked version. The last byte holds either the
    // third version part or the number after the suffix, so 6.40.1beta2, which needs both, gives
    // 0, while 6.40.0beta2 fits. Text that cannot be read also gives 0.
    struct Case {
        const char* text;
        uint32_t number;
    } cases[] = {
        {"6.40", 0x06286600u},
        {"6.40 (stable)", 0x06286600u},
        {"6.40.1", 0x06286601u},
        {"6.41beta3", 0x06296203u},
        {"6.41rc1", 0x06296301u},
        {"6.41alpha", 0x06296100u},
        {"6.41final2", 0x06296602u},
        {"6.41test", 0x06296680u},
        {"6.41test1", 0},
        {"6.40.1beta2", 0},
        {"6.40.0beta2", 0x06286202u},
        {"6.40.1beta", 0x06286201u},
        {"6.41gamma", 0},
        {"6.41rc1x", 0},
        {"6", 0},
        {"6.", 0},
        {".40", 0},
        {"6.40.", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number, versionNumber(textref(c.text))) << c.text;
    Reference<IConvertor> version(versionConvertor());
    std::vector<string> texts = {string("6.41"), string("6.41rc1"), string("junk"), string("6.40.1"),
                                 string("6.41beta3")};
    // Junk counts as 0 and so sorts first. 6.41 follows its own beta and rc because its third byte
    // is 66 against 62 and 63.
    std::sort(texts.begin(), texts.end(), [&](const string& a, const string& b) { return version->less(&a, &b); });
    std::vector<std::string> sorted;
    for (const string& t : texts)
        sorted.push_back(str(t));
    EXPECT_EQ((std::vector<std::string>{"junk", "6.40.1", "6.41beta3", "6.41rc1", "6.41"}), sorted);
}

TEST(TextOrder, AddressOrderAndGroups)
{
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } order[] = {
        {"10.0.0.2", "10.0.0.10", true},    {"10.0.0.10", "10.0.0.2", false},
        {"10.0.0.2x", "10.0.0.10x", false},                                  // not addresses: plain order
        {"9.0.0.1", "10.0.0.1", true},      {"fe80::1", "10.0.0.1", false},  // mapped addresses start with zero bytes
        {"10.0.0.1", "10.0.0.1", false},    {"010.0.0.1", "10.0.0.1", true}, // the strict reader refuses leading zeros
    };
    for (const Case& c : order)
        EXPECT_EQ(c.less, addressLess(textref(c.a), textref(c.b))) << c.a << " vs " << c.b;

    Reference<IConvertor> plain(plainTextConvertor());
    // An IPv4 text is grouped by its first three bytes, with or without a port, and the IPv6 text
    // by its first two words. Other text goes by its first character in upper case, and empty text
    // has an empty group name.
    struct Group {
        const char* text;
        const char* name;
    } groups[] = {
        {"10.1.2.3", "10.1.2.0"},
        {"10.1.2.200", "10.1.2.0"},
        {"10.1.2.3:8080", "10.1.2.0"},
        {"2001:db8:1::5", "2001:db8::"},
        {"abc", "A"},
        {"Abc", "A"},
        {"", ""},
        {"#x", "#"},
    };
    for (const Group& g : groups) {
        string value(g.text);
        EXPECT_EQ(g.name, str(plain->getCategoryName(&value))) << g.text;
    }
    string a("10.1.2.3"), b("10.1.2.200"), c("10.1.3.1"), d("abc"), e("Abc"), empty;
    EXPECT_EQ(plain->getCategory(&a), plain->getCategory(&b));
    EXPECT_NE(plain->getCategory(&a), plain->getCategory(&c));
    EXPECT_EQ(plain->getCategory(&d), plain->getCategory(&e));
    EXPECT_EQ(0u, plain->getCategory(&empty));
    // The expected number is built by copying bytes in memory order, so the check does not depend
    // on whether the machine stores the low byte first.
    uint32_t expected = 0;
    memcpy(&expected, "\x0a\x01\x02\x00", 4);
    EXPECT_EQ(expected, plain->getCategory(&a)) << "the /24 network as stored";
}

TEST(TextConvertors, LengthsDescribeAndGroups)
{
    // A minimum of 0 and a maximum of 0xFFFFFFFF each mean no limit and drop out of the
    // description. Just one below that maximum is a limit again, and it is printed as a signed
    // number.
    struct Case {
        unsigned int minimum;
        unsigned int maximum;
        const char* describe;
    } cases[] = {
        {0, 0xFFFFFFFFu, "text"},
        {0, 31, "text with maximum 31 symbols"},
        {2, 0xFFFFFFFFu, "text with at least 2 symbols"},
        {1, 32, "text with at least 1 and maximum 32 symbols"},
        {0, 0xFFFFFFFEu, "text with maximum -2 symbols"},
    };
    for (const Case& c : cases) {
        Reference<IConvertor> t(textConvertor(c.minimum, c.maximum, false));
        EXPECT_EQ(c.describe, str(t->describe()));
    }
    Reference<IConvertor> t(textConvertor(1, 32, false));
    // Both limits are inclusive: with 1 to 32, lengths 1 and 32 pass while 0 and 33 fail.
    EXPECT_FALSE(t->validate(""));
    EXPECT_TRUE(t->validate("a"));
    EXPECT_TRUE(t->validate(string(32, 'x')));
    EXPECT_FALSE(t->validate(string(33, 'x')));
    string v("old");
    // The 40 letters exceed the maximum of 32 and are stored all the same. The limits are applied
    // by validate alone, so code that needs them must ask it before parsing.
    t->parse(&v, string(40, 'y'));
    EXPECT_EQ(40u, v.length()) << "parse copies any text";
    t->clear(&v);
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(t->hasValue(&v));
    // Without run groups the category is the code of the first character, upper-cased, so wlan and
    // Wlan fall together and 1x gives the code of '1'.
    string lower("wlan"), upper("Wlan"), digit("1x");
    EXPECT_EQ(t->getCategory(&lower), t->getCategory(&upper));
    EXPECT_EQ("W", str(t->getCategoryName(&lower)));
    EXPECT_EQ(static_cast<uint32_t>('1'), t->getCategory(&digit));
    EXPECT_EQ("", str(t->getCategoryName(&v)));

    // Run groups number runs of equal texts in the order the rows are asked.
    Reference<IConvertor> runs(textConvertor(0, 0xFFFFFFFFu, true));
    // The second run of "a" gets 3 and not 1 again, because a number belongs to a run and not to a
    // text. Asking for the rows in another order would therefore give other numbers.
    const char* rows[] = {"a", "a", "b", "a", "a"};
    std::vector<uint32_t> numbers;
    for (const char* r : rows) {
        string row(r);
        numbers.push_back(runs->getCategory(&row));
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 2, 3, 3}), numbers);
    // A run is named by its whole text as written, not by an upper-case first letter as in the
    // plain grouping above.
    string row("b");
    EXPECT_EQ("b", str(runs->getCategoryName(&row)));
    Reference<IConvertor> version(versionConvertor());
    EXPECT_EQ("text", str(version->describe()));
}

// A switch whose state the test sets directly. Changing the flag tells nobody; listeners hear of
// it when the test fires the source.
class Switch : public HidePasswordsSwitch {
public:
    Switch() : on(true), source(createEventSource()) {}
    bool hidden() override { return on; }
    EventSource* notifier() override { return source; }
    bool on;
    Reference<EventSource> source;
};

TEST(TextConvertors, SecretFollowsHidePasswords)
{
    // The switch lives on this stack frame while the global setting points to it, so the previous
    // one has to be put back before the test returns.
    Switch hide;
    HidePasswordsSwitch* previous = setHidePasswordsSwitch(&hide);
    {
        Reference<IConvertor> secret(secretConvertor(0, 0xFFFFFFFFu));
        string value("abcdef");
        EXPECT_EQ("******", str(secret->format(&value)));
        // The convertor asks the switch at each format, so the same object shows the same value
        // differently once the flag changes.
        hide.on = false;
        EXPECT_EQ("abcdef", str(secret->format(&value)));
        ASSERT_EQ(static_cast<IListener*>(hide.source.get()), secret->notifier());
        Reference<CountingListener> counter(new CountingListener);
        secret->notifier()->addListener(counter);
        hide.source->fire(nullptr);
        EXPECT_EQ(1, counter->calls);
        secret->notifier()->removeListener(counter);
    }
    setHidePasswordsSwitch(previous);
    // Created after the test's switch is gone, this convertor finds none to ask: it masks, one
    // star per character, and has no notifier to offer.
    Reference<IConvertor> secret(secretConvertor(0, 0xFFFFFFFFu));
    string value("pw");
    EXPECT_EQ("**", str(secret->format(&value))) << "without a session secrets stay hidden";
    EXPECT_EQ(nullptr, secret->notifier());
}

TEST(TextConvertors, RawBytes)
{
    Reference<IConvertor> raw(rawConvertor());
    struct Case {
        const char* text;
        bool valid;
        const char* formatted;
    } cases[] = {
        {"0A0b", true, "0a0b"}, {"", true, ""},          {"abc", false, "ff"}, // odd length leaves the value
        {"0g", false, ""},      {"01zz02", false, "01"},                       // the bytes before a bad pair stay
    };
    for (const Case& c : cases) {
        vector<unsigned char> value;
        // The starting byte FF tells a parse that left the value alone from one that emptied it:
        // "abc" still shows ff, whereas "0g" shows nothing.
        value.add(0xFF);
        EXPECT_EQ(c.valid, raw->validate(c.text)) << c.text;
        raw->parse(&value, c.text);
        EXPECT_EQ(c.formatted, str(raw->format(&value))) << c.text;
    }
    vector<unsigned char> a, b, c;
    a.add(1);
    b.add(1);
    b.add(0);
    c.add(0x80);
    // A vector that is a prefix of another sorts first, so 01 comes before 01 00. Read as signed,
    // the byte 80 would be negative and sort ahead of both.
    EXPECT_TRUE(raw->less(&a, &b));
    EXPECT_TRUE(raw->less(&b, &c)) << "bytes compare unsigned";
    EXPECT_FALSE(raw->less(&a, &a));
    EXPECT_EQ("hex", str(raw->describe()));
}

TEST(TextConvertors, HyperlinkAndBooleans)
{
    static const MapEntry names[] = {{1, "ether1"}, {2, "ether2"}, {0, nullptr}};
    Reference<IEnum> objects(createEnum(names));
    Reference<IConvertor> link(hyperlinkConvertor(objects));
    uint32_t one = 1, unknown = 9, none = 0;
    EXPECT_EQ("ether1", str(link->format(&one)));
    EXPECT_EQ("unknown", str(link->format(&unknown)));
    // An id that is not in the map still counts as a value. The one that means no value is
    // 0xFFFFFFFF, which clear writes.
    EXPECT_TRUE(link->hasValue(&unknown));
    link->clear(&none);
    EXPECT_EQ(0xFFFFFFFFu, none);
    EXPECT_FALSE(link->hasValue(&none));
    // Even a name the map knows is refused, because a link is shown and not typed.
    EXPECT_FALSE(link->validate("ether1"));
    EXPECT_EQ(9u, link->getCategory(&unknown));
    EXPECT_EQ("ether1", str(link->getCategoryName(&one)));

    Reference<IConvertor> yesNo(boolConvertor());
    Reference<IConvertor> negation(notConvertor());
    // The value 2 shows that anything but zero reads as true, and makes the last check sharper: a
    // clear that wrote 0 or 1 would be noticed.
    unsigned char t = 2, f = 0;
    EXPECT_EQ("yes", str(yesNo->format(&t)));
    EXPECT_EQ("no", str(yesNo->format(&f)));
    EXPECT_EQ("!", str(negation->format(&t)));
    EXPECT_EQ("", str(negation->format(&f)));
    EXPECT_TRUE(yesNo->less(&f, &t));
    EXPECT_FALSE(yesNo->less(&t, &f));
    // False is a value in its own right, not a missing one.
    EXPECT_TRUE(yesNo->hasValue(&f));
    EXPECT_FALSE(yesNo->validate("yes"));
    yesNo->clear(&t);
    EXPECT_EQ(2, t) << "booleans are never typed or reset through the convertor";
}

} // namespace
