// The recording stand-in host with the probe plug-in linked in: the entry
// registers one constructor and nothing else, the constructor registers its
// service and gives the manager back, the recording equals its golden file,
// counted objects are announced, records cross both ways through the
// scripted global handler, and releasing the host's references ends every
// object of the plug-in.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#if !defined(_WIN32)
#include <sys/mman.h>
#endif

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/host/field_predicates.h"
#include "plugins/host/quenlib.h"
#include "tests/plugin_host/newer/host_arena.h"
#include "tests/plugin_host/newer/probe_plugin.h"
#include "tests/plugin_host/newer/slot_blocks.h"
#include "tests/plugin_host/newer/standin_test_api.h"
#include "tests/plugins/plugin_test_support.h"
#include "tests/support/getter_text.h"

using namespace plugin_test;

namespace {

std::string lastSent()
{
    std::string bytes(quenlib_test_last_sent(nullptr, 0), '\0');
    quenlib_test_last_sent(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<unsigned int>(bytes.size()));
    return bytes;
}

std::string golden(const char* name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/plugins/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StandInHost : public ::testing::Test {
protected:
    void TearDown() override
    {
        quenlib_test_reset();
        pw::setBaseAllocHooks(nullptr, nullptr);
    }
};

TEST_F(StandInHost, ProbeRegistersThroughItsConstructorOnly)
{
    int managerStart = quenlib_test_manager_refs();
    static char module;
    pw::probeAttach(&module);
    EXPECT_EQ(quenlib_test_constructors(), 1);
    EXPECT_EQ(textOf(quenlib_test_dump), ""); // the entry alone registers nothing
    EXPECT_EQ(quenlib_test_construct(), 1);
    EXPECT_EQ(quenlib_test_manager_refs(), managerStart);
    std::string dump = textOf(quenlib_test_dump);
    EXPECT_EQ(dump, golden("probe/probe.dump"));
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/probe.dump", std::ios::binary) << dump;
    EXPECT_EQ(quenlib_test_unannounced_bases(), 0);
    EXPECT_GE(quenlib_test_announced_blocks(), 2);

    // The request crossed as a record with a nested one.
    EXPECT_NE(textOf(quenlib_test_handler_log).find("request 1 00fe0002 [88,1] cookie 7 "), std::string::npos);
    pw::nv::message sent;
    ASSERT_TRUE(readInto(sent, lastSent()));
    pw::nv::message inner;
    ASSERT_TRUE(readInto(inner, flatOf(pw::nv::message(sent.getMessage(pw::nv::TYPE_MESSAGE | 2, pw::byte_vector())))));
    EXPECT_STREQ(inner.getString(pw::nv::TYPE_STRING | 1, pw::string()).c_str(), "inner");

    // A reply with a nested record reaches the listener, which echoes it.
    pw::nv::message reply = pluginRecord(
        parseM2CaseFields({"08ff0004=2", "08ff0008=16646150", "20ff0009=6e6f", "28000005=4d320100fe0905"}, 0));
    std::string replyBytes = flatOf(reply);
    ASSERT_EQ(quenlib_test_reply(1, reinterpret_cast<const unsigned char*>(replyBytes.data()),
                                 static_cast<unsigned int>(replyBytes.size()), 0),
              1);
    pw::nv::message echo;
    ASSERT_TRUE(readInto(echo, lastSent()));
    EXPECT_EQ(echo.getU32(pw::nv::TYPE_U32 | 1, 0), 7u);
    EXPECT_EQ(echo.getU32(pw::nv::TYPE_U32 | 3, 0), 0xFE0006u);
    EXPECT_STREQ(echo.getString(pw::nv::TYPE_STRING | 4, pw::string()).c_str(), "no");
    pw::nv::message echoed(echo.getMessage(pw::nv::TYPE_MESSAGE | 2, pw::byte_vector()));
    EXPECT_TRUE(echoed.equals(reply));

    EXPECT_GT(pw::probeLiveObjects(), 0);
    quenlib_test_release_all();
    EXPECT_EQ(pw::probeLiveObjects(), 0);
    EXPECT_EQ(quenlib_test_windows(), 2);
    EXPECT_EQ(quenlib_test_destroyed_windows(), 2) << "each window the host made ends once";
}

// The host knows the slots of one registration only: a slot of its making
// that a plug-in keeps past the release is shown as the plug-in's own when
// a type of the next registration takes it, and the kind its id call then
// binds is the one shown.
TEST_F(StandInHost, ASlotKeptPastTheReleaseIsThePluginsOwnToTheNextRegistration)
{
    pw::getServiceManager(); // a host with a manager dumps its types
    pw::SNumber& kept = pw::snumber("Kept");
    kept.addRef();
    pw::cmap("First").add(kept);
    EXPECT_NE(textOf(quenlib_test_dump).find("slot SNumber \"Kept\""), std::string::npos);
    quenlib_test_release_all();
    pw::SNumber& fresh = pw::snumber("Fresh");
    pw::cmap("Second").add(kept).add(fresh);
    kept.id(pw::nv::u32_id(5));
    const std::string dump = textOf(quenlib_test_dump);
    EXPECT_NE(dump.find("slot own \"Kept\" field "), std::string::npos) << dump;
    EXPECT_NE(dump.find("slot SNumber \"Fresh\""), std::string::npos) << dump;
    kept.release();
}

// Whatever takes a slot of the host's making, and however often, the
// host's release ends it, unless the plug-in holds a reference of its own
// (its release then does): a reference too many would keep every slot of
// every registration, one too few would end a slot a type still shows.
TEST_F(StandInHost, TheReleaseEndsEverySlotTheHostMadeHoweverItWasTaken)
{
    const struct {
        const char* how;
        int types, lists;
        bool kept;
    } cases[] = {{"never taken", 0, 0, false},  {"by one type", 1, 0, false},    {"by a type and a list", 1, 1, false},
                 {"by two lists", 0, 2, false}, {"by three types", 3, 0, false}, {"kept by the plug-in", 1, 1, true}};
    pw::getServiceManager();
    for (const auto& c : cases) {
        const size_t before = slot_blocks::cuts();
        pw::SNumber& slot = pw::snumber(c.how);
        if (c.kept)
            slot.addRef();
        for (int i = 0; i < c.types; ++i)
            pw::cmap(c.how).add(slot);
        for (int i = 0; i < c.lists; ++i)
            pw::slotList().add(slot);
        EXPECT_EQ(before + 1, slot_blocks::cuts()) << c.how;
        quenlib_test_release_all();
        EXPECT_EQ(before + (c.kept ? 1 : 0), slot_blocks::cuts()) << c.how;
        if (c.kept) {
            EXPECT_STREQ(c.how, slot.caption);
            slot.release();
            EXPECT_EQ(before, slot_blocks::cuts()) << c.how;
        }
    }
}

// A type's line is written into the room left in the host's arena; one
// that does not fit there moves, with what it has so far, into new room
// and must come out whole, wherever the room ran out. The kinds of line
// alternate, so that a move that lost the start of a line cannot pass on
// the previous case's bytes left in the same room.
TEST_F(StandInHost, ALineThatOutgrowsTheArenasRoomComesOutWhole)
{
    const char* const text = "a text longer than the room left for it";
    const struct {
        size_t room;
        const char* kind;
    } cases[] = {{0, "name"},   {1, "treeOn"}, {5, "iconOn"},  {6, "name"},  {7, "treeOn"},
                 {9, "iconOn"}, {20, "name"},  {45, "treeOn"}, {3, "iconOn"}};
    for (const auto& c : cases) {
        pw::getServiceManager(); // a host with a manager dumps its types
        pw::CMap& type = pw::cmap("Room");
        const size_t left = static_cast<size_t>(host_arena::limit - host_arena::cursor);
        if (left > c.room)
            host_arena::take(left - c.room, 1);
        if (strcmp(c.kind, "name") == 0)
            type.name(text);
        else if (strcmp(c.kind, "treeOn") == 0)
            type.treeOn(text);
        else
            type.iconOn(text);
        const std::string line = std::string("  ") + c.kind + " \"" + text + "\"\n";
        EXPECT_NE(textOf(quenlib_test_dump).find(line), std::string::npos) << "room " << c.room << ": " << line;
        quenlib_test_reset();
    }
}

class CountingListener : public pw::IReplyListener {
public:
    void onReply(const pw::nv::message&, unsigned int cookie) override { cookies.push_back(cookie); }
    std::vector<unsigned int> cookies;
};

TEST_F(StandInHost, CancelledRequestsGetNothingUnlessForced)
{
    CountingListener* listener = new CountingListener;
    listener->addRef();
    const unsigned int path[] = {88, 6, HOST_PATH_END};
    pw::getGlobalHandler()->request(0xFE0004, path, pw::nv::message(), listener, 1);
    pw::getGlobalHandler()->request(0xFE0004, path, pw::nv::message(), listener, 2);
    pw::getGlobalHandler()->cancel(listener);
    std::string empty = flatOf(pw::nv::message());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(empty.data());
    EXPECT_EQ(quenlib_test_reply(1, bytes, 2, 0), 0);
    EXPECT_EQ(quenlib_test_reply(2, bytes, 2, 1), 1); // a late reply forced through
    EXPECT_EQ(quenlib_test_reply(3, bytes, 2, 1), 0); // no such request
    EXPECT_EQ(listener->cookies, std::vector<unsigned int>({2}));
    EXPECT_NE(textOf(quenlib_test_handler_log).find("cancel 2\n"), std::string::npos);
    listener->release();
}

// A source that answers each request with its own bytes and the command.
unsigned int echoSource(unsigned int command, const unsigned int* path, const unsigned char* request,
                        unsigned int length, unsigned char* out, unsigned int capacity)
{
    pw::nv::message m;
    m.setU32(pw::nv::TYPE_U32 | 1, command);
    m.setU32(pw::nv::TYPE_U32 | 2, path[0]);
    m.setMessage(pw::nv::TYPE_MESSAGE | 3, pw::byte_vector(request, request + length));
    std::string flat = flatOf(m);
    if (flat.size() > capacity || command == 0xFE0011)
        return 0; // left waiting
    memcpy(out, flat.data(), flat.size());
    return static_cast<unsigned int>(flat.size());
}

TEST_F(StandInHost, AReplySourceAnswersRequestsAtOnce)
{
    quenlib_test_set_reply_source(echoSource);
    CountingListener* listener = new CountingListener;
    listener->addRef();
    const unsigned int path[] = {88, 3, HOST_PATH_END};
    pw::getGlobalHandler()->request(0xFE0002, path, pw::nv::message(), listener, 5);
    pw::getGlobalHandler()->request(0xFE0011, path, pw::nv::message(), listener, 6);
    EXPECT_EQ(listener->cookies, std::vector<unsigned int>({5}));
    std::string empty = flatOf(pw::nv::message());
    EXPECT_EQ(quenlib_test_reply(2, reinterpret_cast<const unsigned char*>(empty.data()), 2, 0), 1);
    EXPECT_EQ(listener->cookies, std::vector<unsigned int>({5, 6}));
    quenlib_test_set_reply_source(nullptr);
    listener->release();
}

class FakeObject : public pw::IObject {
public:
    explicit FakeObject(std::vector<unsigned int> words) : record(words) {}
    const unsigned char* fields() override { return reinterpret_cast<const unsigned char*>(record.data()); }
    std::vector<unsigned int> record;
};

// Each predicate looks its slot up once per process, on its first object,
// and keeps it for objects of any other type.
TEST_F(StandInHost, PredicatesResolveTheirSlotOnce)
{
    pw::SNumber& type = pw::snumber("type");
    type.id(pw::nv::u32_id(1)); // member offset 0
    FakeObject vap({35}), card({36});
    int before = quenlib_test_slot_lookups();
    EXPECT_TRUE(pw::isType35(&vap));
    EXPECT_FALSE(pw::isType35(&card));
    EXPECT_TRUE(pw::isType35(&vap));
    EXPECT_EQ(quenlib_test_slot_lookups() - before, 1);
}

// The interface filters of masters and radios read bits 11 and 12 of
// "caps", each predicate resolving the slot once, on its first object.
TEST_F(StandInHost, CapsPredicatesReadTheirBitAndResolveOnce)
{
    pw::SNumber& caps = pw::snumber("caps");
    caps.id(pw::nv::u32_id(2)); // member offset 0
    const unsigned int bit11 = 1u << 11, bit12 = 1u << 12;
    const struct {
        unsigned int caps;
        bool master, radio;
    } cases[] = {
        {0, false, false},
        {bit11, true, false},
        {bit12, false, true},
        {bit11 | bit12, true, true},
        {~(bit11 | bit12), false, false},
    };
    int before = quenlib_test_slot_lookups();
    for (const auto& c : cases) {
        FakeObject object({c.caps});
        EXPECT_EQ(pw::hasCapsBit11(&object), c.master) << std::hex << c.caps;
        EXPECT_EQ(pw::hasCapsBit12(&object), c.radio) << std::hex << c.caps;
    }
    EXPECT_EQ(quenlib_test_slot_lookups() - before, 2) << "one lookup for each predicate";
}

} // namespace

// The stand-in's slot blocks: cuts of every size are aligned as the heap's
// blocks and never overlap, nor do the tags kept beside them, and a block
// stays while any cut in it lives (a block given back early would let a
// kept slot be overwritten by the next registration's). Every live cut is
// told from other memory, and lies in the memory announced for it.
TEST(StandinSlotBlocks, CutsStayApartAndABlockLivesWhileAnyCutDoes)
{
    const size_t sizes[] = {1, 0, 24, 100, 7, 9000, 64, 40000, 3};
    const size_t blocksAtStart = slot_blocks::blocks(); // other tests' kept slots included
    std::vector<unsigned char*> cuts;
    static const char* const kinds[] = {"a", "b", "c"};
    for (int round = 0; round < 300; ++round)
        for (size_t size : sizes) {
            unsigned char* c = static_cast<unsigned char*>(slot_blocks::cut(size));
            ASSERT_NE(nullptr, c);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(c) % (2 * sizeof(void*))) << size;
            slot_blocks::Tags& tags = slot_blocks::tagsOf(c);
            tags.made = kinds[cuts.size() % 3];
            tags.bound = kinds[(cuts.size() + 1) % 3];
            tags.round = cuts.size();
            memset(c, static_cast<int>(cuts.size() & 0xFF), size);
            cuts.push_back(c);
        }
    for (size_t i = 0; i < cuts.size(); ++i) {
        size_t size = sizes[i % (sizeof sizes / sizeof sizes[0])];
        size_t kept = 0;
        while (kept < size && cuts[i][kept] == (i & 0xFF))
            ++kept;
        EXPECT_EQ(size, kept) << "cut " << i << " overwritten";
        const slot_blocks::Tags& tags = slot_blocks::tagsOf(cuts[i]);
        EXPECT_TRUE(tags.made == kinds[i % 3] && tags.bound == kinds[(i + 1) % 3] && tags.round == i)
            << "tags of cut " << i << " overwritten";
        EXPECT_TRUE(slot_blocks::owns(cuts[i])) << i;
        void* start = nullptr;
        size_t bytes = 0;
        slot_blocks::blockOf(cuts[i], start, bytes);
        const uintptr_t at = reinterpret_cast<uintptr_t>(cuts[i]), from = reinterpret_cast<uintptr_t>(start);
        EXPECT_TRUE(at >= from && at + size <= from + bytes) << "cut " << i << " outside its announced block";
    }
    std::vector<unsigned char> elsewhere(64);
    EXPECT_FALSE(slot_blocks::owns(elsewhere.data()));
    EXPECT_FALSE(slot_blocks::owns(&elsewhere));
    const size_t heldBefore = slot_blocks::blocks();
    // Keep the first cut (in the oldest block) and release the rest.
    for (size_t i = 1; i < cuts.size(); ++i)
        slot_blocks::release(cuts[i]);
    if (heldBefore != 0) { // blocks are counted only outside the sanitizer
        EXPECT_GT(heldBefore, blocksAtStart + 8);
        EXPECT_LE(slot_blocks::blocks(), blocksAtStart + 2); // the kept cut's and the one being cut from
    }
    // A block with no live cut is no longer the blocks' (its memory may go
    // back to the heap, and a plug-in's slot be made there): the first
    // 40000-byte cut had a block of its own. Asked before any new cut, which
    // may be given that same memory again.
    EXPECT_FALSE(slot_blocks::owns(cuts[7]));
    // A new round of cuts must not reuse the kept cut's bytes.
    std::vector<void*> again;
    for (int i = 0; i < 2000; ++i)
        again.push_back(memset(slot_blocks::cut(64), 0xEE, 64));
    EXPECT_EQ(0u, cuts[0][0]);
    for (void* c : again)
        slot_blocks::release(c);
    slot_blocks::release(cuts[0]);
    if (heldBefore != 0) {
        EXPECT_LE(slot_blocks::blocks(), blocksAtStart + 1);
    }
}

// The block being cut from is cut from its start again once none of its
// cuts lives, and only then: a cut kept there, wherever it lies among the
// released ones, is never overwritten by the cuts that follow.
TEST(StandinSlotBlocks, ACutKeptInTheBlockBeingCutFromStaysWhole)
{
    for (size_t keep : {0, 1, 5, 7}) {
        std::vector<unsigned char*> cuts;
        for (int i = 0; i < 8; ++i)
            cuts.push_back(static_cast<unsigned char*>(memset(slot_blocks::cut(64), i + 1, 64)));
        for (size_t i = 0; i < cuts.size(); ++i)
            if (i != keep)
                slot_blocks::release(cuts[i]);
        std::vector<void*> again;
        for (int i = 0; i < 16; ++i)
            again.push_back(memset(slot_blocks::cut(64), 0xEE, 64));
        size_t whole = 0;
        while (whole < 64 && cuts[keep][whole] == keep + 1)
            ++whole;
        EXPECT_EQ(64u, whole) << "kept cut " << keep << " overwritten";
        for (void* c : again)
            slot_blocks::release(c);
        slot_blocks::release(cuts[keep]);
    }
}

// The host's copies of names: lengths around the sixteen-byte steps the
// copy reads in, a text whose terminator is the last byte of a readable
// page (where the next page cannot be read, POSIX only), and a chunk with
// little room left. A copy equals its text, stays inside the chunk's room,
// and ends before the next block taken starts.
TEST(StandinArenaText, CopiesEqualTheirTextsAtAPageEndAndAtTheRoomsEnd)
{
    const size_t page = 4096;
#if defined(_WIN32)
    static char unguarded[3 * 4096];
    char* pages = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(unguarded) + page - 1) & ~(page - 1));
#else
    char* pages =
        static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(MAP_FAILED, static_cast<void*>(pages));
    ASSERT_EQ(0, mprotect(pages + page, page, PROT_NONE));
#endif
    const size_t lengths[] = {0, 1, 14, 15, 16, 17, 31, 32, 33, 100};
    const size_t rooms[] = {0, 1, 15, 16, 17, 40}; // 0: a fresh chunk's room
    const size_t ends[] = {page - 1, 200};         // where the terminator lies
    quenlib_test_reset();
    for (size_t length : lengths)
        for (size_t room : rooms)
            for (size_t end : ends) {
                char* text = pages + end - length;
                for (size_t i = 0; i < length; ++i)
                    text[i] = static_cast<char>('a' + (i + length) % 26);
                text[length] = '\0';
                host_arena::rewind();
                host_arena::take(1, 1); // a chunk to take from
                if (room)
                    host_arena::take(static_cast<size_t>(host_arena::limit - host_arena::cursor) - room, 1);
                const char* copy = host_arena::copyText(text);
                SCOPED_TRACE(testing::Message() << "length " << length << " room " << room << " end " << end);
                EXPECT_NE(text, copy);
                EXPECT_STREQ(text, copy);
                EXPECT_LE(host_arena::cursor, host_arena::limit);
                char* next = static_cast<char*>(host_arena::take(1, 1));
                *next = 'X';
                EXPECT_STREQ(text, copy) << "the next block overlaps the copy";
            }
    quenlib_test_reset();
#if !defined(_WIN32)
    munmap(pages, 2 * page);
#endif
}

// The stand-in's pointer lists: growth from any reserved room keeps every
// element in order, and a copy owns its elements (a copy sharing them
// would see, or overwrite, the other's later appends).
TEST(StandinList, GrowsInOrderAndCopiesOwnTheirElements)
{
    static int objects[3000];
    const struct {
        size_t reserved, first, more;
    } cases[] = {{0, 0, 1}, {0, 1, 7}, {32, 32, 1}, {8, 1000, 2000}, {4096, 9, 9}};
    for (const auto& c : cases) {
        host_arena::List<int*> list;
        list.reserve(c.reserved);
        for (size_t i = 0; i < c.first; ++i)
            list.push_back(&objects[i]);
        host_arena::List<int*> copy = list;
        for (size_t i = 0; i < c.more; ++i) {
            copy.push_back(&objects[c.first + i]);
            list.push_back(&objects[0]);
        }
        ASSERT_EQ(c.first + c.more, list.size()) << c.first;
        ASSERT_EQ(c.first + c.more, copy.size()) << c.first;
        for (size_t i = 0; i < c.first + c.more; ++i) {
            EXPECT_EQ(&objects[i], copy[i]) << c.first << " at " << i;
            EXPECT_EQ(i < c.first ? &objects[i] : &objects[0], list[i]) << c.first << " at " << i;
        }
        list.clear();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(c.first + c.more, copy.size());
    }
}

// Values that own something are let go when a table is cleared: the host
// keeps its tables from one registration to the next, and a value held on
// would outlive the records, or the arena memory, it refers to.
TEST(StandinPointerMap, ClearLetsGoOfValuesThatOwnSomething)
{
    static int keys[100];
    host_arena::PointerMap<int, std::shared_ptr<int>> map;
    std::shared_ptr<int> owned = std::make_shared<int>(7);
    for (int& k : keys)
        map[&k] = owned;
    EXPECT_EQ(101, owned.use_count());
    map.clear();
    EXPECT_EQ(1, owned.use_count());
    EXPECT_EQ(nullptr, map.find(&keys[0]));
    EXPECT_FALSE(map[&keys[0]]) << "a cell used again starts empty";
}

// The stand-in's slot tables: keys that crowd one region of the table,
// growth past the reserved room, and clears that must forget every key
// (a forgotten key still found would give a new slot an old slot's kind).
TEST(StandinPointerMap, KeepsEveryKeyThroughGrowthAndForgetsOnClear)
{
    static int objects[5000];
    const struct {
        size_t reserved, keys, stride;
    } cases[] = {{0, 1, 1}, {16, 40, 1}, {16, 5000, 1}, {4096, 1300, 3}, {64, 2000, 2}};
    for (const auto& c : cases) {
        host_arena::PointerMap<int, const char*> map;
        map.reserve(c.reserved);
        for (int round = 0; round < 3; ++round) {
            std::vector<int*> keys;
            for (size_t i = round; keys.size() < c.keys && i < 5000; i += c.stride)
                keys.push_back(&objects[i]);
            for (size_t i = 0; i < keys.size(); ++i)
                EXPECT_TRUE(map.emplace(keys[i], i % 2 ? "odd" : "even"));
            for (size_t i = 0; i < keys.size(); i += 2)
                map[keys[i]] = "bound";
            EXPECT_FALSE(map.emplace(keys[0], "again")) << c.keys;
            EXPECT_EQ(keys.size(), map.size());
            for (size_t i = 0; i < keys.size(); ++i) {
                const char** v = map.find(keys[i]);
                ASSERT_NE(nullptr, v) << c.keys << " key " << i;
                EXPECT_STREQ(i % 2 ? "odd" : "bound", *v) << c.keys << " key " << i;
            }
            map.clear();
            EXPECT_EQ(0u, map.size());
            for (int* k : keys)
                EXPECT_EQ(nullptr, map.find(k)) << c.keys << " round " << round;
        }
    }
}
