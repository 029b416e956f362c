// The older stand-in host natively: what it records of a small service's
// calls, the null host factories, providers and lookups, its helpers, and
// the counted release rule that every object of this generation follows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/host_older/older_columns.h"
#include "plugins/host_older/quenlib_older.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_older_api.h"

namespace po = plugin_older;

namespace {

// The recording is fetched in two calls: with no buffer the host only answers the length, then it
// fills a string one byte longer, which leaves room for the terminating zero. That byte is popped
// again, so a recording of five characters needs a buffer of six and comes back as five, and an
// empty one comes back as "". Nothing may be recorded between the two calls, or the length no
// longer fits.
std::string dump()
{
    std::string t(quenlib_older_test_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

std::string provide(const char* prefix, const char* name, unsigned int id)
{
    // The buffer is not initialised and the call's result is not looked at, so the text returned
    // here depends on the host writing a terminated string within these 200 bytes.
    char out[200];
    quenlib_older_test_provide(prefix, name, id, out, sizeof out);
    return out;
}

// The count drops by one and is then judged as a signed number: zero or less destroys the object
// and stores 0. So 0 becomes -1 and destroys, and 0x80000001 becomes 0x80000000, still negative,
// and destroys too. 0x80000000 is the odd one: one less wraps to 0x7FFFFFFF, which is positive,
// and the object lives on.
TEST(OlderCounting, ReleaseRule)
{
    struct Case {
        unsigned int before;
        bool destroyed;
        unsigned int after;
    } cases[] = {
        {0, true, 0},
        {1, true, 0},
        {2, false, 1},
        {3, false, 2},
        {0x7FFFFFFF, false, 0x7FFFFFFE},
        {0x80000000, false, 0x7FFFFFFF},
        {0x80000001, true, 0},
        {0xFFFFFFFF, true, 0},
    };
    for (const Case& c : cases) {
        // The table holds bit patterns as unsigned numbers because half of them are negative
        // counts. The cast gives countedRelease the signed count it works on, and the check below
        // casts back so that both sides compare as patterns.
        int count = static_cast<int>(c.before);
        EXPECT_EQ(po::countedRelease(count), c.destroyed) << c.before;
        EXPECT_EQ(static_cast<unsigned int>(count), c.after) << c.before;
    }
}

// A counted object that notes its end.
struct Owner : po::Counted<po::IObjectOwner> {
    // Points at a flag in the test, which has to outlive the object, since the destructor writes
    // through it.
    bool* gone;
    explicit Owner(bool* gone) : gone(gone) {}
    ~Owner() override { *gone = true; }
    void subscribe(po::IObject*, po::IObjectListener*) override {}
    void unsubscribe(po::IObject*, po::IObjectListener*) override {}
};

TEST(OlderCounting, ReplaceRefKeepsOneReference)
{
    bool gone = false;
    // A new counted object starts at 0 and the test takes no reference itself, so the one held by
    // `place` is the only thing that keeps the owner alive.
    Owner* owner = new Owner(&gone);
    po::IObjectOwner* place = nullptr;
    po::replaceRef(place, static_cast<po::IObjectOwner*>(owner));
    // Putting the same object in again must not let its count touch zero on the way: releasing the
    // old reference before taking the new one would destroy the owner here, with `place` left
    // pointing at it.
    po::replaceRef(place, static_cast<po::IObjectOwner*>(owner));
    EXPECT_EQ(owner->getRefcnt(), 1);
    // Replacing with null gives up the last reference. From here `owner` dangles, and only the
    // flag outside the object may be read.
    po::replaceRef(place, static_cast<po::IObjectOwner*>(nullptr));
    EXPECT_TRUE(gone);
}

TEST(OlderStandin, Helpers)
{
    po::vector<unsigned int> path;
    path.push_back(20);
    path.push_back(0x10203);
    // Each value gives two bytes, low byte first, and loses what lies above 16 bits: 20 becomes
    // 20, 0, and 0x10203 is cut to 0x0203 and becomes 3, 2.
    po::byte_vector packed = po::packArray16(path);
    ASSERT_EQ(packed.size(), 4u);
    EXPECT_EQ(packed[0], 20);
    EXPECT_EQ(packed[1], 0);
    EXPECT_EQ(packed[2], 3);
    EXPECT_EQ(packed[3], 2);
    po::byte_vector mac;
    const unsigned char bytes[] = {0x00, 0x0c, 0x42, 0xab, 0x01, 0xff};
    for (unsigned char b : bytes)
        mac.push_back(b);
    EXPECT_STREQ(po::macAddress2string(mac).c_str(), "00:0C:42:AB:01:FF");
    // With a seventh byte the list is no longer a MAC address, and the answer is an empty string
    // rather than the first six bytes formatted.
    mac.push_back(0);
    EXPECT_STREQ(po::macAddress2string(mac).c_str(), "");

    // The 8- and 16-bit packings and their unpacking: the low bits kept;
    // nothing, or an odd byte in the 16-bit form, does not unpack.
    po::vector<unsigned int> values;
    // 0x102 tells the two widths apart: packed in 8 bits it comes back as 2, in 16 bits it comes
    // back whole. 0xFF is the largest value that survives both.
    for (unsigned int v : {0x102u, 0xFFu, 0u})
        values.push_back(v);
    po::byte_vector eight = po::packArray8(values);
    ASSERT_EQ(eight.size(), 3u);
    EXPECT_EQ(eight[0], 2);
    po::vector<unsigned int> back;
    ASSERT_TRUE(po::unpackArray8(eight, back));
    EXPECT_EQ(std::vector<unsigned int>(back.begin(), back.end()), (std::vector<unsigned int>{2, 0xFF, 0}));
    // `back` still holds the three values of the 8-bit round trip, so this also shows that
    // unpacking replaces the contents instead of appending to them.
    ASSERT_TRUE(po::unpackArray16(po::packArray16(values), back));
    EXPECT_EQ(std::vector<unsigned int>(back.begin(), back.end()), (std::vector<unsigned int>{0x102, 0xFF, 0}));
    // `eight` has three bytes, which is one pair and a byte left over. The call fails and also
    // empties `back`, so a caller never sees half a result or the old one.
    EXPECT_FALSE(po::unpackArray16(eight, back));
    EXPECT_EQ(back.size(), 0u);
    // A failed unpack has just emptied the vector, so it gets a value again; otherwise the size
    // check after the next failure would hold without any clearing.
    back.push_back(1);
    EXPECT_FALSE(po::unpackArray8(po::byte_vector(), back));
    EXPECT_EQ(back.size(), 0u);
    EXPECT_FALSE(po::unpackArray16(po::byte_vector(), back));
}

// The expected text at the end is the whole recording in call order, so a call added to or moved
// within this test changes it. Taking and giving back references leaves no line there, while a
// creation that was answered with null does.
TEST(OlderStandin, RecordsCallsAndNullFactories)
{
    // The recording and the switches belong to the host and not to a test, so each test that reads
    // them begins by clearing what an earlier one left.
    quenlib_older_test_reset();
    // A path is a bare array without a length, so the end marker has to be its last element. The
    // recording shows the path without it.
    const unsigned int path[] = {88, 2, OLDER_PATH_END};
    po::IObjectMap* map = po::createObjectMap(nullptr, path, true);
    ASSERT_NE(map, nullptr);
    map->acquire();
    map->setPolling(5000, 2);
    map->release();
    // The argument is a set of bits. With 1 and 8 set, the plain and the filtered map creation
    // answer null, while the ordered map, which has no bit set here, is still made.
    quenlib_older_test_set_null_factories(1 | 8);
    EXPECT_EQ(po::createObjectMap(nullptr, path, false), nullptr);
    EXPECT_EQ(po::createFilteredMap(po::getInterfaceMap(), nullptr, nullptr, 0x10001), nullptr);
    po::IObjectMap* ordered = po::createOrderedObjectMap(nullptr, path, true, true);
    ASSERT_NE(ordered, nullptr);
    ordered->acquire();
    ordered->release();
    int liveBefore = quenlib_older_test_live_flags(); // others' flags may live on
    po::IFlag* flag = po::createFlag('A', "active", po::Color{0}, 0);
    flag->acquire();
    // The count is compared with the one taken before the flag was made, not with a fixed number.
    // The single reference taken above is what keeps the flag alive, so releasing it brings the
    // count back.
    EXPECT_EQ(quenlib_older_test_live_flags(), liveBefore + 1);
    flag->release();
    EXPECT_EQ(quenlib_older_test_live_flags(), liveBefore);
    EXPECT_EQ(dump(), "map 88,2 no-factory flag=1\n"
                      "map-polling 88,2 5000 2\n"
                      "map 88,2 no-factory flag=0 -> null\n"
                      "filtered-map interfaces holds{} no-factory field=0x10001 -> null\n"
                      "ordered-map 88,2 no-factory flag=1 ordered=1\n"
                      "flag A \"active\"\n");
    EXPECT_EQ(provide("wlan-", "scan", 1), "no provider");
    // The null factories set above must not reach the tests that follow, which need
    // createObjectMap to give them a map.
    quenlib_older_test_reset();
}

// The requests a load sends to 88,6, as "id=<STD_ID> page=<STD_GETALLID>"
// ("-" for a field the request lacks). The device answers two empty pages.
std::vector<std::string> loadRequests;

// The host takes the reply source as a plain function, which cannot carry state of its own; that
// is why the requests it sees go into a variable outside it.
unsigned int answerTwoPages(const unsigned char* request, unsigned int length, unsigned char* reply,
                            unsigned int capacity)
{
    po::nv::message asked;
    asked.unflatten(request, length);
    // Tells a field that is absent from one that holds 0: u32Ref gives a null pointer for a key
    // the request lacks, and that turns into "-".
    auto field = [&](unsigned int key) {
        const unsigned int* value = asked.u32Ref(po::nv::TYPE_U32 | key);
        return value ? std::to_string(*value) : std::string("-");
    };
    po::vector<uint32_t> to = asked.getU32Array(po::nv::TYPE_U32_ARRAY | po::nv::SYS_TO);
    // Other maps may be loaded in the same round, so only requests addressed to exactly 88,6 are
    // noted. All of them are answered.
    if (to.size() == 2 && to[0] == 88 && to[1] == 6)
        loadRequests.push_back("id=" + field(po::nv::STD_ID) + " page=" + field(po::nv::STD_GETALLID));
    po::nv::message answer;
    answer.setMessageArray(po::nv::TYPE_MESSAGE_ARRAY | po::nv::STD_OBJS, po::vector<po::byte_vector>());
    // A request without a page key is the first one. Its answer carries 9 as the page to go on
    // with, the loader asks again with that 9, and the second answer leaves the key out, which
    // ends the load. Setting it every time would keep the loader asking.
    if (!asked.hasU32(po::nv::TYPE_U32 | po::nv::STD_GETALLID))
        answer.setU32(po::nv::TYPE_U32 | po::nv::STD_GETALLID, 9);
    po::byte_vector bytes;
    answer.flatten(bytes);
    // The reply is copied only when it fits, but the length returned is the full one in either
    // case, so a result above the capacity means that nothing was written.
    if (bytes.size() <= capacity)
        memcpy(reply, &bytes[0], bytes.size());
    return static_cast<unsigned int>(bytes.size());
}

TEST(OlderStandin, MapRequestFieldsReachEveryPage)
{
    // Each case lists the fields added to the map, the requests expected for the two pages and the
    // lines expected after the map's own. In the last case the requests carry only the 4 that
    // replaced the 7, while the recording keeps both calls, because it notes calls and not the
    // resulting state.
    const struct {
        const char* what;
        std::vector<std::pair<unsigned int, unsigned int>> fields;
        std::vector<std::string> requests;
        std::string recording;
    } cases[] = {
        {"no field", {}, {"id=- page=-", "id=- page=9"}, ""},
        {"one interface", {{po::nv::STD_ID, 7}}, {"id=7 page=-", "id=7 page=9"}, "map-request 88,6 0xfe0001=7\n"},
        {"the same key again replaces it",
         {{po::nv::STD_ID, 7}, {po::nv::STD_ID, 4}},
         {"id=4 page=-", "id=4 page=9"},
         "map-request 88,6 0xfe0001=7\nmap-request 88,6 0xfe0001=4\n"},
    };
    const unsigned int path[] = {88, 6, OLDER_PATH_END};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quenlib_older_test_reset();
        po::IObjectMap* map = po::createObjectMap(nullptr, path, false);
        ASSERT_NE(map, nullptr);
        map->acquire();
        for (const auto& f : c.fields)
            map->addRequestField(f.first, f.second);
        // The vector outlives the cases, so without clearing it the second case would also see the
        // two requests of the first.
        loadRequests.clear();
        quenlib_older_test_set_reply_source(answerTwoPages);
        quenlib_older_test_load();
        EXPECT_EQ(loadRequests, c.requests);
        EXPECT_EQ(dump(), "map 88,6 no-factory flag=0\n" + c.recording);
        map->release();
    }
    // The reply source is taken out on its own so that a load in a later test is not answered by
    // this function.
    quenlib_older_test_set_reply_source(nullptr);
    quenlib_older_test_reset();
}

// A producer whose windows are plain counted objects (or none), counting
// the windows it made.
struct CountingProducer : po::Counted<po::IWindowProducer> {
    // Only the pointer is kept, so the name must outlive the producer; the tests pass string
    // literals.
    const char* name;
    bool makes;
    int made = 0;
    CountingProducer(const char* name, bool makes) : name(name), makes(makes) {}
    po::IBase* createWindow(po::IBase*) override
    {
        // A producer that makes nothing returns before the counter, so `made` counts windows and
        // not calls.
        if (!makes)
            return nullptr;
        ++made;
        // The window is handed over with a count of 0, and whoever receives it has to take a
        // reference to keep it.
        return new po::Counted<po::IBase>;
    }
    const char* getPrefix() override { return "test-"; }
    const char* getName() override { return name; }
    unsigned int getObjectId() override { return 3; }
};

TEST(OlderStandin, OpenWindowKeepsAWindowAndBringsItBack)
{
    quenlib_older_test_reset();
    CountingProducer* one = new CountingProducer("one", true);
    CountingProducer* none = new CountingProducer("none", false);
    // These references belong to the test. They keep both producers alive whatever the host holds
    // or lets go, which matters because `made` is still read after release_all.
    one->acquire();
    none->acquire();
    po::openWindow(one, nullptr);
    // The second argument only has to be some object here, so the producer stands in for it. The
    // recording marks the call with "cookie", and as the first window is still held, createWindow
    // is not called again.
    po::openWindow(one, one);
    po::openWindow(none, nullptr);
    po::openWindow(nullptr, nullptr);
    EXPECT_EQ(one->made, 1) << "the second open brings the first window back";
    EXPECT_EQ(dump(), "open-window test- one 3 -> window\n"
                      "open-window test- one 3 cookie -> front\n"
                      "open-window test- none 3 -> none\n"
                      "open-window none\n");
    // Four opens leave one window: the second found the first again, one producer made none, and
    // the last call had no producer at all.
    EXPECT_EQ(quenlib_older_test_release_all(), 1) << "the host held the window it opened";
    po::openWindow(one, nullptr);
    EXPECT_EQ(one->made, 2) << "a window let go of opens anew";
    one->release();
    none->release();
    quenlib_older_test_reset();
}

// A row that is only its id.
struct IdRow : po::Counted<po::IObject> {
    // Nothing in the row reads a record; the number arrives through setID when the host loads the
    // row.
    unsigned int id = 0;
    po::IBase* createWindow(po::IBase*) override { return nullptr; }
    po::IBase* secondWindow() override { return nullptr; }
    unsigned int getType() override { return 0; }
    unsigned int getSubtype() override { return 0; }
    unsigned int getID() override { return id; }
    po::IObjectOwner* getOwner() override { return nullptr; }
    void setOwner(po::IObjectOwner*) override {}
    void setID(unsigned int value) override { id = value; }
    bool canClone() override { return false; }
    bool canRemove() override { return false; }
    // The row has no packer, so loading it has to work without any fields to unpack.
    po::IPacker* getPacker() override { return nullptr; }
    po::string toString() override { return po::string("row"); }
    po::string getName() override { return po::string("row"); }
    void getFlags(po::vector<po::IFlag*>&) override {}
    po::IIcon* getIcon() override { return nullptr; }
    po::Color getColor() override { return po::Color{0}; }
    unsigned int getParentId() override { return 0xFFFFFFFFu; }
};

// The factory leaves the record aside and returns a bare row with id 0 and no reference taken. The
// ids 1, 2 and 5 that the test finds later are therefore given by the map.
po::IObject* makeIdRow(const po::nv::message&) { return new IdRow; }

// 88,1 holds the rows 1 and 2, 88,2 the row 5; other paths nothing.
unsigned int answerRowsByPath(const unsigned char* request, unsigned int length, unsigned char* reply,
                              unsigned int capacity)
{
    po::nv::message asked;
    asked.unflatten(request, length);
    po::vector<uint32_t> to = asked.getU32Array(po::nv::TYPE_U32_ARRAY | po::nv::SYS_TO);
    std::vector<unsigned int> ids;
    // The last branch assigns `ids` to itself and so leaves it empty: 88,1 gives 1 and 2, 88,2
    // gives 5, and a further path under 88 gives an answer without rows.
    if (to.size() == 2 && to[0] == 88)
        ids = to[1] == 1 ? std::vector<unsigned int>{1, 2} : to[1] == 2 ? std::vector<unsigned int>{5} : ids;
    po::vector<po::byte_vector> objects;
    for (unsigned int id : ids) {
        // Every row is a message of its own, flattened to bytes first, because the answer carries
        // its objects as an array of byte strings.
        po::nv::message row;
        row.setU32(po::nv::TYPE_U32 | po::nv::STD_ID, id);
        po::byte_vector bytes;
        row.flatten(bytes);
        objects.push_back(bytes);
    }
    // No page key is set, so the loader takes this answer as the last one and sends a single
    // request for each map.
    po::nv::message answer;
    answer.setMessageArray(po::nv::TYPE_MESSAGE_ARRAY | po::nv::STD_OBJS, objects);
    po::byte_vector bytes;
    answer.flatten(bytes);
    if (bytes.size() <= capacity)
        memcpy(reply, &bytes[0], bytes.size());
    return static_cast<unsigned int>(bytes.size());
}

TEST(OlderStandin, CombinedMapShowsBothMapsAndHoldsThem)
{
    quenlib_older_test_reset();
    const unsigned int first[] = {88, 1, OLDER_PATH_END}, second[] = {88, 2, OLDER_PATH_END};
    po::IObjectMap* a = po::createObjectMap(makeIdRow, first, false);
    po::IObjectMap* b = po::createObjectMap(makeIdRow, second, false);
    ASSERT_TRUE(a && b);
    a->acquire();
    b->acquire();
    po::IObjectMap* both = po::createCombinedMap(a, b);
    ASSERT_NE(both, nullptr);
    both->acquire();
    // Without a second source there is no combined map. The attempt still appears in the
    // recording, as the line that ends in "null -> null".
    EXPECT_EQ(po::createCombinedMap(a, nullptr), nullptr);
    quenlib_older_test_set_reply_source(answerRowsByPath);
    // Two rows from 88,1 and one from 88,2 make 3. If the view loaded rows of its own, the sum
    // would be higher.
    EXPECT_EQ(quenlib_older_test_load(), 3) << "the combined map asks the device for nothing";
    // Its sources let go by the plug-in: the view keeps them.
    a->release();
    b->release();
    std::vector<unsigned int> shown;
    // The view lists the rows of its first source and then those of the second, so the index runs
    // on across them: 0 and 1 are the rows of 88,1 and 2 is the row of 88,2.
    for (unsigned int i = 0; i < both->count(); ++i)
        shown.push_back(both->objectAt(i)->getID());
    EXPECT_EQ(shown, (std::vector<unsigned int>{1, 2, 5}));
    // The index just past the last row gives null instead of reading beyond the sources.
    EXPECT_EQ(both->objectAt(3), nullptr);
    EXPECT_NE(both->objectById(5), nullptr);
    EXPECT_EQ(both->objectById(3), nullptr);
    EXPECT_EQ(dump(), "map 88,1 flag=0\nmap 88,2 flag=0\ncombined-map 88,1 88,2\ncombined-map 88,1 null -> null\n");
    both->release();
    quenlib_older_test_set_reply_source(nullptr);
    quenlib_older_test_reset();
}

// An object with a member of every kind, packed as the plug-in's classes
// pack theirs.
struct Record {
    uint32_t number = 0;
    uint32_t scaled = 0;
    // Holds the opposite of what the device sends: the field is STD_DISABLED, so a true there
    // becomes 0 here.
    uint8_t enabled = 0;
    uint8_t flag = 0;
    po::string text;
    po::byte_vector raw;
    po::vector<uint32_t> array;
    uint32_t pair[2] = {0, 0};
    // Has the shape of a pair, but the packer gives a key to its first number only; the second
    // stays out of the record.
    uint32_t firstOnly[2] = {0, 0};
    uint64_t big = 0;
    uint32_t readOnly = 0;
    uint32_t status = 0;
    po::string statusText;
};

po::IPacker* recordPacker()
{
    // This record only lends its layout. memberOf relates the address of a member to the start of
    // the object, and the packer later applies that to other records, so it does not matter that
    // this one is gone when the function returns.
    Record r;
    po::IPacker* p = po::createPacker();
    // The reference taken here passes to the caller, who has to release the packer.
    p->acquire();
    auto m = [&](const void* place, const po::member_type* type) { return po::memberOf(&r, place, type); };
    p->addField(po::fldNumber(m(&r.number, po::mbr_type_generic(4)), 1), po::ROLE_ORDINARY);
    // The factor 10 applies on the way in and is undone on the way out: a 7 from the device is
    // held as 70 and packed as 7 again.
    p->addField(po::fldNumber(m(&r.scaled, po::mbr_type_generic(4)), 2, 10), po::ROLE_ORDINARY);
    p->addField(po::fldInvBool(m(&r.enabled, po::mbr_type_generic(1)), po::nv::STD_DISABLED), po::ROLE_DISABLED);
    p->addField(po::fldBool(m(&r.flag, po::mbr_type_generic(1)), 3), po::ROLE_ORDINARY);
    p->addField(po::fldString(m(&r.text, po::mbr_type_string()), po::nv::STD_DESCR), po::ROLE_COMMENT);
    p->addField(po::fldRaw(m(&r.raw, po::mbr_type_Raw()), 4), po::ROLE_ORDINARY);
    p->addField(po::fldArray(m(&r.array, po::mbr_type_Array()), 5), po::ROLE_ORDINARY);
    p->addField(po::fldNumberPair(m(&r.pair, po::mbr_type_NumberPair()), 6, 7), po::ROLE_ORDINARY);
    // 0xFFFFFFFF in place of the second key means there is none, so only key 8 is read and
    // written.
    p->addField(po::fldNumberPair(m(&r.firstOnly, po::mbr_type_NumberPair()), 8, 0xFFFFFFFF), po::ROLE_ORDINARY);
    p->addField(po::fldBigNumber(m(&r.big, po::mbr_type_generic(8)), 9), po::ROLE_ORDINARY);
    // Fields added as read-only are filled when a record is unpacked and left out when one is
    // packed.
    p->addReadOnlyField(po::fldNumber(m(&r.readOnly, po::mbr_type_generic(4)), 10), po::ROLE_ORDINARY);
    // The last argument is the value the member falls back to when the record lacks the key. A
    // plain field, as in the line above, keeps what it held.
    p->addReadOnlyField(po::fldRstNumber(m(&r.status, po::mbr_type_generic(4)), 11, 5), po::ROLE_ORDINARY);
    p->addReadOnlyField(po::fldRstString(m(&r.statusText, po::mbr_type_string()), 12), po::ROLE_ORDINARY);
    return p;
}

po::nv::message deviceRecord()
{
    po::nv::message d;
    // The setters take whole keys, with the type in the upper bits, while the field functions of
    // the packer take the bare number and add the type themselves. Field 1 as a u32 is 0x08000001,
    // and field 10 is 0x0800000A.
    d.setU32(0x08000001, 11);
    d.setU32(0x08000002, 7);
    d.setBool(po::nv::STD_DISABLED, true);
    d.setBool(0x00000003, true);
    d.setString(0x20000000 | po::nv::STD_DESCR, po::string("note"));
    po::byte_vector raw;
    raw.push_back(0xAB);
    d.setRaw(0x30000004, raw);
    po::vector<uint32_t> array;
    array.push_back(13);
    array.push_back(14);
    d.setU32Array(0x88000005, array);
    d.setU32(0x08000006, 15);
    d.setU32(0x08000007, 16);
    d.setU32(0x08000008, 17);
    // The value needs more than 32 bits, so a packer that handled it as a u32 would lose its upper
    // part and fail the comparison.
    d.setU64(0x10000009, 0x1800000018ull);
    d.setU32(0x0800000A, 19);
    d.setU32(0x0800000B, 20);
    d.setString(0x2000000C, po::string("up"));
    return d;
}

// Works in two calls like dump(), but reads something else: the panes as they stand now and not
// the calls made so far. Once the frame is closed the text is empty, whatever was built before.
std::string paneDump()
{
    std::string t(quenlib_older_test_pane_dump(nullptr, 0) + 1, '\0');
    quenlib_older_test_pane_dump(&t[0], static_cast<unsigned int>(t.size()));
    t.pop_back();
    return t;
}

// A listener that counts its calls and notes its end.
struct Heard : po::Counted<po::IPaneListener> {
    // Both pointers lead to variables of the test that have to outlive the listener: closing the
    // frame first calls it and then destroys it, and each step writes through one of them.
    int* calls;
    bool* gone;
    Heard(int* calls, bool* gone) : calls(calls), gone(gone) {}
    ~Heard() override { *gone = true; }
    void onPaneEvent() override { ++*calls; }
};

struct Pressed : po::Counted<po::IEventListener> {
    std::vector<std::string>* log;
    explicit Pressed(std::vector<std::string>* log) : log(log) {}
    void onEvent(po::IEvent* event) override
    {
        // One listener class serves buttons and tables. A button press brings an event without a
        // row, while a row opened in a table is logged by its id, such as "row 5".
        po::IObject* row = event->row();
        log->push_back(row ? "row " + std::to_string(row->getID()) : std::string("button"));
    }
};

// The panes a plug-in's own window builds: the frame shows an MDI pane
// with its toolbar and content until it is closed; then the destroy
// listeners hear it once and every pane goes. A table takes a saved
// layout only when it fits its columns.
TEST(OlderStandin, PanesRecordWhatWasBuiltAndGoWithTheirFrame)
{
    quenlib_older_test_reset();
    int destroyed = 0, activated = 0;
    bool destroyGone = false, activateGone = false;
    std::vector<std::string> log;

    po::IMDIPane* pane = po::createMDIPane(nullptr, "Tool <wlan1>", nullptr, 0, 0);
    ASSERT_NE(pane, nullptr);
    po::IPaneWindow* window = po::paneWindow(pane);
    ASSERT_NE(window, nullptr);
    // The test keeps no reference to the listeners it makes, so the window's is the only one. That
    // is why their end, seen through the flags, shows that the window let go of them.
    window->addDestroyListener(new Heard(&destroyed, &destroyGone));
    window->addActivateListener(new Heard(&activated, &activateGone));
    po::IToolbar* toolbar = po::createToolbar(pane, true);
    toolbar->setInsets(5, 4, 3, 3);
    pane->setToolbar(toolbar);
    toolbar->addButton(0, "Start");
    toolbar->setListener(0, new Pressed(&log));
    toolbar->layOut(0);
    toolbar->addSeparator(3);
    toolbar->addButton(4, "Connect");
    // The id 4 is already taken, so this button is refused: the first one keeps its place and
    // text, and the pane dump shows a line "refused button 4".
    toolbar->addButton(4, "Again");
    po::ITablePane* table = po::createTablePane(pane, false);
    table->setInsets(4, 4, 0, 3);
    pane->setContent(po::paneWindow(table));
    // Needed only as a base for member positions, like the local record in recordPacker; no row is
    // ever read from it.
    po::Interface i;
    table->addColumn(po::colString(po::memberOf(&i, &i.name, po::mbr_type_string())), "Name", 100);
    table->addColumn(po::colNumber(po::memberOf(&i, &i.mtu, po::mbr_type_generic(4)), 10), "MTU", 40);
    table->setOpenListener(new Pressed(&log));

    // A layout that does not fit is refused whole.
    const struct {
        // The table has two columns, 0 and 1, and an order entry is a column number with 0x80
        // added for the "-" direction, so 0x81 is "1-". Only the first layout fits. The others
        // have too few, too many or no widths, and orders that name a missing column 2, name
        // column 1 twice, or hold 0x100, which is no column although its low byte is 0.
        std::vector<unsigned int> widths, order;
    } layouts[] = {{{80, 30}, {0x81, 0}}, {{10}, {2}}, {{10, 20, 30}, {1, 0x81}}, {{}, {0x100}}};
    for (const auto& l : layouts) {
        po::vector<unsigned int> w, o;
        for (unsigned int x : l.widths)
            w.push_back(x);
        for (unsigned int x : l.order)
            o.push_back(x);
        // Widths and order are judged separately, each by its own call, so the three bad layouts
        // leave six "refused" lines. The accepted one leaves no line and shows only in the pane
        // dump.
        table->setColumnWidths(w);
        table->setSortOrder(o);
    }
    // Reading back after the refused layouts shows that none of them changed a part of the first
    // one.
    po::vector<unsigned int> widths, order;
    table->columnWidths(widths);
    table->sortOrder(order);
    EXPECT_EQ(std::vector<unsigned int>(widths.begin(), widths.end()), (std::vector<unsigned int>{80, 30}));
    EXPECT_EQ(std::vector<unsigned int>(order.begin(), order.end()), (std::vector<unsigned int>{0x81, 0}));

    window->setTitle("Tool <wlan1> (running)");
    EXPECT_EQ(paneDump(), "pane \"Tool <wlan1> (running)\" icon=none 0,0 destroy-listeners=1 activate-listeners=1\n"
                          "  toolbar flat=1 insets 5,4,3,3\n"
                          "    button 0 \"Start\"\n"
                          "    lay-out 0\n"
                          "    separator 3\n"
                          "    button 4 \"Connect\" no-listener\n"
                          "    refused button 4\n"
                          "  table flag=0 insets 4,4,0,3 rows=none open\n"
                          "    column \"Name\" 80\n"
                          "    column \"MTU\" 30\n"
                          "    sort 1- 0+\n");
    EXPECT_EQ(dump(),
              "table-widths refused\ntable-sort refused\ntable-widths refused\n"
              "table-sort refused\ntable-widths refused\ntable-sort refused\npane-title \"Tool <wlan1> (running)\"\n");

    // The result counts the listeners reached: 1 for "Start", and 0 for "Connect", which is found
    // but has no listener. The table's open listener writes to the same log, so the single entry
    // "button" also shows that it was not called.
    EXPECT_EQ(quenlib_older_test_pane_press("Start"), 1);
    EXPECT_EQ(quenlib_older_test_pane_press("Connect"), 0) << "a button without a listener";
    EXPECT_EQ(quenlib_older_test_pane_open_row(0), 0) << "no rows";
    EXPECT_EQ(log, std::vector<std::string>{"button"});
    EXPECT_EQ(quenlib_older_test_pane_activate(), 1);
    EXPECT_EQ(activated, 1);

    // The frame holds the pane and the pane its parts: when the plug-in
    // has let go, closing the window tells the destroy listener once and
    // ends every pane and listener.
    EXPECT_EQ(quenlib_older_test_panes(), 1);
    // After this call `pane`, `window`, `toolbar` and `table` all dangle, because the test holds
    // no reference to any of them. The second close finds no pane and answers 0, and the destroy
    // listener is not called again.
    EXPECT_EQ(quenlib_older_test_pane_close(), 1);
    EXPECT_EQ(quenlib_older_test_pane_close(), 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(destroyGone);
    EXPECT_TRUE(activateGone);
    EXPECT_EQ(quenlib_older_test_panes(), 0);
    EXPECT_EQ(paneDump(), "");

    // Tabs of framed tables; a tab without a window is refused.
    po::IMDIPane* second = po::createMDIPane(nullptr, "Tabs", nullptr, 1, 2);
    // Each part is created with the pane it will sit in as parent, from the outside in, and is
    // attached from the inside out by setCenter, addTab and setContent.
    po::ITabbedPane* tabs = po::createTabbedPane(second);
    po::IFramedPane* framed = po::createFramedPane(tabs, "Rates");
    po::ITablePane* inner = po::createTablePane(framed, true);
    inner->setFlag(1);
    inner->setSecond(0xFFFFFFFF, 0);
    framed->setCenter(po::paneWindow(inner));
    tabs->addTab("Rates", po::paneWindow(framed));
    // There is no window to show, so the tab is refused, and the pane dump below lists only
    // "Rates".
    tabs->addTab("None", nullptr);
    second->setContent(po::paneWindow(tabs));
    EXPECT_EQ(paneDump(), "pane \"Tabs\" icon=none 1,2 destroy-listeners=0 activate-listeners=0\n"
                          "  tabbed\n"
                          "    tab \"Rates\"\n"
                          "      framed \"Rates\"\n"
                          "        table flag=1 insets 0,0,0,0 rows=none pane-flag=1 second=4294967295,0\n");
    EXPECT_EQ(quenlib_older_test_pane_select(nullptr, 0), 0) << "no table of its own";
    // This reference lets the framed pane outlive its frame, so that its count can be read after
    // the close. A count of 1 means that only the test's reference is left.
    framed->acquire();
    EXPECT_EQ(quenlib_older_test_pane_close(), 1);
    EXPECT_EQ(framed->getRefcnt(), 1) << "the tabs let go of the framed pane";
    framed->release();

    // Without panes the factory answers null.
    quenlib_older_test_set_no_panes(1);
    EXPECT_EQ(po::createMDIPane(nullptr, "x", nullptr, 0, 0), nullptr);
    quenlib_older_test_reset();
}

TEST(OlderPacker, RoundTripsReadWriteFieldsOnly)
{
    po::IPacker* p = recordPacker();
    Record r;
    p->unpack(deviceRecord(), &r);
    EXPECT_EQ(r.number, 11u);
    EXPECT_EQ(r.scaled, 70u) << "the member holds the device's value times the factor";
    EXPECT_EQ(r.enabled, 0) << "STD_DISABLED set: not enabled";
    EXPECT_EQ(r.flag, 1);
    EXPECT_STREQ(r.text.c_str(), "note");
    EXPECT_EQ(r.array.size(), 2u);
    EXPECT_EQ(r.pair[1], 16u);
    EXPECT_EQ(r.firstOnly[0], 17u);
    EXPECT_EQ(r.big, 0x1800000018ull);
    EXPECT_EQ(r.readOnly, 19u);
    EXPECT_EQ(r.status, 20u);

    // Packed: exactly the read-write fields, in device form.
    po::nv::message packed;
    // Packing undoes what unpacking did: 70 is divided back to 7 and the cleared `enabled` becomes
    // a true STD_DISABLED. The result can therefore be compared with the device's own record, less
    // the three read-only fields.
    p->pack(&r, packed);
    po::nv::message expected = deviceRecord();
    expected.removeU32(0x0800000A);
    expected.removeU32(0x0800000B);
    expected.removeField(0x2000000C);
    EXPECT_TRUE(packed.equals(expected));

    // Unpacking again gives the same record; a reply without the status
    // fields resets them (to the default 5 and empty), the others stay.
    Record again;
    p->unpack(packed, &again);
    EXPECT_EQ(again.scaled, r.scaled);
    EXPECT_EQ(again.enabled, r.enabled);
    EXPECT_EQ(again.big, r.big);
    p->unpack(po::nv::message(), &r);
    EXPECT_EQ(r.status, 5u);
    EXPECT_STREQ(r.statusText.c_str(), "");
    EXPECT_EQ(r.number, 11u);
    EXPECT_EQ(r.readOnly, 19u);
    p->release();
}

// Many single values (u64, text, raw) beside u32s: the packer finds their
// nodes with one walk of the record's list and writes them in place, so
// every key still ends with one node holding the member's value, whatever
// the record held before.
const unsigned BIGS = 40;
// Mixes kinds of values under many keys. There are four numbers because widePacker adds one beside
// every tenth u64, at 0, 10, 20 and 30.
struct Wide {
    uint64_t bigs[BIGS];
    po::string texts[3];
    po::byte_vector raw;
    uint32_t numbers[4];
};

po::IPacker* widePacker()
{
    Wide w;
    po::IPacker* p = po::createPacker();
    p->acquire();
    auto m = [&](const void* place, const po::member_type* type) { return po::memberOf(&w, place, type); };
    // The kinds are interleaved on purpose, so that u32 fields fall between the u64 ones. Each
    // kind has its own range of numbers from 0x100, 0x200, 0x300 and 0x400, which keeps the keys
    // apart.
    for (unsigned k = 0; k < BIGS; ++k) {
        p->addField(po::fldBigNumber(m(&w.bigs[k], po::mbr_type_generic(8)), 0x100 + k), po::ROLE_ORDINARY);
        if (k % 10 == 0)
            p->addField(po::fldNumber(m(&w.numbers[k / 10], po::mbr_type_generic(4)), 0x200 + k), po::ROLE_ORDINARY);
    }
    for (unsigned k = 0; k < 3; ++k)
        p->addField(po::fldString(m(&w.texts[k], po::mbr_type_string()), 0x300 + k), po::ROLE_ORDINARY);
    p->addField(po::fldRaw(m(&w.raw, po::mbr_type_Raw()), 0x400), po::ROLE_ORDINARY);
    return p;
}

void fillWide(Wide& w, uint64_t seed)
{
    // The seed goes into the upper half and the index into the lower, so a value that is cut short
    // or lands in the wrong member shows. Seed 7 and index 2 give 0x700000002AB.
    for (unsigned k = 0; k < BIGS; ++k)
        w.bigs[k] = (seed << 40) | (uint64_t(k) << 8) | 0xAB;
    for (unsigned k = 0; k < 3; ++k)
        w.texts[k] = po::string(("text " + std::to_string(seed * 10 + k)).c_str());
    // The raw value is appended to, so it is cleared first; filling the same object twice would
    // otherwise leave two bytes.
    w.raw.clear();
    w.raw.push_back(static_cast<unsigned char>(seed));
    for (unsigned k = 0; k < 4; ++k)
        w.numbers[k] = static_cast<uint32_t>(seed * 100 + k);
}

// The record the fields of `w` make through the record's own setters.
po::nv::message wideRecord(const Wide& w)
{
    // Built without the packer, so it can serve as an independent measure of what the packer
    // writes.
    po::nv::message r;
    for (unsigned k = 0; k < BIGS; ++k) {
        r.setU64(po::nv::TYPE_U64 | (0x100 + k), w.bigs[k]);
        if (k % 10 == 0)
            r.setU32(po::nv::TYPE_U32 | (0x200 + k), w.numbers[k / 10]);
    }
    for (unsigned k = 0; k < 3; ++k)
        r.setString(po::nv::TYPE_STRING | (0x300 + k), w.texts[k]);
    r.setRaw(po::nv::TYPE_RAW | 0x400, w.raw);
    return r;
}

TEST(OlderPacker, SingleValuesKeepOneNodePerKey)
{
    po::IPacker* p = widePacker();
    Wide now, before;
    fillWide(now, 7);
    fillWide(before, 3);
    const po::nv::message expected = wideRecord(now);

    struct Case {
        const char* name;
        bool keysPresent; // the record holds every key with other values
        unsigned extra;   // single values of other keys in the record
        bool shared;      // another handle shares the record's body
    } cases[] = {
        {"new record", false, 0, false},
        {"kept record", true, 0, false},
        {"kept record among other values", true, 5, false},
        {"new keys among other values", false, 5, false},
        {"shared kept record", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        po::nv::message record = c.keysPresent ? wideRecord(before) : po::nv::message();
        for (unsigned k = 0; k < c.extra; ++k)
            record.setU64(po::nv::TYPE_U64 | (0x500 + k), k);
        // Copying a record shares its body. `other` is the second handle that the shared case
        // needs, while `otherBefore` is detached into a body of its own and keeps the old contents
        // for comparison.
        po::nv::message other = record;
        po::nv::message otherBefore = record;
        otherBefore.detach();
        // In the other cases the second handle is dropped, so that `record` is alone with its body
        // when it is packed.
        if (!c.shared)
            other = po::nv::message();

        p->pack(&now, record);

        // `want` starts as a handle on the body of `expected`, and adding the extra values has to
        // give it a body of its own. Later cases rely on that, as `expected` must not collect the
        // extras of earlier ones.
        po::nv::message want = expected;
        for (unsigned k = 0; k < c.extra; ++k)
            want.setU64(po::nv::TYPE_U64 | (0x500 + k), k);
        EXPECT_TRUE(record.equals(want));
        // Equal values alone might hide a key that is stored twice. There are 48 keys, from 40
        // u64, 4 u32, 3 texts and 1 raw, plus the extras, so a record with five others must have
        // 53 fields.
        EXPECT_EQ(record.fieldCount(), want.fieldCount()) << "one node per key";
        if (c.shared) {
            EXPECT_TRUE(other.equals(otherBefore)) << "the other handle's body is not written";
        }

        // Filled from a third seed, so a member that unpacking misses keeps a value that differs
        // from the expected one.
        Wide back;
        fillWide(back, 1);
        p->unpack(record, &back);
        for (unsigned k = 0; k < BIGS; ++k)
            ASSERT_EQ(back.bigs[k], now.bigs[k]) << k;
        for (unsigned k = 0; k < 3; ++k)
            EXPECT_STREQ(back.texts[k].c_str(), now.texts[k].c_str());
        ASSERT_EQ(back.raw.size(), 1u);
        EXPECT_EQ(back.raw[0], now.raw[0]);
    }
    p->release();
}

// A field a plug-in brings, writing a u64 key through the record: the
// stand-in's fields after it see its node and do not add a second one.
class RecordWriter : public po::Counted<po::IFieldPacker> {
public:
    // Takes the whole key with its type bits, unlike the field functions, which are given the bare
    // number.
    explicit RecordWriter(uint32_t key) : key(key) {}
    // 0xEEEE is a value no member holds, so finding it in the packed record would mean that a
    // later field of the same key did not overwrite it.
    void pack(const void*, po::nv::message& record) override { record.setU64(key, 0xEEEE); }
    void unpack(const po::nv::message&, void*) override {}

private:
    uint32_t key;
};

TEST(OlderPacker, SharedKeysAndPluginFields)
{
    struct Pair {
        uint64_t first = 0, second = 0;
        po::string text;
        po::string resetText;
    } pair;
    po::IPacker* p = po::createPacker();
    p->acquire();
    auto m = [&](const void* place, const po::member_type* type) { return po::memberOf(&pair, place, type); };
    // Two members of one key, and a plug-in field writing the key of a text
    // field packed after it and of a u64 field packed before it.
    p->addField(po::fldBigNumber(m(&pair.first, po::mbr_type_generic(8)), 1), po::ROLE_ORDINARY);
    p->addField(new RecordWriter(po::nv::TYPE_U64 | 1), po::ROLE_ORDINARY);
    p->addField(po::fldBigNumber(m(&pair.second, po::mbr_type_generic(8)), 1), po::ROLE_ORDINARY);
    p->addField(new RecordWriter(po::nv::TYPE_U64 | 2), po::ROLE_ORDINARY);
    p->addField(po::fldBigNumber(m(&pair.second, po::mbr_type_generic(8)), 2), po::ROLE_ORDINARY);
    p->addField(po::fldString(m(&pair.text, po::mbr_type_string()), 3), po::ROLE_ORDINARY);
    p->addReadOnlyField(po::fldRstString(m(&pair.resetText, po::mbr_type_string()), 4), po::ROLE_ORDINARY);

    pair.first = 11;
    pair.second = 22;
    pair.text = po::string("x");
    po::nv::message record;
    // Fields are written in the order they were added. Key 1 goes from 11 to 0xEEEE to 22, key 2
    // from 0xEEEE to 22, and key 3 gets the text. Key 4 belongs to a read-only field and is not
    // written, which leaves three.
    p->pack(&pair, record);
    EXPECT_EQ(record.fieldCount(), 3u) << "keys 1, 2 and 3 once each";
    EXPECT_EQ(record.getU64(po::nv::TYPE_U64 | 1, 0), 22u) << "the last field of a key wins";
    EXPECT_EQ(record.getU64(po::nv::TYPE_U64 | 2, 0), 22u) << "the stand-in's field after the plug-in's";

    // Unpacking: both members of key 1 take its value; the absent text of
    // the resetting field is emptied, the other absent one kept.
    pair.first = pair.second = 0;
    pair.resetText = po::string("stale");
    record.setU64(po::nv::TYPE_U64 | 1, 5);
    record.removeField(po::nv::TYPE_U64 | 2);
    record.removeField(po::nv::TYPE_STRING | 3);
    // `second` is bound to key 1 and to key 2. Key 1 gives it 5, and the missing key 2 then leaves
    // that 5 alone instead of setting it to 0.
    p->unpack(record, &pair);
    EXPECT_EQ(pair.first, 5u);
    EXPECT_EQ(pair.second, 5u);
    EXPECT_STREQ(pair.text.c_str(), "x");
    EXPECT_STREQ(pair.resetText.c_str(), "");
    p->release();
}

// A row of the per-rate and tool tables: a rate code, a signed value and
// a usage in tenths of a per cent.
struct RateCells {
    uint32_t rate = 3;
    int32_t value = -60;
    uint32_t usage = 0;
    po::string name;
};

class RateNames : public po::Counted<po::IEnum> {
public:
    void getValues(po::vector<unsigned int>& values) override
    {
        values.clear();
        values.push_back(3);
    }
    bool getName(unsigned int value, po::string& name) override
    {
        // For an unknown value the answer is false and `name` is left untouched. The column then
        // shows the number itself, as the case with 7 expects.
        if (value != 3)
            return false;
        name = "11Mbps";
        return true;
    }
    po::string getDescription(unsigned int) override { return po::string(); }
    void addListener(po::IEnumListener*) override {}
    void removeListener(po::IEnumListener*) override {}
};

TEST(OlderColumns, CellsAndBars)
{
    RateCells r;
    auto m = [&](const void* place, const po::member_type* type) { return po::memberOf(&r, place, type); };
    const po::member rate = m(&r.rate, po::mbr_type_generic(4)), value = m(&r.value, po::mbr_type_generic(4)),
                     usage = m(&r.usage, po::mbr_type_generic(4));
    // The test holds a reference of its own, so the names survive the columns that use them and
    // the count can be read at the end.
    RateNames* names = new RateNames;
    names->acquire();
    struct Case {
        const char* name;
        // All columns are made before the first case runs, and each lives only through its own
        // turn, where it is acquired, read and released. A postfix column carries the column it
        // wraps with it.
        po::IColumn* column;
        uint32_t rate;
        int32_t value;
        uint32_t usage;
        const char* text;
        // -1 means the column has no bar. Otherwise it is the place between the bounds in
        // thousandths, held to 0 to 1000: -5 between -100 and 0 gives 95 of 100, so 950, and 5000
        // with an upper bound of 1000 stays at 1000. Bounds without a span, or reversed, give 0.
        // The widest bounds span 4294967295, more than 32 bits hold, so the calculation needs a
        // wider type to reach 500.
        int bar;
    } cases[] = {
        {"enum, named", po::colEnum(rate, names), 3, 0, 0, "11Mbps", -1},
        {"enum, unnamed", po::colEnum(rate, names), 7, 0, 0, "7", -1},
        {"integer with postfix", po::colPostfix(po::colInteger(value), "dBm"), 0, -7, 0, "-7dBm", -1},
        {"number, hexadecimal", po::colNumber(rate, 16), 0x2f, 0, 0, "2f", -1},
        {"number, decimal", po::colNumber(rate, 10), 4000000000u, 0, 0, "4000000000", -1},
        {"text", po::colString(m(&r.name, po::mbr_type_string())), 0, 0, 0, "ap", -1},
        // A strength tab's bounds leave no span: the bar stays empty.
        {"strength, no span", po::colRatio(value, 1, 100, 100), 0, -60, 0, "-60", 0},
        {"strength, no span, at the bound", po::colRatio(value, 1, 100, 100), 0, 100, 0, "100", 0},
        {"strength, reversed bounds", po::colRatio(value, 1, 100, -100), 0, 0, 0, "0", 0},
        {"usage in tenths", po::colRatio(usage, 10, 0, 1000), 0, 0, 425, "42.5", 425},
        {"usage, full", po::colRatio(usage, 10, 0, 1000), 0, 0, 1000, "100.0", 1000},
        {"usage past the upper bound", po::colRatio(usage, 10, 0, 1000), 0, 0, 5000, "500.0", 1000},
        {"below the lower bound", po::colRatio(value, 1, -100, 0), 0, -120, 0, "-120", 0},
        {"widest bounds", po::colRatio(value, 1, INT32_MIN, INT32_MAX), 0, 0, 0, "0", 500},
        {"negative tenths", po::colRatio(value, 100, -100, 0), 0, -5, 0, "-0.05", 950},
        {"ratio with postfix keeps its bar", po::colPostfix(po::colRatio(usage, 10, 0, 1000), "%"), 0, 0, 500, "50.0%",
         500},
    };
    r.name = "ap";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.column->acquire();
        // The columns know only the position of their member, so the same row is refilled for
        // every case and passed in anew.
        r.rate = c.rate;
        r.value = c.value;
        r.usage = c.usage;
        EXPECT_STREQ(c.column->cellText(&r).c_str(), c.text);
        EXPECT_EQ(c.column->barPerMille(&r), c.bar);
        c.column->release();
    }
    EXPECT_EQ(names->getRefcnt(), 1) << "released columns gave their enumeration back";
    names->release();

    // A fixed enumeration: its values in list order, up to the entry
    // without a name; the first entry of a value names it.
    const po::MapEntry modes[] = {{0, "station"}, {6, "station wds"}, {1, "ap bridge"},
                                  {6, "later"},   {9, nullptr},       {7, "after the end"}};
    // Four entries come before the one without a name: 0, 6, 1 and 6 again. getValues lists the 6
    // twice, while getName(6) stops at the first and gives "station wds". The entry for 7 lies
    // behind the end and is not reached.
    po::IEnum* fixed = po::createEnum(modes);
    fixed->acquire();
    po::vector<unsigned int> values;
    values.push_back(42);
    fixed->getValues(values);
    ASSERT_EQ(values.size(), 4u) << "the list replaces what was there";
    EXPECT_EQ(values[1], 6u);
    po::string name;
    EXPECT_TRUE(fixed->getName(6, name));
    EXPECT_STREQ(name.c_str(), "station wds");
    EXPECT_FALSE(fixed->getName(7, name)) << "past the end";
    EXPECT_FALSE(fixed->getName(9, name)) << "the end entry names nothing";
    EXPECT_STREQ(fixed->getDescription(1).c_str(), "ap bridge");
    fixed->release();
}

struct Card : po::Interface {
    bool* gone;
    explicit Card(bool* gone) : gone(gone) {}
    ~Card() override { *gone = true; }
};

TEST(OlderInterface, CountsOwnerAndGenericFields)
{
    bool cardGone = false, ownerGone = false;
    Card* card = new Card(&cardGone);
    Owner* owner = new Owner(&ownerGone);
    card->acquire();
    // The second reference makes the first release at the end a harmless one, so the test can see
    // the card survive 2 to 1 and end at 1 to 0.
    card->acquire();
    card->setOwner(owner);
    // The test never acquires the owner, so the card's reference is the only one. Setting the same
    // owner again must neither destroy it nor count it twice, as a second reference would keep it
    // alive after the card is gone.
    card->setOwner(owner);
    EXPECT_EQ(owner->getRefcnt(), 1) << "the same owner twice keeps one reference";
    card->setID(7);
    EXPECT_EQ(card->getID(), 7u);
    EXPECT_EQ(card->getParentId(), 0xFFFFFFFFu);

    // The generic fields: STD_DISABLED inverted both ways, the type number
    // read-only.
    po::nv::message device;
    device.setString(0x20000001, po::string("wlan1"));
    device.setU32(0x08000002, 35);
    device.setU32(0x08000003, 1500);
    device.setU32(0x08000004, 1);
    device.setU32(0x08000005, 0);
    device.setU32(0x08000006, 2);
    device.setBool(po::nv::STD_DISABLED, true);
    device.setString(0x20000000 | po::nv::STD_DESCR, po::string("c"));
    // The packer comes from the card itself but still has to be told which object to fill or read,
    // because it works on member positions and not on one particular object.
    card->getPacker()->unpack(device, card);
    EXPECT_STREQ(card->getName().c_str(), "wlan1");
    EXPECT_EQ(card->getType(), 35u);
    EXPECT_EQ(card->enabled, 0);
    po::nv::message packed;
    card->getPacker()->pack(card, packed);
    // The type number was read into the card but is not packed, so it is taken out of the device's
    // record before the two are compared. Everything else, the inverted flag included, has to come
    // back as it was sent.
    device.removeU32(0x08000002);
    EXPECT_TRUE(packed.equals(device));

    card->release();
    EXPECT_FALSE(cardGone);
    card->release();
    EXPECT_TRUE(cardGone);
    EXPECT_TRUE(ownerGone) << "the interface released its owner";
}

} // namespace
