// The slot core: slot keys, record layout and overrides, field registration,
// columns and views: natively against the recording stand-ins, in the
// Windows builds against the real columns and text views.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/debug_trace.h"
#include "gen/slots/autoset_slot.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/slots/concat_slot.h"
#include "gen/slots/deck_slot.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/doit_slot.h"
#include "gen/slots/enum_slot.h"
#include "gen/slots/filter_slot.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/graph_slot.h"
#include "gen/slots/group_slot.h"
#include "gen/slots/layout_slots.h"
#include "gen/slots/lookup_slot.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/prefix_slot.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/status_slot.h"
#include "gen/slots/table_slot.h"
#include "gen/slots/text_slots.h"
#include "gen/slots/tuple_slot.h"
#include "gen/slots/union_slot.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "tests/objects/recording_table_pane.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"
#ifdef _WIN32
#include "foundation/type_ids.h"
#include "kwt/view/iview.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#endif

namespace {

// Rounds up to a multiple of a by integer division: roundUp(9, 4) is 12 / 4 * 4 = 12, while 8
// stays 8 because 11 / 4 is 2. The alignment must not be zero, and n + a - 1 must fit in 32 bits.
uint32_t roundUp(uint32_t n, uint32_t a) { return (n + a - 1) / a * a; }

// ---- keys -------------------------------------------------------------------

TEST(SlotKeys, CommonFlagsTakeTheLowestBitValueFlagsAnyNonZero)
{
    // The two rules part on even numbers. hide:3 hides because its lowest bit is set and hide:2
    // does not, whereas or:2 and opt:4 count as set because they are not zero. Texts and lists set
    // nothing under either rule.
    struct Case {
        const char* node;
        bool hide, hidebydefault, nonpublic, readOnly, optional;
    };
    const Case cases[] = {
        {"{hide:1}", true, false, false, false, false},
        {"{hide:3}", true, false, false, false, false},
        {"{hide:2}", false, false, false, false, false},
        {"{hide:'yes'}", false, false, false, false, false},
        {"{hidebydefault:1}", false, true, false, false, false},
        {"{nonpublic:5, or:2, opt:4}", false, false, true, true, true},
        {"{hide:1, hide:0}", false, false, false, false, false},
        {"{or:'1', opt:[1]}", false, false, false, false, false},
        // Keys are whole words: no prefix of a key, nor a key with more.
        {"{h:1, hid:1, hidebydefaults:1, n:1, nonpublicx:1, o:1, orr:1, optional:1}", false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        NumSlot s("x");
        s.setup(d.root());
        EXPECT_EQ(c.hide, s.hideFlag) << c.node;
        EXPECT_EQ(c.hidebydefault, s.hidebydefault) << c.node;
        EXPECT_EQ(c.nonpublic, s.nonpublic) << c.node;
        EXPECT_EQ(c.readOnly, s.readOnly) << c.node;
        EXPECT_EQ(c.optional, s.optional) << c.node;
    }
}

TEST(SlotKeys, WrongKindsGiveDefaults)
{
    Descriptor d("{name:'a', name:'b', title:7, postfix:'ms', tag:'x', width:'w', on:'c1', "
                 "override:1, hardfilter:3, inlinepostfix:1, lastcol:1, sorted:9}");
    NumSlot s(nullptr);
    // The tag and width start away from their defaults, so reading -1 and 0 afterwards proves that
    // a key of the wrong kind puts the default back instead of leaving the old value alone.
    s.setTag(4);
    s.setWidth(9);
    s.setup(d.root());
    EXPECT_STREQ("b", s.name) << "a later duplicate wins";
    EXPECT_EQ(nullptr, s.title);
    EXPECT_STREQ("ms", s.postfix());
    EXPECT_STREQ("c1", s.on());
    EXPECT_EQ(-1, s.tag());
    EXPECT_EQ(0u, s.width());
    EXPECT_TRUE(s.overrides && s.hardfilter && s.inlinepostfix && s.lastcol && s.sorted);
    // The title came as a number and was dropped, so the label falls back to the name.
    EXPECT_EQ("b", text(s.label()));
    EXPECT_TRUE(s.isHidden()) << "width 0";
}

// A string slot's keys belong to four levels (every slot's, value, text and
// string keys) and are read in one walk of the node: in any order, with keys
// no level knows among them, each level still takes its own keys and a later
// duplicate still wins.
TEST(SlotKeys, EveryLevelTakesItsKeysInAnyOrderFromOneWalk)
{
    struct Case {
        const char* node;
        const char* name;
        bool readOnly, optional, sorted, values, strict, hidden;
        uint32_t max, cols;
    };
    // The first two rows hold the same settings in different orders and expect the same slot. The
    // third gives later duplicates that switch flags off and lower max from 9 to 3. In the fourth,
    // values:7 after a proper list leaves no list. The last uses near words such as opti and maxx,
    // which must leave the defaults: no maximum (0xFFFFFFFF) and 0 columns.
    const Case cases[] = {
        {"{type:'string', id:'s1', name:'a', or:1, opt:1, sorted:1, strict:1, max:9, cols:4, hide:1}", "a", true, true,
         true, false, true, true, 9, 4},
        {"{cols:4, strict:1, zz:1, sorted:1, or:1, type:'string', hide:1, opt:1, max:9, name:'a', id:'s1'}", "a", true,
         true, true, false, true, true, 9, 4},
        {"{type:'string', or:1, name:'a', or:0, sorted:1, sorted:0, max:9, max:3, name:'b', opt:2, opt:0}", "b", false,
         false, false, false, false, false, 3, 0},
        {"{type:'string', name:'v', values:{type:'static', map:['x','y']}, opt:1, values:7}", "v", false, true, false,
         false, false, false, 0xFFFFFFFFu, 0},
        {"{type:'string', values:{type:'static', map:['x','y']}, name:'v', o:1, opti:1, sort:1, maxx:2, col:3}", "v",
         false, false, false, true, false, false, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        // The cast is unchecked, so every node in the table above must keep type 'string'. A row
        // of another kind would be read through the wrong class.
        SString* s = static_cast<SString*>(made);
        EXPECT_STREQ(c.name, s->name) << c.node;
        EXPECT_EQ(c.readOnly, s->readOnly) << c.node;
        EXPECT_EQ(c.optional, s->optional) << c.node;
        EXPECT_EQ(c.sorted, s->sorted) << c.node;
        EXPECT_EQ(c.values, s->values != nullptr) << c.node;
        EXPECT_EQ(c.strict, s->strict) << c.node;
        EXPECT_EQ(c.hidden, s->hideFlag) << c.node;
        EXPECT_EQ(c.max, s->max) << c.node;
        EXPECT_EQ(c.cols, s->cols) << c.node;
        // The last three rows give no id and still expect a field, so a string slot has one either
        // way. This differs from the number slots below, where an id of the wrong letter leaves
        // the field null.
        EXPECT_NE(s->getField(), nullptr) << c.node;
        delete made;
    }
    // A number slot's levels the same way, its field bound after the walk
    // with the scale wherever it came.
    struct NumberCase {
        const char* node;
        const char* name;
        bool readOnly, optional, sorted;
        uint32_t min, max, radix;
        bool bound;
    };
    // In the last row the second id, 'x3', replaces 'u3' and has a letter that a number does not
    // take, so nothing is bound although the first id was good. Its min ends at 4, and scale:10
    // must not be mistaken for the radix, which is 10 by default.
    const NumberCase numbers[] = {
        {"{type:'number', name:'n', or:1, opt:1, sorted:1, min:2, max:7, radix:16, id:'u3'}", "n", true, true, true, 2,
         7, 16, true},
        {"{id:'u3', max:7, hide:1, radix:16, sorted:1, zz:'x', min:2, opt:1, type:'number', or:1, name:'n'}", "n", true,
         true, true, 2, 7, 16, true},
        {"{type:'number', name:'m', min:2, min:4, or:1, or:0, id:'u3', scale:10, id:'x3', name:'n'}", "n", false, false,
         false, 4, 0xFFFFFFFFu, 10, false},
    };
    for (const NumberCase& c : numbers) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        SNumber* s = static_cast<SNumber*>(made);
        EXPECT_STREQ(c.name, s->name) << c.node;
        EXPECT_EQ(c.readOnly, s->readOnly) << c.node;
        EXPECT_EQ(c.optional, s->optional) << c.node;
        EXPECT_EQ(c.sorted, s->sorted) << c.node;
        EXPECT_EQ(c.min, s->min) << c.node;
        EXPECT_EQ(c.max, s->max) << c.node;
        EXPECT_EQ(c.radix, s->radix) << c.node;
        EXPECT_EQ(c.bound, s->getField() != nullptr) << c.node;
        delete made;
    }
}

// The levels skip a node's "type" key, which the factory read, when it comes
// first; any other first key is theirs, whatever kind and wherever "type".
TEST(SlotKeys, TheFirstKeyIsReadUnlessItIsTheType)
{
    struct Case {
        const char* node;
        const char* name;
        const char* title;
        int32_t tag;
        bool bound;
    };
    // The rows move "type" about while expecting the same results. If the first key were skipped
    // without looking at it, the rows that begin with name, title, tag or id would lose that key.
    // In the last row the id letter 's' still binds, which shows that the first "type" decided the
    // kind.
    const Case cases[] = {
        {"{type:'string', name:'a', title:'T', id:'s1'}", "a", "T", -1, true},
        {"{name:'a', type:'string', title:'T', id:'s1'}", "a", "T", -1, true},
        {"{title:'T', type:'number', name:'a', id:'u1'}", "a", "T", -1, true},
        {"{tag:4, name:'a', type:'bool', id:'b1'}", "a", nullptr, 4, true},
        {"{id:'u2', type:'number', name:'a'}", "a", nullptr, -1, true},
        {"{id:'b2', type:'bool'}", nullptr, nullptr, -1, true},
        {"{title:'T', type:'enable', name:'a', tag:7}", "a", "T", 7, false},
        {"{tag:7, type:'enable', name:'a'}", "a", nullptr, 7, false},
        // A later "type" is ignored as any key no level knows.
        {"{type:'string', type:'number', name:'a', id:'s1'}", "a", nullptr, -1, true},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        // A null text is compared as "-", because a std::string cannot be made from a null
        // pointer.
        EXPECT_EQ(std::string(c.name ? c.name : "-"), std::string(made->name ? made->name : "-")) << c.node;
        EXPECT_EQ(std::string(c.title ? c.title : "-"), std::string(made->title ? made->title : "-")) << c.node;
        EXPECT_EQ(c.tag, made->tag()) << c.node;
        EXPECT_EQ(c.bound, made->getField() != nullptr) << c.node;
        delete made;
    }
}

// "name" and "title" are read by the walk that hands the other keys to a
// kind's levels: in any place, in runs, later duplicates winning, the
// wrong kind giving none, near words ignored, and the keys after them
// still reaching their levels. A kind's own second walk still sees them.
TEST(SlotKeys, NameAndTitleAreReadOnTheWalkOfEveryKind)
{
    struct Case {
        const char* node;
        const char* name;
        const char* title;
        bool hidden, bound;
    };
    // Each row also carries hide:1, often after the name and title, to show that reading those two
    // does not swallow the keys that follow. In the ipaddr row the list name:['b'] comes after a
    // good name and leaves none, so a later key of the wrong kind still replaces the earlier one.
    // The command button has no field, so it is the one row that expects no binding.
    const Case cases[] = {
        {"{type:'number', name:'a', title:'T', hide:1, id:'u1'}", "a", "T", true, true},
        {"{type:'number', id:'u1', hide:1, title:'T', name:'a'}", "a", "T", true, true},
        {"{type:'string', name:'a', title:'T', name:'b', title:'U', id:'s1', hide:1}", "b", "U", true, true},
        {"{type:'string', names:'x', nam:'y', titles:'z', titl:'w', Name:'v', ti:'u', id:'s1', hide:1}", nullptr,
         nullptr, true, true},
        {"{type:'bool', title:7, name:'a', hide:1, id:'b1'}", "a", nullptr, true, true},
        {"{type:'bignumber', hide:1, name:'a', id:'q1', title:'T'}", "a", "T", true, true},
        {"{type:'multinumber', title:'T', name:'a', id:'U1', hide:1}", "a", "T", true, true},
        {"{type:'enable', name:'a', title:'T', hide:1, id:'b1'}", "a", "T", true, true},
        {"{type:'ipaddr', name:'a', title:'T', name:['b'], hide:1, id:'u1'}", nullptr, "T", true, true},
        {"{type:'doit', name:'a', title:'T', hide:1}", "a", "T", true, false},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        EXPECT_EQ(std::string(c.name ? c.name : "-"), std::string(made->name ? made->name : "-")) << c.node;
        EXPECT_EQ(std::string(c.title ? c.title : "-"), std::string(made->title ? made->title : "-")) << c.node;
        EXPECT_EQ(c.hidden, made->hideFlag) << c.node;
        EXPECT_EQ(c.bound, made->getField() != nullptr) << c.node;
        delete made;
    }
    // The command button's own walk reads "title" for the button's text.
    Descriptor doit("{type:'doit', title:'Go', name:'a', cmd:5}");
    Slot* made = createSlot(doit.root(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ("Go", static_cast<SDoit*>(made)->buttonTitle);
    delete made;
}

// Kinds that read their own keys and hand every other to the levels in one
// walk: whatever the order, each level takes its keys and the kind binds
// its field.
TEST(SlotKeys, KindsAndTheirLevelsShareOneWalkInAnyOrder)
{
    struct Case {
        const char* node;
        bool readOnly, optional, sorted, hidden, bound;
    };
    // The five flags are readOnly, optional, sorted, hidden and bound. Being bound depends on the
    // kind: netmask and enm stay unbound with an 'x' id, while raw, age and tuple are bound with
    // no id at all. The union rows expect no field of their own even where an id is given. A
    // number slot takes its last id, but a date stops at its first, so 'x1' before 'u2' binds
    // nothing and the reverse order binds.
    const Case cases[] = {
        {"{type:'ipaddr', or:1, id:'u1', name:'a', opt:1, def:3, zeroinvalid:1, sorted:1, hide:1}", true, true, true,
         true, true},
        {"{type:'netmask', hide:1, id:'x1', name:'a', def:4, or:1}", true, false, false, true, false},
        {"{type:'ipaddrandport', portid:'u2', opt:1, name:'a', id:'u1', defport:80, sorted:1}", false, true, true,
         false, true},
        {"{type:'network', maskid:'u2', range:1, or:1, id:'u1', hostnonzero:1, name:'a', hide:1}", true, false, false,
         true, true},
        {"{type:'ip6addr', allowipv4:1, name:'a', opt:1, id:'a1', zeroinvalid:1}", false, true, false, false, true},
        {"{type:'ip6addr', ifaceid:'u2', name:'a', or:1, id:'a1', hide:1}", true, false, false, true, true},
        {"{type:'network6', deflen:64, maskid:'u2', sorted:1, id:'a1', name:'a', opt:1}", false, true, true, false,
         true},
        {"{type:'macaddr', randomdef:0, name:'a', randomdef:1, or:1, id:'r1', zeroinvalid:1}", true, false, false,
         false, true},
        {"{type:'macnetwork', id:'r1', hide:1, name:'a', maskid:'r2', opt:1}", false, true, false, true, true},
        {"{type:'addr', allow:7, resolvaddr:1, name:'a', id:'m1', or:1}", true, false, false, false, true},
        {"{type:'numberrange', highid:'u2', radix:16, name:'a', min:1, or:1, id:'u1', max:9, hide:1}", true, false,
         false, true, true},
        {"{type:'integerrange', low:1, idhigh:'u2', opt:1, id:'u1', name:'a', high:5}", false, true, false, false,
         true},
        {"{type:'numberlist', def:[1,2], name:'a', sorted:1, id:'U1', or:1}", true, false, true, false, true},
        {"{type:'numberrangelist', deflow:1, opt:1, id:'U1', name:'a', hide:1}", false, true, false, true, true},
        {"{type:'interval', scale:10, or:1, id:'u1', name:'a', def:5, sorted:1}", true, false, true, false, true},
        // An age is read-only unless its node says otherwise.
        {"{type:'age', name:'a', hide:1, scale:60, opt:1}", true, true, false, true, true},
        {"{type:'age', or:0, name:'a', scale:60}", false, false, false, false, true},
        // Only a date's first "id" counts, even of the wrong letter.
        {"{type:'date', id:'x1', id:'u2', name:'a', or:1}", true, false, false, false, false},
        {"{type:'date', or:1, name:'a', id:'u2', id:'x1'}", true, false, false, false, true},
        {"{type:'dateandtime', timeid:'u2', tz:1, name:'a', id:'u1', opt:1, relative:1}", false, true, false, false,
         true},
        {"{type:'stringarray', cols:2, name:'a', id:'S1', or:1, rows:3, hide:1}", true, false, false, true, true},
        {"{type:'raw', name:'a', or:1, opt:1}", true, true, false, false, true},
        {"{type:'fixedpoint', or:1, id:'u1', name:'a', scale:10, opt:1, low:1, sorted:1, trimzeros:1}", true, true,
         true, false, true},
        {"{type:'hyperlink', path:[1,2], name:'a', hide:1, id:'u1', or:1}", true, false, false, true, true},
        {"{type:'set', maskid:'u2', sorted:1, id:'u1', name:'a', opt:1, columns:3}", false, true, true, false, true},
        {"{type:'not', id:'b1', name:'a', or:1, c:[{type:'bool', name:'i', id:'b2'}], hide:1}", true, false, false,
         true, true},
        {"{type:'opt', inv:1, name:'a', id:'b1', opt:1, c:[{type:'number', name:'i', id:'u2'}], sorted:1}", false, true,
         true, false, true},
        {"{type:'tuple', sep:'-', or:1, c:[{type:'number', id:'u1'}], name:'a', hide:1, prefix:'p', sorted:1}", true,
         false, true, true, true},
        {"{type:'tuple', separate:1, opt:1, right:1, name:'a', compact:1}", false, true, false, false, true},
        {"{type:'enm', def:2, opt:1, id:'u1', name:'a', radio:1, sorted:1, c:[{type:'number', id:'u2'}], hide:1}",
         false, true, true, true, true},
        {"{type:'enm', strict:1, id:'b3', or:1, name:'a', selector:1}", true, false, false, false, true},
        {"{type:'enm', id:'x1', name:'a', compact:1, or:1, noautofix:1, sortbyvalue:1}", true, false, false, false,
         false},
        // A change rate is read-only whatever "or" says.
        {"{type:'changerate', or:0, value:'v', name:'a', scale:2, opt:1, hide:1, sorted:1}", true, true, true, true,
         false},
        {"{type:'union', single:1, or:1, c:[{type:'number', id:'u1'}], name:'a', id:'u2', sorted:1, hide:1, "
         "mapping:[3]}",
         true, false, true, true, false},
        {"{type:'union', strict:1, opt:1, name:'a', def:2, resolvaddr:1}", false, true, false, false, false},
        // So is a lookup.
        {"{type:'lookup', or:0, src:'s', name:'a', opt:1, path:[1,2], hide:1, dst:'d', sorted:1, val:'v'}", true, true,
         true, true, false},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        // Every kind in this table must derive from ATextSlot, since the cast is unchecked. Kinds
        // that stand on a lower level belong in one of the two tables further down, which read
        // fewer members.
        ATextSlot* s = static_cast<ATextSlot*>(made);
        EXPECT_STREQ("a", s->name) << c.node;
        EXPECT_EQ(c.readOnly, s->readOnly) << c.node;
        EXPECT_EQ(c.optional, s->optional) << c.node;
        EXPECT_EQ(c.sorted, s->sorted) << c.node;
        EXPECT_EQ(c.hidden, s->hideFlag) << c.node;
        EXPECT_EQ(c.bound, s->getField() != nullptr) << c.node;
        delete made;
    }
    // Kinds whose level below is every slot's.
    struct PlainCase {
        const char* node;
        bool hidden;
        int32_t tag;
        bool bound;
    };
    // These kinds are checked for the settings any slot has: name, hide, tag and binding. The flag
    // is the one row that binds a field. The toggle gives no tag and so expects the default of -1,
    // and buttonsep leaves out hide to show that the flag is not set by the kind itself.
    const PlainCase plain[] = {
        {"{type:'flag', tag:3, id:'b1', name:'a', inv:1, hide:1}", true, 3, true},
        {"{type:'tab', priority:2, name:'a', hide:1, tag:4, combine:1}", true, 4, false},
        {"{type:'buttonsep', id:5, name:'a', tag:2}", false, 2, false},
        {"{type:'toggle', modes:['x','y'], name:'a', hide:1, id:3}", true, -1, false},
        {"{type:'contextmenu', open:'svc', name:'a', tag:6, tab:'t', hide:1, link:[7]}", true, 6, false},
        {"{type:'autoset', confirm:'sure?', tag:2, c:[{type:'bool', id:'b1'}], name:'a', id:3, hide:1}", true, 2,
         false},
        {"{type:'prefix', c:{type:'number', id:'u1'}, hide:1, or:1, name:'a', tag:8}", true, 8, false},
        {"{type:'object', id:4, hide:1, c:[{type:'number', name:'x', id:'u1'}], name:'a', tag:5}", true, 5, false},
        {"{type:'status', cmd:7, tag:1, c:[{type:'number', name:'x', id:'u1'}], name:'a', path:[1,2], hide:1, "
         "autorefresh:5, cmdgetall:9}",
         true, 1, false},
        {"{type:'table', path:[3], tag:9, views:[{type:'string', name:'x', id:'s1'}], name:'a', hide:1}", true, 9,
         false},
        {"{type:'concat', first:'x', hide:1, sep:'-', name:'a', second:{type:'number', id:'u1'}, tag:3}", true, 3,
         false},
        {"{type:'grid', cols:3, c:[{type:'number', name:'x', id:'u1'}], name:'a', hide:1, tag:6}", true, 6, false},
        {"{type:'toolbar', hide:1, c:[{type:'doit', name:'x', cmd:1}], tag:4, name:'a'}", true, 4, false},
        {"{type:'deck', selon:'s', tag:2, panes:[{vals:[1], c:[{type:'number', id:'u1'}]}], name:'a', hide:1}", true, 2,
         false},
        {"{type:'filter', filteron:'f', hide:1, values:{type:'static', map:['x']}, name:'a', conds:[], tag:7}", true, 7,
         false},
        {"{type:'doit', cmd:3, tag:5, title:'Go', hide:1, name:'a', c:[{type:'number', id:'u1'}]}", true, 5, false},
        {"{type:'graph', max:9, tag:3, model:{type:'number', id:'u1'}, name:'a', hide:1, colors:[], curves:[]}", true,
         3, false},
        {"{type:'graphbox', graphs:[], hide:1, name:'a', tag:2}", true, 2, false},
    };
    for (const PlainCase& c : plain) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        EXPECT_STREQ("a", made->name) << c.node;
        EXPECT_EQ(c.hidden, made->hideFlag) << c.node;
        EXPECT_EQ(c.tag, made->tag()) << c.node;
        EXPECT_EQ(c.bound, made->getField() != nullptr) << c.node;
        delete made;
    }
    // Kinds whose level below is every value slot's.
    const Case values[] = {
        // A status bar and a number flag are read-only whatever "or" says.
        {"{type:'statusbar', or:0, withouttitle:1, opt:1, cmd:3, name:'a', c:[{type:'number', id:'u1'}], hide:1}", true,
         true, false, true, false},
        {"{type:'numflag', band:1, or:0, id:'u1', name:'a', c:{'1':['x','y']}, opt:1, def:2}", true, true, false, false,
         true},
        {"{type:'group', or:1, id:'b1', c:[{type:'number', name:'x', id:'u1'}], name:'a', hide:1, keys:['x']}", true,
         false, false, true, true},
        {"{type:'group', opt:1, name:'a', id:'u1'}", false, true, false, false, false},
    };
    for (const Case& c : values) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        // The slot is asked for its value level instead of being cast, so a row whose kind has
        // none stops at the assertion below and is not read through a wrong class.
        AValueSlot* s = made->valueSlot();
        ASSERT_NE(nullptr, s) << c.node;
        EXPECT_STREQ("a", s->name) << c.node;
        EXPECT_EQ(c.readOnly, s->readOnly) << c.node;
        EXPECT_EQ(c.optional, s->optional) << c.node;
        EXPECT_EQ(c.hidden, s->hideFlag) << c.node;
        EXPECT_EQ(c.bound, s->getField() != nullptr) << c.node;
        delete made;
    }
}

// The slot a node makes, as the kind it is of (null for none).
template <class Kind> std::unique_ptr<Kind> madeAs(const char* node)
{
    // The descriptor ends with this function while the slot lives on, so what the callers check
    // has to be held by the slot itself. The cast is unchecked: Kind must match the node's "type",
    // because the pointer also deletes the slot as a Kind.
    Descriptor d(node);
    return std::unique_ptr<Kind>(static_cast<Kind*>(createSlot(d.root(), nullptr)));
}

// The joined kinds' own keys, read between their levels' keys, later
// duplicates winning.
TEST(SlotKeys, JoinedKindsReadTheirOwnKeysAmongTheLevels)
{
    // A repeated key follows one of two rules. A single value such as sep is replaced, so '+' wins
    // over '-'. A list of children such as "c" adds up, giving two elements from two lists. The
    // key right:1 shows as left being false.
    std::unique_ptr<STuple> tuple =
        madeAs<STuple>("{type:'tuple', sep:'-', or:1, prefix:'p', hide:1, separate:1, name:'a', compact:1, "
                       "right:1, sep:'+', c:[{type:'number', id:'u1'}], tag:2, c:[{type:'number', id:'u2'}]}");
    ASSERT_TRUE(tuple);
    EXPECT_STREQ("+", tuple->sep);
    EXPECT_STREQ("p", tuple->prefix);
    EXPECT_TRUE(tuple->separate);
    EXPECT_TRUE(tuple->compact);
    EXPECT_FALSE(tuple->left);
    EXPECT_EQ(2u, tuple->elements.size());
    EXPECT_EQ(2, tuple->tag());

    // def is kept together with a separate hasDef mark. The slot made from "c" is the one for
    // other values, held in other.
    std::unique_ptr<SEnum> list =
        madeAs<SEnum>("{type:'enm', def:2, or:1, radio:1, hide:1, compact:1, sortbyvalue:1, name:'a', "
                      "noautofix:1, selector:1, strict:1, def:5, c:[{type:'number', id:'u2'}], tag:3}");
    ASSERT_TRUE(list);
    EXPECT_EQ(5u, list->def);
    EXPECT_TRUE(list->hasDef && list->radio && list->compact && list->sortbyvalue && list->noautofix &&
                list->selector && list->strict);
    EXPECT_NE(nullptr, list->other);
    EXPECT_EQ(3, list->tag());

    // A wrapper holds one slot, so "c" does not add up here: the first "c" makes "w" and the
    // second is passed over, while confirm still takes its later value.
    std::unique_ptr<SAutoSet> autoset =
        madeAs<SAutoSet>("{type:'autoset', confirm:'x', c:[{type:'bool', name:'w', id:'b1'}], id:3, name:'a', "
                         "confirm:'sure?', c:[{type:'number', name:'v', id:'u1'}]}");
    ASSERT_TRUE(autoset);
    EXPECT_STREQ("sure?", autoset->confirm);
    EXPECT_EQ(3u, autoset->nestedId);
    ASSERT_NE(nullptr, autoset->wrapped);
    EXPECT_STREQ("w", autoset->wrapped->name);

    // The or and opt keys stand between and after the two inner slots and must land on the prefix
    // itself. The inner slot is again the first "c", whether it is written as a list or as a
    // single node.
    std::unique_ptr<SPrefix> prefix =
        madeAs<SPrefix>("{type:'prefix', c:[{type:'number', name:'i', id:'u1'}], or:1, c:{type:'bool', id:'b1'}, "
                        "opt:1, name:'a'}");
    ASSERT_TRUE(prefix);
    EXPECT_TRUE(prefix->readOnly);
    EXPECT_TRUE(prefix->optional);
    ASSERT_NE(nullptr, prefix->inner);
    EXPECT_STREQ("i", prefix->inner->name);

    // The two "c" lists go into one status type, which therefore has two slots, while the repeated
    // cmdgetall ends at 8.
    std::unique_ptr<SStatus> status =
        madeAs<SStatus>("{type:'status', cmdgetall:9, c:[{type:'number', name:'x', id:'u1'}], cmd:7, name:'a', "
                        "path:[1,2], c:[{type:'number', name:'y', id:'u2'}], autorefresh:5, cmdgetall:8}");
    ASSERT_TRUE(status);
    EXPECT_EQ(8u, status->getAllCommand);
    ASSERT_NE(nullptr, status->statusPath());
    EXPECT_EQ(2u, status->statusPath()[1]);
    EXPECT_EQ(2u, status->statusType()->getSlots().size());

    // The two "c" lists fill the list type with two slots, and "views" fills the detail type with
    // one. The path is read back from the list type.
    std::unique_ptr<STable> table =
        madeAs<STable>("{type:'table', c:[{type:'number', name:'x', id:'u1'}], hide:1, path:[1,2,3], name:'a', "
                       "views:[{type:'string', name:'v', id:'s1'}], c:[{type:'number', name:'y', id:'u2'}]}");
    ASSERT_TRUE(table);
    EXPECT_EQ(2u, table->listType()->getSlots().size());
    EXPECT_EQ(1u, table->detailType()->getSlots().size());
    ASSERT_NE(nullptr, table->listType()->getPath());
    EXPECT_EQ(3u, table->listType()->getPath()[2]);

    // A part of a concat is either the name of another slot or an embedded slot. When a name
    // replaces an embedded slot, the embedded pointer must go back to null, or the part would be
    // both at once.
    std::unique_ptr<SConcat> concat =
        madeAs<SConcat>("{type:'concat', second:'y', sep:'-', first:{type:'number', id:'u1'}, name:'a', "
                        "first:'x', sep:'+'}");
    ASSERT_TRUE(concat);
    EXPECT_STREQ("+", concat->separator);
    EXPECT_STREQ("x", concat->first.name);
    EXPECT_EQ(nullptr, concat->first.embedded) << "a later part replaces the embedded one";
    EXPECT_STREQ("y", concat->second.name);

    // The later cols:0 replaces 3 and is raised to 1. The children add up over both lists: 1 + 2 =
    // 3.
    std::unique_ptr<SGrid> grid =
        madeAs<SGrid>("{type:'grid', cols:3, c:[{type:'number', name:'x', id:'u1'}], name:'a', cols:0, "
                      "c:[{type:'number', name:'y', id:'u2'}, {type:'bool', name:'z', id:'b1'}]}");
    ASSERT_TRUE(grid);
    EXPECT_EQ(1u, grid->columns) << "no columns are one";
    EXPECT_EQ(3u, grid->children.size());

    // The node has no "single" key, so that flag comes from the id alone. The mapping numbers pair
    // up with the two alternatives in text order.
    std::unique_ptr<SUnion> alternatives =
        madeAs<SUnion>("{type:'union', def:2, or:1, c:[{type:'number', name:'x', id:'u1'}], strict:1, name:'a', "
                       "mapping:[5,6], id:'u9', c:[{type:'string', name:'y', id:'s1'}], resolvaddr:1, def:4}");
    ASSERT_TRUE(alternatives);
    EXPECT_EQ(4u, alternatives->def);
    EXPECT_TRUE(alternatives->strict && alternatives->resolve);
    EXPECT_TRUE(alternatives->single) << "a selector field makes it single";
    ASSERT_EQ(2u, alternatives->alternatives.size());
    EXPECT_EQ(std::vector<uint32_t>({5, 6}),
              std::vector<uint32_t>(alternatives->selectors.begin(), alternatives->selectors.end()));

    // Here dst:7 after dst:'d' leaves 'd' in place. That is unlike "title" on a slot, where a
    // value of the wrong kind clears what was read before, so the two ways of reading a text must
    // not be swapped for one another.
    std::unique_ptr<SLookup> lookup =
        madeAs<SLookup>("{type:'lookup', src:'s', or:0, path:[1,2], dst:'d', name:'a', val:'v', src:'t', dst:7}");
    ASSERT_TRUE(lookup);
    EXPECT_STREQ("t", lookup->src);
    EXPECT_STREQ("d", lookup->dst) << "a text of another kind changes nothing";
    EXPECT_STREQ("v", lookup->val);
    ASSERT_NE(nullptr, lookup->path);
    EXPECT_EQ(2u, lookup->path[1]);

    // The keys name children that appear later in the text, so they can be looked up only after
    // the children exist. They keep the order of the keys list: keys[0] is "y", although "y" is
    // the second child.
    std::unique_ptr<SGroup> group =
        madeAs<SGroup>("{type:'group', keys:['y', 'x'], c:[{type:'number', name:'x', id:'u1'}], id:'b2', "
                       "name:'a', c:[{type:'number', name:'y', id:'u2'}], or:1}");
    ASSERT_TRUE(group);
    ASSERT_EQ(2u, group->children.size());
    ASSERT_EQ(2u, group->keys.size()) << "the keys are read once every child is made";
    EXPECT_STREQ("y", group->keys[0]->name);

    // The pages add up over both "panes" lists, 1 + 2 = 3, and the later selon replaces the
    // earlier one.
    std::unique_ptr<SDeck> deck =
        madeAs<SDeck>("{type:'deck', selon:'s', panes:[{vals:[1], c:[{type:'number', id:'u1'}]}], name:'a', "
                      "oncommitted:1, panes:[{vals:[2]}, {vals:[3]}], selon:'t'}");
    ASSERT_TRUE(deck);
    EXPECT_STREQ("t", deck->selectorName);
    EXPECT_TRUE(deck->onCommitted);
    ASSERT_EQ(3u, deck->pages.size());
    EXPECT_EQ(1u, deck->pages[0]->children.size());

    // The named conditions add up over both "conds" lists, whereas the later values:[1] is ignored
    // and the list that was already made is kept.
    std::unique_ptr<SFilter> filter = madeAs<SFilter>(
        "{type:'filter', filteron:'f', conds:[{name:'A', on:'c1'}], name:'a', "
        "values:{type:'static', map:['x','y']}, filteron:'g', values:[1], conds:[{name:'B', on:'c2'}]}");
    ASSERT_TRUE(filter);
    EXPECT_STREQ("g", filter->filterOnName);
    EXPECT_NE(nullptr, filter->values) << "a list of another kind changes nothing";
    EXPECT_EQ(2u, filter->named.size());

    // The button's "title" is the slot's as well.
    std::unique_ptr<SDoit> doit =
        madeAs<SDoit>("{type:'doit', title:'Go', cmd:3, name:'a', confirm:'sure?', title:'Run', tag:2, max:1}");
    ASSERT_TRUE(doit);
    EXPECT_STREQ("Run", doit->buttonTitle);
    EXPECT_STREQ("Run", doit->title);
    EXPECT_STREQ("sure?", doit->confirm);
    EXPECT_EQ(3u, doit->command);
    EXPECT_EQ(2, doit->tag());

    // The keys of "c" are texts that are turned into numbers: '4' gives an entry with value 4.
    // Entries keep the text's order, so it is the second one.
    std::unique_ptr<SNumFlag> flag =
        madeAs<SNumFlag>("{type:'numflag', band:1, c:{'1':['x','y'], '4':['z','w']}, or:0, def:2, name:'a', band:3}");
    ASSERT_TRUE(flag);
    EXPECT_EQ(3u, flag->band);
    EXPECT_EQ(2u, flag->def);
    ASSERT_EQ(2u, flag->entries.size());
    EXPECT_EQ(4u, flag->entries[1].value);

    std::unique_ptr<SGraph> graph =
        madeAs<SGraph>("{type:'graph', max:9, bigarray:1, name:'a', compact:1, offset:4, xoffset:'x', "
                       "colors:[{level:5, color:'#ff0000'}], max:10}");
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->bigArray && graph->compact);
    EXPECT_EQ(10u, graph->max);
    EXPECT_EQ(4u, graph->modelOffset);
    EXPECT_STREQ("x", graph->xOffsetName);
    EXPECT_EQ(1u, graph->colours.size());

    // The scale is not kept as written: scale:2 reads back as 2000. The later value 'w' wins, and
    // the tag between the two duplicates still reaches the slot.
    std::unique_ptr<SChangeRate> rate =
        madeAs<SChangeRate>("{type:'changerate', scale:2, or:0, value:'v', tag:4, value:'w', name:'a'}");
    ASSERT_TRUE(rate);
    EXPECT_STREQ("w", rate->value);
    EXPECT_EQ(2000u, rate->scale);
    EXPECT_EQ(4, rate->tag());
}

// A kind that makes child slots makes them after its walk, in text order:
// their refusal lines come after the levels' in the order of their keys,
// and a refusal that names the slot names it by its last "name", wherever
// that stands.
TEST(SlotKeys, ChildSlotsAreMadeInTextOrderAfterTheWalk)
{
    // Seventeen tuples (grids, unions, groups), each the only element
    // (child) of the one before: the innermost is one too deep, and its
    // name comes after its "c".
    std::string deep = "{type:'number', id:'u1'}";
    // The text is built from the inside out, so t0 wraps the number directly and t16 is the
    // outermost. Counting from outside, t0 is the seventeenth level and the sixteen around it are
    // still made, which is why one refusal is expected and it names t0.
    for (int i = 0; i < 17; ++i)
        deep = "{type:'tuple', c:[" + deep + "], name:'t" + std::to_string(i) + "'}";
    std::string deepGrid = "{type:'number', id:'u1'}";
    for (int i = 0; i < 17; ++i)
        deepGrid = "{type:'grid', c:[" + deepGrid + "], name:'g" + std::to_string(i) + "'}";
    std::string deepUnion = "{type:'number', id:'u1'}";
    for (int i = 0; i < 17; ++i)
        deepUnion = "{type:'union', c:[" + deepUnion + "], name:'u" + std::to_string(i) + "'}";
    std::string deepGroup = "{type:'number', id:'u1'}";
    for (int i = 0; i < 17; ++i)
        deepGroup = "{type:'group', c:[" + deepGroup + "], name:'r" + std::to_string(i) + "'}";
    struct Case {
        std::string node;
        std::vector<std::string> lines; // all of them, in this order
    };
    // Many rows come in pairs with bad1 and bad2 swapped, so the expected order follows the text
    // and cannot come from sorting or from a fixed order of keys. Where one slot is wanted, bad3
    // stands after the first good "c" and must give no line, since nothing after that is tried.
    // The graphbox row expects bad3 to be silent as well: its second "graphs" list is not used.
    const Case cases[] = {
        {"{type:'tuple', c:[{type:'bad1'}], name:'a', sorted:1, c:[{type:'number', id:'u1'}, {type:'bad2'}]}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'tuple', c:[{type:'bad2'}], or:1, c:[{type:'bad1'}], name:'a'}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {deep, {"slots nested too deep in <t0>"}},
        // The other values' slot is the first "c" that makes one.
        {"{type:'enm', c:[{type:'bad1'}], name:'a', c:{type:'bad2'}, c:{type:'number', id:'u1'}, c:{type:'bad3'}}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'enm', c:{type:'bad2'}, id:'u1', c:[{type:'bad1'}]}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        // The slot a wrapper takes is the first "c" that makes one.
        {"{type:'autoset', c:[{type:'bad1'}], name:'a', c:{type:'bad2'}, c:{type:'bool', id:'b1'}, c:{type:'bad3'}}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'prefix', c:[{type:'bad2'}], or:1, c:{type:'bad1'}, c:{type:'number', id:'u1'}, c:{type:'bad3'}}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {"{type:'object', c:[{type:'bad1'}], name:'a', id:2, c:[{type:'bad2'}]}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'status', c:[{type:'bad2'}], cmd:3, c:[{type:'bad1'}], name:'a'}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        // A table's path and its lists' slots refuse in text order.
        {"{type:'table', c:[{type:'bad1'}], name:'a', views:[{type:'bad2'}], path:[1,2,3,4,5,6,7,8,9]}",
         {"unknown slot type bad1", "unknown slot type bad2", "path longer than a map holds"}},
        {"{type:'table', path:[1,2,3,4,5,6,7,8,9], hide:1, views:[{type:'bad2'}], c:[{type:'bad1'}]}",
         {"path longer than a map holds", "unknown slot type bad2", "unknown slot type bad1"}},
        {"{type:'concat', first:{type:'bad1'}, sep:'-', second:{type:'bad2'}, name:'a'}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'concat', second:{type:'bad2'}, name:'a', first:{type:'bad1'}}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {"{type:'grid', c:[{type:'bad1'}], cols:2, c:[{type:'bad2'}], name:'a'}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'toolbar', c:[{type:'bad2'}], name:'a', c:[{type:'bad1'}]}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {deepGrid, {"slots nested too deep in <g0>"}},
        {"{type:'union', c:[{type:'bad1'}], id:'u1', c:[{type:'bad2'}], name:'a'}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'statusbar', c:[{type:'bad2'}], cmd:1, c:[{type:'bad1'}], name:'a'}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        // A group's keys are read after its children, wherever they stand.
        {"{type:'group', keys:['z'], c:[{type:'bad1'}], name:'a', c:[{type:'bad2'}]}",
         {"unknown slot type bad1", "unknown slot type bad2", "no sgroup slot for key z"}},
        {"{type:'deck', panes:[{c:[{type:'bad2'}]}], selon:'s', panes:[{c:[{type:'bad1'}]}], name:'a'}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {"{type:'graph', curves:[{value:{type:'bad1'}}], max:2, model:{type:'bad2'}, name:'a'}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {"{type:'graph', model:{type:'bad2'}, name:'a', curves:[{value:{type:'bad1'}}]}",
         {"unknown slot type bad2", "unknown slot type bad1"}},
        {"{type:'graphbox', name:'a', graphs:[{type:'bad1'}, {type:'bad2'}], graphs:[{type:'bad3'}]}",
         {"unknown slot type bad1", "unknown slot type bad2"}},
        {deepUnion, {"slots nested too deep in <u0>"}},
        {deepGroup, {"slots nested too deep in <r0>"}},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node.c_str());
        // The capture has to exist before the slot is made, since the refusals are written while
        // createSlot runs. A new one for each case keeps the lines of one row out of the next.
        LogCapture log;
        Slot* made = createSlot(d.root(), nullptr);
        // A refused child does not refuse its parent: every outer slot here is still made, without
        // the bad part.
        EXPECT_NE(nullptr, made) << c.node;
        // The refusal lines, less the source lines after each.
        std::vector<std::string> lines;
        const std::string text = log.text();
        // Cuts the log at each newline. For "a\nb" the pieces are 0 to 1 and 2 to 3. The last
        // piece has no newline, so its end is set to the size, and the next start, one past that,
        // ends the loop.
        for (size_t from = 0, end; from < text.size(); from = end + 1) {
            end = text.find('\n', from);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(from, end - from);
            // Each refusal may be followed by a line that begins with "ASSERT in ", which is 10
            // characters long. Such lines tell where the refusal arose, not what it says, so they
            // and empty lines are left out of the comparison.
            if (!line.empty() && line.compare(0, 10, "ASSERT in ") != 0)
                lines.push_back(line);
        }
        EXPECT_EQ(c.lines, lines) << c.node;
        delete made;
    }
}

// A field id is its letter and one to eight hexadecimal digits of either
// case, in a text node; anything else binds nothing.
TEST(SlotKeys, FieldIdsAreALetterAndOneToEightHexadecimalDigits)
{
    struct Case {
        const char* node;
        char letter;
        bool read;
        uint32_t id;
    };
    // The letter is case-sensitive and the digits are not: 'U7' read with 'u' fails, while
    // 'uAbCdEf09' reads as 0xabcdef09. Eight digits just fill 32 bits, and a ninth is refused, not
    // cut off. Signs, spaces and a 0x prefix are refused too. The row with two non-ASCII bytes is
    // split into two literals because the digit 1 would otherwise be taken into the hexadecimal
    // escape before it.
    const Case cases[] = {
        {"{id:'u1a'}", 'u', true, 0x1a},
        {"{id:'u0'}", 'u', true, 0},
        {"{id:'uAbCdEf09'}", 'u', true, 0xabcdef09},
        {"{id:'uFFFFFFFF'}", 'u', true, 0xffffffff},
        {"{id:'U7'}", 'U', true, 7},
        {"{id:'U7'}", 'u', false, 0},
        {"{id:'u123456789'}", 'u', false, 0},
        {"{id:'u'}", 'u', false, 0},
        {"{id:'ug'}", 'u', false, 0},
        {"{id:'u1g'}", 'u', false, 0},
        {"{id:'u1 '}", 'u', false, 0},
        {"{id:'u-1'}", 'u', false, 0},
        {"{id:'u0x1'}", 'u', false, 0},
        {"{id:'u\xc3\xa9"
         "1'}",
         'u', false, 0},
        {"{id:''}", 'u', false, 0},
        {"{id:26}", 'u', false, 0},
        {"{id:['u1']}", 'u', false, 0},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        const JSNode* child = d.root()->value.child;
        ASSERT_NE(child, nullptr) << c.node;
        uint32_t id = 0;
        EXPECT_EQ(c.read, fieldIdKey(child, c.letter, id)) << c.node;
        // The number is compared only after a successful read, so this test promises nothing about
        // the output value when an id is refused.
        if (c.read) {
            EXPECT_EQ(c.id, id) << c.node;
        }
    }
}

// Keys that share a beginning, or are each other's beginning, are told
// apart whether or not the reader's length record is there (a node copied
// without it stands for one built by hand), by a literal key or a key known
// only at run time, and by the field id pairs that read "id" beside
// "idhigh".
TEST(SlotKeys, KeysThatArePrefixesOfEachOtherAreToldApart)
{
    // The keys are chosen as chains of beginnings: i, id, ids and idhigh; nam, name, nameval and
    // namevalue. The last two are 16 and 17 characters long, so they differ only at the very end
    // of a long key.
    Descriptor d("{id:'u1',idhigh:'u2',i:'u3',ids:'u4',nam:1,name:2,nameval:3,namevalue:4,"
                 "highidhighidhigh:5,highidhighidhighx:6}");
    ASSERT_NE(nullptr, d.root());
    std::vector<JSNode> nodes;
    // Each of the ten keys is stored twice, once as read and once with its recorded length set to
    // zero, so that comparing has to measure the name. The next pointers are cleared, which makes
    // each copy a list of one and keeps a search from running on into the descriptor's own nodes.
    for (const JSNode* c = d.root()->value.child; c; c = c->next) {
        ASSERT_NE(0u, c->nameLength) << c->name;
        nodes.push_back(*c);
        nodes.back().next = nullptr;
        nodes.push_back(*c);
        nodes.back().next = nullptr;
        nodes.back().nameLength = 0;
    }
    // The reader refuses an empty key; a node built by hand may have one.
    JSNode empty = nodes.back();
    // The copied node already has a length of zero, which is also the true length of "". So zero
    // cannot be taken to mean "not recorded" and nothing else: the empty name must match the empty
    // key and no other.
    empty.name = "";
    nodes.push_back(empty);
    for (const JSNode& n : nodes) {
        const JSNode* c = &n;
        const std::string name = c->name;
        SCOPED_TRACE(name + (c->nameLength ? " (recorded)" : " (measured)"));
        EXPECT_EQ(name == "id", isKey(c, "id"));
        EXPECT_EQ(name == "idhigh", isKey(c, "idhigh"));
        EXPECT_EQ(name == "i", isKey(c, "i"));
        EXPECT_EQ(name == "name", isKey(c, "name"));
        EXPECT_EQ(name == "nameval", isKey(c, "nameval"));
        EXPECT_EQ(name == "nam", isKey(c, "nam"));
        EXPECT_EQ(name == "highidhighidhigh", isKey(c, "highidhighidhigh"));
        EXPECT_EQ(name == "highidhighidhighx", isKey(c, "highidhighidhighx"));
        EXPECT_EQ(name.empty(), isKey(c, ""));
        // keyFrom searches from the given node onwards. With next cleared the answer can be this
        // node or null, so a match further along cannot hide a wrong comparison.
        EXPECT_EQ(name == "ids" ? c : nullptr, keyFrom(c, "ids")) << "keyFrom";
        // Here the key is a variable, so its length is not known from a literal and has to be
        // found at run time. "n" is a beginning of several names and the name of none.
        for (const char* key : {"id", "idhigh", "ids", "name", "nameval", "namevalue", "n", ""}) {
            EXPECT_EQ(name == key, matchesKey(c, key)) << key;
        }
        // A new pair is made for each node so that its marks start clear. read() tells whether the
        // key was one of its two: "id" sets first to 1 and "idhigh" sets second to 2, while "i"
        // and "ids" belong to neither.
        FieldIdPair pair("id", 'u', "idhigh", 'u');
        EXPECT_EQ(name == "id" || name == "idhigh", pair.read(c));
        EXPECT_EQ(name == "id", pair.hasFirst());
        EXPECT_EQ(name == "idhigh", pair.hasSecond());
        if (pair.hasFirst())
            EXPECT_EQ(1u, pair.first);
        if (pair.hasSecond())
            EXPECT_EQ(2u, pair.second);
        // A null second name makes the pair read a single id. Looking for "i" alone must not match
        // "id" or "idhigh".
        FieldIdPair single("i", 'u', nullptr, 0);
        EXPECT_EQ(name == "i", single.read(c));
    }
}

// The condition's name, postfix, tag and width lie in a side record that
// only a slot giving one of them (or asked for its convertor or filter)
// makes; every other slot reads the defaults.
TEST(SlotKeys, OnlyASeldomKeyMakesTheSlotsSideRecord)
{
    struct Case {
        const char* node;
        bool sideRecord;
        const char *on, *postfix;
        int32_t tag;
        uint32_t width;
    };
    // What counts is whether the value differs from the default, not whether the key is present:
    // width:0 and a tag of the wrong kind give what the slot has anyway. A number for "on" and a
    // list for "postfix" are read as null, which is again the default.
    const Case cases[] = {
        {"{name:'a', title:'A', hide:1, override:1, lastcol:1}", false, nullptr, nullptr, -1, 0},
        // Values a slot has anyway, and texts of other kinds, make none.
        {"{tag:'none', width:0, on:7, postfix:[1]}", false, nullptr, nullptr, -1, 0},
        {"{on:'c1'}", true, "c1", nullptr, -1, 0},
        {"{postfix:'ms'}", true, nullptr, "ms", -1, 0},
        {"{tag:4}", true, nullptr, nullptr, 4, 0},
        {"{width:40}", true, nullptr, nullptr, -1, 40},
        {"{on:'c1', postfix:'ms', tag:2, width:7}", true, "c1", "ms", 2, 7},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        NumSlot s("x");
        s.setup(d.root());
        EXPECT_EQ(c.sideRecord, s.keepsSeldomState()) << c.node;
        EXPECT_EQ(std::string(c.on ? c.on : "-"), std::string(s.on() ? s.on() : "-")) << c.node;
        EXPECT_EQ(std::string(c.postfix ? c.postfix : "-"), std::string(s.postfix() ? s.postfix() : "-")) << c.node;
        EXPECT_EQ(c.tag, s.tag()) << c.node;
        EXPECT_EQ(c.width, s.width()) << c.node;
    }
    // Once made, a later default replaces the value in it.
    Descriptor defaults("{tag:'none', width:0, on:0}");
    NumSlot given("x");
    given.setTag(3);
    given.setWidth(5);
    given.setOn("c");
    // The three setters have already made the side record, so here the defaults have to be written
    // into it. The values go back to null, -1 and 0, but the record itself stays.
    given.setup(defaults.root());
    EXPECT_TRUE(given.keepsSeldomState());
    EXPECT_EQ(nullptr, given.on());
    EXPECT_EQ(-1, given.tag());
    EXPECT_EQ(0u, given.width());
    // A convertor asked for is made once and kept there.
    NumSlot s("x");
    s.setOn(nullptr);
    s.setPostfix(nullptr);
    EXPECT_FALSE(s.keepsSeldomState());
    // Asking for the convertor is enough to make the side record, although the descriptor gave
    // nothing for it. The second call must return the same pointer, and the new record must start
    // with the defaults, so that the tag still reads -1.
    IConvertor* first = s.convertor();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(s.keepsSeldomState());
    EXPECT_EQ(first, s.convertor());
    EXPECT_EQ(nullptr, s.on());
    EXPECT_EQ(-1, s.tag());
    // A child keeps its owner there; no owner makes none.
    NumSlot child("c");
    child.setOwner(nullptr);
    EXPECT_FALSE(child.keepsSeldomState());
    // From here the slot reports that it keeps something, because of its owner alone. The unset
    // tag must still read -1, so the place where the owner is kept must not be mistaken for the
    // other values.
    child.setOwner(&s);
    EXPECT_TRUE(child.keepsSeldomState());
    EXPECT_EQ(&s, child.owner());
    EXPECT_EQ(nullptr, s.owner());
    EXPECT_EQ(-1, child.tag());
}

// A child's owner is kept without a side record until the slot keeps
// something else: whatever the order, the owner, the tag and the rest
// read back as set, the record is made once and only when something
// besides the owner is kept, and the slot goes without touching its
// owner. Steps: o/O own by the first/second parent, n no owner, t tag 3,
// p postfix, w width 7.
TEST(SlotKeys, AChildKeepsItsOwnerInAnyOrderOfItsOtherKeys)
{
    struct Case {
        const char* node;
        const char* steps;
        int owner; // 0 none, 1 the first parent, 2 the second
        int32_t tag;
        const char* postfix;
        uint32_t width;
        bool sideRecord;
    };
    // The pairs "ot" and "to" reach the same state from both sides: either the owner moves into
    // the new record, or it joins a record that exists. "otn" drops the owner but keeps tag 3 and
    // the record, and "otOw" changes the owner inside the record. The comment rows add a kind
    // whose tag of 4 must survive an owner that is kept without a record.
    const Case cases[] = {
        {"{type:'number', id:'u1'}", "o", 1, -1, nullptr, 0, false},
        {"{type:'number', id:'u1'}", "oO", 2, -1, nullptr, 0, false},
        {"{type:'number', id:'u1'}", "on", 0, -1, nullptr, 0, false},
        {"{type:'number', id:'u1'}", "ot", 1, 3, nullptr, 0, true},
        {"{type:'number', id:'u1'}", "op", 1, -1, "ms", 0, true},
        {"{type:'number', id:'u1'}", "ow", 1, -1, nullptr, 7, true},
        {"{type:'number', id:'u1'}", "to", 1, 3, nullptr, 0, true},
        {"{type:'number', id:'u1'}", "otn", 0, 3, nullptr, 0, true},
        {"{type:'number', id:'u1'}", "onw", 0, -1, nullptr, 7, true},
        {"{type:'number', id:'u1'}", "otOw", 2, 3, nullptr, 7, true},
        {"{type:'comment'}", "o", 1, 4, nullptr, 0, false},
        {"{type:'comment'}", "ow", 1, 4, nullptr, 7, true},
    };
    NumSlot first("p1");
    NumSlot second("p2");
    Slot* const parents[] = {nullptr, &first, &second};
    for (const Case& c : cases) {
        Descriptor d(c.node);
        // The live count is taken before and after the slot is made. The difference is the slot by
        // itself, so any further block that appears during the steps can be told from those that
        // creation needed.
        const size_t before = BlockObject::live();
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        const size_t slotAlone = BlockObject::live() - before;
        // Each letter is one setter call, carried out from left to right. A new step needs a case
        // here, since an unknown letter is passed over without a failure.
        for (const char* step = c.steps; *step; ++step)
            switch (*step) {
            case 'o': made->setOwner(&first); break;
            case 'O': made->setOwner(&second); break;
            case 'n': made->setOwner(nullptr); break;
            case 't': made->setTag(3); break;
            case 'p': made->setPostfix("ms"); break;
            case 'w': made->setWidth(7); break;
            }
        const std::string what = std::string(c.node) + " " + c.steps;
        EXPECT_EQ(parents[c.owner], made->owner()) << what;
        EXPECT_EQ(c.tag, made->tag()) << what;
        EXPECT_EQ(std::string(c.postfix ? c.postfix : "-"), std::string(made->postfix() ? made->postfix() : "-"))
            << what;
        EXPECT_EQ(c.width, made->width()) << what;
        EXPECT_EQ(nullptr, made->on()) << what;
        // keepsSeldomState() is true for an owner alone as well as for a real record, so it cannot
        // tell the two apart. The block count on the next line does: for "o" it stays at
        // slotAlone, and for "ot" it is one higher.
        EXPECT_EQ(c.sideRecord || c.owner != 0, made->keepsSeldomState()) << what;
        EXPECT_EQ(slotAlone + (c.sideRecord ? 1 : 0), BlockObject::live() - before) << what;
        delete made;
        // After the delete the count is back where it started, so the side record went with the
        // slot. The parents are locals shared by all cases and must outlive each child.
        EXPECT_EQ(before, BlockObject::live()) << what;
    }
    // A convertor asked for after the owner keeps the owner beside it.
    NumSlot child("c");
    child.setOwner(&first);
    // The owner was first kept without a record, and asking for the convertor forces one to be
    // made. The owner must be carried over into it and the tag must not pick up anything from it.
    ASSERT_NE(nullptr, child.convertor());
    EXPECT_EQ(&first, child.owner());
    EXPECT_EQ(-1, child.tag());
    // The parents were never written through their children.
    EXPECT_EQ(nullptr, first.owner());
    EXPECT_EQ(-1, first.tag());
    EXPECT_EQ(nullptr, second.owner());
    EXPECT_EQ(0u, second.width());
}

// Kinds that tag every slot of theirs (the enable, active and dynamic
// categories, comments, notices) answer that tag without a side record;
// a record made for anything else keeps it, and the descriptor's own tag
// replaces it, except on a comment, which stays 4.
TEST(SlotKeys, AKindsOwnTagNeedsNoSideRecord)
{
    struct Case {
        const char* node;
        int32_t tag;
        bool sideRecord;
    };
    // A record is needed when a tag differs from the kind's own: tag:2 on dynamic changes nothing
    // and makes none, while tag:'none' gives -1, which is not dynamic's 2 and so has to be stored.
    // Keys such as on, postfix and width make a record too, and it must then answer the kind's tag
    // and not the general default. For the comment, tag:9 makes a record but the tag still reads
    // 4.
    const Case cases[] = {
        {"{type:'enable', id:'b1'}", 1, false},
        {"{type:'active'}", 7, false},
        {"{type:'dynamic'}", 2, false},
        {"{type:'invalid'}", -1, false},
        {"{type:'preset'}", -1, false},
        {"{type:'comment'}", 4, false},
        {"{type:'about'}", 6, false},
        {"{type:'number', id:'u1'}", -1, false},
        {"{type:'enable', id:'b1', on:'c'}", 1, true},
        {"{type:'comment', postfix:'p'}", 4, true},
        {"{type:'about', width:9}", 6, true},
        {"{type:'dynamic', tag:9}", 9, true},
        {"{type:'dynamic', tag:'none'}", -1, true},
        {"{type:'dynamic', tag:2}", 2, false},
        {"{type:'invalid', tag:5}", 5, true},
        {"{type:'comment', tag:9}", 4, true},
        {"{type:'about', tag:3}", 3, true},
    };
    for (const Case& c : cases) {
        Descriptor d(c.node);
        Slot* made = createSlot(d.root(), nullptr);
        ASSERT_NE(made, nullptr) << c.node;
        EXPECT_EQ(c.tag, made->tag()) << c.node;
        EXPECT_EQ(c.sideRecord, made->keepsSeldomState()) << c.node;
        delete made;
    }
}

TEST(SlotKeys, ABangNameTracesTheFieldAndTheViews)
{
    TestType type;
    // The mark is read from the first character of the name. The second slot has none and serves
    // as the counterpart, so that a test which found everything traced would fail.
    NumSlot* traced = new NumSlot("!watched");
    traced->id(nv::u32_id(1));
    NumSlot* plain = new NumSlot("plain");
    plain->id(nv::u32_id(2));
    type.add(traced);
    type.add(plain);
    type.realize();
    EXPECT_TRUE(isTraced(traced->getField()));
    EXPECT_FALSE(isTraced(plain->getField()));
    EXPECT_STREQ("!watched", traced->name) << "the '!' stays part of the name";
    // There is one place for each of the two slots. addView() needs a realized type, because it
    // works on a record of that type and on the slot's position in it.
    Views views(2);
    void* record = type.newRecord();
    // The view is looked at through addView()'s return value, so the pane has nothing to do but
    // accept the calls.
    class NullPane : public IObjectPane {
    public:
        void addView(const char*, IView*, const string&) override {}
        void addPersistent(void*) override {}
    } pane;
    IView* view = traced->addView(currentSkin(), &pane, record, false, views);
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(isTraced(view));
    type.freeRecord(record);
    // A released slot's field leaves the traced set: a later object at its
    // address is not taken for it.
    const void* field = traced->getField();
    // The field's address is saved before the release because the slot may not be used afterwards.
    // From then on the pointer serves purely as an address to look up and is not followed.
    traced->release();
    EXPECT_FALSE(isTraced(field));
}

TEST(SlotKeys, CodeNamesAreCopied)
{
    char name[] = "ether";
    NumSlot s(name);
    // If the slot pointed at the caller's array, its name would now read "Xther".
    name[0] = 'X';
    EXPECT_STREQ("ether", s.name);
}

// ---- layout -------------------------------------------------------------------

TEST(RecordLayout, OffsetsFollowTheRuleAndTheTypesOwnAlignment)
{
    TestType type;
    // A blob slot takes its size and its alignment as separate numbers, which lets the test mix
    // sizes and boundaries freely. The order of these calls is the order in the record.
    Slot* flag = type.add(new BlobSlot("flag", 1, 1));
    Slot* text = type.add(&(new TextSlot("text"))->id(nv::string_id(1)));
    Slot* pair = type.add(new BlobSlot("pair", 8, alignof(NumberPair)));
    Slot* word = type.add(new BlobSlot("word", 2, 2));
    Slot* odd = type.add(new BlobSlot("odd", 3, 1));
    Slot* num = type.add(&(new NumSlot("num"))->id(nv::u32_id(2)));
    type.realize();

    // r follows the first free byte by the same steps the layout should take. The flag takes one
    // byte after the header, and the text then goes up to its own alignment but at least to 4.
    // From pairAt, which is a multiple of 4, the pair takes 8 bytes, the word 2 and the odd blob
    // 3, ending at 13, and the number moves up to 16.
    uint32_t r = RECORD_HEADER;
    EXPECT_EQ(r, flag->offset);
    r += 1;
    uint32_t textAt = roundUp(r, alignof(string) > 4 ? alignof(string) : 4);
    EXPECT_EQ(textAt, text->offset);
    r = textAt + sizeof(string);
    uint32_t pairAt = roundUp(r, 4); // an 8-byte pair of u32 stays at a 4-byte boundary
    EXPECT_EQ(pairAt, pair->offset);
    EXPECT_EQ(pairAt + 8, word->offset);
    EXPECT_EQ(pairAt + 10, odd->offset);
    EXPECT_EQ(pairAt + 16, num->offset) << "after 3 bytes at 10, a u32 goes to the next multiple of 4";
    EXPECT_EQ(num->offset + 4, type.layout.size);
}

TEST(RecordLayout, AnEightByteValueAfterABoolOnlyNeedsFourUnlessItsTypeSaysMore)
{
    TestType type;
    // Adds 1 to 8 bytes so that the next slot starts on a multiple of 8 whatever the header's
    // size. With a header of 12 it adds 4 and the flag stands at 16; with a header of 8 it adds a
    // full 8.
    type.add(new BlobSlot("padding", 8 - RECORD_HEADER % 8, 1));
    Slot* flag = type.add(new BlobSlot("flag", 1, 1));
    Slot* pair = type.add(new BlobSlot("pair", 8, 4));
    Slot* big = type.add(new BlobSlot("big", 8, alignof(uint64_t)));
    type.realize();
    // The check below needs this start. With the flag at a multiple of 8, the next 4-byte boundary
    // is 4 further and the next 8-byte boundary is 8 further, so the two rules give different
    // offsets for the pair.
    ASSERT_EQ(0u, flag->offset % 8);
    EXPECT_EQ(flag->offset + 4, pair->offset);
    // The pair ends 12 bytes after the flag. Where a 64-bit number needs 8 bytes the big slot goes
    // to 16 after it, and where it needs 4 it stays at 12. The expected value is computed so that
    // both kinds of platform pass.
    EXPECT_EQ(roundUp(pair->offset + 8, alignof(uint64_t) > 4 ? alignof(uint64_t) : 4), big->offset);
}

TEST(RecordLayout, OverrideTakesThePlaceOfTheReplacedSlot)
{
    TestType base;
    base.add(&(new NumSlot("a", 1))->id(nv::u32_id(1)));
    Slot* old = base.add(&(new TextSlot("b"))->id(nv::string_id(2)));
    base.add(&(new NumSlot("c", 3))->id(nv::u32_id(3)));
    base.realize();

    // The derived type starts with the parent's three slots at positions 0 to 2, so the replacing
    // slot is added at 3 and "d" at 4. Realizing moves the replacing slot to 1 and leaves position
    // 3 null. "d" stays at 4, so positions are not renumbered, and code that walks the slots must
    // expect a null among them.
    TestType derived(&base);
    TextSlot* replacing = new TextSlot("b");
    replacing->id(nv::string_id(2)).overrides = true;
    derived.add(replacing);
    Slot* extra = derived.add(&(new NumSlot("d", 4))->id(nv::u32_id(4)));
    derived.realize();

    EXPECT_EQ(old->offset, replacing->offset);
    EXPECT_EQ(replacing, derived.slots[1]) << "moved into the replaced slot's position";
    EXPECT_EQ(nullptr, derived.slots[3]) << "its own position emptied";
    EXPECT_EQ(extra, derived.slots[4]);
    EXPECT_EQ(base.layout.size, extra->offset) << "a derived type lays out after its parent";
    // The old and the new slot share one offset. If the old one still took part, two texts would
    // be constructed in the same place and both destroyed there, so it has to be left out of both
    // steps.
    EXPECT_FALSE(derived.layout.constructs(old));
    EXPECT_FALSE(derived.layout.destroys(old));

    // Records are zero-filled, constructed by the remaining slots, and freed
    // without leaks (the sanitizer build checks the texts).
    void* record = derived.newRecord();
    unsigned char* bytes = static_cast<unsigned char*>(record);
    EXPECT_EQ(0, bytes[0]);
    // The parent's slot still constructs its part of a derived record, with its default of 1, and
    // the added slot puts in its own 4.
    EXPECT_EQ(1u, *reinterpret_cast<uint32_t*>(bytes + base.slots[0]->offset));
    EXPECT_EQ(4u, *reinterpret_cast<uint32_t*>(bytes + extra->offset));
    *reinterpret_cast<string*>(bytes + replacing->offset) = "a text long enough to live on the heap";
    // The record has to be freed by the type that made it, because its layout knows which slot
    // destroys the text at the shared offset.
    derived.freeRecord(record);
}

// ---- registration -----------------------------------------------------------

TEST(FieldRegistration, ReadOnlyOptionalVetoAndMissingIds)
{
    TestType type;
    // The cases are: a plain slot, which goes both ways; a read-only one, which is received but
    // not sent; and an optional read-only one, which is also reset when absent. A slot whose owner
    // refuses packing goes neither way. Finally, one slot without an id has an owner and one has
    // none.
    NumSlot* plain = static_cast<NumSlot*>(type.add(&(new NumSlot("plain"))->id(nv::u32_id(1))));
    NumSlot* ro = new NumSlot("ro");
    ro->id(nv::u32_id(2)).readOnly = true;
    type.add(ro);
    NumSlot* roOpt = new NumSlot("roopt", 7);
    roOpt->id(nv::u32_id(3));
    roOpt->readOnly = roOpt->optional = true;
    type.add(roOpt);
    OwnerSlot* owner = static_cast<OwnerSlot*>(type.add(new OwnerSlot("not")));
    owner->packs = false;
    NumSlot* vetoed = new NumSlot("vetoed");
    vetoed->id(nv::u32_id(4));
    vetoed->setOwner(owner);
    type.add(vetoed);
    NumSlot* childWithoutId = new NumSlot("child");
    childWithoutId->setOwner(owner);
    type.add(childWithoutId);
    type.add(new NumSlot("noid"));

    // The capture is set up just before realize(), since the missing id is found and reported
    // there and not when the slot is added.
    LogCapture log;
    type.realize();
    EXPECT_NE(std::string::npos, log.text().find("slot <noid> has no id\nASSERT in gen/type:"));
    ASSERT_EQ(1u, type.refused.size()) << "a child without id is not an error";
    EXPECT_STREQ("noid", type.refused[0]->name);
    // Plain, "ro" and "roopt" are unpacked, which makes three. Of these, only the plain slot is
    // packed. The vetoed slot counts in neither, although it has a good id.
    EXPECT_EQ(3u, type.packer->unpackCount());
    EXPECT_EQ(1u, type.packer->packCount());

    void* record = type.newRecord();
    nv::message in;
    in.set(nv::u32_id(1), 10);
    in.set(nv::u32_id(2), 20);
    in.set(nv::u32_id(3), 30);
    in.set(nv::u32_id(4), 40);
    type.packer->unpack(in, record);
    unsigned char* bytes = static_cast<unsigned char*>(record);
    EXPECT_EQ(20u, *reinterpret_cast<uint32_t*>(bytes + ro->offset));
    EXPECT_EQ(30u, *reinterpret_cast<uint32_t*>(bytes + roOpt->offset));
    // The message did carry 40 for this id. The record keeps 0 because the owner's refusal kept
    // the field from being registered.
    EXPECT_EQ(0u, *reinterpret_cast<uint32_t*>(bytes + vetoed->offset));
    // An empty message shows what happens to fields that are absent. The optional slot goes back
    // to its default of 7, and the others keep 20 and 10 from the message before.
    type.packer->unpack(nv::message(), record);
    EXPECT_EQ(7u, *reinterpret_cast<uint32_t*>(bytes + roOpt->offset)) << "reset to its default";
    EXPECT_EQ(20u, *reinterpret_cast<uint32_t*>(bytes + ro->offset)) << "read-only alone keeps its value";
    EXPECT_EQ(10u, *reinterpret_cast<uint32_t*>(bytes + plain->offset));

    nv::message out;
    type.packer->pack(out, record);
    EXPECT_EQ(1u, out.fieldCount()) << "only the plain slot is sent";
    type.freeRecord(record);
}

// ---- columns and views ------------------------------------------------------

// The newest stand-in made: its recipe, and its convertor's text of 42.
struct Made {
    std::string recipe, shows;
};

// Counts back from the newest entry: with three entries, lastMade(1) reads index 1. When the log
// is too short it returns empty texts, so a comparison fails cleanly instead of reading past the
// start. The convertor is handed the address of a plain number, so it must be one that formats a
// uint32_t.
Made lastMade(uint32_t back = 0)
{
    vector<MadeWith>& log = standInLog();
    if (log.size() <= back)
        return Made();
    const MadeWith& m = log[log.size() - 1 - back];
    uint32_t value = 42;
    return Made{text(m.recipe), m.convertor ? text(m.convertor->format(&value)) : std::string()};
}

struct ColumnRecord {
    std::string column, shows, label, postfix;
    uint32_t width;
    bool visible, hasFilter, last;
};

// The factory a column recipe names: its first word.
std::string factoryOf(const std::string& recipe) { return recipe.substr(0, recipe.find(' ')); }

// What a text column shows: where the table layer is built, the real column's
// kind (optional text columns may lack a value) and its text for a record
// holding 42; natively, the recorded stand-in's recipe and its convertor's text.
Made seenColumn(IColumnData* column)
{
#ifdef _WIN32
    // A single number stands in for a whole record, without a header. This works only for a column
    // that reads at offset 0, which is why the tests that use it set the slot's offset to 0 before
    // adding the column.
    uint32_t record = 42;
    IObject* row = reinterpret_cast<IObject*>(&record);
    return Made{column->alwaysHasValue() ? "colText" : "optColText", text(column->getText(row))};
#else
    (void)column;
    return lastMade();
#endif
}

class RecordingTable : public RecordingTablePane {
public:
    void addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix, bool visible,
                   FilterFactory* filter, bool last) override
    {
        // This must come first: natively the newest log entry is taken to be this column, so
        // nothing else may be made between the column and this call.
        Made made = seenColumn(column);
        columns.push_back(
            {made.recipe, made.shows, text(label), text(postfix), width, visible, filter != nullptr, last});
        // The reference keeps the column alive after the call, so that tests can go on asking it
        // for texts and sort order.
        held.push_back(Reference<IColumnData>(column));
    }
    void addNamedColumn(const string& name, FilterFactory* filter) override
    {
        categories.push_back(text(name) + (filter ? "" : " (no filter)"));
    }
    std::vector<ColumnRecord> columns;
    std::vector<std::string> categories;
    std::vector<Reference<IColumnData>> held;
};

TEST(SlotColumns, RulesAgainstRecordingColumns)
{
    bool deviceFact = false;
    struct Case {
        const char* what;
        const char* node;
        bool skinHides, skinShows;
        const char* skinName;
        bool hidingCondition;
        bool column;
        const char* recipe;
        const char* label;
        uint32_t width;
        bool visible;
        const char* postfix;
    };
    // A width of 0 does not stop the column: it is added 100 wide but not visible. A width of
    // 4294967295, the largest 32-bit number, stops it altogether, as do a missing name and
    // nonpublic. With inlinepostfix the postfix moves into the cell text and the column's own
    // postfix is empty. A null recipe means that the row does not check it.
    const Case cases[] = {
        {"plain", "{name:'n', width:40, postfix:'ms'}", false, false, "", false, true, "colText offset=0 left=0", "n",
         40, true, "ms"},
        {"title is the label", "{name:'n', title:'Name'}", false, false, "", false, true, nullptr, "Name", 100, false,
         ""},
        {"width 0 opens 100 wide, hidden", "{name:'n'}", false, false, "", false, true, nullptr, "n", 100, false, ""},
        {"hide keeps its width", "{name:'n', width:30, hide:1}", false, false, "", false, true, nullptr, "n", 30, false,
         ""},
        {"no width never", "{name:'n', width:4294967295}", false, false, "", false, false, nullptr, "", 0, false, ""},
        {"no name never", "{width:40}", false, false, "", false, false, nullptr, "", 0, false, ""},
        {"nonpublic never", "{name:'n', width:40, nonpublic:1}", false, false, "", false, false, nullptr, "", 0, false,
         ""},
        {"skin hides", "{name:'n', width:40}", true, false, "", false, false, nullptr, "", 0, false, ""},
        {"hidebydefault without show", "{name:'n', width:40, hidebydefault:1}", false, false, "", false, false, nullptr,
         "", 0, false, ""},
        {"hidebydefault with show", "{name:'n', width:40, hidebydefault:1}", false, true, "", false, true, nullptr, "n",
         40, true, ""},
        {"skin name", "{name:'n', width:40}", false, false, "Renamed", false, true, nullptr, "Renamed", 40, true, ""},
        {"inline postfix", "{name:'n', width:40, postfix:'ms', inlinepostfix:1}", false, false, "", false, true,
         "colText offset=0 left=0", "n", 40, true, ""},
        {"optional", "{name:'n', width:40, opt:1}", false, false, "", false, true, "optColText offset=0 left=0", "n",
         40, true, ""},
        {"failing slot-less term", "{name:'n', width:40, on:'c'}", false, false, "", true, false, nullptr, "", 0, false,
         ""},
        {"lastcol", "{name:'n', width:40, lastcol:1}", false, false, "", false, true, nullptr, "n", 40, true, ""},
    };
    for (const Case& c : cases) {
        TestType type;
        Descriptor d(c.node);
        NumSlot* s = new NumSlot(nullptr);
        s->setup(d.root());
        s->id(nv::u32_id(1));
        type.add(s);
        // Every case gets this condition, but it matters only for a row with on:'c'. Its term
        // depends on a fact and not on a slot, so the answer is the same for all rows of a table,
        // and a failing one drops the column as a whole.
        SlotCondition* cond = type.add(new SlotCondition("c"));
        cond->on(new FactPredicate(deviceFact));
        cond->hide = c.hidingCondition;
        type.realize();

        Skin skin;
        // A skin entry is found by the slot's name, so a slot without one gets no entry.
        if (s->name) {
            Skin* entry = skin.addChild(string(s->name));
            entry->hidden = c.skinHides;
            entry->show = c.skinShows;
            entry->name = c.skinName;
        }
        RecordingTable table;
        // The offset set by realize() is replaced because the column is later read against a lone
        // number and not a full record. The native recipes also spell out offset=0.
        s->offset = 0;
        s->addColumn(&skin, &table);
        ASSERT_EQ(c.column ? 1u : 0u, table.columns.size()) << c.what;
        EXPECT_TRUE(table.others.empty()) << c.what;
        if (!c.column)
            continue;
        const ColumnRecord& col = table.columns[0];
        if (c.recipe) {
#ifdef _WIN32
            // A real column has no recipe to compare, so only its kind is checked, against the
            // first word of the expected recipe.
            EXPECT_EQ(factoryOf(c.recipe), col.column) << c.what;
#else
            EXPECT_EQ(c.recipe, col.column) << c.what;
#endif
        }
        EXPECT_EQ(s->inlinepostfix ? "42ms" : "42", col.shows) << c.what;
        EXPECT_EQ(c.label, col.label) << c.what;
        EXPECT_EQ(c.width, col.width) << c.what;
        EXPECT_EQ(c.visible, col.visible) << c.what;
        EXPECT_EQ(c.postfix, col.postfix) << c.what;
        EXPECT_EQ(s->lastcol, col.last) << c.what;
    }
}

TEST(SlotColumns, ConditionsThatCanHideWrapTheColumn)
{
    // The fact holds, so the condition lets the column through at the time it is added. It could
    // still hide the slot, so the column must be wrapped and not added bare.
    bool fact = true;
    TestType type;
    NumSlot* s = new NumSlot("n");
    s->id(nv::u32_id(1)).setWidth(10);
    s->setOn("c");
    type.add(s);
    type.add(new SlotCondition("c"))->on(new FactPredicate(fact)).hide = true;
    type.realize();
    RecordingTable table;
    s->offset = 0;
    s->addColumn(currentSkin(), &table);
    ASSERT_EQ(1u, table.columns.size());
#ifdef _WIN32
    EXPECT_FALSE(table.held[0]->alwaysHasValue()) << "the wrapper may show nothing";
    EXPECT_EQ("42", table.columns[0].shows) << "the wrapped text column, in a row the condition shows";
#else
    EXPECT_EQ("conditional opt=0", lastMade().recipe);
    // The wrapper is made around an existing column, so in the log the inner one stands just
    // before it, one step back.
    EXPECT_EQ("colText", factoryOf(lastMade(1).recipe)) << "the wrapped column";
#endif
}

#ifdef _WIN32
// Where the table layer is built the wrapper is a real column: rows whose
// record the condition hides the slot in show nothing and sort first.
TEST(SlotColumns, RowsTheConditionHidesShowNothing)
{
    TestType type;
    NumSlot* key = new NumSlot("k");
    key->id(nv::u32_id(1)).setWidth(10);
    type.add(key);
    NumSlot* s = new NumSlot("n");
    s->id(nv::u32_id(2)).setWidth(10);
    s->setOn("c");
    type.add(s);
    // Slot "n" shows only in records where "k" equals 1. The answer depends on the record, so it
    // cannot be settled when the column is added, and has to be asked row by row.
    type.add(new SlotCondition("c"))->on("k", new EqualsPredicate(1)).hide = true;
    type.realize();
    RecordingTable table;
    s->addColumn(currentSkin(), &table);
    ASSERT_EQ(1u, table.held.size());
    IColumnData* column = table.held[0].get();

    void* shown = type.newRecord();
    void* hidden = type.newRecord();
    // Full records are used here, so both slots keep their real offsets and the rows are records
    // that the type made.
    auto field = [&](void* record, Slot* slot) {
        return reinterpret_cast<uint32_t*>(static_cast<char*>(record) + slot->offset);
    };
    *field(shown, key) = 1;
    *field(shown, s) = 42;
    *field(hidden, key) = 0;
    *field(hidden, s) = 7;
    IObject* shownRow = static_cast<IObject*>(shown);
    IObject* hiddenRow = static_cast<IObject*>(hidden);

    EXPECT_FALSE(column->alwaysHasValue());
    EXPECT_TRUE(column->hasValue(shownRow));
    EXPECT_EQ("42", text(column->getText(shownRow)));
    EXPECT_FALSE(column->hasValue(hiddenRow));
    EXPECT_EQ("", text(column->getText(hiddenRow)));
    EXPECT_EQ(0xFFFFFFFFu, column->getCategory(hiddenRow));
    // The result does not come from 7 being below 42: the same two records compare false further
    // down, once the condition shows both.
    EXPECT_TRUE(column->less(hiddenRow, shownRow)) << "hidden rows sort first";
    EXPECT_FALSE(column->less(shownRow, hiddenRow));

    *field(hidden, key) = 1;
    // The record was changed after the column was made and already asked, so the wrapper must not
    // keep an earlier answer.
    EXPECT_EQ("7", text(column->getText(hiddenRow))) << "the condition is tested on each call";
    EXPECT_FALSE(column->less(hiddenRow, shownRow)) << "both shown: the inner order, which ranks neither first";
    type.freeRecord(shown);
    type.freeRecord(hidden);
}
#endif

#ifdef _WIN32
// A real view placed on the board and loaded: whether it answers a read-only
// text window, its title's text and its editor's text.
std::string seenRealView(IView* view)
{
    // The board is static and is shown once for all views. Each call therefore has to leave it
    // empty for the next one.
    static Reference<Board> board = showBoard();
    // The title is made first because createEditor() takes it. Either of the two may be null, so
    // both are tested before use.
    IWindow* title = view->createTitle();
    IWindow* editor = view->createEditor(title);
    if (title)
        place(board.get(), title, Rect(10, 10, 130, 34));
    // TITLE_IS_FIELD is a mark that the title serves as the field as well. It is not a window of
    // its own, so it must be neither placed nor asked for its text.
    bool ownEditor = editor && editor != TITLE_IS_FIELD;
    if (ownEditor)
        place(board.get(), editor, Rect(140, 10, 480, 34));
    // The windows are on the board before the value is loaded, and the pending messages are
    // handled before the texts are read, so that what is read is the finished state.
    view->load();
    pumpPending();
    std::string seen = view->cast(TYPE_ID_READ_ONLY_TEXT) ? "read-only" : "editable";
    seen += " title=" + (title ? text(title->getText()) : std::string());
    seen += "|" + (ownEditor ? text(editor->getText()) : std::string());
    clearBoard(board.get());
    pumpPending();
    return seen;
}
#endif

// Natively every view is a recorded stand-in: its recipe and its convertor's
// text of 42. Where the form layer is built, a view that left no record is a
// real one and is described by what it shows.
class RecordingPane : public IObjectPane {
public:
    void addView(const char* name, IView* view, const string& postfix) override
    {
        std::string seen;
#ifdef _WIN32
        if (standInLog().size() == logged) {
            seen = seenRealView(view);
        } else
#endif
        {
            (void)view;
            Made made = lastMade();
            seen = made.recipe + "|" + made.shows;
        }
        // The parts are joined as name|what was seen|postfix, and what was seen holds a bar of its
        // own before the value. An empty postfix therefore leaves a bar at the end of the entry.
        entries.push_back(std::string(name ? name : "") + "|" + seen + "|" + text(postfix));
    }
    void addPersistent(void*) override {}
    std::vector<std::string> entries;
    size_t logged = standInLog().size();
};

TEST(SlotViews, EditableReadOnlyOptionalAndSkin)
{
    struct Case {
        const char* what;
        const char* node;
        bool formReadOnly, skinReadOnly, skinHides;
        const char* expected; // name|recipe|postfix, or empty for no view
        const char* real;     // what the real view shows, where the form layer is built
    };
    // An editable view leaves the postfix to the pane, so the entry ends in "ms". A read-only view
    // puts it into the text, "42 ms", with a width of 7 instead of 5, and passes the pane an empty
    // one. The form, the slot's own "or" and the skin each make the view read-only. An empty
    // expected text means that no view may be made at all, so those rows need no real text.
    const Case cases[] = {
        {"editable", "{name:'n', postfix:'ms'}", false, false, false, "n|textView label=n width=5 lines=1|42|ms",
         "n|editable title=n:|42|ms"},
        {"editable with values", "{name:'n', values:{type:'static', map:['a','b']}, sorted:1}", false, false, false,
         "n|comboView label=n width=5 sorted=1 strict=0 values|42|", "n|editable title=n:|42|"},
        {"optional editor", "{name:'n', opt:1}", false, false, false, "n|wrappedView label=n|42|",
         "n|editable title=n:||"},
        {"read-only form with postfix", "{name:'n', postfix:'ms'}", true, false, false,
         "n|convertorView label=n width=7 lines=1|42 ms|", "n|read-only title=n:|42 ms|"},
        {"or slot", "{name:'n', or:1}", false, false, false, "n|convertorView label=n width=5 lines=1|42|",
         "n|read-only title=n:|42|"},
        {"optional read-only", "{name:'n', or:1, opt:1}", false, false, false,
         "n|convertorView label=n width=5 lines=1|42|", "n|read-only title=n:|42|"},
        {"skin read-only", "{name:'n'}", false, true, false, "n|convertorView label=n width=5 lines=1|42|",
         "n|read-only title=n:|42|"},
        {"skin hides", "{name:'n'}", false, false, true, "", nullptr},
        {"nonpublic", "{name:'n', nonpublic:1}", false, false, false, "", nullptr},
    };
    for (const Case& c : cases) {
        TestType type;
        Descriptor d(c.node);
        NumSlot* s = new NumSlot(nullptr);
        s->setup(d.root());
        s->id(nv::u32_id(1));
        type.add(s);
        type.realize();
        Skin skin;
        Skin* entry = skin.addChild(string("n"));
        entry->ro = c.skinReadOnly;
        entry->hidden = c.skinHides;
        RecordingPane pane;
        // The views are kept by slot index, so this is sized after realize(), when the number of
        // slots is settled.
        Views views(static_cast<uint32_t>(type.slots.size()));
        void* record = type.newRecord();
        *reinterpret_cast<uint32_t*>(static_cast<char*>(record) + s->offset) = 42;
        // The record already holds 42 at the slot's offset. A real view loads its text from that
        // record, so the value must be in place before the view is added.
        IView* view = s->addView(&skin, &pane, record, c.formReadOnly, views);
        // For a hidden or nonpublic slot both signs are checked: no view comes back and the pane
        // was never called.
        if (!*c.expected) {
            EXPECT_EQ(nullptr, view) << c.what;
            EXPECT_TRUE(pane.entries.empty()) << c.what;
        } else {
            ASSERT_EQ(1u, pane.entries.size()) << c.what;
#ifdef _WIN32
            EXPECT_EQ(c.real ? c.real : c.expected, pane.entries[0]) << c.what;
#else
            EXPECT_EQ(c.expected, pane.entries[0]) << c.what;
#endif
            EXPECT_EQ(view, views.at(s->index)) << c.what;
        }
        type.freeRecord(record);
    }
}

} // namespace
