// The plug-in core library: growth of texts and vectors as the host expects
// it, text comparison and search, address texts, stream formatting, and the
// counted base.
#include <gtest/gtest.h>

#include "plugins/common/address_text.h"
#include "plugins/common/counted_base.h"
#include "plugins/common/plugin_memory.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

// The allocation hook is a plain function with no context argument, so the sizes it sees are
// gathered here for allocationsOf.
std::vector<size_t> blocks;
void noteBlock(size_t size) { blocks.push_back(size); }

// The sizes of the blocks that f allocates.
template <class F> std::vector<size_t> allocationsOf(F f)
{
    blocks.clear();
    // Set only around f, so blocks allocated while a test prepares its data are not counted.
    pw::setAllocationHook(noteBlock);
    f();
    pw::setAllocationHook(nullptr);
    return blocks;
}

TEST(PluginCore, GrowthRules)
{
    // Five appends to a vector of u32 allocate once, with room for 9.
    pw::vector<uint32_t> v;
    // Room for 9 elements of 4 bytes each is the single block of 36.
    EXPECT_EQ(allocationsOf([&] {
                  for (uint32_t i = 0; i < 5; ++i)
                      v.push_back(i);
              }),
              std::vector<size_t>({36}));
    EXPECT_EQ(v.capacity(), 9u);
    // A byte vector that needs 1 byte gets 16; one of 20 that needs 21, 40.
    pw::byte_vector b;
    EXPECT_EQ(allocationsOf([&] { b.push_back(1); }), std::vector<size_t>({16}));
    // Starts full at 20 elements, so the next append has to grow, and the block doubles to 40.
    pw::byte_vector twenty(20, 0);
    twenty.reserve(20);
    EXPECT_EQ(allocationsOf([&] { twenty.push_back(1); }), std::vector<size_t>({40}));
    // A text of 15 grown by one gets capacity 16: 17 bytes.
    pw::string s(15, 'a');
    EXPECT_EQ(s.capacity(), 15u);
    EXPECT_EQ(allocationsOf([&] { s += 'b'; }), std::vector<size_t>({17}));
    EXPECT_EQ(s.capacity(), 16u);
    EXPECT_STREQ(s.c_str(), "aaaaaaaaaaaaaaab");
    // Exact fit: every further character reallocates.
    EXPECT_EQ(allocationsOf([&] {
                  s += 'c';
                  s += 'd';
              }).size(),
              2u);
    pw::string empty;
    // An empty text owns no block, so data() is null while c_str() still gives a terminated text.
    EXPECT_EQ(empty.data(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
}

TEST(PluginCore, TextCompareAndSearch)
{
    // The results must be exactly -1, 0 or 1. "\x80" sorts before "\x7f" because characters
    // compare as signed: -128 is less than 127.
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {{"a", "ab", -1}, {"ab", "a", 1}, {"", "", 0}, {"\x80", "\x7f", -1}, {"b", "a", 1}, {"x", "x", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(pw::string(c.a).compare(pw::string(c.b)), c.expected) << c.a << " vs " << c.b;

    pw::string s("one two one");
    EXPECT_EQ(s.find("one"), 0u);
    // Starting at 1 skips the match at 0 and finds the last word, at 8.
    EXPECT_EQ(s.find("one", 1), 8u);
    EXPECT_EQ(s.rfind('o'), 8u);
    EXPECT_EQ(s.find('z'), pw::string::npos);
    EXPECT_EQ(s.find_first_of("tw"), 4u);
    EXPECT_EQ(s.find_first_not_of("one"), 3u);
    EXPECT_EQ(s.find_last_not_of("one"), 7u);
    EXPECT_EQ(s.substr(4, 3), pw::string("two"));
    // A count past the end is cut to what is left, here the two characters from index 9.
    EXPECT_EQ(s.substr(9, 100), pw::string("ne"));
    pw::string r = s;
    r.replace(4, 3, "three");
    EXPECT_EQ(r, pw::string("one three one"));
    r.insert(0, r); // a source inside the text itself
    EXPECT_EQ(r, pw::string("one three oneone three one"));
    // Without a count, erase drops everything from index 3 on.
    r.erase(3);
    EXPECT_EQ(r, pw::string("one"));
}

TEST(PluginCore, VectorEditing)
{
    pw::vector<pw::string> v;
    v.push_back("a");
    v.push_back("b");
    // Growing may move the elements while the argument still refers to the old place, so the value
    // must survive the move.
    v.push_back(v[0]); // an element of the vector itself
    pw::string tail[] = {"x", "y"};
    // The list goes from a, b, a to a, x, y, b, a; erasing the first leaves x, y, b, a.
    v.insert(v.begin() + 1, tail, tail + 2);
    v.erase(v.begin());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], pw::string("x"));
    EXPECT_EQ(v[3], pw::string("a"));
    v.resize(6, pw::string("z"));
    EXPECT_EQ(v[5], pw::string("z"));
    pw::vector<pw::string> copy(v);
    v.clear();
    // The copy has its own elements, so clearing the source leaves all six.
    EXPECT_EQ(copy.size(), 6u);
}

TEST(PluginCore, Ip6ToString)
{
    // "::" replaces the first run of zero groups, even a single one with a longer run after it: 1,
    // 0, 2, 0, 0, 0, 0, 3 gives "1::2:0:0:0:0:3". The dotted ending appears for the ::ffff: form
    // and for a leading run of exactly six zero groups, so "::1" stays hexadecimal.
    struct Case {
        unsigned short groups[8];
        const char* text;
    } cases[] = {
        {{0x2001, 0xdb8, 0, 0, 1, 0, 0, 1}, "2001:db8::1:0:0:1"},
        {{0, 0, 0, 0, 0, 0xffff, 0xc000, 0x0201}, "::ffff:192.0.2.1"},
        {{0, 0, 0, 0, 0, 0, 0xc000, 0x0201}, "::192.0.2.1"},
        {{0, 0, 0, 0, 0, 0, 0, 1}, "::1"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "::"},
        {{1, 0, 2, 0, 0, 0, 0, 3}, "1::2:0:0:0:0:3"},
        {{1, 2, 3, 4, 5, 6, 7, 0}, "1:2:3:4:5:6:7::"},
        {{0xfe80, 0, 0, 0, 0, 0, 0, 0}, "fe80::"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "1:2:3:4:5:6:7:8"},
    };
    for (const Case& c : cases) {
        unsigned char bytes[16];
        for (int i = 0; i < 8; ++i) {
            // Addresses are stored high byte first: group 0x2001 becomes 0x20, 0x01.
            bytes[2 * i] = static_cast<unsigned char>(c.groups[i] >> 8);
            bytes[2 * i + 1] = static_cast<unsigned char>(c.groups[i]);
        }
        EXPECT_STREQ(pw::ip6ToString(bytes).c_str(), c.text);
        unsigned char back[16];
        // Each text must also parse back to the same 16 bytes, so a change to the formatter has to
        // be matched in the parser.
        ASSERT_TRUE(pw::parseIp6(c.text, back)) << c.text;
        EXPECT_EQ(memcmp(back, bytes, 16), 0) << c.text;
    }
    // "1:2:3:4::5:6:7:8" already has eight groups, leaving none for "::" to stand for; seven
    // groups with a dotted ending would make nine.
    const char* refused[] = {"",        ":",       "1:2:3:4:5:6:7",         "1:2:3:4::5:6:7:8",
                             "1::2::3", "12345::", "1:2:3:4:5:6:7:1.2.3.4", "1:",
                             ":1::",    "g::"};
    for (const char* text : refused) {
        unsigned char out[16];
        EXPECT_FALSE(pw::parseIp6(text, out)) << text;
    }
    unsigned char a[16];
    memset(a, 0xff, 16);
    // Twelve bits keep the first byte and the top four bits of the second (0xf0); the rest is
    // zeroed.
    pw::applyPrefix6(a, 12);
    EXPECT_EQ(a[0], 0xff);
    EXPECT_EQ(a[1], 0xf0);
    EXPECT_EQ(a[2], 0);
}

TEST(PluginCore, ParseIp4)
{
    struct Case {
        const char* text;
        bool ok;
        const char* dotted;
    } cases[] = {
        {"10.1", true, "10.0.0.1"},
        {"192.168.1.1", true, "192.168.1.1"},
        {"3232235777", true, "192.168.1.1"},
        {"0x0A.1.2.3", true, "10.1.2.3"},
        {"012.1", true, "10.0.0.1"},
        {"4294967295", true, "255.255.255.255"},
        {"33", true, "0.0.0.33"},
        {"24", false, ""},
        {"32", false, ""},
        {"1.2.3.4.5", false, ""},
        {"256.1", false, ""},
        {"1.256", false, ""},
        {"1..2", false, ""},
        {"1.2.", false, ""},
        {"1.2x", false, ""},
        {"", false, ""},
        {"08.1", false, ""},
        // Past 32 bits: strtoul saturates on one runtime and keeps 64 bits on
        // another; every build refuses.
        {"4294967296", false, ""},
        {"18446744073709551617", false, ""},
        {"1.99999999999", false, ""},
    };
    for (const Case& c : cases) {
        uint32_t address = 0;
        EXPECT_EQ(pw::parseIp4(c.text, address), c.ok) << c.text;
        if (c.ok) {
            EXPECT_STREQ(pw::ip4ToString(address).c_str(), c.dotted) << c.text;
        }
    }
    uint32_t a = 0, b = 0;
    ASSERT_TRUE(pw::parseIp4("10.0.0.255", a));
    ASSERT_TRUE(pw::parseIp4("10.0.1.0", b));
    // The carry has to pass from the last byte into the third, and the order must follow the
    // leading bytes, although 255 is greater than 0 in the last one.
    EXPECT_EQ(pw::addIp4(a, 1), b);
    EXPECT_TRUE(pw::lessIp4(a, b));
    EXPECT_FALSE(pw::lessIp4(b, a));
}

TEST(PluginCore, StreamFormatting)
{
    pw::textbuf buffer;
    pw::ostream out(&buffer);
    // A width holds for one output only: "ab" is padded to five characters and "cd" follows
    // without padding.
    out.width(5);
    out << "ab"
        << "cd";
    out.width(4);
    out.setf(pw::ios::left, pw::ios::adjustfield);
    out << 7 << "|";
    // The base stays set for later numbers, so the next 255 is hexadecimal too and only gains its
    // 0x; octal 8 then shows its base as a leading 0.
    pw::hex(out) << 255u << " ";
    out.setf(pw::ios::showbase, pw::ios::showbase);
    out << 255u << " ";
    pw::oct(out) << 8u << " ";
    pw::dec(out) << -5 << " " << true << " ";
    out.setf(pw::ios::boolalpha, pw::ios::boolalpha);
    out << false << " ";
    // Precision counts the digits after the point, so 1.5 prints as "1.50"; a standard stream in
    // its default format would give "1.5".
    out.precision(2);
    out << 1.5;
    EXPECT_STREQ(buffer.text().c_str(), "   abcd7   |ff 0xff 010 -5 1 false 1.50");
    pw::ostream unbuffered(nullptr);
    EXPECT_FALSE(unbuffered.good());
    // Passes if writing to a stream without a buffer does nothing and doesn't crash.
    unbuffered << "nothing";
}

// Reports its destruction through the caller's counter, which must outlive the object.
class Counted : public pw::IBase {
public:
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() override { ++*destroyed; }

private:
    int* destroyed;
};

std::vector<std::pair<void*, unsigned>> announcedBlocks;
std::vector<pw::IBase*> checkedParts;
void announceBlock(void* block, unsigned size) { announcedBlocks.push_back({block, size}); }
void checkPart(pw::IBase* base) { checkedParts.push_back(base); }

TEST(PluginCore, CountedBaseReleaseAndAnnouncements)
{
    // A new object starts at count 0, so a release with no addRef before it destroys the object,
    // just as the last of matched releases does.
    struct Case {
        int adds;
        int releases;
        int destroyed;
    } cases[] = {{1, 1, 1}, {0, 1, 1}, {2, 1, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        int destroyed = 0;
        Counted* o = new Counted(&destroyed);
        for (int i = 0; i < c.adds; ++i)
            o->addRef();
        for (int i = 0; i < c.releases; ++i)
            o->release();
        EXPECT_EQ(destroyed, c.destroyed) << c.adds << " adds, " << c.releases << " releases";
        // With two adds and one release the object is still alive, so it is deleted by hand after
        // the check.
        if (!destroyed)
            delete o;
    }
    // A vector of counted references holds each element once.
    int destroyed = 0;
    {
        // The inner scope ends the vector, whose two references must then destroy the object
        // exactly once.
        pw::vector<pw::ref<Counted>> refs;
        Counted* o = new Counted(&destroyed);
        refs.push_back(o);
        refs.push_back(o);
        EXPECT_EQ(o->references(), 2);
    }
    EXPECT_EQ(destroyed, 1);

    // Installed around a single new, so exactly one block and one base are expected in the lists.
    pw::setBaseAllocHooks(announceBlock, checkPart);
    Counted* o = new Counted(&destroyed);
    pw::setBaseAllocHooks(nullptr, nullptr);
    ASSERT_EQ(announcedBlocks.size(), 1u);
    EXPECT_EQ(announcedBlocks[0].first, static_cast<void*>(o));
    EXPECT_EQ(announcedBlocks[0].second, sizeof(Counted));
    ASSERT_EQ(checkedParts.size(), 1u);
    EXPECT_EQ(checkedParts[0], static_cast<pw::IBase*>(o));
    // The count is still 0 here, so this one release destroys the object.
    o->release();
}

} // namespace
