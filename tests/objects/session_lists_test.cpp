// Lists of device tables against the maps of the session that uses them:
// slots and lists made before a map registers, or in an earlier session,
// answer from the maps registered now.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/container_registry.h"
#include "foundation/predicate.h"
#include "gen/slots/slot.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/typed_record.h"
#include "tests/support/std_text.h"
#include "views/address_spec.h"
#include "kwt/model/enum_event.h"
#include "views/convertor.h"
#include "views/convertor_timers.h"
#include "views/device_tables.h"

namespace {

const uint32_t INTERFACES[2] = {20, 0};
const uint32_t ROUTING_TABLES[2] = {20, 101};

// One session's maps: each subscribes to the device's table at its path,
// rewritten with the names given (ids from 1 on, numbers from 0 on).
class SessionLists : public MapTest {
protected:
    void TearDown() override
    {
        endSession();
        MapTest::TearDown();
    }
    void loadMap(const uint32_t (&at)[2], const std::vector<std::string>& names)
    {
        peer::Path where(at, at + 2);
        peer::Table* table = device->tables.find(where);
        if (!table)
            table = &device->tables.make(where, false);
        table->objects.clear();
        for (uint32_t i = 0; i < names.size(); ++i) {
            nv::message m = itemMessage(names[i].c_str(), i);
            m.set(nv::u32_id(STD_ID), i + 1);
            table->objects.push_back(m);
        }
        table->nextId = static_cast<uint32_t>(names.size()) + 1;
        uint32_t ids[3] = {at[0], at[1], PATH_END};
        Reference<ObjectMap> made(createObjectMap(makeItem, ids, true, 0x80));
        made->subscribe(true);
        while (device->pump() > 0) {
        }
        ASSERT_EQ(names.size(), made->count());
        maps.push_back(made);
    }
    void endSession()
    {
        for (Reference<ObjectMap>& m : maps)
            m->shutdown();
        maps.clear();
    }
    std::vector<Reference<ObjectMap>> maps;
};

std::vector<unsigned int> listed(IEnum* list)
{
    vector<unsigned int> values;
    list->values(values);
    return std::vector<unsigned int>(values.begin(), values.end());
}

// The slots exist before the first session's maps and stay through the
// next: every session shows its own names, and parsing refuses the names of
// a session that has ended.
TEST_F(SessionLists, AddressesNameTheInterfacesAndTablesOfTheCurrentSession)
{
    Typed zoned("{type:'ip6addr', name:'n', id:'a1', ifaceid:'u2'}");
    Typed general("{type:'addr', name:'n', id:'m5', allow:'46vi'}");
    ASSERT_NE(nullptr, zoned.slot("n"));
    ASSERT_NE(nullptr, general.slot("n"));
    IConvertor* zonedText = zoned.slot("n")->convertor();
    IConvertor* generalText = general.slot("n")->convertor();
    void* zonedValue = zoned.record->bytes() + zoned.slot("n")->offset;
    void* generalValue = general.record->bytes() + general.slot("n")->offset;
    generalText->parse(generalValue, string("fe80::1"));
    AddressSpec& spec = general.value<AddressSpec>("n");
    spec.scope = 2;
    spec.routingTable = 1;

    struct Case {
        std::vector<std::string> interfaces, tables;
        const char* zonedShown;
        const char* generalShown;
    };
    const Case sessions[] = {
        {{"ether1", "ether2"}, {"main", "guest"}, "fe80::1%ether2", "fe80::1%ether2@main"},
        {{"wlan1", "wlan2", "wlan3"}, {"red"}, "fe80::1%wlan2", "fe80::1%wlan2@red"},
    };
    const char* previous = nullptr;
    for (const Case& c : sessions) {
        loadMap(INTERFACES, c.interfaces);
        loadMap(ROUTING_TABLES, c.tables);
        // The zoned value: fe80::1 through interface 2.
        zonedText->parse(zonedValue, string("fe80::1%") + string(c.interfaces[1].c_str()));
        EXPECT_EQ(2u, zoned.value<Network6>("n").prefix) << c.zonedShown;
        EXPECT_EQ(c.zonedShown, text(zoned.slot("n")->toString(zoned.record)));
        EXPECT_EQ(c.generalShown, text(general.slot("n")->toString(general.record)));
        EXPECT_TRUE(generalText->validate(string(c.generalShown))) << c.generalShown;
        if (previous) {
            EXPECT_FALSE(zonedText->validate(string(previous))) << previous << " in " << c.zonedShown;
        }
        previous = c.zonedShown;
        endSession();
    }
    // No session: no interface is known by name.
    EXPECT_FALSE(zonedText->validate(string(previous))) << previous;
}

// Even-numbered items.
class EvenNumber : public Predicate {
public:
    explicit EvenNumber(int* deleted) : deleted(deleted) {}
    ~EvenNumber() override { ++*deleted; }
    bool test(const void* value) override
    {
        return value && static_cast<const Item*>(static_cast<const IObject*>(value))->number % 2 == 0;
    }
    int* deleted;
};

class HeardEvents : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

// A filtered list, asked for and listened to before its map exists: it
// follows each session's map, its listener hears the map it answers from,
// and its predicate is deleted once, with the list.
TEST_F(SessionLists, AFilteredListFollowsTheMapOfEachSession)
{
    const uint32_t at[2] = {44, 1};
    uint32_t ids[3] = {at[0], at[1], PATH_END};
    int deleted = 0;
    CEnum* recipe = cenum(mapfilter{ids, new EvenNumber(&deleted)});
    IEnum* list = recipe->getEnum();
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->notifier());
    EXPECT_EQ(std::vector<unsigned int>{}, listed(list));
    Reference<HeardEvents> heard(new HeardEvents);
    list->notifier()->addListener(heard.get());

    struct Case {
        std::vector<std::string> names;
        std::vector<unsigned int> values; // ids of numbers 0, 2, ...
        const char* nameOfFirst;
    };
    const Case sessions[] = {
        {{"a", "b", "c", "d"}, {1, 3}, "a"},
        {{"x", "y", "z"}, {1, 3}, "x"},
        {{"solo"}, {1}, "solo"},
    };
    for (const Case& c : sessions) {
        loadMap(at, c.names);
        EXPECT_EQ(c.values, listed(list)) << c.nameOfFirst;
        string name;
        EXPECT_TRUE(list->name(1, &name)) << c.nameOfFirst;
        EXPECT_EQ(c.nameOfFirst, text(name));
        // The list answers from this map now: its reload reaches the
        // listener.
        const int before = heard->count;
        maps.back()->reload();
        while (device->pump() > 0) {
        }
        EXPECT_GT(heard->count, before) << c.nameOfFirst;
        endSession();
    }
    EXPECT_EQ(std::vector<unsigned int>{}, listed(list)) << "no map: no objects";
    list->notifier()->removeListener(heard.get());
    EXPECT_EQ(0, deleted);
    delete recipe;
    EXPECT_EQ(1, deleted);
}

// Timers that run only when the case fires them.
class HeldTimers : public ConvertorTimers {
public:
    void start(unsigned int, EventListener* listener) override { pending.push_back(listener); }
    void stop(EventListener* listener) override
    {
        for (auto at = pending.begin(); at != pending.end();)
            at = *at == listener ? pending.erase(at) : at + 1;
    }
    void fire()
    {
        std::vector<EventListener*> due;
        due.swap(pending);
        for (EventListener* l : due)
            l->onEvent(nullptr);
    }
    std::vector<EventListener*> pending;
};

// What a table column hears from its convertor: resets of the whole list
// apart from the map's own events.
class HeardResets : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        IEnumEvent* e = static_cast<IEnumEvent*>(event);
        if (e->getType() == 4 && e->getValue() == 0xFFFFFFFFu)
            ++resets;
        else
            ++others;
    }
    int resets = 0;
    int others = 0;
};

// A link made before its partner map exists, listened to as a table column
// listens to its convertor: it is told when each session's map comes and
// when it goes, from a timer (never while the map is being made), and then
// hears that map's own changes and shows its names.
TEST_F(SessionLists, ALinkMadeBeforeItsMapIsToldWhenTheMapComesAndGoes)
{
    HeldTimers timers;
    ConvertorTimers* previous = setConvertorTimers(&timers);
    const uint32_t at[2] = {44, 2};
    Typed link("{type:'hyperlink', name:'n', id:'u1', path:[44,2]}");
    ASSERT_NE(nullptr, link.slot("n"));
    IConvertor* names = link.slot("n")->convertor();
    ASSERT_NE(nullptr, names->notifier());
    Reference<HeardResets> heard(new HeardResets);
    names->notifier()->addListener(heard.get());
    uint32_t second = 2;
    EXPECT_EQ("unknown", text(names->format(&second)));

    const std::vector<std::string> sessions[] = {{"a", "b"}, {"x", "y", "z"}};
    for (const std::vector<std::string>& partners : sessions) {
        const char* shown = partners[1].c_str();
        loadMap(at, partners);
        EXPECT_EQ(0, heard->resets) << shown << ": told while the map was made";
        timers.fire();
        EXPECT_EQ(1, heard->resets) << shown;
        const int before = heard->others;
        maps.back()->reload();
        while (device->pump() > 0) {
        }
        EXPECT_GT(heard->others, before) << shown << ": the map's own changes";
        EXPECT_EQ(shown, text(names->format(&second)));
        endSession();
        timers.fire();
        EXPECT_EQ(2, heard->resets) << shown << ": the map went";
        EXPECT_EQ("unknown", text(names->format(&second))) << shown;
        heard->resets = 0;
    }
    names->notifier()->removeListener(heard.get());
    setConvertorTimers(previous);
}

} // namespace
