// wavor2's older support library where it differs from the newer one: the
// reader that stops silently (and stays inside its bytes), the dump's
// prefix, indent, number form and handler names, vector growth, the
// console stream's thresholds, and the accessors without defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/wavor2/support/field_names.h"
#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/message_node.h"
#include "plugins/wavor2/support/ostream.h"
#include "plugins/wavor2/support/plugin_memory.h"

namespace po = plugin_older;
using po::nv::message;

namespace {

// An "M2" encoder of the test's own: little-endian keys and values.
class Flat {
public:
    Flat() { u16(0x324D); }
    Flat& u8(uint32_t v)
    {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Flat& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Flat& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Flat& text(const std::string& t)
    {
        bytes += t;
        return *this;
    }
    // A u32 field in its long form.
    Flat& number(uint32_t id, uint32_t v) { return u32(0x08000000u | id).u32(v); }
    std::string bytes;
};

void readInto(message& m, const std::string& bytes)
{
    m.unflatten(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

std::string flatOf(const message& m)
{
    po::byte_vector flat;
    m.flatten(flat);
    return std::string(reinterpret_cast<const char*>(flat.data()), flat.size());
}

std::string text(const po::string& s) { return std::string(s.c_str(), s.length()); }

std::string dumpOf(const message& m, const char* prefix)
{
    po::textbuf buffer;
    po::ostream out(&buffer);
    m.dump(out, prefix);
    return text(buffer.text());
}

TEST(OlderReader, StopsAtWhatItCannotRead)
{
    // Every case: a u32 field 1 = 5, then the field under test, then a u32
    // field 3 = 7 that must not be read.
    struct Case {
        const char* what;
        std::string field;
    } cases[] = {
        {"addr6", Flat().u32(0x18000002).text(std::string(16, 'a')).bytes.substr(2)},
        {"addr6 array", Flat().u32(0x98000002).u16(1).text(std::string(16, 'a')).bytes.substr(2)},
        {"unknown single type", Flat().u32(0x38000002).u32(0).bytes.substr(2)},
        {"unknown array type", Flat().u32(0xB8000002).u16(0).bytes.substr(2)},
        {"string longer than the rest", Flat().u32(0x20000002).u16(0xFFFF).text("ab").bytes.substr(2)},
        {"short string longer than the rest", Flat().u32(0x21000002).u8(200).text("ab").bytes.substr(2)},
        {"array count past the rest", Flat().u32(0x88000002).u16(0xFFFF).u32(1).bytes.substr(2)},
        {"string array element past the rest", Flat().u32(0xA0000002).u16(1).u16(50).text("x").bytes.substr(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = Flat().number(1, 5).bytes + c.field + Flat().number(3, 7).bytes.substr(2);
        message m;
        readInto(m, bytes);
        EXPECT_EQ(m.getU32(0x08000001, 0), 5u);
        EXPECT_FALSE(m.hasU32(0x08000003));
        EXPECT_EQ(m.fieldCount(), 1u) << "no half field stays";
    }
    // Bytes that end inside a field: those before it stay.
    const char* cutShort[] = {"u64", "u32", "string", "key"};
    for (const char* what : cutShort) {
        SCOPED_TRACE(what);
        Flat f;
        f.number(1, 5);
        std::string w = what;
        if (w == "u64")
            f.u32(0x10000002).u32(1);
        else if (w == "u32")
            f.u32(0x08000002).u16(1);
        else if (w == "string")
            f.u32(0x20000002).u16(3).text("ab");
        else
            f.u16(2);
        message m;
        readInto(m, f.bytes);
        EXPECT_EQ(m.getU32(0x08000001, 0), 5u);
        EXPECT_EQ(m.fieldCount(), 1u);
    }
    // A record that the reader cannot tell from its bytes stays whole.
    message m;
    readInto(m, Flat().number(1, 5).u32(0x20000002).u16(2).text("ok").number(3, 7).bytes);
    EXPECT_EQ(m.fieldCount(), 3u);
    EXPECT_EQ(text(m.getString(0x20000002, po::string())), "ok");
}

TEST(OlderReader, EveryKnownKindRoundTrips)
{
    message inner;
    inner.setU32(0x08000009, 9);
    message m;
    m.setBool(0x00000001, true);
    m.setBool(0x00000002, false);
    m.setU32(0x08000003, 300);
    m.setU32(0x08000004, 7);
    m.setU64(0x10000005, 0x1122334455667788ull);
    m.setString(0x20000006, po::string("text"));
    po::byte_vector raw;
    raw.push_back(1);
    raw.push_back(2);
    m.setRaw(0x30000007, raw);
    m.setMessage(0x28000008, inner);
    po::vector<uint32_t> numbers;
    numbers.push_back(1);
    numbers.push_back(0xFFFFFFFF);
    m.setU32Array(0x8800000A, numbers);
    po::vector<po::string> texts;
    texts.push_back(po::string("a"));
    texts.push_back(po::string(""));
    m.setStringArray(0xA000000B, texts);
    message back;
    readInto(back, flatOf(m));
    EXPECT_TRUE(back.equals(m));
    EXPECT_TRUE(m.equals(back));
    EXPECT_EQ(flatOf(back).size(), flatOf(m).size());
}

TEST(OlderReader, AccessorsWithoutDefaults)
{
    message m;
    m.setBool(0x00000001, true);
    ASSERT_NE(m.boolRef(0x00000001), nullptr);
    EXPECT_TRUE(*m.boolRef(0x00000001));
    EXPECT_EQ(m.boolRef(0x00000002), nullptr);
    EXPECT_EQ(m.getRaw(0x30000003).size(), 0u);
    EXPECT_EQ(m.getMessage(0x28000003).size(), 0u);
    // Copies share one body, counted with plain increments.
    message copy(m);
    EXPECT_EQ(copy.body(), m.body());
    EXPECT_EQ(m.body()->refs, 2);
    copy.setU32(0x08000004, 1);
    EXPECT_NE(copy.body(), m.body());
    EXPECT_EQ(m.body()->refs, 1);
}

TEST(OlderDump, PrefixIndentAndNumberForm)
{
    message deepest;
    deepest.setU32(0x08000001, 7);
    message middle;
    middle.setMessage(0x28000002, deepest);
    message top;
    top.setMessage(0x28000003, middle);
    const std::string head = "--- nv::message --------\n";
    const std::string foot = "------------------------\n";
    EXPECT_EQ(dumpOf(top, "> "), "> " + head + "> " + " message [global(3)]...\n" + ">     " + head + ">     " +
                                     " message [global(2)]...\n" + ">         " + head + ">         " +
                                     " u32 [global(1)]=7 0x7 \n" + ">         " + foot + ">     " + foot + "> " + foot);

    struct Case {
        uint32_t key;
        uint32_t value;
        const char* line;
    } cases[] = {
        {0x08000001, 7, " u32 [global(1)]=7 0x7 \n"},
        {0x08000001, 0xFFFFFFFF, " u32 [global(1)]=-1 0xffffffff \n"},
        {0x08FF0007, 0xFE0002, " u32 [SYS_CMD]=CMD_GETOBJ\n"},
        {0x08FF0007, 0xFE0016, " u32 [SYS_CMD]=16646166 0xfe0016 \n"},
        {0x08FE0013, 1, " u32 [std(19)]=1 0x1 \n"},
        {0x08FE000A, 1, " u32 [STD_DISABLED]=1 0x1 \n"},
    };
    for (const Case& c : cases) {
        message m;
        m.setU32(c.key, c.value);
        EXPECT_EQ(dumpOf(m, ""), head + c.line + foot);
    }
}

// Nested records are file and device bytes too: a chain deeper than the
// bound ends with one line instead of recursing on, and a nested record
// that stops reading shows the fields before the stop.
TEST(OlderDump, NestingBoundAndNestedRecordsThatStopReading)
{
    const std::string head = "--- nv::message --------\n";
    const std::string tooDeep = "--- nv::message nested too deep\n";
    const uint32_t bound = po::nv::MAX_NESTING;
    struct Case {
        uint32_t levels; // records in the chain, the outermost included
        size_t heads, tooDeepLines;
        bool innermostShown;
    } cases[] = {
        {bound, bound, 0, true},
        {bound + 1, bound, 1, false},
        {bound * 3, bound, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        message chain;
        chain.setU32(0x08000001, 0x4321);
        for (uint32_t level = 1; level < c.levels; ++level) {
            message outer;
            outer.setMessage(0x28000002, chain);
            chain = outer;
        }
        const std::string dumped = dumpOf(chain, "");
        size_t heads = 0, tooDeepLines = 0;
        for (size_t at = dumped.find(head); at != std::string::npos; at = dumped.find(head, at + 1))
            ++heads;
        for (size_t at = dumped.find(tooDeep); at != std::string::npos; at = dumped.find(tooDeep, at + 1))
            ++tooDeepLines;
        EXPECT_EQ(heads, c.heads);
        EXPECT_EQ(tooDeepLines, c.tooDeepLines);
        EXPECT_EQ(dumped.find("=17185 0x4321") != std::string::npos, c.innermostShown);
    }

    // A nested string that claims more than the nested bytes hold: the u32
    // before it is shown, nothing of it or after it.
    const std::string nested =
        Flat().number(1, 5).u32(0x20000002).u16(0xFFFF).text("ab").bytes + Flat().number(3, 7).bytes.substr(2);
    message top;
    readInto(top, Flat().u32(0x28000004).u16(static_cast<uint32_t>(nested.size())).text(nested).bytes);
    const std::string foot = "------------------------\n";
    EXPECT_EQ(dumpOf(top, ""), head + " message [global(4)]...\n" + "    " + head + "     u32 [global(1)]=5 0x5 \n" +
                                   "    " + foot + foot);
}

TEST(OlderDump, HandlerNames)
{
    // The older table: 86 names, with its own entries where the newer
    // table's differ.
    struct Case {
        uint32_t number;
        const char* name;
    } cases[] = {
        {0, ""},           {1, "ID_LOADER"},  {2, "ID_xxx0"},  {4, "ID_PROXY"},     {12, "ID_xxx6"},
        {18, "?"},         {19, "?"},         {20, "ID_NET"},  {25, "ID_DNSCACHE"}, {33, "ID_xxx8"},
        {37, "ID_AT"},     {44, "ID_PREFS"},  {55, "ID_xxx"},  {63, "ID_xxx"},      {65, ""},
        {79, "ID_BGCONF"}, {84, "ID_IPPOOL"}, {85, "ID_ARPD"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(po::nv::handlerName(c.number), c.name) << c.number;
    EXPECT_EQ(po::nv::HANDLER_NAME_COUNT, 86u);
    EXPECT_EQ(po::nv::handlerName(86), nullptr);
    uint32_t empty = 0;
    for (uint32_t n = 0; n < po::nv::HANDLER_NAME_COUNT; ++n)
        empty += po::nv::handlerName(n)[0] == 0;
    EXPECT_EQ(empty, 2u);

    // A route's first element is named in brackets while it is at most 85.
    const char* routes[][2] = {
        {"20", " u32[] [SYS_TO]=20(ID_NET), 0, \n"},
        {"85", " u32[] [SYS_TO]=85(ID_ARPD), 0, \n"},
        {"86", " u32[] [SYS_TO]=86, 0, \n"},
    };
    for (auto& r : routes) {
        message m;
        po::vector<uint32_t> route;
        route.push_back(static_cast<uint32_t>(atoi(r[0])));
        route.push_back(0);
        m.setU32Array(0x88FF0001, route);
        std::string dump = dumpOf(m, "");
        EXPECT_NE(dump.find(r[1]), std::string::npos) << dump;
    }
}

std::vector<size_t> blocks;
void noteBlock(size_t size) { blocks.push_back(size); }

TEST(OlderCore, VectorGrowth)
{
    // Appending u32s one by one: room for 8, then 16, then 32.
    po::vector<uint32_t> v;
    blocks.clear();
    po::setAllocationHook(noteBlock);
    for (uint32_t i = 0; i < 17; ++i)
        v.push_back(i);
    po::setAllocationHook(nullptr);
    EXPECT_EQ(blocks, std::vector<size_t>({32, 64, 128}));
    EXPECT_EQ(v.capacity(), 32u);
    for (uint32_t i = 0; i < 17; ++i)
        ASSERT_EQ(v[i], i);

    // The block asked for is the largest of twice the used bytes, the need
    // and 8 elements, in 64 bits: doubling past 32 bits is never a smaller
    // block (the caller then aborts as out of memory).
    struct Case {
        uint32_t used, needed, element;
        uint64_t bytes;
    } cases[] = {
        {0, 4, 4, 32},
        {32, 36, 4, 64},
        {32, 200, 4, 200},
        {0, 12, 12, 96},
        {0x7FFFFFFC, 0x80000000, 4, 0xFFFFFFF8ull},
        {0x80000000, 0x80000004, 4, 0x100000000ull},
        {0xFFFFFFF0, 0xFFFFFFF4, 4, 0x1FFFFFFE0ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(po::reserveRawBytes(c.used, c.needed, c.element), c.bytes) << c.used << " " << c.needed;
}

std::vector<int> writes;
int noteWrite(int, const char*, int count)
{
    writes.push_back(count);
    return count;
}

size_t u64NodeBlocks = 0;
void noteU64Node(size_t size)
{
    if (size == sizeof(po::nv::valueNode<uint64_t>))
        ++u64NodeBlocks;
}

// A record of n u64 fields with values from seed; the node blocks it took.
size_t makeU64Record(uint32_t n, uint64_t seed)
{
    message m;
    u64NodeBlocks = 0;
    po::setAllocationHook(noteU64Node);
    for (uint32_t k = 0; k < n; ++k)
        m.setU64(po::nv::TYPE_U64 | (k + 1), seed + k);
    po::setAllocationHook(nullptr);
    size_t taken = u64NodeBlocks;
    for (uint32_t k = 0; k < n; ++k)
        if (m.getU64(po::nv::TYPE_U64 | (k + 1), 0) != seed + k)
            ADD_FAILURE() << "field " << k + 1 << " of a record on kept blocks";
    return taken;
}

TEST(OlderCore, U64NodeBlocksAreKept)
{
    // Freed u64 nodes wait, up to a bound, for the next u64 node: after a
    // record of more than the bound is freed, the same record takes blocks
    // only for what did not wait, and a smaller one takes none.
    const uint32_t over = po::nv::KEPT_U64_NODES + 100;
    makeU64Record(over, 0);
    EXPECT_EQ(makeU64Record(over, 1000), 100u);
    EXPECT_EQ(makeU64Record(50, 5000), 0u);
    EXPECT_EQ(makeU64Record(po::nv::KEPT_U64_NODES, 9000), 0u);

    // The record layout the host shares makes each u64 a node of its own,
    // a runtime block either side may free: a record's first making takes
    // one block per u64. What waits goes back to the runtime when the
    // library goes (by the same call), and the store fills again after.
    EXPECT_EQ(po::nv::freeKeptU64NodeBlocks(), po::nv::KEPT_U64_NODES);
    EXPECT_EQ(po::nv::freeKeptU64NodeBlocks(), 0u);
    EXPECT_EQ(makeU64Record(50, 100), 50u) << "nothing waits after the release";
    EXPECT_EQ(makeU64Record(50, 200), 0u);
}

TEST(OlderCore, ConsoleThresholds)
{
    EXPECT_EQ(po::CONSOLE_COLLECT, 4095);
    EXPECT_EQ(po::CONSOLE_DIRECT, 1024);
    po::setHandleWriter(noteWrite);
    struct Case {
        const char* what;
        std::vector<int> pieces;
        std::vector<int> writes; // before the final sync
        std::vector<int> afterSync;
    } cases[] = {
        {"small writes collect", {100, 923}, {}, {1023}},
        {"1023 bytes collect", {1023}, {}, {1023}},
        {"1024 bytes go straight out", {1024}, {1024}, {1024}},
        {"collected bytes leave first", {10, 2000}, {10, 2000}, {10, 2000}},
        {"the area holds 4095", {1000, 1000, 1000, 1000, 95}, {}, {4095}},
        {"a full area leaves before more", {1000, 1000, 1000, 1000, 96}, {4095}, {4095, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writes.clear();
        {
            po::consolebuf buffer(1);
            for (int n : c.pieces) {
                std::string bytes(static_cast<size_t>(n), 'x');
                EXPECT_EQ(buffer.xsputn(bytes.data(), n), n);
            }
            EXPECT_EQ(writes, c.writes);
            buffer.sync();
            EXPECT_EQ(writes, c.afterSync);
        }
    }
    po::setHandleWriter(nullptr);
}

} // namespace
