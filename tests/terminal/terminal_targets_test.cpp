// The names behind a remote session's target: an interface's link number
// by its name in place of the text after '%', and an instance's name by its
// number; both read from the device's tables, which the login waits for
// within a bound.
#include "app/terminal/terminal_targets.h"

#include <gtest/gtest.h>
#include <string.h>

#include "api/container/container_registry.h"
#include "tests/objects/map_fixture.h"

namespace {

// Links by name, as a device's interface table would give them.
class FixedLinks : public IInterfaceLinks {
public:
    bool linkOf(const string& name, uint32_t& link) override
    {
        asked.push_back(std::string(name.data(), name.length()));
        if (name == string("ether1"))
            link = 7;
        else if (name == string("lo"))
            link = 0;
        else if (name == string("vlan 2"))
            link = 4294967295u;
        else
            return false;
        return true;
    }
    std::vector<std::string> asked;
};

TEST(InterfaceLinkTest, TheTextAfterThePercentSignBecomesTheLinkOfTheInterfaceItNames)
{
    const struct {
        const char* address;
        const char* sent;
        const char* asked; // the name looked up, or null when none is
    } cases[] = {
        {"fe80::1%ether1", "fe80::1%7", "ether1"},
        {"fe80::1%lo", "fe80::1%0", "lo"},
        {"fe80::1%vlan 2", "fe80::1%4294967295", "vlan 2"},
        {"%ether1", "%7", "ether1"},
        // No interface of that name: the device reads the text itself.
        {"fe80::1%ether9", "fe80::1%ether9", "ether9"},
        {"fe80::1%3", "fe80::1%3", "3"},
        // Only the first '%' separates; the rest is the name.
        {"fe80::1%ether1%x", "fe80::1%ether1%x", "ether1%x"},
        {"fe80::1%", "fe80::1%", nullptr},
        {"10.0.0.1", "10.0.0.1", nullptr},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        FixedLinks links;
        string sent = withInterfaceLink(string(c.address), links);
        EXPECT_EQ(std::string(c.sent), std::string(sent.data(), sent.length())) << c.address;
        std::vector<std::string> asked;
        if (c.asked)
            asked.push_back(c.asked);
        EXPECT_EQ(asked, links.asked) << c.address;
    }
}

// The fixture's items stand for the device's rows: their name is "Name",
// their number "link".
void* itemField(IObject* object, const char* name, unsigned int* kind)
{
    Item* item = static_cast<Item*>(object);
    if (!strcmp(name, "Name")) {
        *kind = SLOT_FIELD_TEXT;
        return &item->name;
    }
    if (!strcmp(name, "link")) {
        *kind = SLOT_FIELD_U32;
        return &item->number;
    }
    return nullptr;
}

class Finished : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

class TerminalTargetsTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        previousLookup = setSlotFieldLookup(itemField);
        done = new Finished();
    }
    void TearDown() override
    {
        if (search)
            search->cancel();
        search = nullptr;
        setSlotFieldLookup(previousLookup);
        MapTest::TearDown();
    }
    void useTable(const uint32_t* at)
    {
        path[0] = at[0];
        path[1] = at[1];
    }
    void addRow(const char* name, uint32_t number, uint32_t id)
    {
        nv::message m = itemMessage(name, number);
        m.set(nv::u32_id(STD_ID), id);
        table().objects.push_back(m);
    }

    SlotFieldLookup previousLookup = nullptr;
    Reference<Finished> done;
    Reference<MapSearch> search;
};

TEST_F(TerminalTargetsTest, TheLoginWaitsForTheInterfaceTableThenSendsTheLink)
{
    useTable(INTERFACE_TABLE_PATH);
    InterfaceLinks links(string("ether2"));
    // No table registered: nothing to wait for, and the name stays.
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    EXPECT_TRUE(search->start());
    EXPECT_EQ(string("fe80::1%ether2"), withInterfaceLink(string("fe80::1%ether2"), links));

    addRow("ether1", 11, 1);
    addRow("ether2", 12, 2);
    makeMap();
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    ASSERT_FALSE(search->start()) << "the table has not loaded yet";
    EXPECT_EQ(0, done->count);
    device->pump();
    EXPECT_EQ(1, done->count);
    EXPECT_EQ(string("fe80::1%12"), withInterfaceLink(string("fe80::1%ether2"), links));
    EXPECT_EQ(0, host.count(5000)) << "the bound goes with the search";

    // Loaded and holding the name: no wait.
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    EXPECT_TRUE(search->start());
    EXPECT_EQ(1, done->count);
}

TEST_F(TerminalTargetsTest, ALoadWithoutTheNameOrASilentDeviceEndsTheWait)
{
    useTable(INTERFACE_TABLE_PATH);
    addRow("ether1", 11, 1);
    makeMap();
    InterfaceLinks links(string("ether7"));

    // The load ends without the name: no need to wait for the bound.
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    ASSERT_FALSE(search->start());
    device->pump();
    EXPECT_EQ(1, done->count);
    EXPECT_EQ(string("fe80::1%ether7"), withInterfaceLink(string("fe80::1%ether7"), links));

    // The device does not answer: the bound ends the wait, once.
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    ASSERT_FALSE(search->start());
    EXPECT_EQ(1, host.fireNow(5000));
    EXPECT_EQ(2, done->count);
    device->pump();
    EXPECT_EQ(2, done->count) << "the late load is nobody's";

    // A cancelled search says nothing.
    search = new MapSearch(INTERFACE_TABLE_PATH, &links, done.get(), 5000);
    ASSERT_FALSE(search->start());
    search->cancel();
    EXPECT_EQ(0, host.count(5000));
    device->pump();
    EXPECT_EQ(2, done->count);
}

TEST_F(TerminalTargetsTest, AnInstanceNameIsFoundByItsNumberOnceAndKept)
{
    const uint32_t* instances = instanceTablePath(string("arm"));
    EXPECT_EQ(109u, instances[0]);
    EXPECT_EQ(112u, instanceTablePath(string("x86"))[0]);
    useTable(instances);
    addRow("router-a", 0, 3);
    addRow("", 0, 4);
    makeMap();
    string name;
    ASSERT_FALSE(knownInstanceName(3, name));

    InstanceNameMatch third(3);
    search = new MapSearch(instances, &third, done.get(), 5000);
    ASSERT_FALSE(search->start());
    device->pump();
    EXPECT_EQ(1, done->count);
    ASSERT_TRUE(knownInstanceName(3, name));
    EXPECT_EQ(string("router-a"), name);

    // An instance without a name, or none of that number, stays unknown.
    for (uint32_t number : {4u, 5u}) {
        InstanceNameMatch other(number);
        search = new MapSearch(instances, &other, done.get(), 5000);
        ASSERT_FALSE(search->start());
        device->pump();
        search = nullptr;
        EXPECT_FALSE(knownInstanceName(number, name)) << number;
    }

    // Kept for the program's run, whatever the table says later.
    map->shutdown();
    map = nullptr;
    ASSERT_TRUE(knownInstanceName(3, name));
    EXPECT_EQ(string("router-a"), name);
}

} // namespace
