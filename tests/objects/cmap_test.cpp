// The table kind: a map node's keys and their rules, the container they
// set up, generic maps with their subtypes (the factory's choice by the
// type slot, the subtype test, the subtype key), the add variants, the
// refusals of unusable descriptors, and the columns a pane receives.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/filtered_map.h"
#include "api/container/ordered_object_map.h"
#include "gen/predicate/predicate.h"
#include "gen/slots/slot.h"
#include "gen/type/citem.h"
#include "gen/type/cmap.h"
#include "gen/type/create_type.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/table_window_fill.h"
#include "views/filter_factories.h"
#include "gen/service/service.h"
#include "gen/service/service_pages.h"
#include "gen/service/service_builder.h"
#include "gen/service/service_launcher.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"
#include "tests/objects/record_u32.h"

namespace {

// A map read from node text through the kind table, realized and attached.
struct Map {
    // Reads, realizes and, unless attach is false, attaches the map of one node. If createType
    // gives nothing, map is null; if realize fails, the map stays unattached. Both show as
    // realized being false, so a test checks that before it uses the map. The cast to CMap is
    // unchecked, so the node must be of type 'map'.
    explicit Map(const char* node, bool attach = true) : d(node)
    {
        CType* made = createType(d.root());
        map = static_cast<CMap*>(made);
        realized = map && map->realize();
        if (realized && attach)
            map->attach(currentSkin());
    }
    // The map is deleted here, before the member d goes, so the node outlives the map read from
    // it. Locals are destroyed in reverse order, so a test that declares the generic map first has
    // its derived maps deleted before their parent.
    ~Map() { delete map; }
    CMap* operator->() const { return map; }
    Descriptor d;
    CMap* map = nullptr;
    bool realized = false;
};

// Predicates of the test reader: {type:'fact'} holds, {type:'number'} is
// false for the device (no value).
class MapKinds : public ::testing::Test {
protected:
    void SetUp() override { previous = setPredicateReader(readTestPredicate); }
    void TearDown() override { setPredicateReader(previous); }
    PredicateReader previous = nullptr;
};

// Follows a set of keys to the three places where it counts: the flags as read, the map's answers
// canClone and canRemove, and what the container offers. The flags alone do not decide: under
// "nonaddable:1" clonable is still true, yet canClone is false, because a clone is an added row.
TEST_F(MapKinds, KeysAndTheRulesTheyMake)
{
    struct Case {
        const char* keys;
        bool addable, clonable, removable, movable, ordered;
        uint32_t writeperm;
        bool canClone, canRemove;
        // What the container offers before the device's policies.
        bool supportsMove, supportsRemove;
    };
    // The answers follow from the flags together. Moving needs a movable, ordered and writable
    // map, so "ordered:0, nonmovable:0" and "nonmovable:0, ro:1" offer none. An addable, writable
    // map lets rows be removed even though removable stays false. A writeperm that is no number
    // keeps 128, and of two nonaddable keys the last counts.
    const Case cases[] = {
        // No keys: addable, clonable, not removable, fixed rows, ordered.
        {"", true, true, false, false, true, 128, true, true, false, true},
        {"nonmovable:0", true, true, false, true, true, 128, true, true, true, true},
        {"nonmovable:1", true, true, false, false, true, 128, true, true, false, true},
        // A read-only type never moves, and adds nothing.
        {"nonmovable:0, ro:1", true, true, false, true, true, 128, false, false, false, false},
        // Not addable: rows are removable only with "removable", which also
        // gives the map its remove command.
        {"nonaddable:1", false, true, false, false, true, 128, false, false, false, false},
        {"nonaddable:1, removable:1", false, true, true, false, true, 128, false, true, false, true},
        {"nonclonable:1", true, false, false, false, true, 128, false, true, false, true},
        {"ordered:0, nonmovable:0", true, true, false, true, false, 128, true, true, false, true},
        {"writeperm:64", true, true, false, false, true, 64, true, true, false, true},
        {"writeperm:'x'", true, true, false, false, true, 128, true, true, false, true},
        {"nonaddable:1, nonaddable:0", true, true, false, false, true, 128, true, true, false, true},
    };
    for (const Case& c : cases) {
        // The separating comma is added only after actual keys; with none, the node would hold two
        // commas in a row.
        std::string node = std::string("{type:'map', ") + c.keys + (*c.keys ? ", " : "") + "title:'T', path:[40,2]}";
        Map m(node.c_str());
        ASSERT_TRUE(m.realized) << node;
        EXPECT_EQ(c.addable, m->addable) << node;
        EXPECT_EQ(c.clonable, m->clonable) << node;
        EXPECT_EQ(c.removable, m->removable) << node;
        EXPECT_EQ(c.movable, m->movable) << node;
        EXPECT_EQ(c.ordered, m->ordered) << node;
        EXPECT_EQ(c.writeperm, m->writeperm) << node;
        EXPECT_EQ(c.canClone, m->canClone()) << node;
        EXPECT_EQ(c.canRemove, m->canRemove()) << node;
        ObjectMap* objects = m->getObjectMap();
        ASSERT_NE(nullptr, objects) << node << ": no predicate, made at attach";
        EXPECT_EQ(c.ordered, objects->isOrdered()) << node;
        EXPECT_EQ(c.supportsMove, objects->supportsMove()) << node;
        EXPECT_EQ(c.supportsRemove, objects->supportsRemove()) << node;
        EXPECT_EQ(std::string(node).find("ro:1") != std::string::npos, objects->isReadOnly()) << node;
    }
}

// The first map gives its keys values of the right kind, the second gives texts or lists where
// numbers are wanted and numbers where texts are. A value of the wrong kind counts as no key: the
// numbers fall back to 0, the command to 0xFFFFFFFF and the texts to null.
TEST_F(MapKinds, NumberKeysTakeTheirDefaultsForOtherValues)
{
    Map set("{type:'map', path:[1], autorefresh:500, refreshfilter:3, refetchonopen:2, getallcmd:9, maxobjs:10,"
            " maxobjsmsg:'too many', fulltitle:'Full', autostart:1, logstyle:1, nonpublic:1, refetchonchange:1}");
    ASSERT_TRUE(set.realized);
    EXPECT_EQ(500u, set->autorefresh);
    EXPECT_EQ(3u, set->refreshfilter);
    EXPECT_EQ(2u, set->refetchonopen);
    EXPECT_EQ(9u, set->getallcmd);
    EXPECT_EQ(10u, set->maxobjs);
    EXPECT_STREQ("too many", set->maxobjsmsg);
    EXPECT_STREQ("Full", set->getFullTitle());
    EXPECT_TRUE(set->autostart && set->logstyle && set->nonpublic && set->refetchonchange);

    // An autostart map subscribes at update, connected or not.
    set->update();
    EXPECT_TRUE(set->getObjectMap()->isSubscribed());

    Map other("{type:'map', path:[1], autorefresh:'a', getallcmd:[1], maxobjs:'m', maxobjsmsg:4, fulltitle:5}");
    ASSERT_TRUE(other.realized);
    EXPECT_EQ(0u, other->autorefresh);
    EXPECT_EQ(0xFFFFFFFFu, other->getallcmd);
    EXPECT_EQ(0u, other->maxobjs);
    EXPECT_EQ(nullptr, other->maxobjsmsg);
    EXPECT_EQ(nullptr, other->getFullTitle());
}

// A map's and an item's keys are read wherever the node's "type" stands
// (the kind readers start after it when it comes first), the type's own
// keys beside the kind's, a later duplicate winning.
TEST_F(MapKinds, KindKeysAreReadWhereverTheTypeKeyStands)
{
    struct Case {
        const char* node;
        const char* title;
        uint32_t pathHead;
        bool hidden;
        uint32_t kindKey; // the map's "maxobjs" or the item's "getcmd"
    };
    // Duplicates stand on either side of "type": in the fourth case title 'A' then 'T' and maxobjs
    // 4 then 5 come after it, in the seventh getcmd 4 then 5 come before it. Both ways 'T' and 5
    // must win.
    const Case cases[] = {
        {"{type:'map', title:'T', path:[7], hide:1, maxobjs:5}", "T", 7, true, 5},
        {"{title:'T', type:'map', maxobjs:5, path:[7]}", "T", 7, false, 5},
        {"{maxobjs:5, hide:1, path:[7], title:'T', type:'map'}", "T", 7, true, 5},
        {"{hide:1, type:'map', title:'A', path:[7], title:'T', maxobjs:4, maxobjs:5}", "T", 7, true, 5},
        {"{type:'item', title:'T', path:[7], hide:1, getcmd:5}", "T", 7, true, 5},
        {"{getcmd:5, title:'T', type:'item', path:[7]}", "T", 7, false, 5},
        {"{path:[7], hide:1, getcmd:4, title:'T', getcmd:5, type:'item'}", "T", 7, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Descriptor d(c.node);
        std::unique_ptr<CType> type(createType(d.root()));
        ASSERT_NE(nullptr, type);
        EXPECT_STREQ(c.title, type->getTitle());
        ASSERT_NE(nullptr, type->getPath());
        EXPECT_EQ(c.pathHead, type->getPath()[0]);
        EXPECT_EQ(c.hidden, type->isHidden());
        if (std::string(c.node).find("'map'") != std::string::npos)
            EXPECT_EQ(c.kindKey, static_cast<CMap*>(type.get())->maxobjs);
        else
            EXPECT_EQ(c.kindKey, static_cast<CItem*>(type.get())->getCommand());
    }
}

// A predicate puts off the container. Without one it is made at attach; with one, attach leaves it
// out even where the predicate holds, and update makes it: "fact" goes from none to one, "number"
// stays without. Being listed is a separate matter: an untitled or nonpublic map is not listed and
// still gets its container.
TEST_F(MapKinds, ListedAndContainerFollowThePredicate)
{
    struct Case {
        const char* node;
        bool listed;
        bool containerAtAttach, containerAtUpdate;
    };
    const Case cases[] = {
        {"{type:'map', title:'T', path:[1]}", true, true, true},
        {"{type:'map', path:[1]}", false, true, true},
        {"{type:'map', title:'T', path:[1], nonpublic:1}", false, true, true},
        {"{type:'map', title:'T', path:[1], pred:{type:'fact'}}", true, false, true},
        {"{type:'map', title:'T', path:[1], pred:{type:'number', value:1}}", false, false, false},
    };
    for (const Case& c : cases) {
        Map m(c.node);
        ASSERT_TRUE(m.realized) << c.node;
        EXPECT_EQ(c.listed, m->isListed()) << c.node;
        EXPECT_EQ(c.containerAtAttach, m->getObjectMap() != nullptr) << c.node;
        m->update();
        EXPECT_EQ(c.containerAtUpdate, m->getObjectMap() != nullptr) << c.node;
    }
}

// ---- generic maps ------------------------------------------------------------

const char* const GENERIC = "{type:'map', title:'Interface', path:[20,0], generic:'iface', typeon:'kind',"
                            " c:[{type:'string', name:'name', id:'s10'}, {type:'number', name:'kind', id:'u5'}]}";

// A generic map picks the type of a new object by its type slot. inherit needs a parent that is
// already registered under its name, so the maps must be made from the top down: iface, then ether
// and tunnel, then gre.
TEST_F(MapKinds, FactoryPicksTheSubtypeByTheTypeSlot)
{
    Map parent(GENERIC);
    ASSERT_TRUE(parent.realized);
    EXPECT_EQ(parent.map, findGenericMap("iface"));
    Map ether("{type:'map', title:'Ether', inherit:'iface', typevalue:1, c:[{type:'number', name:'mtu', id:'u20'}]}");
    // An intermediate generic map of its own: its kinds are told by a second
    // slot.
    Map tunnel("{type:'map', title:'Tunnel', inherit:'iface', typevalue:0xFFFFFFFF, generic:'tunnel',"
               " typeon:'mode', c:[{type:'number', name:'mode', id:'u6'}]}");
    Map gre("{type:'map', title:'GRE', inherit:'tunnel', typevalue:3}");
    ASSERT_TRUE(ether.realized && tunnel.realized && gre.realized);
    ASSERT_EQ(2u, parent->getSubtypes().size());
    Slot* kind = parent->getTypeOnSlot();
    Slot* mode = tunnel->getTypeOnSlot();
    ASSERT_TRUE(kind && mode);

    struct Case {
        int kind, mode; // -1: not in the message
        CMap* made;
    };
    // Take kind 7, mode 3: ether wants kind 1, and tunnel's 0xFFFFFFFF is no kind of its own, so
    // tunnel's slot "mode" is asked, and 3 is gre. With mode 8 tunnel finds no kind either; the
    // record then gets the type of iface, not that of tunnel.
    const Case cases[] = {
        {1, -1, ether.map}, {3, 3, gre.map},     {7, 3, gre.map}, // the tunnel's own slot decides
        {7, 8, parent.map}, {9, -1, parent.map},
    };
    MapObjectFactory* factory = parent->factory();
    for (const Case& c : cases) {
        nv::message msg;
        if (c.kind >= 0)
            msg.set(nv::u32_id(5), static_cast<uint32_t>(c.kind));
        if (c.mode >= 0)
            msg.set(nv::u32_id(6), static_cast<uint32_t>(c.mode));
        IObject* object = factory->create(msg);
        ASSERT_NE(nullptr, object);
        object->addRef();
        EXPECT_EQ(static_cast<CType*>(c.made), object->getCType()) << c.kind << " " << c.mode;
        object->release();
    }

    // A new record of a subtype carries its kind in every ancestor's slot.
    GenericObject* record = gre->create();
    record->addRef();
    EXPECT_EQ(3u, u32In(record, mode));
    EXPECT_EQ(0u, u32In(record, kind)) << "an intermediate map writes no value of its own";
    record->release();
    record = ether->create();
    record->addRef();
    EXPECT_EQ(1u, u32In(record, kind));
    // The subtype key: the parent's (none), then the four bytes of the value.
    EXPECT_EQ(std::string("\x01\0\0\0", 4), text(record->getSubtype()));
    // The key depends on the map that is asked. The record, of type ether, answers with the four
    // bytes of typevalue 1, lowest first; iface inherits from nothing and has no typevalue, so its
    // key for the same record is empty.
    EXPECT_EQ("", text(parent->subtypeKey(record)));
    record->release();
}

// Read-only slots ("or:1") are left out when a record is packed, but the type slot has to go
// along: without it the receiver of a new Ether record could not tell its kind. So "kind" is sent
// and "other" is not, while both are still read.
TEST_F(MapKinds, ReadOnlyTypeSlotIsStillSent)
{
    Map parent("{type:'map', title:'I', path:[20,0], generic:'iface', typeon:'kind',"
               " c:[{type:'number', name:'kind', id:'u5', or:1}, {type:'number', name:'other', id:'u6', or:1}]}");
    Map ether("{type:'map', title:'Ether', inherit:'iface', typevalue:1}");
    ASSERT_TRUE(parent.realized && ether.realized);
    GenericObject* record = ether->create();
    record->addRef();
    nv::message msg;
    ether->getPacker()->pack(msg, record);
    EXPECT_TRUE(msg.has(nv::u32_id(5)));
    EXPECT_EQ(1u, msg.getU32(nv::u32_id(5).key(), 0));
    EXPECT_FALSE(msg.has(nv::u32_id(6))) << "other read-only slots stay unsent";
    // Unpacking counts 2, one entry per slot: adding the type slot for sending must not enter it
    // for reading a second time. This holds for the parent and the derived map alike.
    for (CMap* map : {parent.map, ether.map}) {
        EXPECT_EQ(2u, map->getPacker()->unpackCount()) << "the sent type slot is still read once";
        EXPECT_EQ(1u, map->getPacker()->packCount());
    }
    record->release();
}

// The records are the parent's own, with the kind written in by hand, so only the slot's value
// decides. Kind 5 belongs to neither subtype, and the parent turns it down as well, unlike the
// factory, which gives an object of unknown kind the parent's type.
TEST_F(MapKinds, SubtypeTestAndFilteredRows)
{
    Map parent(GENERIC);
    Map ether("{type:'map', title:'Ether', inherit:'iface', typevalue:1}");
    Map vlan("{type:'map', title:'VLAN', inherit:'iface', typevalue:2}");
    ASSERT_TRUE(parent.realized && ether.realized && vlan.realized);
    Slot* kind = parent->getTypeOnSlot();
    struct Case {
        uint32_t value;
        bool parentTakes, etherTakes, vlanTakes;
    };
    const Case cases[] = {{1, true, true, false}, {2, true, false, true}, {5, false, false, false}};
    for (const Case& c : cases) {
        GenericObject* record = parent->create();
        record->addRef();
        *reinterpret_cast<uint32_t*>(record->bytes() + kind->offset) = c.value;
        EXPECT_EQ(c.parentTakes, parent->isSubtypeRecord(record)) << c.value;
        EXPECT_EQ(c.etherTakes, ether->isSubtypeRecord(record)) << c.value;
        EXPECT_EQ(c.vlanTakes, vlan->isSubtypeRecord(record)) << c.value;
        record->release();
    }
    // The derived maps show the parent's objects through filtered maps.
    ASSERT_NE(nullptr, parent->getObjectMap());
    // update gives the derived map its rows: it takes over the parent's ObjectMap, which must
    // therefore exist already, and looks at it through a filtered map.
    ether->update();
    EXPECT_EQ(parent->getObjectMap(), ether->getObjectMap());
    EXPECT_NE(nullptr, ether->getFilteredMap());
}

// The parent's predicate is false, so it has no container to share. The child's update must then
// leave both of its pointers null and not make a container of its own.
TEST_F(MapKinds, DerivedMapWithoutParentContainerGetsNone)
{
    Map parent("{type:'map', title:'P', path:[1], generic:'g', typeon:'k', pred:{type:'number', value:1},"
               " c:[{type:'number', name:'k', id:'u1'}]}");
    Map child("{type:'map', title:'C', inherit:'g', typevalue:4}");
    ASSERT_TRUE(parent.realized && child.realized);
    EXPECT_EQ(nullptr, parent->getObjectMap());
    child->update();
    EXPECT_EQ(nullptr, child->getObjectMap());
    EXPECT_EQ(nullptr, child->getFilteredMap());
}

// The offer holds the kinds that can be added: the parent, if addable, and the subtypes that are
// addable, writable and have no false predicate. In the second case the parent drops out and two
// subtypes remain. When only one kind is left the list is empty: in the last case "ro" drops Ether
// and "nonaddable" drops VLAN, so Interface stands alone and is not offered.
TEST_F(MapKinds, AddTypesOfferAChoiceOnlyBetweenSeveralKinds)
{
    struct Case {
        const char* parentKeys;
        const char* firstKeys;
        const char* secondKeys;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"", "", "", {"Interface", "Ether", "VLAN"}},
        {"nonaddable:1,", "", "", {"Ether", "VLAN"}},
        // One kind alone needs no choice.
        {"nonaddable:1,", "", "nonaddable:1,", {}},
        {"nonaddable:1,", "pred:{type:'number', value:1},", "", {}},
        {"", "ro:1,", "nonaddable:1,", {}},
    };
    for (const Case& c : cases) {
        // insert(1, ...) puts the keys right after the opening brace, which is why parentKeys
        // bring their own trailing comma.
        std::string p = std::string(GENERIC).insert(1, c.parentKeys);
        std::string first = std::string("{") + c.firstKeys + "type:'map', title:'Ether', inherit:'iface', typevalue:1}";
        std::string second =
            std::string("{") + c.secondKeys + "type:'map', title:'VLAN', inherit:'iface', typevalue:2}";
        Map parent(p.c_str());
        Map a(first.c_str());
        Map b(second.c_str());
        ASSERT_TRUE(parent.realized && a.realized && b.realized) << p;
        vector<AddableType> kinds;
        parent->factory()->addableTypes(kinds);
        std::vector<std::string> titles;
        for (uint32_t i = 0; i < kinds.size(); ++i)
            titles.push_back(text(kinds[i].title));
        EXPECT_EQ(c.offered, titles) << c.parentKeys << " | " << c.firstKeys << " | " << c.secondKeys;
        // Each variant makes a record of its kind.
        vector<IObjectFactory::Listed> listed;
        parent->factory()->listTypes(listed);
        ASSERT_EQ(kinds.size(), listed.size());
        for (uint32_t i = 0; i < listed.size(); ++i) {
            IObject* made = parent->factory()->createByType(listed[i].typeValue);
            made->addRef();
            EXPECT_EQ(static_cast<CType*>(kinds[i].map), made->getCType());
            made->release();
        }
    }
}

// The nodes are refused for four reasons: an unknown name to inherit, a map that inherits from
// itself, a type slot that is a text, and a type slot that does not exist. A refusal shows in
// three ways: realized stays false, the count rises by exactly one and the log gives the reason.
TEST_F(MapKinds, UnusableGenericDescriptorsRefuseTheMap)
{
    struct Case {
        const char* first;  // read and kept first (may be null)
        const char* second; // the map under test
        const char* line;
    };
    const Case cases[] = {
        {nullptr, "{type:'map', inherit:'nowhere'}", "no generic map <nowhere> to inherit from\nASSERT in gen/type:"},
        {nullptr, "{type:'map', generic:'me', typeon:'k', inherit:'me', c:[{type:'number', name:'k', id:'u1'}]}",
         "map <me> inherits from itself\nASSERT in gen/type:"},
        // The type slot must hold a 4-byte number: a text or a missing slot
        // would be overrun by the factory's u32.
        {nullptr, "{type:'map', path:[1], generic:'g', typeon:'n', c:[{type:'string', name:'n', id:'s1'}]}",
         "no number slot <n> for typeon\nASSERT in gen/type:"},
        {nullptr, "{type:'map', path:[1], typeon:'missing', c:[{type:'string', name:'n', id:'s1'}]}",
         "<n> 0\nno number slot <missing> for typeon\nASSERT in gen/type:"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const unsigned int before = refusedDescriptorCount();
        Map m(c.second);
        EXPECT_FALSE(m.realized) << c.second;
        EXPECT_EQ(before + 1, refusedDescriptorCount()) << c.second;
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        // m is still alive here, so the name is missing because of the refusal and not because the
        // destructor took it out.
        EXPECT_EQ(nullptr, findGenericMap("me")) << "a refused map is not inherited from";
        EXPECT_EQ(nullptr, findGenericMap("g"));
    }
}

TEST_F(MapKinds, FirstMapKeepsAGenericName)
{
    LogCapture log;
    CMap* first = static_cast<CMap*>(createType(Descriptor(GENERIC).root()));
    CMap* second = static_cast<CMap*>(createType(Descriptor(GENERIC).root()));
    EXPECT_EQ(first, findGenericMap("iface"));
    // The second map goes first, which is the case that matters: its destructor must see that
    // "iface" stands for another map. Removing by name alone would lose the first map while it is
    // still in use.
    delete second;
    EXPECT_EQ(first, findGenericMap("iface")) << "the second leaves the registry alone";
    delete first;
    EXPECT_EQ(nullptr, findGenericMap("iface"));
    EXPECT_FALSE(log.contains("could not unregister"));
    // "generic" without "typeon" registers nothing.
    Map plain("{type:'map', generic:'lonely'}");
    EXPECT_EQ(nullptr, findGenericMap("lonely"));
}

// ---- the pane ------------------------------------------------------------------

class RecordingMapPane : public IMapPane {
public:
    // The pane writes its calls down as short texts in the order they come, so a test can compare
    // a whole fill with one list. Of a column only the label is kept.
    void addColumn(IColumnData*, const string& label, uint32_t, const string&, bool, FilterFactory*, bool) override
    {
        calls.push_back("column " + text(label));
    }
    void addNamedColumn(const string& name, FilterFactory* filter) override
    {
        calls.push_back("category " + text(name));
        // Holds a reference, since a test uses the factory after fillPane has returned. Only named
        // columns are kept here, so an index into categories is not one into calls.
        categories.push_back(Reference<FilterFactory>(filter));
    }
    void setMap(IGenericMap* map) override
    {
        shown = map;
        calls.push_back("map");
    }
    void setTreeMode(bool on) override { calls.push_back(on ? "tree" : "flat"); }
    void setLogStyle() override { calls.push_back("log"); }
    void setEditable(bool edit, bool remove) override
    {
        calls.push_back(std::string("editable ") + (edit ? "1" : "0") + (remove ? "1" : "0"));
    }
    void setValueSelector(IValueFilter*, IEnum*) override { calls.push_back("value selector"); }
    void setMapSelector(IMapProvider*, IEnum*) override { calls.push_back("map selector"); }
    void addMapProvider(IMapProvider*) override { calls.push_back("map provider"); }
    void addMap(IBase* source) override { calls.push_back(source ? "source" : "no source"); }
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override
    {
        calls.push_back("status field");
        return 0;
    }
    std::vector<std::string> calls;
    std::vector<Reference<FilterFactory>> categories;
    IGenericMap* shown = nullptr;
};

// ether's node names no slots, so both columns come from the parent, in the parent's order. What
// belongs to the parent alone does not come along: ether gets neither "tree" nor "log", though
// iface has both typeon and logstyle.
TEST_F(MapKinds, PaneGetsMapModeAndColumnsInSlotOrder)
{
    Map parent("{type:'map', title:'Interface', path:[20,0], generic:'iface', typeon:'kind', logstyle:1,"
               " c:[{type:'string', name:'name', id:'s10'}, {type:'number', name:'kind', id:'u5'}]}");
    Map ether("{type:'map', title:'Ether', inherit:'iface', typevalue:1}");
    ASSERT_TRUE(parent.realized && ether.realized);
    ether->update();
    RecordingMapPane pane;
    ether->fillPane(&pane);
    // The tree mode is the generic map's own (it has the type slot).
    std::vector<std::string> expected = {"map", "column name", "column kind"};
    EXPECT_EQ(expected, pane.calls);
    EXPECT_EQ(static_cast<IGenericMap*>(ether->getFilteredMap()), pane.shown);

    RecordingMapPane logPane;
    parent->fillPane(&logPane);
    expected = {"map", "tree", "log", "column name", "column kind"};
    EXPECT_EQ(expected, logPane.calls);

    Map hidden("{type:'map', title:'H', path:[1], nonpublic:1, c:[{type:'string', name:'n', id:'s1'}]}");
    RecordingMapPane none;
    hidden->fillPane(&none);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(MapKinds, FlagSlotsBecomeFilterCategories)
{
    Map map("{type:'map', title:'I', path:[20,0], c:[{type:'enable'}, {type:'dynamic'}, {type:'active'},"
            " {type:'invalid'}, {type:'preset'}, {type:'string', name:'name', id:'s10'}]}");
    ASSERT_TRUE(map.realized);
    RecordingMapPane pane;
    map->fillPane(&pane);
    // Five of the six slots show up. 'active' gives no category, 'preset' is called "Default", and
    // the plain string slot becomes a column after them, as it stands last.
    const std::vector<std::string> expected = {
        "map", "category Enabled", "category Dynamic", "category Invalid", "category Default", "column name"};
    EXPECT_EQ(expected, pane.calls);
}

// A flag offers one category named after it (none with "nofilter"), true
// where the flag shows its letter; a number flag one per named value.
TEST_F(MapKinds, FlagAndNumberFlagCategoriesMatchTheirRows)
{
    Map map("{type:'map', title:'I', path:[20,0], c:[{type:'flag', name:'running', hint:'R', id:'b1'},"
            " {type:'flag', name:'passive', inv:1, id:'b2'}, {type:'flag', name:'quiet', nofilter:1, id:'b3'},"
            " {type:'numflag', name:'origin', id:'u4', c:{'1':['static','S'], '2':['learned'], '3':['']}}]}");
    ASSERT_TRUE(map.realized);
    RecordingMapPane pane;
    map->fillPane(&pane);
    // 'quiet' has nofilter and is left out. Of origin's three values the third has an empty name
    // and gets no category; the second has no letter and gets one all the same. The names are
    // shown with a capital: 'running' becomes "Running".
    const std::vector<std::string> expected = {"map", "category Running", "category Passive", "category Static",
                                               "category Learned"};
    ASSERT_EQ(expected, pane.calls);

    GenericObject* record = map->newRecord();
    Reference<IObject> held(record);
    unsigned char* bytes = record->bytes();
    bytes[map->slot("running")->offset] = 1;
    bytes[map->slot("passive")->offset] = 1; // inverted: the flag is off
    *reinterpret_cast<uint32_t*>(bytes + map->slot("origin")->offset) = 2;
    // The record holds running 1, passive 1 and origin 2. Running matches; Passive does not,
    // because its slot is inverted; Static stands for origin 1 and fails; Learned stands for 2 and
    // matches.
    struct Case {
        size_t category;
        bool matches;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        // calls starts with "map", so the text for category i is calls[i + 1]: category 3,
        // Learned, is calls[4].
        Reference<FilterPredicate> yes(pane.categories[c.category]->makePredicate(FILTER_IS, string("yes")));
        ASSERT_TRUE(yes) << pane.calls[c.category + 1];
        EXPECT_EQ(c.matches, yes->test(record)) << pane.calls[c.category + 1];
    }
}

// ---- table windows -------------------------------------------------------------

// A table window that records what it is made with and filled with; its
// IWindow is an opaque handle the maker's fillOf maps back.
class RecordingWindow : public ITableWindowFill {
public:
    RecordingWindow(const string& title, bool tabbed)
    {
        calls.push_back(std::string(tabbed ? "tabbed " : "window ") + text(title));
    }
    void addColumn(IColumnData*, const string& label, uint32_t, const string&, bool, FilterFactory*, bool) override
    {
        calls.push_back("column " + text(label));
    }
    void addNamedColumn(const string& name, FilterFactory*) override { calls.push_back("category " + text(name)); }
    void setMap(IGenericMap*) override { calls.push_back("map"); }
    void setTreeMode(bool) override { calls.push_back("tree"); }
    void setLogStyle() override { calls.push_back("log"); }
    void setEditable(bool, bool) override { calls.push_back("editable"); }
    void setValueSelector(IValueFilter*, IEnum*) override { calls.push_back("value selector"); }
    void setMapSelector(IMapProvider*, IEnum*) override { calls.push_back("map selector"); }
    void addMapProvider(IMapProvider*) override { calls.push_back("map provider"); }
    void addMap(IBase*) override { calls.push_back("source"); }
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override
    {
        calls.push_back("status field");
        return 0;
    }
    void addPane(const string& title) override { calls.push_back("pane " + text(title)); }
    // The handle is the address of an int and not a real window, so it may be compared but must
    // not be dereferenced. A recorder has an int of its own, so two living windows do not share a
    // handle.
    IWindow* getWindow() override { return reinterpret_cast<IWindow*>(&handle); }
    std::vector<std::string> calls;
    int handle = 0;
};

// Owns the windows, while makeRecording hands out bare pointers. As the vector stores unique_ptr,
// the recorders and their handles keep their addresses when it grows. It lives for the whole run,
// so the fixture has to clear it.
std::vector<std::unique_ptr<RecordingWindow>>& windows()
{
    static std::vector<std::unique_ptr<RecordingWindow>> made;
    return made;
}

ITableWindowFill* makeRecording(const string& title, bool tabbed)
{
    windows().emplace_back(new RecordingWindow(title, tabbed));
    return windows().back().get();
}

ITableWindowFill* recordingOf(IWindow* window)
{
    for (auto& w : windows())
        if (w->getWindow() == window)
            return w.get();
    return nullptr;
}

// A selector service's window of pages, recording what it is made and
// filled with; its window is an opaque handle.
class RecordingPages : public IServicePages {
public:
    explicit RecordingPages(const string& title) { calls.push_back("pages " + text(title)); }
    void addTypePage(const string& name, IWindow*, IObject*) override { calls.push_back("page " + text(name)); }
    void finish() override { calls.push_back("finish"); }
    IWindow* pagesWindow() override { return reinterpret_cast<IWindow*>(&handle); }
    std::vector<std::string> calls;
    int handle = 0;
};

std::vector<std::unique_ptr<RecordingPages>>& pagedWindows()
{
    static std::vector<std::unique_ptr<RecordingPages>> made;
    return made;
}

IServicePages* makeRecordingPages(const string& title)
{
    pagedWindows().emplace_back(new RecordingPages(title));
    return pagedWindows().back().get();
}

class ServiceWindows : public MapKinds {
protected:
    // The set calls return what was there before, which is kept for TearDown. The test runs with
    // an empty launcher, and both makers lead to the recorders, so a window that a service makes
    // through them ends up in windows() or pagedWindows().
    void SetUp() override
    {
        MapKinds::SetUp();
        previousLauncher = setServiceLauncher(ServiceLauncher());
        previousMaker = setTableWindowMaker(TableWindowMaker{makeRecording, recordingOf});
        previousPages = setServicePagesMaker(makeRecordingPages);
        windows().clear();
    }
    // The services go before the recorders of the windows they opened, then the three settings
    // return in the reverse order of SetUp, and the base comes last.
    void TearDown() override
    {
        clearServices();
        windows().clear();
        pagedWindows().clear();
        setServicePagesMaker(previousPages);
        setTableWindowMaker(previousMaker);
        setServiceLauncher(previousLauncher);
        MapKinds::TearDown();
    }
    // The calls the service's window was made and filled with; "none"
    // when it made none.
    std::vector<std::string> open(const char* node)
    {
        // The node's root is the service itself, not a list of services. Service 0 is asked for
        // its window, and the handle tells which recorder made it: pages are searched first, then
        // table windows, and "foreign" marks a window from neither.
        Descriptor d(node);
        {
            ServiceBuilder builder;
            builder.makeService(*d.root());
        }
        CService::broadcastStart();
        windows().clear();
        IWindow* window = serviceAt(0)->makeWindow();
        if (!window)
            return {"none"};
        for (auto& pages : pagedWindows())
            if (pages->pagesWindow() == window)
                return pages->calls;
        ITableWindowFill* fill = recordingOf(window);
        return fill ? static_cast<RecordingWindow*>(fill)->calls : std::vector<std::string>{"foreign"};
    }
    ServiceLauncher previousLauncher;
    TableWindowMaker previousMaker;
    ServicePagesMaker previousPages = nullptr;
};

// Six nodes for the service tests. TYPE_A and TYPE_B are plain tables; the others each have one
// thing that sets them apart: HIDDEN is nonpublic, UNSHOWN has hide, UNTITLED has no title and
// FALSE_PRED has a predicate that does not hold. Their paths and slot names all differ, so a
// recorded column tells where it came from.
const char* const TYPE_A = "{type:'map', title:'Address', path:[1], c:[{type:'string', name:'address', id:'s1'}]}";
const char* const TYPE_B = "{type:'map', title:'Route', path:[2], c:[{type:'string', name:'gateway', id:'s2'}]}";
const char* const HIDDEN =
    "{type:'map', title:'Secret', path:[3], nonpublic:1, c:[{type:'string', name:'k', id:'s3'}]}";
const char* const UNSHOWN = "{type:'map', title:'Hidden', path:[4], hide:1, c:[{type:'string', name:'h', id:'s4'}]}";
const char* const UNTITLED = "{type:'map', path:[5], c:[{type:'string', name:'u', id:'s5'}]}";
const char* const FALSE_PRED = "{type:'map', title:'Never', path:[6], pred:{type:'number', value:1},"
                               " c:[{type:'string', name:'n', id:'s6'}]}";

// With one type the window is plain and holds its table directly. With two listed types it is
// tabbed, and a "pane" call with the type's title comes before the "map" and columns of its table.
TEST_F(ServiceWindows, OneTablePerListedTypeInTabsWhenThereAreSeveral)
{
    struct Case {
        std::string node;
        std::vector<std::string> calls;
    };
    const std::string head = "{name:'IP', title:'IP List', ";
    // In the selector case the pages follow the node's order, so Route, second of six types, comes
    // before Address, the last. In the last two cases the only type is nonpublic or the service's
    // own predicate is false; makeWindow returns null, which open turns into "none".
    const Case cases[] = {
        {head + "c:[" + TYPE_A + "]}", {"window IP List", "map", "column address"}},
        {head + "c:[" + TYPE_A + "," + TYPE_B + "]}",
         {"tabbed IP List", "pane Address", "map", "column address", "pane Route", "map", "column gateway"}},
        // A type that is not listed fills nothing but keeps the window
        // untabbed; a form-road type first is passed over for a later table.
        {head + "c:[" + HIDDEN + "," + TYPE_A + "]}", {"window IP List", "map", "column address"}},
        // A selector service opens one window with a page per titled type
        // that is shown, whose predicate holds and that opens a window (a
        // nonpublic table opens none); the window then chooses its page.
        {head + "selector:1, c:[" + HIDDEN + "," + TYPE_B + "," + UNSHOWN + "," + UNTITLED + "," + FALSE_PRED + "," +
             TYPE_A + "]}",
         {"pages IP List", "page Route", "page Address", "finish"}},
        {head + "c:[" + HIDDEN + "]}", {"none"}},
        {head + "pred:{type:'number', value:1}, c:[" + TYPE_A + "]}", {"none"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.calls, open(c.node.c_str())) << c.node;
}

// The makers are emptied after SetUp installed the recorders; TearDown still restores the ones
// from before the test. Without a maker, both the tabbed and the selector kind of service must
// give a null window and not call a function that is not there.
TEST_F(ServiceWindows, WithoutAWindowLayerNothingOpens)
{
    setTableWindowMaker(TableWindowMaker());
    setServicePagesMaker(nullptr);
    EXPECT_EQ(std::vector<std::string>{"none"},
              open((std::string("{name:'IP', title:'IP List', c:[") + TYPE_A + "]}").c_str()));
    EXPECT_EQ(std::vector<std::string>{"none"},
              open((std::string("{name:'IP', title:'IP List', selector:1, c:[") + TYPE_A + "]}").c_str()));
}

} // namespace
