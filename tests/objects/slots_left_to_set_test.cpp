// A type made while an object set is open leaves to the set's drop the
// slots whose kind holds nothing but the set's objects: it neither releases
// nor deletes them, and the drop takes them unread. A slot that something
// outside the set took from (a view's convertor, a filter, its packer) or
// that took something of no set (a side record made after the load), and a
// slot of a kind that holds more, is still released and deleted by its type;
// what the outside holder keeps still works after the drop.
#include <functional>
#include <new>
#include <string.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/object_map.h"
#include "foundation/block_object.h"
#include "foundation/message_fields.h"
#include "foundation/object_set.h"
#include "gen/form/iobject_pane.h"
#include "gen/predicate/composite_predicates.h"
#include "gen/predicate/value_predicates.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/multi_record_slot.h"
#include "gen/slots/multi_tuple_slot.h"
#include "gen/slots/number_table_slot.h"
#include "gen/slots/object_slot.h"
#include "gen/slots/status_slot.h"
#include "gen/slots/table_slot.h"
#include "gen/type/cmap.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_condition.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/filter_predicate.h"
#include "tests/objects/counting_flag.h"
#include "tests/objects/test_type.h"
#include "views/accessor.h"
#include "views/cenum.h"
#include "views/skin.h"

namespace {

const char* const NUMBER = "{type:'number', name:'n', id:'u1'}";

// A type of the slots read and realized in the open set, which is then
// closed as a load leaves it; null when the type is refused.
CType* typeOfLoad(ObjectSet& set, const std::string& slots)
{
    const Descriptor d(("{path:[9], c:[" + slots + "]}").c_str());
    CType* type = new CType();
    type->read(d.root());
    const bool realized = type->realize();
    set.close();
    if (realized)
        return type;
    delete type;
    return nullptr;
}

struct Outside {
    Reference<IConvertor> convertor;
    Reference<FilterFactory> filter;
    Reference<IField> packer;
    Reference<IEnum> names;      // a value list's enumeration
    Reference<IConvertor> tuple; // over a record, not one value
    Reference<IConvertor> list;  // over a list of records, not formatted
    Reference<IAccessor> elements;
    Reference<IView> view;
    std::vector<unsigned char> viewed = std::vector<unsigned char>(256); // what the view shows
    uint32_t offset = 0;                                                 // of the slot's value in its records
};

TEST(SlotsLeftToSet, OnlyUnmarkedSlotsOfPlainKindsAreLeftUnread)
{
    // A list read in the set: its own object of the set, left with its slot.
    const char* const LISTED = "{type:'number', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}}";
    const struct {
        const char* name;
        const char* slot;
        // What a window does with the slot once the load's set is closed.
        std::function<void(Slot&, Outside&)> takeFrom;
        bool visited;        // released and deleted by its type
        bool listed = false; // its value list is an object of the set, left with it
    } cases[] = {
        {"a number nothing took from", NUMBER, [](Slot&, Outside&) {}, false},
        {"a string with its default", "{type:'string', name:'n', id:'s1', def:'x'}", [](Slot&, Outside&) {}, false},
        {"a column's convertor", NUMBER, [](Slot& s, Outside& o) { o.convertor = s.convertor(); }, true},
        {"a filter", NUMBER, [](Slot& s, Outside& o) { o.filter = s.filterFactory(); }, true},
        {"its packer handed out", NUMBER, [](Slot& s, Outside& o) { o.packer = s.handedOutField(); }, true},
        {"a side record made after the load", NUMBER, [](Slot& s, Outside&) { s.setTag(3); }, true},
        {"a number with a value list nothing took from", LISTED, [](Slot&, Outside&) {}, false, true},
        // What a window takes shows the list's names without the list.
        {"a value list's enumeration", LISTED, [](Slot& s, Outside& o) { o.names = s.valueList()->getEnum(); }, false,
         true},
        {"an editable view's value list", LISTED,
         [](Slot& s, Outside& o) { o.names = s.valueList()->getEnumFor(nullptr, nullptr); }, false, true},
        {"a value list's convertor", LISTED, [](Slot& s, Outside& o) { o.convertor = s.convertor(); }, true, true},
        {"a value list's filter", LISTED, [](Slot& s, Outside& o) { o.filter = s.filterFactory(); }, true, true},
        // A list of names is a heap object: its slot stays visited.
        {"a number with a list of names",
         "{type:'number', name:'n', id:'u1', values:{type:'static', map:['zero', 'one', 'two', 'three']}}",
         [](Slot&, Outside&) {}, true},
        {"a list of names' enumeration",
         "{type:'number', name:'n', id:'u1', values:{type:'static', map:['', '', '', 'three']}}",
         [](Slot& s, Outside& o) { o.names = s.valueList()->getEnum(); }, true},
        {"a kind that holds more", "{type:'numbar', name:'n', id:'u1', values:{type:'static', map:['zero', 'one']}}",
         [](Slot&, Outside&) {}, true},
        // Their flags are made when shown (FlagsShownFromALoadOutliveItsSet).
        {"a flag nothing took from", "{type:'flag', name:'n', id:'b1', hint:'F', band:2}", [](Slot&, Outside&) {},
         false},
        {"a number flag nothing took from", "{type:'numflag', name:'n', id:'u1', band:3, c:{'1':['one','O']}}",
         [](Slot&, Outside&) {}, false},
    };
    // The set's objects its type did not delete, with the first case's slot
    // left among them: a visited slot is one fewer.
    size_t leftWithSlot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        Outside outside;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            const Descriptor d((std::string("{path:[9], c:[") + c.slot + "]}").c_str());
            CType* type = new CType();
            type->read(d.root());
            ASSERT_TRUE(type->realize());
            set.close();
            Slot* slot = type->slot("n");
            ASSERT_NE(nullptr, slot);
            outside.offset = slot->offset;
            c.takeFrom(*slot, outside);
            delete type;
            const size_t left = set.objects();
            if (&c == &cases[0])
                leftWithSlot = left;
            const size_t listLeft = c.listed && !c.visited ? 1 : 0;
            EXPECT_EQ(leftWithSlot - (c.visited ? 1 : 0) + listLeft, left)
                << (c.visited ? "visited" : "left to the drop");
            set.drop();
        }
        // What the window holds works after the drop.
        const uint32_t value = 4242;
        if (outside.packer) {
            nv::message msg;
            outside.packer->pack(msg, &value); // a slot's packer is over its value
            EXPECT_EQ(value, msg.getU32(nv::u32_id(1).key(), 0));
        }
        if (outside.convertor) {
            EXPECT_EQ(std::string("4242"), outside.convertor->format(&value).c_str());
            const uint32_t three = 3;
            EXPECT_EQ(std::string(c.listed ? "3 (three)" : "3"), outside.convertor->format(&three).c_str());
        }
        if (outside.names) {
            string named;
            EXPECT_TRUE(outside.names->name(3, &named));
            EXPECT_EQ(std::string("three"), named.c_str());
            vector<unsigned int> listed;
            outside.names->values(listed);
            ASSERT_EQ(1u, listed.size());
            EXPECT_EQ(3u, listed[0]);
        }
        if (outside.filter) {
            std::vector<unsigned char> record(outside.offset + sizeof value);
            memcpy(record.data() + outside.offset, &value, sizeof value);
            vector<unsigned int> operators;
            outside.filter->listOperators(operators);
            ASSERT_FALSE(operators.empty());
            Reference<FilterPredicate> same(outside.filter->makePredicate(operators[0], string("4242")));
            Reference<FilterPredicate> other(outside.filter->makePredicate(operators[0], string("4243")));
            ASSERT_TRUE(same && other);
            EXPECT_NE(same->test(record.data()), other->test(record.data()));
        }
        outside = Outside();
        EXPECT_EQ(before, BlockObject::live()) << "nothing of the set outlives it, nothing is lost";
    }
    EXPECT_GT(leftWithSlot, 0u);
}

// Without a set open nothing is left: the type releases and deletes every
// slot, as before sets.
TEST(SlotsLeftToSet, ATypeMadeOutsideASetVisitsEverySlot)
{
    const size_t before = BlockObject::live();
    const Descriptor d((std::string("{path:[9], c:[") + NUMBER + "]}").c_str());
    CType* type = new CType();
    type->read(d.root());
    ASSERT_TRUE(type->realize());
    delete type;
    EXPECT_EQ(before, BlockObject::live());
}

// The kinds that hold a slot of their own type (an alias's original, a
// rate's source), or hand their inner slot to the type (opt, prefix) are left to the drop; a
// list of names (a heap object) or a count on a shared packer keeps the slot
// visited. So are the kinds whose own texts are their set's (command
// button, lookup, joined text, autoset, context menu, filter) while they
// hold no list, type or slot outside it. A kind left with such a hold (or
// a heap text) would leak it: an object of the set outlives the drop, or
// the leak checker finds a heap block.
TEST(SlotsLeftToSet, KindsOverSlotsOfTheirTypeAreLeftToTheDrop)
{
    const struct {
        const char* name;
        const char* slots;
        uint32_t at; // the slot's place in the type
        bool left;
        const char* named = "n"; // the slot's name once realized
    } cases[] = {
        {"an alias", "{type:'number', name:'n', id:'u1'}, {type:'alias', name:'n'}", 1, true},
        {"a column alias", "{type:'number', name:'n', id:'u1'}, {type:'columnalias', name:'n'}", 1, true},
        {"an optional number", "{type:'opt', name:'n', id:'b2', c:{type:'number', id:'u1'}}", 0, true},
        // Without an id of its own it packs the inner value through a
        // packer of its own, a heap object.
        {"an optional number that packs it", "{type:'opt', name:'n', c:{type:'number', id:'u1'}}", 0, false},
        // Its packer wraps a shared packer of the set, which the set counts.
        {"a negated number", "{type:'not', name:'n', id:'b2', c:{type:'number', id:'u1'}}", 0, true},
        {"a negation with a list of names",
         "{type:'not', name:'n', id:'b2', values:{type:'static', map:['zero', 'one']}, c:{type:'number', id:'u1'}}", 0,
         false},
        // Alternatives are slots of the type; the selector's packer and the
        // union's own are the set's.
        {"a union",
         "{type:'union', name:'n', c:[{type:'number', name:'a', id:'u1'}, {type:'string', name:'b', "
         "id:'s2'}]}",
         0, true},
        {"a union with a selector",
         "{type:'union', name:'n', id:'u9', mapping:[5, 6], c:[{type:'number', name:'a', id:'u1'}, {type:'string', "
         "name:'b', id:'s2'}]}",
         0, true},
        {"a union of the first present",
         "{type:'union', name:'n', single:1, c:[{type:'number', name:'a', id:'u1'}, {type:'string', name:'b', "
         "id:'s2'}]}",
         0, true},
        {"an optional number with a value list",
         "{type:'opt', name:'n', id:'b2', values:{type:'static', map:{'1':'one'}}, c:{type:'number', id:'u1'}}", 0,
         true},
        // A list of names is a heap object.
        {"an optional number with a list of names",
         "{type:'opt', name:'n', id:'b2', values:{type:'static', map:['zero', 'one']}, c:{type:'number', id:'u1'}}", 0,
         false},
        {"a prefix", "{type:'prefix', name:'n', c:[{type:'number', name:'b', id:'u2'}]}", 0, true},
        {"a change rate", "{type:'number', name:'c', id:'u1'}, {type:'changerate', name:'n', value:'c'}", 1, true},
        {"a change rate with a value list",
         "{type:'number', name:'c', id:'u1'}, {type:'changerate', name:'n', value:'c', values:{type:'static', "
         "map:{'1':'one'}}}",
         1, true},
        {"a change rate with a list of names",
         "{type:'number', name:'c', id:'u1'}, {type:'changerate', name:'n', value:'c', values:{type:'static', "
         "map:['zero', 'one']}}",
         1, false},
        // The kinds' own texts are their set's; what else they hold decides.
        {"a command button",
         "{type:'doit', name:'n', cmd:1001, path:[5, 1], title:'Go', confirm:'Sure?', errorprefix:'No', ok:'Done'}", 0,
         true},
        // Its command window is a type of its own.
        {"a command button with arguments", "{type:'doit', name:'n', cmd:1001, c:[{type:'number', name:'a', id:'u5'}]}",
         0, false},
        {"a lookup",
         "{type:'string', name:'a', id:'s1'}, {type:'lookup', name:'n', path:[30, 0], src:'a', dst:'b', val:'c'}", 1,
         true},
        {"a joined text of named parts",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', sep:'/', first:'a', second:'a'}", 1, true},
        {"a joined text with a part of its own",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', first:'a', second:{type:'number', id:'u5'}}", 1,
         true},
        {"a joined text with a part that holds a value list",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', first:'a', second:{type:'number', id:'u5', "
         "values:{type:'static', map:{'1':'one'}}}}",
         1, true},
        {"a joined text with a part that holds a list of names",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', first:'a', second:{type:'number', id:'u5', "
         "values:{type:'static', map:['zero', 'one']}}}",
         1, false},
        {"a field that sets itself",
         "{type:'autoset', name:'n', confirm:'Sure?', c:[{type:'number', name:'v', id:'u14'}]}", 0, true},
        {"a context menu",
         "{type:'number', name:'a', id:'u1'}, {type:'contextmenu', name:'n', group:'G', open:'Tools', tab:'Reboot', "
         "id:'a'}",
         1, true},
        // Its links and their sources are lists outside the set.
        {"a context menu with a link",
         "{type:'number', name:'a', id:'u1'}, {type:'contextmenu', name:'n', open:'Tools', tab:'Reboot', "
         "link:[{src:'a', dst:'delay', conv:'u32_u32'}]}",
         1, false},
        {"a filter over a slot", "{type:'number', name:'a', id:'u1'}, {type:'filter', name:'n', filteron:'a'}", 1,
         true},
        // Flags are made when a row shows them, and held for the set.
        {"a flag", "{type:'flag', name:'n', id:'u1', val:3, hint:'T', band:2, inv:1}", 0, true},
        {"a number flag", "{type:'numflag', name:'n', id:'u1', band:3, def:4, c:{'1':['one','O'], '4':['four','F']}}",
         0, true},
        {"a joined text with a flag of its own",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', first:'a', second:{type:'flag', id:'b5', "
         "hint:'F'}}",
         1, true},
        // Containers hold their children's list, cut in the set; the
        // children are slots of the type once it adopted them.
        {"a grid",
         "{type:'grid', name:'n', c:[{type:'number', name:'a', id:'u1'}, {type:'string', name:'b', id:'s2'}]}", 0,
         true},
        {"a toolbar", "{type:'toolbar', name:'n', c:[{type:'number', name:'a', id:'u1'}]}", 0, true},
        {"a group with keys", "{type:'group', name:'n', id:'b14', keys:['a'], c:[{type:'number', name:'a', id:'u1'}]}",
         0, true},
        {"a group that packs its children", "{type:'group', name:'n', c:[{type:'number', name:'a', id:'u1'}]}", 0,
         true},
        {"a graph box", "{type:'graphbox', name:'n', graphs:[{type:'number', name:'g', id:'u1'}]}", 0, true},
        {"a toggle", "{type:'toggle', name:'n', modes:['Basic', 'Advanced']}", 0, true},
        // A status bar takes the name of its kind.
        {"a status bar", "{type:'statusbar', name:'n', c:[{type:'number', name:'a', id:'u1'}]}", 0, true, "statusbar"},
        // Its own item polls the device: a holder of no set.
        {"a status bar that polls", "{type:'statusbar', name:'n', cmd:3, c:[{type:'number', name:'a', id:'u1'}]}", 0,
         false, "statusbar"},
        // A deck's pages, their lists and texts are its set's; a page it
        // cannot use keeps its children, which the deck deletes.
        {"a deck of pages",
         "{type:'number', name:'s', id:'u1'}, {type:'deck', name:'n', selon:'s', panes:[{vals:[1], c:[{type:'number', "
         "name:'a', id:'u2'}]}, {vals:[2, 3], c:[{type:'string', name:'b', id:'s3'}]}]}",
         1, true},
        {"a deck over a condition",
         "{type:'number', name:'s', id:'u1'}, {type:'cond', name:'one', c:[{on:'s', pred:{type:'number', "
         "value:[1]}}]}, {type:'deck', name:'n', panes:[{on:'one', c:[{type:'number', name:'a', id:'u2'}]}]}",
         1, true},
        {"a deck with a page it cannot use",
         "{type:'deck', name:'n', panes:[{c:[{type:'number', name:'a', id:'u2'}]}]}", 0, false},
        // A graph's curves read slots of its type; a value of its own and a
        // model join the type; its names are shared texts.
        {"a graph of curves",
         "{type:'number', name:'rx', id:'u1'}, {type:'number', name:'at', id:'u2'}, {type:'graph', name:'n', "
         "xoffset:'at', colors:[{level:80, color:'#ff0000'}], curves:[{name:'rx', time:'at'}]}",
         2, true},
        {"a graph with values of its own",
         "{type:'graph', name:'n', model:{type:'multinumber', id:'U1', c:[{type:'number'}]}, "
         "curves:[{name:'own', value:{type:'number', id:'u2'}}]}",
         0, true},
        // Lists of their own, cut in the set as they are read.
        {"a number list with defaults", "{type:'numberlist', name:'n', id:'U1', def:[1, 2, 3]}", 0, true},
        {"a number bar with levels",
         "{type:'numbar', name:'n', id:'u1', max:100, scale:10, colors:[{level:80, label:'high', color:'#ff0000'}, "
         "{level:95, label:'full', color:'#ff00ff'}]}",
         0, true},
        {"a number bar with a list of names",
         "{type:'numbar', name:'n', id:'u1', values:{type:'static', map:['zero', 'one']}, colors:[{level:1, "
         "label:'one', color:'#ff0000'}]}",
         0, false},
        // A value list read in the set is the set's, a list of names not.
        {"a filter with a value list",
         "{type:'number', name:'a', id:'u1'}, {type:'filter', name:'n', filteron:'a', values:{type:'static', "
         "map:{'1':'one'}}}",
         1, true},
        {"a filter with a list of names",
         "{type:'number', name:'a', id:'u1'}, {type:'filter', name:'n', filteron:'a', values:{type:'static', "
         "map:['zero', 'one']}}",
         1, false},
        {"a filter with a named condition",
         "{type:'number', name:'a', id:'u1'}, "
         "{type:'cond', name:'isOne', c:[{on:'a', pred:{type:'number', value:[1]}}]}, "
         "{type:'filter', name:'n', filteron:'a', conds:[{name:'One', on:'isOne'}]}",
         1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            CType* type = typeOfLoad(set, c.slots);
            ASSERT_NE(nullptr, type);
            ASSERT_LT(c.at, type->getSlots().size());
            Slot* slot = type->getSlots()[c.at];
            ASSERT_NE(nullptr, slot);
            ASSERT_STREQ(c.named, slot->name);
            EXPECT_EQ(c.left, slot->goesWithItsSet());
            delete type;
            set.drop();
        }
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
    }
}

// Slots that read one value list in a load share it, each an owner. A
// visited one lets go of its hold, the others go unread: the list is then
// dropped, not deleted, and lets go of its enumeration at the drop. What
// windows took from either slot still shows the list's names after it.
TEST(SlotsLeftToSet, AValueListOfSlotsLeftAndVisitedGoesWithTheDrop)
{
    const char* const TWO = "{type:'number', name:'a', id:'u1', values:{type:'static', map:{'3':'three'}}}, "
                            "{type:'number', name:'b', id:'u2', values:{type:'static', map:{'3':'three'}}}";
    const struct {
        const char* name;
        bool firstsConvertor;
        bool secondsConvertor;
        bool enumeration; // taken from the second's list
    } cases[] = {
        {"nothing taken", false, false, false},
        {"the enumeration", false, false, true},
        {"the first's convertor", true, false, false},
        {"the second's convertor and the enumeration", false, true, true},
        {"both convertors: the list deleted by its last owner", true, true, false},
    };
    const uint32_t three = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        Reference<IConvertor> shown[2];
        Reference<IEnum> names;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            CType* type = typeOfLoad(set, TWO);
            ASSERT_NE(nullptr, type);
            Slot* first = type->slot("a");
            Slot* second = type->slot("b");
            ASSERT_TRUE(first && second);
            ASSERT_NE(nullptr, first->valueList());
            EXPECT_EQ(first->valueList(), second->valueList()) << "one list for one text";
            EXPECT_TRUE(first->goesWithItsSet() && second->goesWithItsSet());
            if (c.firstsConvertor)
                shown[0] = first->convertor();
            if (c.secondsConvertor)
                shown[1] = second->convertor();
            if (c.enumeration)
                names = second->valueList()->getEnum();
            EXPECT_EQ(c.firstsConvertor, Slot::isMarkedToVisit(first));
            EXPECT_EQ(c.secondsConvertor, Slot::isMarkedToVisit(second));
            delete type;
            set.drop();
        }
        for (const Reference<IConvertor>& convertor : shown)
            if (convertor) {
                EXPECT_EQ(std::string("3 (three)"), convertor->format(&three).c_str());
            }
        if (names) {
            string named;
            EXPECT_TRUE(names->name(three, &named));
            EXPECT_EQ(std::string("three"), named.c_str());
        }
        shown[0] = shown[1] = nullptr;
        names = nullptr;
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
    }
}

// A joined text's own part is no slot of its type's list, so the type reads
// no mark of it: showing the text after the load (the part caches a
// convertor of no set) marks the joined text itself. Left unmarked, the
// part's convertor would be lost with the drop.
TEST(SlotsLeftToSet, AJoinedTextShownAfterTheLoadIsVisited)
{
    const size_t before = BlockObject::live();
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        const char* const joined = "{type:'concat', name:'n', sep:'/', first:{type:'number', id:'u5'}, "
                                   "second:{type:'number', id:'u6'}}";
        CType* type = typeOfLoad(set, joined);
        ASSERT_NE(nullptr, type);
        Slot* slot = type->slot("n");
        ASSERT_NE(nullptr, slot);
        EXPECT_FALSE(Slot::isMarkedToVisit(slot));
        std::vector<unsigned char> record(1024);
        EXPECT_EQ(std::string("0/0"), slot->toString(record.data()).c_str());
        EXPECT_TRUE(Slot::isMarkedToVisit(slot));
        delete type;
        set.drop();
    }
    EXPECT_EQ(before, BlockObject::live());
}

std::string shownFlags(const vector<Reference<IFlag>>& flags)
{
    std::string shown;
    for (uint32_t i = 0; i < flags.size(); ++i) {
        shown += i ? "," : "";
        shown += flags[i]->getName().c_str();
        if (flags[i]->getLetter())
            shown += std::string("/") + flags[i]->getLetter();
        shown += "@" + std::to_string(flags[i]->getValue());
    }
    return shown;
}

// A flag slot makes its flags when a row first shows them, after the load:
// heap objects, which the slot's set holds (the slot does not count them,
// so its set's drop may take it unread, and a type of nothing else goes
// whole). The set's end lets go of them, a slot deleted before lets go
// itself, and what a window took stays alive by its own count and shows
// the same flags after the drop.
TEST(SlotsLeftToSet, FlagsShownFromALoadOutliveItsSet)
{
    // How the set's end finds the slots: left with a type left whole, left
    // by a type deleted (visited for something else), or visited (marked
    // for a side record made after the load) and deleted before it.
    enum End { LEFT_WHOLE, TYPE_DELETED, SLOTS_VISITED };
    const struct {
        const char* name;
        const char* slots;
        const char* flags; // name/letter@band of a new record
        End end;
    } cases[] = {
        {"an on flag, its type left whole", "{type:'flag', name:'hot', id:'b1', hint:'H', band:2, inv:1}", "hot/H@2",
         LEFT_WHOLE},
        {"an off flag, its type deleted", "{type:'flag', name:'hot', id:'b1', hint:'H', band:2}", "hot@2",
         TYPE_DELETED},
        {"a number flag's entry", "{type:'numflag', name:'n', id:'u1', def:4, c:{'1':['one','O'], '4':['four','F']}}",
         "four/F@0", LEFT_WHOLE},
        {"a number flag's grey flag", "{type:'numflag', name:'n', id:'u1', band:3, def:9, c:{'1':['one','O']}}", "@3",
         LEFT_WHOLE},
        {"two flag slots, their type deleted",
         "{type:'flag', name:'a', id:'b1', hint:'A', inv:1}, {type:'numflag', name:'n', id:'u1', def:1, "
         "c:{'1':['one','O']}}",
         "a/A@0,one/O@0", TYPE_DELETED},
        {"two flag slots visited",
         "{type:'flag', name:'a', id:'b1', hint:'A'}, {type:'numflag', name:'n', id:'u1', band:5, "
         "c:{'1':['one','O']}}",
         "a@0,@5", SLOTS_VISITED},
        // The part is no slot of the type's list: only its set lets go.
        {"a joined text's flag of its own",
         "{type:'number', name:'a', id:'u1'}, {type:'concat', name:'n', first:'a', second:{type:'flag', name:'p', "
         "id:'b5', hint:'P', inv:1}}",
         "p/P@0", LEFT_WHOLE},
    };
    const FlagMaker previous = CountingFlag::install();
    const int lasting = CountingFlag::alive;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        vector<Reference<IFlag>> taken;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            const Descriptor d((std::string("{path:[9], c:[") + c.slots + "]}").c_str());
            CType* type = new CType();
            type->read(d.root());
            ASSERT_TRUE(type->realize());
            EXPECT_EQ(lasting, CountingFlag::alive) << "no flag is made before a row shows it";
            set.close();
            for (Slot* slot : type->getSlots())
                EXPECT_TRUE(slot && slot->goesWithItsSet()) << "its slots hold nothing of no set";
            GenericObject* record = type->newRecord();
            record->addRef();
            vector<IFlag*> flags;
            record->getFlags(flags);
            for (IFlag* flag : flags)
                taken.add(Reference<IFlag>(flag));
            vector<IFlag*> again;
            record->getFlags(again);
            ASSERT_EQ(flags.size(), again.size());
            for (uint32_t i = 0; i < flags.size(); ++i)
                EXPECT_EQ(flags[i], again[i]) << "one slot shows the same flag each time";
            record->release();
            EXPECT_EQ(c.flags, shownFlags(taken));
            for (Slot* slot : type->getSlots())
                if (slot)
                    EXPECT_FALSE(Slot::isMarkedToVisit(slot)) << "showing a flag marks no slot";
            EXPECT_FALSE(ObjectSet::anyKept());
            // A type left whole is neither released nor deleted: the drop
            // takes it and its slots unread.
            if (c.end == SLOTS_VISITED)
                for (Slot* slot : type->getSlots())
                    slot->setTag(3);
            if (c.end != LEFT_WHOLE)
                delete type;
            set.drop();
        }
        // Only the window's count keeps them now, and they still answer.
        EXPECT_EQ(lasting + static_cast<int>(taken.size()), CountingFlag::alive);
        EXPECT_EQ(c.flags, shownFlags(taken));
        taken = vector<Reference<IFlag>>();
        EXPECT_EQ(lasting, CountingFlag::alive) << "no flag outlives its last holder";
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
    }
    setFlagMaker(previous);
    // Entries added by code grow on the heap: such a slot is visited.
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        const Descriptor d("{type:'numflag', name:'n', id:'u1'}");
        Slot* read = makeNumFlagSlot(d.root());
        EXPECT_TRUE(read->holdsOnlySetObjects());
        static_cast<SNumFlag*>(read)->add(1, "one", 'O');
        EXPECT_FALSE(read->holdsOnlySetObjects());
        delete read;
        set.close();
        set.drop();
    }
}

// A condition whose predicates hold nothing but its set's objects goes with
// the drop unread; a text, a regular expression or a list of numbers of
// the heap keeps it visited. Left with such a hold, the leak checker finds
// the heap block.
TEST(SlotsLeftToSet, ConditionsOverSetObjectsAreLeftToTheDrop)
{
    const struct {
        const char* name;
        const char* predicate;
        size_t left; // objects of the set its type leaves: the condition and its predicates
    } cases[] = {
        {"a bool", "{type:'bool', value:1}", 2},
        {"a device fact", "{type:'addon', value:'routing'}", 2},
        {"a negated bool", "{type:'not', pred:{type:'bool', value:0}}", 3},
        // The reader cuts the numbers in the set.
        {"a number list", "{type:'number', value:[1, 2]}", 2},
        {"a negated number list", "{type:'not', pred:{type:'number', value:[7]}}", 3},
        {"a board's name", "{type:'board', value:'QX'}", 2},
        // An expression is the program's, compiled once per text.
        {"a board's expression", "{type:'board', value:'^QX', re:1}", 2},
        // The reader cuts the alternatives' list in the set.
        {"alternatives of the set", "{type:'or', pred:[{type:'bool', value:0}, {type:'arch', value:'x'}]}", 4},
        {"an alternative of no set", "{type:'or', pred:[{type:'bool', value:0}, {type:'string', value:'x'}]}", 0},
        {"an expression among the alternatives",
         "{type:'or', pred:[{type:'arch', value:'x'}, {type:'board', value:'^QX', re:1}]}", 4},
        {"no alternative", "{type:'or', pred:[]}", 2},
        {"a text", "{type:'string', value:'x'}", 0},
        {"a negated text", "{type:'not', pred:{type:'string', value:'x'}}", 0},
    };
    // The set's objects a type read from the slots leaves after its delete,
    // and its condition "shown" (compared, never read after the drop).
    auto leftBy = [](const std::string& slots, size_t& left, SlotCondition** condition) {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        const Descriptor d(("{path:[9], c:[" + slots + "]}").c_str());
        CType* type = new CType();
        type->read(d.root());
        ASSERT_TRUE(type->realize());
        set.close();
        if (condition)
            *condition = type->condition("shown");
        delete type;
        left = set.objects();
        set.drop();
    };
    const std::string number = "{type:'number', name:'v', id:'u1'}";
    size_t plain = 0;
    leftBy(number, plain, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        size_t left = 0;
        SlotCondition* condition = nullptr;
        leftBy(number + ", {type:'cond', name:'shown', c:[{on:'v', pred:" + c.predicate + "}]}", left, &condition);
        EXPECT_NE(nullptr, condition);
        EXPECT_EQ(plain + c.left, left) << (c.left ? "left to the drop" : "visited");
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
    }
    // A number predicate made by code while a set is open holds its list on
    // the heap: the drop would lose it.
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        vector<uint64_t> numbers;
        numbers.add(1);
        NumberPredicate* byCode = new NumberPredicate(numbers);
        EXPECT_FALSE(byCode->holdsOnlySetObjects());
        uint32_t one = 1;
        EXPECT_TRUE(byCode->test(&one));
        delete byCode;
        set.close();
        set.drop();
    }
    // Alternatives made by code: without a reserve in the set, or grown past
    // it once the set is closed, the list is not the set's.
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        OrPredicate* unreserved = new OrPredicate();
        unreserved->add(new BoolPredicate(true));
        EXPECT_FALSE(unreserved->holdsOnlySetObjects());
        delete unreserved;
        OrPredicate* grown = new OrPredicate();
        grown->reserve(1);
        grown->add(new BoolPredicate(false));
        EXPECT_TRUE(grown->holdsOnlySetObjects());
        set.close();
        // A reserve of one may round up to room for more (it does with
        // 32-bit pointers): enough alternatives that the list must move.
        for (int i = 0; i < 16; ++i)
            grown->add(new BoolPredicate(i == 15));
        EXPECT_FALSE(grown->holdsOnlySetObjects());
        const unsigned char one = 1;
        EXPECT_TRUE(grown->test(&one));
        delete grown;
        set.drop();
    }
}

// A list slot's convertor and filter hold its element accessor, an object
// of the set that made the slot: after the set's drop they still work.
TEST(SlotsLeftToSet, AListsConvertorAndFilterOutliveTheSetOfItsAccessor)
{
    const struct {
        const char* name;
        const char* slot;
        // The lists of u32 in the record, by slot name, and the text of all.
        std::vector<std::pair<const char*, std::vector<uint32_t>>> lists;
        const char* shown;
        // An element the filter finds in the list, and one it does not (null:
        // the kind has no filter).
        const char* found;
        const char* missing;
    } cases[] = {
        {"a number list",
         "{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}",
         {{"n", {7, 8}}},
         "7, 8",
         "8",
         "9"},
        {"an address list",
         "{type:'multiipaddr', name:'n', id:'U1', c:[{type:'ipaddr'}]}",
         {{"n", {0x0100000Au, 0x0200000Au}}},
         "10.0.0.1, 10.0.0.2",
         nullptr,
         nullptr},
        // The accessor of the pairs holds those of both lists.
        {"a list of pairs",
         "{type:'multituple', name:'n', sep:' via ', c:[{type:'multiipaddr', name:'d', id:'U1', c:[{type:'ipaddr'}]},"
         "{type:'multinumber', name:'m', id:'U2', c:[{type:'number'}]}]}",
         {{"d", {0x0100000Au}}, {"m", {5}}},
         "10.0.0.1 via 5",
         nullptr,
         nullptr},
        // Lists of one kind share their accessor; the one that hands it out
        // leaves the other to the drop.
        {"two lists of one kind",
         "{type:'multinumber', name:'m', id:'U2', c:[{type:'number'}]},"
         "{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}",
         {{"m", {1, 2, 3}}, {"n", {7, 8}}},
         "7, 8",
         "7",
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        Reference<IConvertor> shown;
        Reference<FilterFactory> filter;
        std::vector<unsigned char> record;
        uint32_t at = 0; // the slot's value in the record
        std::vector<uint32_t> listsAt;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            const Descriptor d((std::string("{path:[9], c:[") + c.slot + "]}").c_str());
            CType* type = new CType();
            type->read(d.root());
            ASSERT_TRUE(type->realize());
            set.close();
            Slot* slot = type->slot("n");
            ASSERT_NE(nullptr, slot);
            // A window takes them once the load's set is closed.
            shown = slot->convertor();
            ASSERT_TRUE(shown);
            if (c.found) {
                filter = slot->filterFactory();
                ASSERT_TRUE(filter);
            }
            at = slot->offset;
            record.resize(type->getRecordSize());
            for (const auto& l : c.lists) {
                Slot* list = type->slot(l.first);
                ASSERT_NE(nullptr, list);
                listsAt.push_back(list->offset);
            }
            delete type;
            set.drop();
        }
        for (size_t i = 0; i < c.lists.size(); ++i) {
            vector<uint32_t>* list = new (record.data() + listsAt[i]) vector<uint32_t>();
            for (uint32_t v : c.lists[i].second)
                list->add(v);
        }
        EXPECT_EQ(std::string(c.shown), shown->format(record.data() + at).c_str());
        if (filter) {
            vector<unsigned int> operators;
            filter->listOperators(operators);
            ASSERT_FALSE(operators.empty());
            Reference<FilterPredicate> found(filter->makePredicate(operators[0], string(c.found)));
            Reference<FilterPredicate> missing(filter->makePredicate(operators[0], string(c.missing)));
            ASSERT_TRUE(found && missing);
            EXPECT_NE(found->test(record.data()), missing->test(record.data()));
        }
        for (uint32_t offset : listsAt)
            reinterpret_cast<vector<uint32_t>*>(record.data() + offset)->~vector<uint32_t>();
        shown = nullptr;
        filter = nullptr;
        EXPECT_EQ(before, BlockObject::live()) << "the holders let go of every object of the set";
    }
}

// A list of records' convertor and filter read the records after the list,
// its element slots and their set are gone: the records' own values, not
// the slots, make and end what they hold.
TEST(SlotsLeftToSet, AListOfRecordsConvertorAndFilterReadTheRecordsAfterTheDrop)
{
    // One value of an element: a number, or a text where text is given.
    struct Value {
        const char* slot;
        uint32_t number;
        const char* text;
    };
    const struct {
        const char* name;
        const char* slot;
        std::vector<std::vector<Value>> elements;
        const char* shown;
        // An element the filter finds, and one it does not (null: no filter).
        const char* found;
        const char* missing;
    } cases[] = {
        {"records of a number and a text",
         "{type:'multi', name:'n', id:'M1', c:[{type:'tuple', name:'e', sep:':', c:[{type:'number', name:'a', "
         "id:'u1'}, {type:'string', name:'b', id:'s2'}]}]}",
         {{{"a", 7, nullptr}, {"b", 0, "x"}}, {{"a", 8, nullptr}, {"b", 0, "y"}}},
         "7:x, 8:y",
         nullptr,
         nullptr},
        {"records of a number",
         "{type:'multi', name:'n', id:'M1', c:[{type:'number', name:'a', id:'u1'}]}",
         {{{"a", 7, nullptr}}, {{"a", 8, nullptr}}},
         "7, 8",
         "8",
         "9"},
        {"records of a text",
         "{type:'multi', name:'n', id:'M1', c:[{type:'string', name:'a', id:'s1'}]}",
         {{{"a", 0, "seven"}}, {{"a", 0, "eight"}}},
         "seven, eight",
         "eight",
         "nine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        Reference<IConvertor> shown;
        Reference<FilterFactory> filter;
        std::vector<unsigned char> record;
        uint32_t at = 0;
        uint32_t stride = 0;
        std::vector<uint32_t> texts; // where the texts lie in an element
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            CType* type = typeOfLoad(set, c.slot);
            ASSERT_NE(nullptr, type);
            SMulti* list = static_cast<SMulti*>(type->slot("n"));
            ASSERT_NE(nullptr, list);
            shown = list->convertor();
            ASSERT_TRUE(shown);
            if (c.found) {
                filter = list->filterFactory();
                ASSERT_TRUE(filter);
            }
            at = list->offset;
            record.resize(type->getRecordSize());
            list->ctor(record.data());
            IAccessor* elements = list->elementAccessor();
            stride = elements->elementSize();
            for (const auto& values : c.elements) {
                ScratchElement made(elements);
                for (const Value& v : values) {
                    Slot* s = list->element->name && !strcmp(list->element->name, v.slot) ? list->element : nullptr;
                    for (Slot* child : list->children)
                        if (child->name && !strcmp(child->name, v.slot))
                            s = child;
                    ASSERT_NE(nullptr, s);
                    unsigned char* value = static_cast<unsigned char*>(made.get()) + s->offset;
                    if (v.text) {
                        *reinterpret_cast<string*>(value) = string(v.text);
                        if (&values == &c.elements[0])
                            texts.push_back(s->offset);
                    } else {
                        *reinterpret_cast<uint32_t*>(value) = v.number;
                    }
                }
                elements->add(record.data() + at, made.get());
            }
            delete type;
            set.drop();
        }
        EXPECT_EQ(std::string(c.shown), shown->format(record.data() + at).c_str());
        if (filter) {
            vector<unsigned int> operators;
            filter->listOperators(operators);
            ASSERT_FALSE(operators.empty());
            Reference<FilterPredicate> found(filter->makePredicate(operators[0], string(c.found)));
            Reference<FilterPredicate> missing(filter->makePredicate(operators[0], string(c.missing)));
            ASSERT_TRUE(found && missing);
            EXPECT_NE(found->test(record.data()), missing->test(record.data()));
        }
        // The element slots are gone: the records are ended by hand.
        vector<unsigned char>& records = *reinterpret_cast<vector<unsigned char>*>(record.data() + at);
        for (uint32_t e = 0; e < records.size() / stride; ++e)
            for (uint32_t t : texts)
                reinterpret_cast<string*>(records.data() + e * stride + t)->~string();
        records.~vector<unsigned char>();
        shown = nullptr;
        filter = nullptr;
        EXPECT_EQ(before, BlockObject::live()) << "the holders let go of every object of the set";
    }
}

// A list of pairs may pair a list of records with another list: each
// element value is read at its element's place, and the pairs' convertor
// reads the records after their element slots and set are gone.
TEST(SlotsLeftToSet, AListOfPairsOverAListOfRecordsReadsItAfterTheDrop)
{
    const size_t before = BlockObject::live();
    Reference<IConvertor> shown;
    std::vector<unsigned char> record;
    uint32_t recordsAt = 0, numbersAt = 0, textAt = 0, stride = 0;
    {
        ObjectSet set;
        ASSERT_TRUE(set.open());
        CType* type = typeOfLoad(set, "{type:'multituple', name:'n', sep:' via ', c:[{type:'multi', name:'d', id:'M1', "
                                      "c:[{type:'string', name:'a', id:'s1'}]}, {type:'multinumber', name:'m', "
                                      "id:'U2', c:[{type:'number'}]}]}");
        ASSERT_NE(nullptr, type);
        shown = type->slot("n")->convertor();
        ASSERT_TRUE(shown);
        SMulti* records = static_cast<SMulti*>(type->slot("d"));
        Slot* numbers = type->slot("m");
        ASSERT_TRUE(records && numbers);
        record.resize(type->getRecordSize());
        records->ctor(record.data());
        numbers->ctor(record.data());
        recordsAt = records->offset;
        numbersAt = numbers->offset;
        textAt = records->element->offset;
        IAccessor* elements = records->elementAccessor();
        stride = elements->elementSize();
        {
            ScratchElement made(elements);
            *reinterpret_cast<string*>(static_cast<unsigned char*>(made.get()) + textAt) = string("hello");
            elements->add(record.data() + recordsAt, made.get());
        }
        reinterpret_cast<vector<uint32_t>*>(record.data() + numbersAt)->add(5);
        delete type;
        set.drop();
    }
    EXPECT_EQ(std::string("hello via 5"), shown->format(record.data()).c_str());
    // The element slots are gone: the records are ended by hand.
    vector<unsigned char>& texts = *reinterpret_cast<vector<unsigned char>*>(record.data() + recordsAt);
    for (uint32_t e = 0; e < texts.size() / stride; ++e)
        reinterpret_cast<string*>(texts.data() + e * stride + textAt)->~string();
    texts.~vector<unsigned char>();
    reinterpret_cast<vector<uint32_t>*>(record.data() + numbersAt)->~vector<uint32_t>();
    shown = nullptr;
    EXPECT_EQ(before, BlockObject::live()) << "the holders let go of every object of the set";
}

// A list of scalars whose element holds only the set's is left to the drop
// with its element and accessor; what is handed out of it (its element, by
// the empty name, or its own convertor) or a kind holding more keeps the
// list visited, and what a holder took still works after the drop.
TEST(SlotsLeftToSet, ListsOfPlainElementsAreLeftToTheDrop)
{
    const char* const NUMBERS = "{type:'multinumber', name:'n', id:'U1', c:[{type:'number'}]}";
    const char* const PAIRS = "{type:'multituple', name:'n', sep:' via ', c:[{type:'multiipaddr', name:'d', id:'U1', "
                              "c:[{type:'ipaddr'}]}, {type:'multinumber', name:'m', id:'U2', c:[{type:'number'}]}]}";
    const char* const RECORDS = "{type:'multi', name:'n', id:'M1', c:[{type:'tuple', name:'e', c:[{type:'number', "
                                "name:'a', id:'u1'}, {type:'string', name:'b', id:'s2'}]}]}";
    const struct {
        const char* name;
        const char* slot;
        // Given the slot named "n".
        std::function<void(Slot&, Outside&)> takeFrom;
        bool left;
        // The slot asked whether it is left.
        const char* asked = "n";
    } cases[] = {
        {"a number list nothing took from", NUMBERS, [](Slot&, Outside&) {}, true},
        {"a text list", "{type:'multistring', name:'n', id:'S1', c:[{type:'string'}]}", [](Slot&, Outside&) {}, true},
        {"an address list", "{type:'multiipaddr', name:'n', id:'U1', c:[{type:'ipaddr'}]}", [](Slot&, Outside&) {},
         true},
        {"its element's convertor, by the empty name", NUMBERS,
         [](Slot& s, Outside& o) {
             Slot* element = s.lookupSlot("");
             ASSERT_NE(nullptr, element);
             o.convertor = element->convertor();
         },
         false},
        {"the list's own filter", NUMBERS, [](Slot& s, Outside& o) { o.filter = s.filterFactory(); }, false},
        {"an element with a value list",
         "{type:'multinumber', name:'n', id:'U1', c:[{type:'number', values:{type:'static', map:{'1':'one'}}}]}",
         [](Slot&, Outside&) {}, true},
        {"an element with a list of names",
         "{type:'multinumber', name:'n', id:'U1', c:[{type:'number', values:{type:'static', map:['zero', 'one']}}]}",
         [](Slot&, Outside&) {}, false},
        {"a list with a value list",
         "{type:'multinumber', name:'n', id:'U1', values:{type:'static', map:{'1':'one'}}, c:[{type:'number'}]}",
         [](Slot&, Outside&) {}, true},
        {"a list with a list of names",
         "{type:'multinumber', name:'n', id:'U1', values:{type:'static', map:['zero', 'one']}, c:[{type:'number'}]}",
         [](Slot&, Outside&) {}, false},
        // A list of records holds its packer, accessor, element and the
        // slots its element registered, all of its set.
        {"a list of records", RECORDS, [](Slot&, Outside&) {}, true},
        {"a list of records with a text", "{type:'multi', name:'n', id:'M1', c:[{type:'string', name:'a', id:'s1'}]}",
         [](Slot&, Outside&) {}, true},
        {"a list of records' convertor", RECORDS, [](Slot& s, Outside& o) { o.list = s.convertor(); }, false},
        {"a list of records' filter", "{type:'multi', name:'n', id:'M1', c:[{type:'number', name:'a', id:'u1'}]}",
         [](Slot& s, Outside& o) { o.filter = s.filterFactory(); }, false},
        {"a list of records' convertor, made by code", RECORDS,
         [](Slot& s, Outside& o) { o.list = s.createConvertor(); }, false},
        {"a list of records' element, by the empty name", RECORDS,
         [](Slot& s, Outside& o) {
             Slot* element = s.lookupSlot("");
             ASSERT_NE(nullptr, element);
             o.list = element->convertor();
         },
         false},
        {"a list of records whose element holds a list of names",
         "{type:'multi', name:'n', id:'M1', c:[{type:'tuple', name:'e', c:[{type:'number', name:'a', id:'u1', "
         "values:{type:'static', map:['zero', 'one']}}]}]}",
         [](Slot&, Outside&) {}, false},
        // Its packer wraps the list's.
        {"a number list with a presence byte",
         "{type:'multinumber', name:'n', id:'U1', showdef:1, c:[{type:'number'}]}", [](Slot&, Outside&) {}, true},
        {"a list of records with a presence byte",
         "{type:'multi', name:'n', id:'M1', showdef:1, c:[{type:'tuple', name:'e', c:[{type:'number', name:'a', "
         "id:'u1'}]}]}",
         [](Slot&, Outside&) {}, true},
        {"a list of records of lists",
         "{type:'multi', name:'n', id:'M1', c:[{type:'tuple', name:'e', c:[{type:'multinumber', name:'a', id:'U1', "
         "c:[{type:'number'}]}]}]}",
         [](Slot&, Outside&) {}, false},
        // Its embedded type goes whole with it (the cases below).
        {"a number table", "{type:'numbertable', name:'n', id:'U1', c:[{type:'number', name:'p'}]}",
         [](Slot&, Outside&) {}, true},
        {"a grid", "{type:'gridmultinumber', name:'n', id:'U1', maxsize:4, c:[{type:'number'}]}",
         [](Slot&, Outside&) {}, true},
        // Its editors take the element's convertor.
        {"a grid's editors",
         "{type:'gridmultinumber', name:'n', id:'U1', maxsize:4, values:{type:'static', map:{'1':'one'}}, "
         "c:[{type:'number'}]}",
         [](Slot& s, Outside&) {
             class NullPane : public IObjectPane {
             public:
                 void addView(const char*, IView*, const string&) override {}
                 void addPersistent(void*) override {}
             } pane;
             Views views(2);
             std::vector<unsigned char> record(256);
             s.ctor(record.data());
             s.addView(currentSkin(), &pane, record.data(), false, views);
             s.dtor(record.data());
         },
         false},
        // Bits and tristates held as two words.
        {"a bit list", "{type:'multibits', name:'n', id:'u1', maskid:'u2', c:[{type:'number'}]}",
         [](Slot&, Outside&) {}, true},
        {"a tristate bit list",
         "{type:'multitristate', name:'n', id:'u1', maskid:'u2', c:[{type:'tristate', values:{type:'static', "
         "map:{'1':'one'}}}]}",
         [](Slot&, Outside&) {}, true},
        {"a bit list's convertor", "{type:'multibits', name:'n', id:'u1', maskid:'u2', c:[{type:'number'}]}",
         [](Slot& s, Outside& o) { o.convertor = s.convertor(); }, false},
        {"a bit list whose element holds a list of names",
         "{type:'multibits', name:'n', id:'u1', maskid:'u2', c:[{type:'number', values:{type:'static', map:['zero', "
         "'one']}}]}",
         [](Slot&, Outside&) {}, false},
        // An enumeration's other-value slot is no slot of its type, as a
        // list's element is not: what takes from it marks the enumeration.
        {"an enumeration", "{type:'enm', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}}",
         [](Slot&, Outside&) {}, true},
        {"an enumeration with an other value",
         "{type:'enm', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}, c:[{type:'number'}]}",
         [](Slot&, Outside&) {}, true},
        {"an other value's convertor",
         "{type:'enm', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}, c:[{type:'number'}]}",
         [](Slot& s, Outside& o) { o.convertor = s.convertor(); }, false},
        {"an other value's filter",
         "{type:'enm', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}, c:[{type:'number'}]}",
         [](Slot& s, Outside& o) { o.filter = s.createFilter(nullptr); }, false},
        {"an other value with a list of names",
         "{type:'enm', name:'n', id:'u1', values:{type:'static', map:{'3':'three'}}, c:[{type:'number', "
         "values:{type:'static', map:['zero', 'one']}}]}",
         [](Slot&, Outside&) {}, false},
        {"an enumeration's bit list",
         "{type:'multibits', name:'n', id:'u1', maskid:'u2', c:[{type:'enm', values:{type:'static', "
         "map:{'1':'one'}}}]}",
         [](Slot&, Outside&) {}, true},
        // A link's path and its map's list are its set's until a window
        // asks for the map's objects.
        {"a link", "{type:'hyperlink', name:'n', id:'u1', path:[20, 0]}", [](Slot&, Outside&) {}, true},
        {"a link's objects", "{type:'hyperlink', name:'n', id:'u1', path:[20, 0]}",
         [](Slot& s, Outside& o) { o.convertor = s.createConvertor(); }, false},
        // A list of pairs holds only the list of its two lists, slots of
        // its type; its accessor made after the load is of no set.
        {"a list of pairs", PAIRS, [](Slot&, Outside&) {}, true},
        {"a list of pairs' accessor", PAIRS, [](Slot& s, Outside&) { EXPECT_NE(nullptr, s.elementAccessor()); }, false},
        // Its two lists are slots of its type, which it marks when it takes
        // from them after the load.
        {"a list of pairs' first list", PAIRS, [](Slot&, Outside&) {}, true, "d"},
        {"a list of pairs' second list", PAIRS, [](Slot&, Outside&) {}, true, "m"},
        {"a list of pairs' accessor, over its lists' accessors", PAIRS,
         [](Slot& s, Outside& o) { o.elements = s.elementAccessor(); }, false, "d"},
        {"a list of pairs' convertor, over its lists' elements", PAIRS,
         [](Slot& s, Outside& o) { o.list = s.convertor(); }, false, "m"},
        {"a list of pairs' element view, over its lists' elements", PAIRS,
         [](Slot& s, Outside& o) {
             o.view = static_cast<AMulti&>(s).createElementView(o.viewed.data(), true);
             EXPECT_TRUE(o.view);
         },
         false, "d"},
        {"a list of pairs' convertor, made by code", PAIRS, [](Slot& s, Outside& o) { o.list = s.createConvertor(); },
         false, "d"},
        {"a list of pairs' list's convertor", PAIRS,
         [](Slot& s, Outside& o) { o.list = static_cast<SMultiTuple&>(s).lists[1]->convertor(); }, false, "m"},
        {"a list of pairs' list's element, by the empty name", PAIRS,
         [](Slot& s, Outside& o) {
             Slot* element = static_cast<SMultiTuple&>(s).lists[1]->lookupSlot("");
             ASSERT_NE(nullptr, element);
             o.convertor = element->convertor();
         },
         false, "m"},
        {"a list of pairs whose list's element holds a list of names",
         "{type:'multituple', name:'n', c:[{type:'multiipaddr', name:'d', id:'U1', c:[{type:'ipaddr'}]}, "
         "{type:'multinumber', name:'m', id:'U2', c:[{type:'number', values:{type:'static', map:['zero', 'one']}}]}]}",
         [](Slot&, Outside&) {}, false, "m"},
        // A tuple's elements are slots of its type; its texts and their list
        // are its set's.
        {"a tuple",
         "{type:'tuple', name:'n', sep:':', prefix:'at ', c:[{type:'number', name:'a', id:'u1'}, "
         "{type:'number', name:'b', id:'u2'}]}",
         [](Slot&, Outside&) {}, true},
        {"a tuple's convertor",
         "{type:'tuple', name:'n', sep:':', c:[{type:'number', name:'a', id:'u1'}, {type:'number', name:'b', "
         "id:'u2'}]}",
         [](Slot& s, Outside& o) { o.tuple = s.convertor(); }, false},
        {"a tuple with a list of names",
         "{type:'tuple', name:'n', values:{type:'static', map:['zero', 'one']}, c:[{type:'number', name:'a', "
         "id:'u1'}]}",
         [](Slot&, Outside&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        // A text list's accessor lasts the program's life: a list dropped
        // unread must leave no count on it.
        const int textListHolders = stringArrayAccessor()->getReferenceCount();
        Outside outside;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            const Descriptor d((std::string("{path:[9], c:[") + c.slot + "]}").c_str());
            CType* type = new CType();
            type->read(d.root());
            ASSERT_TRUE(type->realize());
            set.close();
            Slot* slot = type->slot("n");
            ASSERT_NE(nullptr, slot);
            Slot* asked = type->slot(c.asked);
            ASSERT_NE(nullptr, asked);
            // As its type tells: asked as it is realized, marked after.
            const bool goesAtRealize = asked->goesWithItsSet();
            c.takeFrom(*slot, outside);
            EXPECT_EQ(c.left, goesAtRealize && !Slot::isMarkedToVisit(asked));
            delete type;
            set.drop();
        }
        // The element's convertor works after the drop, and so do the bits'.
        if (outside.convertor) {
            const uint32_t value[2] = {4242, 0};
            EXPECT_NE(std::string(""), outside.convertor->format(value).c_str());
        }
        // A tuple's reads its elements' places in the record.
        if (outside.tuple) {
            std::vector<unsigned char> record(256);
            EXPECT_EQ(std::string("0:0"), outside.tuple->format(record.data()).c_str());
        }
        outside = Outside();
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
        EXPECT_EQ(textListHolders, stringArrayAccessor()->getReferenceCount());
    }
}

// A form's pane that hands the views' objects back, as the windows' does.
struct ObjectsPane : IObjectPane {
    void addView(const char*, IView*, const string&) override {}
    void addPersistent(void*) override {}
    IObject* setObject(IObject* object) override
    {
        IObject* before = current;
        current = object;
        return before;
    }
    IObject* current = nullptr;
};

// The views of one record of the type, made and let go.
void viewsOf(CType& type, Slot& slot, Outside&)
{
    Reference<GenericObject> record(type.newRecord());
    ObjectsPane pane;
    Views views(static_cast<uint32_t>(type.getSlots().size()));
    slot.addView(currentSkin(), &pane, record.get(), false, views);
}

// The types a slot made from its children and owns.
std::vector<CType*> ownedTypes(Slot& slot, const std::string& kind)
{
    if (kind == "status")
        return {static_cast<SStatus&>(slot).statusType()};
    if (kind == "object")
        return {static_cast<SObject&>(slot).itemType()};
    if (kind == "table")
        return {static_cast<STable&>(slot).listType(), static_cast<STable&>(slot).detailType()};
    return {static_cast<SNumberTable&>(slot).embedded};
}

// The kinds that own a type of their own (a status pane's, an object's
// item, a table's list and detail, a number table's columns) go with the
// drop with that type unread, while it holds only its set's objects. A
// sub-object, a view, a row or a slot of the type handed out after the load
// marks the owning slot, as its type reads only its own slots' marks: the
// slot and its type are then deleted, and what the window kept still works.
// Left unmarked, a record's packer places, a convertor or a container of no
// set would be lost with the type.
TEST(SlotsLeftToSet, SlotsThatOwnATypeGoWithItUntilSomethingIsTakenFromIt)
{
    const char* const STATUS = "{type:'status', name:'n', c:[{type:'number', name:'a', id:'u1'}]}";
    const char* const OBJECT = "{type:'object', name:'n', id:5, c:[{type:'number', name:'a', id:'u1'}]}";
    const char* const TABLE = "{type:'table', name:'n', path:[60, 1], c:[{type:'number', name:'a', id:'u1'}], "
                              "views:[{type:'number', name:'d', id:'u1'}]}";
    const char* const NUMBER_TABLE = "{type:'numbertable', name:'n', id:'U1', c:[{type:'number', name:'p'}]}";
    const char* const NAMES = "values:{type:'static', map:['zero', 'one']}";
    const auto none = [](CType&, Slot&, Outside&) {};
    const struct {
        const char* name;
        const char* kind;
        std::string slot;
        std::function<void(CType&, Slot&, Outside&)> takeFrom;
        bool left;
    } cases[] = {
        {"a status pane nothing took from", "status", STATUS, none, true},
        {"a status pane's sub-object", "status", STATUS,
         [](CType& type, Slot& s, Outside&) {
             Reference<GenericObject> record(type.newRecord());
             EXPECT_NE(nullptr, s.remap(record.get()));
         },
         false},
        {"a slot of a status pane's type, and its convertor", "status", STATUS,
         [](CType&, Slot& s, Outside& o) {
             Slot* inner = s.lookupSlot("a");
             ASSERT_NE(nullptr, inner);
             o.convertor = inner->convertor();
         },
         false},
        {"a status pane's views", "status", STATUS, viewsOf, false},
        // Its container is made as it realizes: of no set.
        {"a status table", "status", "{type:'status', name:'n', cmdgetall:7, c:[{type:'number', name:'a', id:'u1'}]}",
         none, false},
        {"a status pane whose type holds a list of names", "status",
         std::string("{type:'status', name:'n', c:[{type:'number', name:'a', id:'u1', ") + NAMES + "}]}", none, false},
        {"an object nothing took from", "object", OBJECT, none, true},
        {"a flat object", "object", "{type:'object', name:'n', c:[{type:'number', name:'a', id:'u1'}]}", none, true},
        // The item's packer makes its places (a heap block) at its first
        // unpack.
        {"an object's record, unpacked", "object", OBJECT,
         [](CType& type, Slot& s, Outside&) {
             Reference<GenericObject> record(type.newRecord());
             nv::message item;
             item.set(nv::u32_id(1), 7u);
             nv::message msg;
             msg.setMessage(nv::message_id(5).key(), item);
             type.getPacker()->unpack(msg, record.get());
             SObject& object = static_cast<SObject&>(s);
             Slot* inner = object.itemType()->slot("a");
             ASSERT_NE(nullptr, inner);
             EXPECT_EQ(std::string("7"), inner->toString(object.subObject(record.get())).c_str());
         },
         false},
        {"an object's views", "object", OBJECT, viewsOf, false},
        {"an object whose item holds a list of names", "object",
         std::string("{type:'object', name:'n', c:[{type:'number', name:'a', id:'u1', ") + NAMES + "}]}", none, false},
        // A status pane of the item goes whole with the item, and the item
        // with the object.
        {"an object holding a status pane", "object", std::string("{type:'object', name:'n', c:[") + STATUS + "]}",
         none, true},
        {"the views of a status pane inside an object", "object",
         std::string("{type:'object', name:'n', c:[") + STATUS + "]}", viewsOf, false},
        {"a table nothing took from", "table", TABLE, none, true},
        {"a table whose detail holds a list of names", "table",
         std::string("{type:'table', name:'n', path:[60, 1], c:[{type:'number', name:'a', id:'u1'}], "
                     "views:[{type:'number', name:'d', id:'u1', ") +
             NAMES + "}]}",
         none, false},
        {"a table's view", "table", TABLE, viewsOf, false},
        {"a number table nothing took from", "numbertable", NUMBER_TABLE, none, true},
        {"a number table's rows", "numbertable", NUMBER_TABLE,
         [](CType& type, Slot& s, Outside&) {
             Reference<GenericObject> record(type.newRecord());
             SNumberTable& table = static_cast<SNumberTable&>(s);
             valueIn<vector<uint32_t>>(record.get(), table.offset).add(5);
             vector<GenericObject*> rows;
             table.rows(record.get(), rows);
             EXPECT_EQ(1u, rows.size());
             for (uint32_t i = 0; i < rows.size(); ++i)
                 rows[i]->release();
         },
         false},
        {"a number table's row map", "numbertable", NUMBER_TABLE,
         [](CType&, Slot& s, Outside&) {
             ObjectMap* map = static_cast<SNumberTable&>(s).createRowMap();
             ASSERT_NE(nullptr, map);
             map->shutdown();
             map->release();
         },
         false},
        // Refused: its type is not used, and is deleted.
        {"a number table over a text", "numbertable",
         "{type:'numbertable', name:'n', id:'U1', c:[{type:'string', name:'p'}]}", none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = BlockObject::live();
        const bool tookOutsideBefore = CType::anyWholeTookOutside();
        Outside outside;
        {
            ObjectSet set;
            ASSERT_TRUE(set.open());
            CType* type = typeOfLoad(set, c.slot);
            ASSERT_NE(nullptr, type);
            Slot* slot = type->slot("n");
            ASSERT_NE(nullptr, slot);
            const bool goesAtRealize = slot->goesWithItsSet();
            bool owned = true;
            for (CType* t : ownedTypes(*slot, c.kind))
                owned = owned && t->goesWhole();
            EXPECT_TRUE(owned || !goesAtRealize) << "left only while its types go whole";
            c.takeFrom(*type, *slot, outside);
            EXPECT_EQ(c.left, goesAtRealize && !Slot::isMarkedToVisit(slot));
            delete type;
            set.drop();
        }
        if (outside.convertor) {
            const uint32_t value = 4242;
            EXPECT_EQ(std::string("4242"), outside.convertor->format(&value).c_str());
        }
        outside = Outside();
        EXPECT_EQ(before, BlockObject::live()) << "dropped or deleted, every object of the set is gone";
        // A type that took something of no set is never left unread: it
        // would count for ever, and every later clear ask each type.
        EXPECT_EQ(tookOutsideBefore, CType::anyWholeTookOutside());
    }
}

} // namespace
