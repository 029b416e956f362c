// A map type against the device's tables: the peer's generated descriptor
// set read into services, the device keeping a table for every map type of
// it, and the Interfaces type opening its rows from the in-process device
// (the same table code the device peer runs).
#include <random>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/packer/ipacker.h"
#include "gen/form/iobject_pane.h"
#include "foundation/message_fields.h"
#include "gen/predicate/predicate.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/slot.h"
#include "gen/type/citem.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/form_plan.h"
#include "gen/type/generic_object.h"
#include "gen/type/type_field_lookup.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/generated_tables.h"
#include "tests/support/log_capture.h"
#include "views/convertor.h"
#include "views/slot_ref.h"
#include "tests/support/std_text.h"

namespace {

// What one run of the writer yields. tables and counts describe the text in files, so the three
// belong together: services are read from files and held against tables. files starts with the
// index, and the ticker test takes tables[0] to be the interfaces' table {20, 0}.
struct GeneratedSet {
    std::vector<std::string> files;
    std::vector<peer::TableSpec> tables;
    peer::DescriptorCounts counts;
};

// Builds a set from a seed. The sizes are cut from raw rng() values with %, not drawn through a
// distribution, whose results may differ between standard libraries. The set has count + 1 files,
// the index and count others: generate(1, 6) gives seven.
GeneratedSet generate(uint32_t seed, size_t count)
{
    GeneratedSet set;
    std::mt19937 rng(seed);
    peer::DescriptorWriter writer(rng, count);
    // The index as the peer writes it: the value kinds after its random
    // services.
    const std::string first = writer.interfacesService();
    // The two fixed services are made in statements of their own. As arguments of one call they
    // could be made in either order, since C++ does not order arguments, and both come from the
    // same writer.
    const std::string last = writer.valueKindsService();
    set.files.push_back(writer.file(8 * 1024, first, last));
    for (size_t i = 0; i < count; ++i)
        set.files.push_back(writer.file(2048 + rng() % (8 * 1024)));
    set.tables = writer.tables();
    set.counts = writer.counts();
    return set;
}

// The services of a set, loaded and started as the program does.
class GeneratedServices : public MapTest {
protected:
    // The order matters: the base first, as device is used right after it; then the tables, so
    // that a request from a started service finds rows to answer it; then the services; and
    // broadcastStart last, once for all files, when all their services have been built.
    void SetUp() override
    {
        MapTest::SetUp();
        set = generate(1, 6);
        peer::makeGeneratedTables(device->tables, set.tables);
        ServiceBuilder builder;
        for (const std::string& text : set.files) {
            descriptors.emplace_back(new Descriptor(text.c_str()));
            for (const JSNode* n = descriptors.back()->root()->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        CService::broadcastStart();
    }
    void TearDown() override
    {
        device->pump();
        clearServices();
        MapTest::TearDown();
    }
    // Finds a type by its whole path among the types of all services and returns the first match,
    // or nullptr, which callers must check. Types without a path or without slots are passed over.
    // The cast to CMap is not checked at run time, so the path asked for has to be that of a map:
    // an item with slots would come back as a CMap too.
    CMap* mapAt(const std::vector<uint32_t>& path)
    {
        for (uint32_t s = 0; s < serviceCount(); ++s)
            for (uint32_t t = 0; t < serviceAt(s)->types.size(); ++t) {
                CType* type = serviceAt(s)->types[t];
                const uint32_t* p = type->getPath();
                if (!p || !type->getSlots().size())
                    continue;
                // A path is an array closed by 0xFFFFFFFF. Copying it up to that mark lets the
                // vectors compare length and numbers: 20, 0, 0xFFFFFFFF becomes {20, 0} and
                // matches neither {20} nor {20, 0, 1}.
                std::vector<uint32_t> have;
                for (uint32_t i = 0; p[i] != 0xFFFFFFFFu; ++i)
                    have.push_back(p[i]);
                if (have == path)
                    return static_cast<CMap*>(type);
            }
        return nullptr;
    }
    LogCapture quiet; // the kinds and slots not built yet say so
    GeneratedSet set;
    std::vector<std::unique_ptr<Descriptor>> descriptors;
};

// Holds three accounts of a table against each other: the spec the writer noted down, the policies
// in the device's table, and the flags of the CMap read from the text. A mismatch means that the
// program and the device would follow different rules for the same path.
TEST_F(GeneratedServices, EveryMapTypeHasItsTableWithItsRules)
{
    ASSERT_EQ(set.counts.mapTypes, set.tables.size());
    std::vector<std::string> lines = peer::listGeneratedTables(device->tables, set.tables);
    ASSERT_EQ(set.tables.size(), lines.size());
    EXPECT_EQ("20,0 ordered 10", lines[0]);
    EXPECT_EQ("60,0 ordered 20", lines[1]);
    uint32_t ordered = 0, movable = 0, fixedAdd = 0, checked = 0;
    for (const peer::TableSpec& spec : set.tables) {
        const peer::Table* table = device->tables.find(spec.path);
        ASSERT_NE(nullptr, table);
        EXPECT_GE(table->objects.size(), 3u);
        EXPECT_EQ(spec.addable, table->policies.at(CMD_ADDOBJ));
        EXPECT_EQ(spec.movable, table->policies.at(CMD_MOVEOBJ));
        CMap* map = mapAt(spec.path);
        if (!map)
            continue; // a service whose predicate or type the set leaves out
        ++checked;
        EXPECT_EQ(spec.ordered, map->ordered);
        EXPECT_EQ(spec.movable, map->movable);
        EXPECT_EQ(spec.addable, map->addable);
        ordered += spec.ordered;
        movable += spec.movable;
        fixedAdd += !spec.addable;
    }
    // More than half of the tables must have been compared: of 11, 11 / 2 is 5, so at least 6. The
    // two checks after it want ordered and unordered maps, a movable one and one that is not
    // addable, because a flag with the same value everywhere would agree even if its key were
    // never read.
    EXPECT_GT(checked, set.tables.size() / 2);
    EXPECT_TRUE(ordered > 0 && ordered < checked) << "both kinds of table appear";
    EXPECT_TRUE(movable > 0 && fixedAdd > 0);
}

TEST_F(GeneratedServices, InterfacesOpenTheirRowsAndFollowTheTicker)
{
    CMap* interfaces = mapAt({20, 0});
    ASSERT_NE(nullptr, interfaces);
    ASSERT_NE(nullptr, interfaces->getObjectMap());
    // The enable slot carries the enable flag's tag: forms and tables
    // find their Enable and Disable through it.
    EXPECT_TRUE(interfaces->getPacker()->hasPackField(FIELD_TAG_ENABLED));
    EXPECT_TRUE(interfaces->getPacker()->hasUnpackField(FIELD_TAG_ENABLED));
    ObjectMap* objects = interfaces->liveMap();
    objects->reload();
    // Pumps until nothing is left, not just once, because handling one answer can send a further
    // request whose answer then waits.
    while (device->pump() > 0) {
    }
    EXPECT_EQ(1u, device->sentOf(CMD_GETPOLICIES).size());
    EXPECT_FALSE(device->sentOf(CMD_GETALL).empty());
    EXPECT_FALSE(device->sentOf(CMD_SUBSCRIBE).empty());
    ASSERT_EQ(10u, objects->count());
    std::vector<std::string> names;
    vector<uint32_t> ids;
    objects->collectDisplayIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        string name = objects->findObject(ids[i])->getName();
        names.push_back(std::string(name.data(), name.length()));
    }
    EXPECT_EQ((std::vector<std::string>{"Interface <ether1>", "Interface <ether2>", "Interface <ether3>",
                                        "Interface <ether4>", "Interface <ether5>", "Interface <ether6>",
                                        "Interface <ether7>", "Interface <ether8>", "Interface <vlan1>",
                                        "Interface <vlan2>"}),
              names);

    // The ticker advances every row's byte counter and notifies.
    Slot* bytes = interfaces->slot("bytes");
    ASSERT_NE(nullptr, bytes);
    // The object is looked up once and read again after the ticks, so the final comparison holds
    // only if a notification updates the record in place and does not put a new object under the
    // id.
    IObject* ether2 = objects->findObject(ids[1]);
    auto counter = [&] {
        return *reinterpret_cast<uint64_t*>(static_cast<GenericObject*>(ether2)->bytes() + bytes->offset);
    };
    const uint64_t before = counter();
    EXPECT_EQ(2000000u, before);
    for (uint32_t tick = 1; tick <= 2; ++tick) {
        std::vector<nv::message> out;
        // advanceCounters leaves the notifications in out; the map learns nothing of the change
        // until they are delivered and pumped. out is new in each round, so its size is the count
        // for one tick.
        peer::advanceCounters(device->tables, set.tables[0], tick, out);
        EXPECT_EQ(10u, out.size()) << "one notification per row";
        device->deliver(out);
        while (device->pump() > 0) {
        }
    }
    // A tick adds 125000 times the row's id plus 1000 times the tick's number: first 125000 * id +
    // 1000, then 125000 * id + 2000. For an id of 2 that makes 2000000 + 500000 + 3000 = 2503000.
    // A tick that is lost or applied twice changes the sum.
    EXPECT_EQ(before + 2 * 125000u * ids[1] + 1000u * (1 + 2), counter());
}

// A remote session's target names an interface ("fe80::1%ether2"): the
// program finds its link number by the slots "Name" and "link" of the
// interface table, which the peer's descriptor must carry.
TEST_F(GeneratedServices, InterfacesGiveTheirLinkNumbersByName)
{
    // The slot field lookup outlives the test, so it has to be put back. Setting nullptr here is
    // how the test gets hold of the one in force; the last line restores it for the tests that
    // follow.
    SlotFieldLookup previous = setSlotFieldLookup(nullptr);
    installTypeFieldLookup();
    CMap* interfaces = mapAt({20, 0});
    ASSERT_NE(nullptr, interfaces);
    ObjectMap* objects = interfaces->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    ASlotRef name("Name"), link("link");
    std::vector<std::pair<std::string, uint32_t>> links;
    vector<uint32_t> ids;
    objects->collectDisplayIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* o = objects->findObject(ids[i]);
        const string* text = static_cast<const string*>(name.getField(o, SLOT_FIELD_TEXT));
        const uint32_t* number = static_cast<const uint32_t*>(link.getField(o, SLOT_FIELD_U32));
        ASSERT_TRUE(text && number) << i;
        links.emplace_back(std::string(text->data(), text->length()), *number);
        EXPECT_NE(ids[i], *number) << "a link is no row id";
    }
    // ether1 to ether8 have the links 2 to 9, but vlan1 has 12, not 10. The gap shows that the
    // number is read from its slot: a rule such as "position from 0, plus 2" would fit the first
    // eight rows and fail at the ninth.
    EXPECT_EQ((std::vector<std::pair<std::string, uint32_t>>{{"ether1", 2},
                                                             {"ether2", 3},
                                                             {"ether3", 4},
                                                             {"ether4", 5},
                                                             {"ether5", 6},
                                                             {"ether6", 7},
                                                             {"ether7", 8},
                                                             {"ether8", 9},
                                                             {"vlan1", 12},
                                                             {"vlan2", 13}}),
              links);
    setSlotFieldLookup(previous);
}

// The "Value kinds" table: every kind's slot is taken by its map type and
// shows the peer's rows (and the partner map they name) as its column text.
TEST_F(GeneratedServices, ValueKindsShowEveryKindOverThePeersRows)
{
    CMap* kinds = mapAt({80, 0});
    ASSERT_NE(nullptr, kinds);
    CMap* partners = mapAt({80, 1});
    ASSERT_NE(nullptr, partners);
    // Both maps must be loaded before any text is read, since the Partner column shows a name from
    // the partner map: with that map empty, "partner2" could not appear.
    partners->liveMap()->reload();
    ObjectMap* objects = kinds->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    ASSERT_EQ(3u, objects->count());
    ASSERT_EQ(5u, partners->liveMap()->count());
    vector<uint32_t> ids;
    objects->collectDisplayIds(ids);
    auto shown = [&](Slot* slot, uint32_t row) {
        const string t = slot->toString(static_cast<GenericObject*>(objects->findObject(ids[row])));
        return std::string(t.data(), t.length());
    };
    struct Case {
        const char* slot;
        const char* first; // the text of the first row (kind1), then the third (kind3)
        const char* third;
    };
    // Values that differ by row carry the row's number, such as kind1-a and kind3-a or a MAC
    // ending in 01 and 03, so text from the wrong record is noticed. 5000000000 is above the
    // 32-bit limit of 4294967295 and comes through only if the elements are 64 bits wide. In the
    // third row Partner reads "unknown" where Partner Name is empty: the two columns show a
    // missing partner in different ways.
    const Case cases[] = {
        {"Address", "192.168.88.1", "0.0.0.0"},
        {"Netmask", "24", "24"},
        {"Service", "127.0.0.1:8080", "127.0.0.1:8080"},
        {"Network", "10.0.0.0/24", "10.0.0.0/24"},
        {"IPv6 Address", "fe80::1", "fe80::3"},
        {"IPv6 Network", "fd00:1::/64", "fd00:3::/64"},
        {"Host", "", ""},
        {"MAC Address", "02:00:5E:10:00:01", "02:00:5E:10:00:03"},
        {"MAC Network", "02:00:5E:10:00:01/02:00:5E:10:00:01", "02:00:5E:10:00:03/02:00:5E:10:00:03"},
        {"Level", "low", "high"},
        {"Flags", "none low", "none low"},
        {"Either", "medium", "medium"},
        {"Pair", "0:7", "2:7"},
        {"Match", "none/0", "none/2"},
        {"Partner", "partner2", "unknown"},
        {"code", "1", "9"},
        {"Partner Name", "partner2", ""},
        {"Kind", "Value kinds", "Value kinds"},
        {"Limit", "0 up to 100", "2 up to 100"},
        {"Date", "Nov/15/2023", "Nov/15/2023"},
        {"Date and Time", "Nov/15/2023 01:01:01", "Nov/15/2023 01:01:01"},
        {"Clock Date", "Nov/15/2023", "Nov/15/2023"},
        {"Clock Time", "13:05:00", "13:05:00"},
        {"Interval", "00:01:30", "00:01:30"},
        {"Age", "00:02:00", "00:02:00"},
        {"Ports", "1000-2000", "1000-2000"},
        {"Range", "10..20", "10..20"},
        {"Community", "100:7", "100:7"},
        {"Numbers", "1,2", "3,4"},
        {"Number Ranges", "1-5,10-20", "1-5,10-20"},
        {"Multi Numbers", "1, 2", "3, 4"},
        {"Addresses", "192.168.88.1, 10.0.0.10", "192.168.88.1, 10.0.0.10"},
        {"IPv6 Addresses", "fe80::101, fe80::102", "fe80::301, fe80::302"},
        {"Networks", "10.0.0.0/24, 192.168.0.0/16", "10.0.0.0/24, 192.168.0.0/16"},
        {"IPv6 Networks", "fe80::101, fe80::102", "fe80::301, fe80::302"},
        {"MAC Networks", "02:00:5E:10:01:01/02:00:5E:10:01:01, 02:00:5E:10:01:02/02:00:5E:10:01:02",
         "02:00:5E:10:03:01/02:00:5E:10:03:01, 02:00:5E:10:03:02/02:00:5E:10:03:02"},
        {"Big Numbers", "5000000000, 7", "5000000002, 7"},
        {"Texts", "kind1-a, kind1-b", "kind3-a, kind3-b"},
        {"Blobs", "02005e100101, 02005e100102", "02005e100301, 02005e100302"},
        {"Port Ranges", "80-90", "80-90"},
        {"Bits", "none, medium", "none, medium"},
        {"States", "low, !high", "low, !high"},
        {"State List", "low, high, !none, !low", "low, high, !none, !low"},
        {"Elements", "10/element 1, 11/element 2", "30/element 1, 31/element 2"},
        {"Routes", "192.168.88.1 via 1, 10.0.0.10 via 2", "192.168.88.1 via 1, 10.0.0.10 via 2"},
        {"Grid", "5, 0, 0, 7, 0, 0, 0, 0", "5, 0, 0, 7, 0, 0, 0, 0"},
        {"Port Counts", "22, 4, 80, 9", "22, 4, 80, 9"},
    };
    for (const Case& c : cases) {
        Slot* slot = kinds->slot(c.slot);
        ASSERT_NE(nullptr, slot) << c.slot;
        EXPECT_EQ(c.first, shown(slot, 0)) << c.slot;
        EXPECT_EQ(c.third, shown(slot, 2)) << c.slot;
    }
    // A form sends what the device serves as it stands: every value edited
    // as one text passes its own slot's check, row by row. Lists, sets and
    // links are edited through controls of their own, element by element.
    const std::set<std::string> ownControls = {
        "Addresses",      "Big Numbers",   "Bits",         "Blobs",         "Elements", "Flags",   "Grid",
        "IPv6 Addresses", "IPv6 Networks", "MAC Networks", "Multi Numbers", "Networks", "Partner", "Port Counts",
        "Port Ranges",    "Routes",        "State List",   "States",        "Texts"};
    // Checks that a slot accepts its own output: its convertor formats the stored value and must
    // then validate that same text. Otherwise a form opened and sent back unchanged would be
    // refused. Slots without a convertor and read-only ones have no edited text to check. The
    // second row, which the table above does not compare, is included here.
    for (const Case& c : cases) {
        Slot* slot = kinds->slot(c.slot);
        IConvertor* conv = slot->convertor();
        if (!conv || slot->isReadOnly() || ownControls.count(c.slot))
            continue;
        for (uint32_t row = 0; row < ids.size(); ++row) {
            // The offset counts from the start of the GenericObject, so the pointer is cast to
            // that class before it loses its type; an IObject* turned straight into void* may
            // point to another place in the object.
            void* record = static_cast<GenericObject*>(objects->findObject(ids[row]));
            const string text = conv->format(static_cast<unsigned char*>(record) + slot->offset);
            EXPECT_TRUE(conv->validate(text))
                << c.slot << " row " << row << ": " << std::string(text.data(), text.length());
        }
    }
}

} // namespace

namespace {

struct FormsAsked {
    std::vector<std::pair<CType*, IObject*>> asked;
};
// recordForm is a plain function with no object to write to, so its records go here. The test
// empties this before it installs the function, or entries from an earlier use would count as its
// own.
FormsAsked forms;

IWindow* recordForm(CType* type, IObject* object, bool)
{
    forms.asked.push_back({type, object});
    return nullptr;
}

// Two things decide on the fetch: refetchonopen is set and the object has an id. With 5 and ether3
// one GETOBJ goes out, with 0 none, and with 5 and a new object none either, because there is no
// id to ask the device for. The form is asked for with the object that was passed in, fetched or
// not.
TEST_F(GeneratedServices, AFormOpensAfterTheObjectIsFetchedAgainWhenTheTypeAsks)
{
    CMap* interfaces = mapAt({20, 0});
    ASSERT_NE(nullptr, interfaces);
    ObjectMap* objects = interfaces->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    IObject* ether3 = objects->findObject(3);
    ASSERT_NE(nullptr, ether3);
    forms = FormsAsked();
    ObjectFormMaker previous = setObjectFormMaker(recordForm);
    struct Case {
        uint32_t refetch;
        bool withId;
        size_t fetches; // GETOBJ requests the form's opening sends
    } cases[] = {{0, true, 0}, {5, true, 1}, {5, false, 0}};
    for (const Case& c : cases) {
        interfaces->refetchonopen = c.refetch;
        // sentOf lists the requests sent so far, so only the growth from here on tells what
        // createWindow sent.
        const size_t before = device->sentOf(CMD_GETOBJ).size();
        Reference<IObject> fresh(interfaces->newObject());
        IObject* object = c.withId ? ether3 : fresh.get();
        interfaces->createWindow(object, false);
        std::vector<nv::message> sent = device->sentOf(CMD_GETOBJ);
        ASSERT_EQ(before + c.fetches, sent.size()) << "refetch " << c.refetch << " id " << c.withId;
        if (c.fetches) {
            EXPECT_EQ(3u, sent.back().getU32(nv::FIELD_U32 | STD_ID, 0));
        }
        ASSERT_FALSE(forms.asked.empty());
        EXPECT_EQ(interfaces, forms.asked.back().first);
        EXPECT_EQ(object, forms.asked.back().second);
        while (device->pump() > 0) {
        }
    }
    setObjectFormMaker(previous);
}

TEST(CMapBuilder, CodeMadeMapsTakeTheirTitleAndPath)
{
    struct Case {
        std::vector<uint32_t> ids;
        std::vector<uint32_t> path;
    } cases[] = {{{20, 1}, {20, 1, 0xFFFFFFFFu}}, {{7, 8, 9, 10}, {7, 8, 9, 10, 0xFFFFFFFFu}}};
    for (const Case& c : cases) {
        std::unique_ptr<CMap> map(cmap("Route"));
        EXPECT_STREQ("Route", map->getTitle());
        if (c.ids.size() == 2)
            map->path(c.ids[0], c.ids[1]);
        else
            map->path(c.ids[0], c.ids[1], c.ids[2], c.ids[3]);
        const uint32_t* p = map->getPath();
        ASSERT_NE(nullptr, p);
        // c.path holds the closing 0xFFFFFFFF too, so the end mark is compared as well: for {20,
        // 1} three numbers are read, 20, 1 and 0xFFFFFFFF.
        EXPECT_EQ(c.path, std::vector<uint32_t>(p, p + c.path.size()));
    }
}

} // namespace

namespace {

// A record's name looked up among the interfaces' names shows that
// interface's number; the lookup follows the interfaces' changes.
TEST_F(GeneratedServices, ALookupShowsTheOtherMapsValueAndFollowsItsEvents)
{
    CMap* interfaces = mapAt({20, 0});
    ASSERT_NE(nullptr, interfaces);
    ObjectMap* objects = interfaces->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    Slot* nameSlot = interfaces->slot("Name");
    Slot* numberSlot = interfaces->slot("number");
    ASSERT_TRUE(nameSlot && numberSlot);
    // The interfaces' own texts, read without the lookup.
    auto numberOf = [&](const char* name) {
        vector<uint32_t> ids;
        objects->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i) {
            IObject* o = objects->findObject(ids[i]);
            if (nameSlot->toString(o) == string(name))
                return numberSlot->toString(o);
        }
        return string();
    };
    auto idOf = [&](const char* name) {
        vector<uint32_t> ids;
        objects->collectIds(ids);
        for (uint32_t i = 0; i < ids.size(); ++i)
            if (nameSlot->toString(objects->findObject(ids[i])) == string(name))
                return ids[i];
        return 0xFFFFFFFFu;
    };
    auto rename = [&](uint32_t id, const char* name, uint32_t number) {
        nv::message change;
        change.setString(nv::FIELD_STRING | 0x10, string(name));
        change.setU32(nv::FIELD_U32 | 0x12, number);
        std::vector<nv::message> out;
        // The change is made in the device's table, which yields the notifications to deliver, so
        // the map hears of it the way it hears of the ticker's changes. A failing ASSERT leaves
        // only this lambda; the test itself goes on after the call.
        ASSERT_TRUE(device->tables.change({20, 0}, id, change, out));
        device->deliver(out);
        while (device->pump() > 0) {
        }
    };

    Descriptor d("{path:[9], c:[{type:'string', name:'name', id:'s1'},"
                 " {type:'lookup', name:'l', path:[20, 0], src:'name', dst:'Name', val:'number'}]}");
    CType type;
    type.read(d.root());
    ASSERT_TRUE(type.realize());
    Slot* lookup = type.slot("l");
    ASSERT_NE(nullptr, lookup);
    EXPECT_TRUE(lookup->isReadOnly());
    MapEventRecorder told;
    lookup->convertor()->notifier()->addListener(&told);
    // told is a local object. The reference taken here is not given back, so its count cannot fall
    // to zero when the notifier lets go of it.
    told.addRef();
    GenericObject* record = type.newRecord();
    Reference<IObject> held(record);
    // Writes the key straight into the record's name slot and asks the lookup again, so a call
    // resolves the name against the interfaces as they are at that moment.
    auto shown = [&](const char* name) {
        *reinterpret_cast<string*>(record->bytes() + type.slot("name")->offset) = string(name);
        return lookup->toString(record);
    };

    // Without this a missing name would pass the next line, since two empty strings are equal.
    ASSERT_FALSE(numberOf("ether2").empty());
    EXPECT_TRUE(shown("ether2") == numberOf("ether2"));
    EXPECT_TRUE(shown("vlan1") == numberOf("vlan1"));
    EXPECT_TRUE(shown("nosuch").empty()) << "a key without a partner shows nothing";

    const uint32_t ether2 = idOf("ether2"), vlan1 = idOf("vlan1");
    ASSERT_LT(ether2, vlan1) << "ether2 comes first in the map";
    rename(ether2, "ether2", 777);
    EXPECT_EQ("777", text(shown("ether2")));
    EXPECT_FALSE(told.events.empty()) << "the lookup tells its listeners";
    // Two interfaces of one name: the first in the map shows; when it
    // leaves the name, the other one does.
    rename(vlan1, "ether2", 888);
    // ether2 (777) and vlan1 (888) now share a name, and the first in map order wins. Then ether2
    // becomes "other" and keeps 777, so "ether2" must fall to vlan1's 888: the lookup has to find
    // the remaining bearer of the name, not just drop it.
    EXPECT_EQ("777", text(shown("ether2")));
    EXPECT_TRUE(shown("vlan1").empty());
    rename(ether2, "other", 777);
    EXPECT_EQ("888", text(shown("ether2")));
    EXPECT_EQ("777", text(shown("other")));
    lookup->convertor()->notifier()->removeListener(&told);
}

// The peer's "Form layouts" service reads without a refused node: the
// map's slots make a tabbed form with a deck, a group, a grid, a status
// section and a comment; the two items get their commands and period;
// the device keeps a table for the map and a holder per item path.
TEST_F(GeneratedServices, FormLayoutsServiceReadsWithItsLayoutAndHolders)
{
    // The generated services go first, so that the count of 3 and mapAt see nothing but the
    // services of this text.
    clearServices();
    std::mt19937 rng(1);
    peer::DescriptorWriter writer(rng, 0);
    const std::string text = "[" + writer.formLayoutsService() + "]";
    EXPECT_EQ(3u, writer.counts().services);
    const unsigned int refusedBefore = refusedDescriptorCount();
    Descriptor d(text.c_str());
    ASSERT_NE(nullptr, d.root());
    ServiceBuilder builder;
    for (const JSNode* n = d.root()->value.child; n; n = n->next)
        builder.makeService(*n);
    CService::broadcastStart();
    EXPECT_EQ(refusedBefore, refusedDescriptorCount()) << quiet.text();
    ASSERT_EQ(3u, serviceCount());
    CMap* layouts = mapAt({81, 0});
    ASSERT_NE(nullptr, layouts);
    EXPECT_EQ(1u, layouts->layoutMode) << "the tab slots make a tabbed form";
    for (const char* name :
         {"kind", "target", "port", "path", "Limits", "low", "high", "Counters", "Rates", "rx", "tx burst", "notes"})
        EXPECT_NE(nullptr, layouts->slot(name)) << name;
    struct Item {
        const char* title;
        uint32_t get, set, period;
    };
    // Layout Settings can be read and written and has a refresh period of 300. Layout Reset can
    // only be written, which shows as 0xFFFFFFFF for its get command and a period of 0.
    const Item items[] = {{"Layout Settings", CMD_GET, CMD_SET, 300}, {"Layout Reset", 0xFFFFFFFFu, CMD_SET, 0}};
    for (const Item& want : items) {
        CItem* item = nullptr;
        for (uint32_t i = 0; i < serviceCount(); ++i)
            if (serviceAt(i)->title && std::string(serviceAt(i)->title) == want.title)
                item = static_cast<CItem*>(serviceAt(i)->types[0]);
        ASSERT_NE(nullptr, item) << want.title;
        EXPECT_EQ(want.get, item->getCommand()) << want.title;
        EXPECT_EQ(want.set, item->setCommand()) << want.title;
        EXPECT_EQ(want.period, item->refreshPeriod()) << want.title;
    }

    peer::makeGeneratedTables(device->tables, writer.tables());
    EXPECT_EQ((std::vector<std::string>{"81,0 ordered 4", "81,2 holder", "81,1 holder", "81,3 holder"}),
              peer::listGeneratedTables(device->tables, writer.tables()));
    EXPECT_EQ(STD_ID, device->tables.find({81, 2})->parentField);
    const nv::message& settings = device->tables.find({81, 1})->object;
    EXPECT_EQ("balanced", std::string(settings.getString(nv::FIELD_STRING | 1, string()).data()));
    EXPECT_EQ(64u, settings.getU32(nv::FIELD_U32 | 2, 0));

    // A row opens a tabbed, editable form (a double-click opens what the
    // plan says), whose group is open as the row's own bool says and whose
    // deck shows the page of the row's kind.
    ObjectMap* objects = layouts->liveMap();
    objects->reload();
    while (device->pump() > 0) {
    }
    ASSERT_EQ(4u, objects->count());
    vector<uint32_t> ids;
    objects->collectDisplayIds(ids);
    Slot* limits = layouts->slot("Limits");
    Slot* target = layouts->slot("target");
    ASSERT_TRUE(limits && target);
    // The rows alternate: 0 and 2 have an open group and show port, 1 and 3 have a closed one and
    // show path. hidesChild is true for the page that is not shown, so in row 0 it is false for
    // port and true for path, and in row 1 the other way round.
    for (uint32_t row = 0; row < 4; ++row) {
        GenericObject* object = static_cast<GenericObject*>(objects->findObject(ids[row]));
        ASSERT_NE(nullptr, object);
        const ObjectFormPlan plan = planObjectForm(layouts, object, false);
        EXPECT_EQ(PANE_TABS, plan.mode) << row;
        EXPECT_FALSE(plan.readOnly) << row;
        const bool open = *reinterpret_cast<bool*>(object->bytes() + limits->offset);
        EXPECT_EQ(row % 2 == 0, open) << "the group's bool, row " << row;
        const bool port = row % 2 == 0; // kinds 1 and 2 by turns
        EXPECT_EQ(!port, target->hidesChild(layouts->slot("port"), object->bytes())) << row;
        EXPECT_EQ(port, target->hidesChild(layouts->slot("path"), object->bytes())) << row;
    }
}

} // namespace
