// Services from service nodes: keys, types, the registry and its lookups,
// start and update with their launcher entries, the "srvc" provider, and a
// new load replacing the previous one.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/block_object.h"
#include "foundation/shared_text.h"
#include "gen/service/load_set.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/service/service_launcher.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/graph_slot.h"
#include "gen/slots/slot.h"
#include "gen/type/create_type.h"
#include "gen/type/citem.h"
#include "gen/type/cmap.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/filter_predicate.h"
#include "views/cenum.h"
#include "views/convertor.h"
#include "kwt/model/object_provider.h"
#include "gen/type/descriptor_error.h"
#include "tests/objects/counting_flag.h"
#include "tests/objects/test_type.h"
#include "tests/peer/descriptor_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"

namespace {

std::vector<std::string>& launched()
{
    static std::vector<std::string> lines;
    return lines;
}

void recordAdd(IService*, const string& t, unsigned int icon, unsigned int position)
{
    launched().push_back("add " + text(t) + " " + std::to_string(icon) + " " + std::to_string(position));
}
void recordGroup(IService*, const string& g, const string& t, unsigned int position)
{
    launched().push_back("group " + text(g) + "/" + text(t) + " " + std::to_string(position));
}
void recordGroupIcon(const string& g, unsigned int icon, unsigned int)
{
    launched().push_back("groupicon " + text(g) + " " + std::to_string(icon));
}
void recordClear() { launched().push_back("clear"); }

// Every case begins and ends with an empty registry and a recording
// launcher.
class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServiceLauncher mine;
        mine.add = recordAdd;
        mine.addToGroup = recordGroup;
        mine.setGroupIcon = recordGroupIcon;
        mine.clear = recordClear;
        previous = setServiceLauncher(mine);
        clearServices();
        launched().clear();
    }
    void TearDown() override
    {
        clearServices();
        setServiceLauncher(previous);
    }
    // Loads the nodes of one descriptor array as the loader does.
    uint32_t load(const char* array)
    {
        Descriptor d(array);
        ServiceBuilder builder;
        for (const JSNode* n = d.root()->value.child; n; n = n->next)
            builder.makeService(*n);
        return builder.count;
    }
    // Loads descriptor files, one array each, as one load.
    void loadFiles(const std::vector<std::string>& files)
    {
        ServiceBuilder builder;
        for (const std::string& file : files) {
            Descriptor d(file.c_str());
            ASSERT_NE(nullptr, d.root());
            for (const JSNode* n = d.root()->value.child; n; n = n->next)
                builder.makeService(*n);
        }
    }
    ServiceLauncher previous;
};

TEST_F(Services, KeysOfAServiceNode)
{
    struct Case {
        const char* node;
        const char* group;
        const char* name;
        const char* title;
        const char* key;
        uint32_t prio, icon, groupIcon;
        bool nonpublic, selector;
    };
    const Case cases[] = {
        {"{name:'IP', title:'  IP Addresses ', group:'IP', prio:10, icon:12, groupIcon:3}", "IP", "IP",
         "  IP Addresses ", "ip addresses", 10, 12, 3, false, false},
        // Only A to Z are lowered, the last byte too; the bytes beside them stay.
        {"{name:'W', title:' @Zone[ WAN '}", nullptr, "W", " @Zone[ WAN ", "@zone[ wan", 500, 0, 0, false, false},
        {"{name:'a', name:'b', prio:'x', icon:'y', nonpublic:2, selector:1}", nullptr, "b", nullptr, "", 500, 0, 0,
         true, true},
        {"{title:7, group:[1], nonpublic:'1'}", nullptr, nullptr, nullptr, "", 500, 0, 0, false, false},
        // Each text apart, empty ones kept; a later value that is no text leaves none.
        {"{group:'g1', title:'Tt', group:'g2', name:'', title:'', icon:4}", "g2", "", "", "", 500, 4, 0, false, false},
        {"{title:'Kept', group:'G', title:5, name:'n'}", "G", "n", nullptr, "", 500, 0, 0, false, false},
        {"{group:'only'}", "only", nullptr, nullptr, "", 500, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        clearServices();
        ASSERT_EQ(1u, load((std::string("[") + c.node + "]").c_str()));
        ServiceEntry* e = serviceAt(0);
        ASSERT_NE(nullptr, e);
        EXPECT_STREQ(c.group, e->group) << c.node;
        EXPECT_STREQ(c.name, e->name) << c.node;
        EXPECT_STREQ(c.title, e->title) << c.node;
        EXPECT_EQ(c.key, text(e->key)) << c.node;
        EXPECT_EQ(c.prio, e->prio) << c.node;
        EXPECT_EQ(c.icon, e->icon) << c.node;
        EXPECT_EQ(c.groupIcon, e->groupIcon) << c.node;
        EXPECT_EQ(c.nonpublic, e->nonpublic) << c.node;
        EXPECT_EQ(c.selector, e->selector) << c.node;
        EXPECT_EQ("srvc", text(e->getType()));
        EXPECT_EQ(c.key, text(e->getSubtype()));
        EXPECT_EQ(e, e->cast(110));
        EXPECT_EQ(nullptr, e->cast(3));
    }
}

TEST_F(Services, EveryKindIsReadAndAnUnknownKindIsRefused)
{
    LogCapture log;
    load("[{name:'a', c:[{type:'alias', title:'A'}, {type:'alias'}, {title:'no kind'}, {type:'item'}, {type:'bogus'}]},"
         " {name:'b', c:[{type:'alias'}]}]");
    ASSERT_EQ(2u, serviceCount());
    EXPECT_EQ(3u, serviceAt(0)->types.size()) << "the aliases and the item are types";
    EXPECT_EQ(1u, serviceAt(1)->types.size());
    const std::string lines = log.text();
    EXPECT_EQ(std::string::npos, lines.find("is not built yet"));
    EXPECT_NE(std::string::npos, lines.find("unkown container type bogus\nASSERT in gen/type:"));
}

TEST_F(Services, GetServiceMatchesGroupAndName)
{
    CService first("G", "x", "First", 1);
    CService second("G", "x", "Second", 2);
    CService plain("x", "Plain", 3);
    CService nameless("G", nullptr, "Nameless", 4);
    struct Case {
        const char* group;
        const char* name;
        ServiceEntry* found;
    };
    const Case cases[] = {
        {"G", "x", first.service()}, {nullptr, "x", plain.service()}, {"H", "x", nullptr},
        {"G", nullptr, nullptr},     {nullptr, nullptr, nullptr},     {"G", "y", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, getService(c.group, c.name))
            << (c.group ? c.group : "null") << " " << (c.name ? c.name : "null");
}

TEST_F(Services, LauncherEntriesAtStartOrAtUpdateByPredicate)
{
    load("[{name:'Plain', prio:100, icon:12},"
         " {name:'Member', group:'Tools', groupIcon:7, prio:300},"
         " {name:'Hidden', nonpublic:1},"
         " {title:'No name'},"
         " {name:'Holds', pred:{type:'zorvel'}, prio:200},"
         " {name:'Fails', pred:{type:'arch', value:'no such arch'}},"
         " {name:'Unreadable', pred:{type:'no such kind'}},"
         " {name:'Disabled'}]");
    disableService(nullptr, "Disabled");
    launched().clear();
    CService::broadcastStart();
    EXPECT_EQ((std::vector<std::string>{"add Plain 12 100", "group Tools/Member 300", "groupicon Tools 7"}),
              launched());
    launched().clear();
    CService::broadcastUpdate();
    EXPECT_EQ((std::vector<std::string>{"add Holds 0 200"}), launched()) << "an unreadable predicate is false";
    EXPECT_EQ(nullptr, getService(nullptr, "Disabled")->createWindow());
}

TEST_F(Services, ProducersByKeyAndTitle)
{
    CService service("Firewall", "Firewall", 1);
    const char* titles[] = {"Filter Rules", "NAT", nullptr};
    for (const char* title : titles) {
        CType* type = new CType();
        std::string node = title ? std::string("{title:'") + title + "'}" : "{}";
        Descriptor d(node.c_str());
        type->read(d.root());
        service.add(*type);
    }
    ServiceEntry* e = service.service();
    CService::broadcastStart();
    ASSERT_EQ(3u, e->producers.size());
    EXPECT_EQ(nullptr, e->producers[0]) << "the first type opens as the service";
    EXPECT_EQ(nullptr, e->producers[2]) << "an untitled type has no producer";
    struct Case {
        const char* key;
        IWindowProducer* found;
    };
    const Case cases[] = {
        {"firewall", e}, {"firewall/nat", e->producers[1]}, {"firewall/filter rules", nullptr}, {"nat", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(c.found, e->findProducer(string(c.key))) << c.key;
    EXPECT_EQ(e, e->findProducerByTitle("Filter Rules"));
    EXPECT_EQ(e, e->findProducerByTitle(nullptr));
    EXPECT_EQ(e->producers[1], e->findProducerByTitle("NAT"));
    EXPECT_EQ(e->types[1], e->findType("NAT"));
    EXPECT_EQ(nullptr, e->findType("None"));
    EXPECT_EQ("firewall/nat", text(e->producers[1]->getSubtype()));
}

// A map's parent may be registered in a later service than the map (types
// made in code). Stopping the map releases its own slots, its overrides of
// the parent's among them, and leaves the parent's alone; clearing releases
// the later service first, so the parent is freed before the map's stop,
// which then must not read it (the sanitizer tree sees such a read).
TEST_F(Services, AMapReleasesItsOwnSlotsWhereverItsParentIs)
{
    const size_t objectsBefore = BlockObject::live();
    CService first("first", "First", 1);
    CService second("second", "Second", 2);
    Descriptor parentNode("{type:'map', title:'Interface', path:[20,0], generic:'iface', typeon:'kind',"
                          " c:[{type:'string', name:'name', id:'s10'}, {type:'number', name:'kind', id:'u5'}]}");
    CType* parent = createType(parentNode.root());
    ASSERT_NE(nullptr, parent);
    second.add(*parent);
    Descriptor childNode(
        "{type:'map', title:'Ether', inherit:'iface', typevalue:1,"
        " c:[{type:'number', name:'mtu', id:'u20'}, {type:'string', name:'name', id:'s11', override:1}]}");
    CType* child = createType(childNode.root());
    ASSERT_NE(nullptr, child);
    first.add(*child);
    ASSERT_EQ(1u, first.service()->types.size()) << "the map is realized";
    ASSERT_EQ(1u, second.service()->types.size());

    const vector<Slot*>& inherited = parent->getSlots();
    const vector<Slot*>& slots = child->getSlots();
    ASSERT_EQ(2u, inherited.size());
    ASSERT_GE(slots.size(), 3u);
    Slot* replacing = slots[0];
    ASSERT_TRUE(replacing && replacing != inherited[0] && replacing->overrides)
        << "the override takes the parent's place";
    ASSERT_EQ(inherited[1], slots[1]);
    Slot* mtu = child->slot("mtu");
    ASSERT_NE(nullptr, mtu);
    for (Slot* s : {inherited[0], inherited[1], replacing, mtu})
        ASSERT_NE(nullptr, s->getField()) << s->name;

    first.service()->stop();
    EXPECT_EQ(nullptr, replacing->getField()) << "an override is the map's own";
    EXPECT_EQ(nullptr, mtu->getField());
    EXPECT_NE(nullptr, inherited[0]->getField()) << "the parent's slots stay bound";
    EXPECT_NE(nullptr, inherited[1]->getField());

    clearServices();
    EXPECT_EQ(objectsBefore, BlockObject::live());
}

struct Found : public IObjectConsumer {
    void objectFound(IObject* o) override { object = o; }
    IObject* object = reinterpret_cast<IObject*>(1);
};

TEST_F(Services, TheSrvcProviderFindsServicesByKey)
{
    registerServiceProvider();
    registerServiceProvider();
    CService service("Log", "Log", 1);
    CService::broadcastStart();
    Reference<Found> found(new Found);
    lookupObject(string("srvc"), string("log"), 0, found.get());
    EXPECT_EQ(reinterpret_cast<IObject*>(static_cast<IWindowProducer*>(service.service())), found->object);
    lookupObject(string("srvc"), string("none"), 0, found.get());
    EXPECT_EQ(nullptr, found->object);
}

TEST_F(Services, ASecondLoadReplacesTheFirst)
{
    const char* set = "[{name:'A', prio:1}, {name:'B', group:'G', prio:2}]";
    EXPECT_EQ(2u, load(set));
    CService::broadcastStart();
    launched().clear();
    EXPECT_EQ(2u, load(set));
    EXPECT_EQ(2u, serviceCount()) << "not twice as many";
    CService::broadcastStart();
    EXPECT_EQ((std::vector<std::string>{"clear", "add A 0 1", "group G/B 2"}), launched());
}

// A load's type that holds nothing but objects of the load's set goes whole
// with the set's drop: its entry's delete does not run its destructor and
// reads none of it. A type that took something of no set since (a
// container, a holder, a text written by code), that holds something of no
// set (a family's registration, a list of names on the heap), or over which
// a window holds something, is deleted as before and lets go of what it
// took. What a type left whole would lose, the leak checker or the counts
// below find.
TEST_F(Services, ATypeHoldingOnlyItsLoadsObjectsGoesWholeWithTheDrop)
{
    const std::string plain = "{type:'number', name:'n', id:'u1'}, {type:'string', name:'s', id:'s2', def:'x'},"
                              " {type:'cond', name:'c', c:[{on:'n', pred:{type:'number', value:[1, 2]}}]}";
    const std::string map = "{type:'map', title:'M', path:[9, 1], c:[" + plain + "]}";
    const std::string item = "{type:'item', title:'I', path:[9, 2], c:[" + plain + "]}";
    struct Taken {
        Reference<IConvertor> shown;
    };
    const struct {
        const char* name;
        std::string type;
        std::function<void(CType&, Taken&)> after; // once the load is over
        bool whole;
    } cases[] = {
        {"a map nothing took from", map, [](CType&, Taken&) {}, true},
        {"an item nothing took from", item, [](CType&, Taken&) {}, true},
        {"a map's own texts, icons and colours",
         "{type:'map', title:'M', fulltitle:'Full', maxobjs:3, maxobjsmsg:'too many', path:[9, 1], iconon:'n',"
         " icons:{'0':3, '1':4}, colors:[{on:'c', color:'#102030'}], c:[" +
             plain + "]}",
         [](CType&, Taken&) {}, true},
        {"a map whose container was made", map, [](CType& t, Taken&) { static_cast<CMap&>(t).makeContainer(); }, false},
        {"an item whose holder was made", item, [](CType& t, Taken&) { t.init(); }, false},
        {"a map titled by code after the load", map, [](CType& t, Taken&) { t.setTitle("Later"); }, false},
        {"a map registered as a generic one",
         "{type:'map', title:'M', path:[9, 1], generic:'whole-g', typeon:'n', c:[" + plain + "]}",
         [](CType&, Taken&) {}, false},
        {"a map with a list of names",
         "{type:'map', title:'M', path:[9, 1], c:[{type:'number', name:'n', id:'u1',"
         " values:{type:'static', map:['zero', 'one']}}]}",
         [](CType&, Taken&) {}, false},
        // A kept object may be any type's slot marked to be visited.
        {"a window took a slot's convertor", map, [](CType& t, Taken& k) { k.shown = t.slot("n")->convertor(); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t objectsBefore = BlockObject::live();
        const size_t textsBefore = sharedTextsDistinct();
        Taken taken;
        ASSERT_EQ(1u, load(("[{name:'S', c:[" + c.type + "]}]").c_str()));
        ServiceEntry* entry = serviceAt(0);
        ASSERT_EQ(1u, entry->types.size()) << "realized";
        c.after(*entry->types[0], taken);
        EXPECT_EQ(c.whole, entry->leavesTypeWhole(0));
        clearServices();
        EXPECT_EQ(nullptr, findGenericMap("whole-g")) << "a registered name is found no more";
        if (taken.shown) {
            const uint32_t value = 7;
            EXPECT_EQ("7", text(taken.shown->format(&value))) << "what the window took still works";
        }
        taken = Taken();
        EXPECT_EQ(objectsBefore, BlockObject::live()) << "nothing of the set outlives it";
        EXPECT_EQ(textsBefore, sharedTextsDistinct()) << "no text of no set is left behind";
    }
}

// The device peer's descriptor files: the index with the Interfaces service
// first, then files of generated services.
std::vector<std::string> peerFiles(uint32_t seed, size_t count, peer::DescriptorCounts& counts)
{
    std::mt19937 rng(seed);
    peer::DescriptorWriter writer(rng, count);
    std::vector<std::string> files;
    files.push_back(writer.file(8 * 1024, writer.interfacesService()));
    for (size_t i = 0; i < count; ++i)
        files.push_back(writer.file(2048 + rng() % (8 * 1024)));
    counts = writer.counts();
    return files;
}

// The slots' names and titles are shared texts, cut with the slots from the
// blocks of the load's object set: a second load ends the first set, and
// every block of it goes, none staying for an object or a text its owner
// did not give back; clearing gives back all.
TEST_F(Services, ASecondLoadReleasesTheFirstSetsTexts)
{
    peer::DescriptorCounts counts;
    const std::vector<std::string> files = peerFiles(2, 40, counts);
    const size_t before = sharedTextBlocks();
    const size_t textsBefore = sharedTextsDistinct();
    const size_t objectsBefore = BlockObject::live();
    const size_t endsBefore = loadSetsEnded();
    size_t afterFirst = 0;
    size_t objectsOfOneSet = 0;
    for (int round = 0; round < 3; ++round) {
        loadFiles(files);
        ASSERT_FALSE(HasFatalFailure());
        // The slots and their packers: one set's worth, whatever came before.
        if (round == 0)
            objectsOfOneSet = BlockObject::live() - objectsBefore;
        else
            EXPECT_EQ(objectsBefore + objectsOfOneSet, BlockObject::live()) << "round " << round;
        EXPECT_EQ(objectsOfOneSet, loadSetObjects()) << "round " << round << ": the load's objects are its set's";
        if (round == 0) {
            afterFirst = loadSetTexts();
            ASSERT_GT(afterFirst, 500u) << "the set's slot texts; services " << serviceCount();
        } else {
            EXPECT_EQ(endsBefore + round, loadSetsEnded());
            EXPECT_EQ(0u, blocksOutlivingLastLoad()) << "round " << round << " kept the old set's objects or texts";
            EXPECT_EQ(afterFirst, loadSetTexts()) << "round " << round;
        }
        EXPECT_EQ(textsBefore, sharedTextsDistinct()) << "round " << round << ": the set's texts are its own";
    }
    clearServices();
    EXPECT_EQ(0u, blocksOutlivingLastLoad());
    EXPECT_EQ(textsBefore, sharedTextsDistinct());
    EXPECT_LE(sharedTextBlocks(), before + 1);
    // Every text of a slot, its side record, type or condition released.
    EXPECT_EQ(textsBefore, sharedTextsDistinct());
    EXPECT_GT(objectsOfOneSet, 1000u);
    EXPECT_EQ(objectsBefore, BlockObject::live());
}

TEST_F(Services, ThePeersGeneratedSetBecomesItsServicesOnceAtEveryLoad)
{
    peer::DescriptorCounts counts;
    const std::vector<std::string> files = peerFiles(1, 6, counts);
    ASSERT_GT(counts.services, 6u);
    for (int round = 0; round < 2; ++round) {
        LogCapture log;
        const unsigned int refusedBefore = refusedDescriptorCount();
        ServiceBuilder builder;
        for (const std::string& text : files) {
            Descriptor d(text.c_str());
            ASSERT_NE(nullptr, d.root());
            for (const JSNode* n = d.root()->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        EXPECT_EQ(counts.services, builder.count) << round;
        EXPECT_EQ(counts.services, serviceCount()) << "a second load replaces the first";
        ServiceEntry* interfaces = serviceAt(0);
        ASSERT_NE(nullptr, interfaces);
        EXPECT_STREQ("Interface List", interfaces->title);
        EXPECT_EQ(100u, interfaces->prio);
        EXPECT_EQ(12u, interfaces->icon);
        EXPECT_EQ(refusedBefore, refusedDescriptorCount()) << "every node of the grammar is known\n" << log.text();
        // The device's own objects come as items at their paths, with the
        // slots by which the session reads its clock, title and dashboard.
        struct Item {
            const char* title;
            std::vector<uint32_t> path;
            std::vector<const char*> slots;
        };
        const Item items[] = {
            {"Clock", {24, 0, PATH_END}, {"Time", "Date", "GMT Offset"}},
            {"Identity", {24, 1, PATH_END}, {"Identity", "Version"}},
            {"Resources",
             {24, 2, PATH_END},
             {"Uptime", "jiffies", "CPU Load", "Free Memory", "Architecture Name", "Board Name"}},
        };
        for (const Item& want : items) {
            SCOPED_TRACE(want.title);
            ServiceEntry* entry = nullptr;
            for (uint32_t i = 0; i < serviceCount(); ++i)
                if (serviceAt(i)->title && std::string(serviceAt(i)->title) == want.title)
                    entry = serviceAt(i);
            ASSERT_NE(nullptr, entry);
            ASSERT_EQ(1u, entry->types.size());
            CType* item = entry->types[0];
            const uint32_t* path = item->getPath();
            ASSERT_NE(nullptr, path);
            EXPECT_EQ(want.path, std::vector<uint32_t>(path, path + 3));
            for (const char* name : want.slots) {
                Slot* slot = item->slot(name);
                EXPECT_TRUE(slot && slot->convertor()) << name;
            }
        }
        // The Resources item polls the device's resources with a graph of
        // two curves at the uptime.
        CType* item = nullptr;
        for (uint32_t i = 0; i < serviceCount(); ++i)
            if (serviceAt(i)->title && std::string(serviceAt(i)->title) == "Resources")
                item = serviceAt(i)->types[0];
        ASSERT_NE(nullptr, item);
        SGraph* graph = static_cast<SGraph*>(item->slot("Load"));
        ASSERT_NE(nullptr, graph);
        EXPECT_TRUE(graph->usable());
        ASSERT_EQ(2u, graph->curveCount());
        EXPECT_EQ(item->slot("Uptime"), graph->curve(0).time);
        EXPECT_EQ(item->slot("Disk Load"), graph->curve(1).value);
    }
}

// What a window takes from a load's slots while it shows the load's
// services (a column's convertor, a filter over a slot's field packer, that
// packer) may outlive the next load, which ends the first load's set: it
// still works, the blocks that stay for it are counted, and they go once its
// holders let go. (A type's packer reads the type's slots: it may not
// outlive its type.)
TEST_F(Services, WhatAWindowTookFromALoadOutlivesTheNextLoadAndStillWorks)
{
    peer::DescriptorCounts counts;
    const std::vector<std::string> files = peerFiles(1, 6, counts);
    const size_t objectsBefore = BlockObject::live();
    loadFiles(files);
    ASSERT_GT(serviceCount(), 0u);
    ASSERT_EQ(1u, serviceAt(0)->types.size());
    CType* interfaces = serviceAt(0)->types[0];
    Slot* number = interfaces->slot("number");
    ASSERT_TRUE(number && number->getField());
    Reference<IField> field(number->getField());
    Reference<IConvertor> shown(number->convertor());
    Reference<FilterFactory> filter(number->filterFactory());
    ASSERT_TRUE(shown && filter);
    EXPECT_TRUE(ofLoadSet(dynamic_cast<void*>(field.get()))) << "the slot's packer is the load's";
    const uint32_t offset = number->offset;

    loadFiles(files);
    EXPECT_GT(blocksOutlivingLastLoad(), 0u) << "what the window holds stays with its blocks";
    EXPECT_LE(blocksOutlivingLastLoad(), 4u);
    EXPECT_FALSE(ofLoadSet(dynamic_cast<void*>(field.get()))) << "of no set now";

    // Each still works on a record of the first load's layout.
    std::vector<unsigned char> record(offset + sizeof(uint32_t));
    const uint32_t value = 4242;
    memcpy(record.data() + offset, &value, sizeof value);
    nv::message msg;
    field->pack(msg, record.data() + offset); // a slot's packer is over its value
    EXPECT_EQ(value, msg.getU32(nv::u32_id(0x12).key(), 0));
    EXPECT_EQ("4242", text(shown->format(record.data() + offset)));
    vector<unsigned int> operators;
    filter->listOperators(operators);
    ASSERT_FALSE(operators.empty());
    Reference<FilterPredicate> same(filter->makePredicate(operators[0], string("4242")));
    Reference<FilterPredicate> other(filter->makePredicate(operators[0], string("4243")));
    ASSERT_TRUE(same && other);
    EXPECT_NE(same->test(record.data()), other->test(record.data()));

    field = nullptr;
    shown = nullptr;
    filter = nullptr;
    same = nullptr;
    other = nullptr;
    clearServices();
    EXPECT_EQ(objectsBefore, BlockObject::live()) << "the holders let go of every object of the first load";
}

// The flags a table's rows showed from a load are made when shown and held
// by the load's set, not counted by their slots: the next load drops the
// slots unread and lets go of the set's counts, and the rows' own counts
// keep the flags, which still answer as they did; once let go, none is left.
TEST_F(Services, FlagsARowTookFromALoadOutliveTheNextLoad)
{
    const FlagMaker previous = CountingFlag::install();
    const int lasting = CountingFlag::alive;
    peer::DescriptorCounts counts;
    const std::vector<std::string> files = peerFiles(2, 40, counts);
    const size_t objectsBefore = BlockObject::live();
    loadFiles(files);
    ASSERT_EQ(lasting, CountingFlag::alive) << "no flag is made before a row shows it";
    // A row of each type, as a table shows it.
    vector<Reference<IFlag>> rowFlags;
    std::vector<std::string> shown;
    for (uint32_t i = 0; i < serviceCount(); ++i)
        for (CType* type : serviceAt(i)->types) {
            GenericObject* row = type->newRecord();
            row->addRef();
            vector<IFlag*> flags;
            row->getFlags(flags);
            vector<IFlag*> again;
            row->getFlags(again);
            ASSERT_EQ(flags.size(), again.size());
            for (uint32_t f = 0; f < flags.size(); ++f) {
                EXPECT_EQ(flags[f], again[f]) << "a row shows the same flag each time";
                rowFlags.add(Reference<IFlag>(flags[f]));
                shown.push_back(text(flags[f]->getName()) + "/" + std::to_string(flags[f]->getValue()));
            }
            row->release();
        }
    const int made = CountingFlag::alive;
    ASSERT_GT(made, lasting) << "the files hold flag slots";

    loadFiles(files);
    EXPECT_EQ(made, CountingFlag::alive) << "the rows' counts keep every flag they took, and nothing else";
    std::vector<std::string> after;
    for (uint32_t f = 0; f < rowFlags.size(); ++f)
        after.push_back(text(rowFlags[f]->getName()) + "/" + std::to_string(rowFlags[f]->getValue()));
    EXPECT_EQ(shown, after);

    rowFlags = vector<Reference<IFlag>>();
    EXPECT_EQ(lasting, CountingFlag::alive) << "the first load's set let go of its counts";
    clearServices();
    EXPECT_EQ(objectsBefore, BlockObject::live()) << "no object of either load is left";
    setFlagMaker(previous);
}

// A value list's names that a window took from a load (a combo box's list)
// need nothing of the load: the next load drops the list with its slots
// unread, nothing of the first set stays for the names, and they still name
// the values; once let go, no object of the first load is left.
TEST_F(Services, AValueListsNamesTakenFromALoadOutliveTheNextLoad)
{
    peer::DescriptorCounts counts;
    const std::vector<std::string> files = peerFiles(1, 6, counts);
    const size_t objectsBefore = BlockObject::live();
    loadFiles(files);
    Slot* listed = nullptr;
    for (uint32_t i = 0; i < serviceCount() && !listed; ++i)
        for (CType* type : serviceAt(i)->types)
            for (Slot* s : type->getSlots())
                if (!listed && s && s->valueList() && s->goesWithItsSet())
                    listed = s;
    ASSERT_NE(nullptr, listed) << "a slot of the load whose value list goes with its set";
    Reference<IEnum> names(listed->valueList()->getEnum());
    ASSERT_TRUE(names);
    // Each value with its name, as the window shows them.
    auto shown = [&names] {
        std::vector<std::string> pairs;
        vector<unsigned int> values;
        names->values(values);
        for (unsigned int v : values) {
            string name;
            EXPECT_TRUE(names->name(v, &name)) << v;
            pairs.push_back(std::to_string(v) + "=" + text(name));
        }
        return pairs;
    };
    const std::vector<std::string> before = shown();
    ASSERT_FALSE(before.empty());

    loadFiles(files);
    EXPECT_EQ(0u, blocksOutlivingLastLoad()) << "the names hold nothing of the first load";
    EXPECT_EQ(before, shown());
    // The next load may lay its texts where the first one's were: with no
    // load at all, the first load's blocks are gone.
    clearServices();
    EXPECT_EQ(before, shown());

    names = nullptr;
    EXPECT_EQ(objectsBefore, BlockObject::live());
}

} // namespace
