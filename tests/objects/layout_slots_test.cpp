// The layout slots: which layout mode the order of tabs and grid cells
// gives, how a group packs its children, which deck page the record chooses
// (and that only it is packed), and the descriptor faults refused with
// their lines.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/packer/unset_list.h"
#include "foundation/message_fields.h"
#include "gen/form/object_grid.h"
#include "gen/slots/deck_slot.h"
#include "gen/slots/group_slot.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/objects/typed_record.h"
#include "views/skin.h"

namespace {

bool unsetListed(const nv::message& m, uint32_t key)
{
    const vector<uint32_t>& keys = m.u32Array(SYS_UNSET_KEY);
    for (uint32_t k : keys)
        if (k == key)
            return true;
    return false;
}

// ---- layout mode ----------------------------------------------------------------

TEST(LayoutSlots, TheOrderOfTabsAndGridCellsGivesTheLayoutMode)
{
    struct Case {
        const char* slots;
        uint32_t mode;
    };
    const Case cases[] = {
        {"{type:'number', name:'a', id:'u1'}", 0},
        {"{type:'tab', name:'t'}, {type:'number', name:'a', id:'u1'}", 1},
        {"{type:'tab', name:'t', inline:1}", 0},
        {"{type:'tab', name:'t'}, {type:'gridcell', name:'g'}", 2},
        {"{type:'gridcell', name:'g'}, {type:'tab', name:'t'}", 1},
        {"{type:'gridcell', name:'g'}, {type:'gridcell', name:'h'}", 2},
    };
    for (const Case& c : cases) {
        Typed t(c.slots);
        ASSERT_TRUE(t.realized) << c.slots;
        EXPECT_EQ(c.mode, t.type.layoutMode) << c.slots;
    }
}

// ---- grid ---------------------------------------------------------------------

// A pane that makes window-free grids whose host records each cell's
// column.
struct GridPane : IObjectPane {
    struct Host : IGridHost {
        IWindow* window() override { return nullptr; }
        void placeCell(uint32_t column, IView*, const string&) override { cells.push_back(column); }
        void showGrid(bool) override {}
        std::vector<uint32_t> cells;
    };
    void addView(const char*, IView* view, const string&) override { rows.push_back(Reference<IView>(view)); }
    void addPersistent(void*) override {}
    ObjectGrid* addObjectGrid(const string& title, uint32_t columns) override
    {
        titles.push_back(title.c_str());
        host = new Host;
        grid = new ObjectGrid(nullptr, host.get(), columns);
        addView(nullptr, grid.get(), string());
        return grid.get();
    }
    std::vector<Reference<IView>> rows;
    std::vector<std::string> titles;
    Reference<Host> host;
    Reference<ObjectGrid> grid;
};

// Children fill the grid row by row, each in the column its position
// gives, so one without a view leaves its cell empty.
TEST(GridSlot, ChildrenFillTheGridRowByRow)
{
    struct Case {
        const char* slots;
        uint32_t columns;
        std::vector<uint32_t> cells;
    };
    const Case cases[] = {
        {"cols:3, c:[N, N, N, N, N, N, N]", 3, {0, 1, 2, 0, 1, 2, 0}},
        {"c:[N, N, N]", 2, {0, 1, 0}},
        {"cols:2, c:[N, {type:'label', name:'quiet', nonpublic:1}, N]", 2, {0, 0}},
        {"cols:0, c:[N, N]", 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        // Each N a number slot of its own.
        std::string children(c.slots);
        int k = 0;
        for (size_t at; (at = children.find('N')) != std::string::npos;) {
            ++k;
            children.replace(at, 1,
                             "{type:'number', name:'n" + std::to_string(k) + "', id:'u" + std::to_string(k) + "'}");
        }
        Typed t("{type:'grid', name:'Rates', " + children + "}");
        ASSERT_TRUE(t.realized);
        GridPane pane;
        Views views(t.type.getSlots().size());
        Slot* grid = t.slot("Rates");
        ASSERT_NE(nullptr, grid);
        EXPECT_EQ(static_cast<IView*>(pane.grid.get()), grid->addView(currentSkin(), &pane, t.record, false, views));
        ASSERT_TRUE(pane.grid);
        EXPECT_EQ(std::vector<std::string>{"Rates"}, pane.titles);
        EXPECT_EQ(c.columns, pane.grid->columnCount());
        EXPECT_EQ(c.cells, pane.host->cells);
        EXPECT_EQ(1u, pane.rows.size()) << "the cells are the grid's, not the form's rows";
    }
}

// ---- group --------------------------------------------------------------------

// Without "id" and "keys" the group packs its children: open when the
// message holds any of them, and a closed group sends them all as absent.
TEST(GroupSlot, AGroupWithoutIdOrKeysPacksItsChildrenAsOne)
{
    const char* slots = "{type:'group', name:'g', c:[{type:'number', name:'a', id:'u1'},"
                        "{type:'number', name:'b', id:'u2'}]}";
    struct Case {
        const char* what;
        std::vector<uint32_t> present; // u32 fields in the message
        bool open;
    };
    const Case cases[] = {
        {"none of the fields", {}, false},
        {"one field", {2}, true},
        {"both fields", {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Typed t(slots);
        ASSERT_TRUE(t.realized);
        nv::message in;
        for (uint32_t id : c.present)
            in.set(nv::u32_id(id), 40 + id);
        t.unpack(in);
        EXPECT_EQ(c.open, t.value<bool>("g"));
        nv::message out = t.pack();
        for (uint32_t id : {1u, 2u}) {
            EXPECT_EQ(c.open, out.has(nv::u32_id(id))) << id;
            EXPECT_EQ(!c.open, unsetListed(out, nv::u32_id(id).key())) << id;
        }
        if (c.open) {
            EXPECT_EQ(42u, out.getU32(nv::u32_id(2).key(), 0));
        }
        // The user opens a closed group: its children go out again.
        t.value<bool>("g") = true;
        EXPECT_TRUE(t.pack().has(nv::u32_id(1)));
    }
}

TEST(GroupSlot, AnIdGivesTheGroupItsOwnBoolAndKeysLeaveTheChildrenTheirs)
{
    // With an id the bool is a field of its own, and the children pack
    // themselves whatever it says.
    Typed withId("{type:'group', name:'g', id:'b5', c:[{type:'number', name:'a', id:'u1'}]}");
    ASSERT_TRUE(withId.realized);
    nv::message in;
    in.set(nv::bool_id(5), true);
    withId.unpack(in);
    EXPECT_TRUE(withId.value<bool>("g"));
    withId.value<bool>("g") = false;
    nv::message out = withId.pack();
    EXPECT_TRUE(out.has(nv::bool_id(5)));
    EXPECT_FALSE(out.getBool(nv::bool_id(5).key(), true));
    EXPECT_TRUE(out.has(nv::u32_id(1)));

    // With keys and no id the group registers no field: nothing of its
    // own is sent, and each child packs alone.
    Typed withKeys("{type:'group', name:'g', keys:['b', 7], c:[{type:'number', name:'a', id:'u1'},"
                   "{type:'number', name:'b', id:'u2'}]}");
    ASSERT_TRUE(withKeys.realized);
    SGroup* group = static_cast<SGroup*>(withKeys.slot("g"));
    ASSERT_EQ(1u, group->keys.size());
    EXPECT_STREQ("b", group->keys[0]->name);
    EXPECT_EQ(nullptr, group->getField());
    nv::message none;
    withKeys.unpack(none);
    nv::message sent = withKeys.pack();
    EXPECT_TRUE(sent.has(nv::u32_id(1)));
    EXPECT_TRUE(sent.has(nv::u32_id(2)));
}

TEST(GroupSlot, AKeyThatNamesNoChildIsRefusedAlone)
{
    LogCapture log;
    Typed t("{type:'group', name:'g', keys:['a', 'nope'], c:[{type:'number', name:'a', id:'u1'}]}");
    ASSERT_TRUE(t.realized);
    EXPECT_TRUE(log.contains("no sgroup slot for key nope"));
    SGroup* group = static_cast<SGroup*>(t.slot("g"));
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(1u, group->keys.size());
    EXPECT_STREQ("a", group->keys[0]->name);
}

TEST(GroupSlot, TheTextIsTheFirstChildsWhileTheGroupIsOpen)
{
    Typed t("{type:'group', name:'g', id:'b5', c:[{type:'number', name:'a', id:'u1'}]}");
    ASSERT_TRUE(t.realized);
    t.value<uint32_t>("a") = 12;
    t.value<bool>("g") = true;
    EXPECT_EQ(std::string("12"), std::string(t.slot("g")->toString(t.record).data()));
    t.value<bool>("g") = false;
    EXPECT_TRUE(t.slot("g")->toString(t.record).empty());
}

// ---- deck ---------------------------------------------------------------------

const char* const DECK_SLOTS = "{type:'number', name:'kind', id:'u1'},"
                               "{type:'bool', name:'flag', id:'b9'},"
                               "{type:'deck', selon:'kind', panes:["
                               "{vals:[1, 2], c:[{type:'number', name:'p1', id:'ub'}]},"
                               "{vals:[3], c:[{type:'number', name:'p2', id:'uc'}]},"
                               "{on:'flagged', c:[{type:'number', name:'p3', id:'ud'}]},"
                               "{c:[{type:'number', name:'p4', id:'ue'}]}]},"
                               "{type:'cond', name:'flagged', c:[{on:'flag', pred:{type:'bool', value:1}}]}";

// The page the record chooses is the one whose children go out; the
// others' fields stay out of the message.
TEST(DeckSlot, OnlyThePageTheRecordChoosesIsPacked)
{
    struct Case {
        uint32_t kind;
        bool flag;
        int page; // -1: none
    };
    const Case cases[] = {
        {1, false, 0}, {2, true, 0}, {3, false, 1}, {7, true, 2}, {7, false, -1}, {0, false, -1},
    };
    const char* children[] = {"p1", "p2", "p3", "p4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " flag " << c.flag);
        Typed t(DECK_SLOTS);
        ASSERT_TRUE(t.realized);
        nv::message in;
        in.set(nv::u32_id(1), c.kind);
        in.set(nv::bool_id(9), c.flag);
        for (uint32_t id = 11; id <= 14; ++id)
            in.set(nv::u32_id(id), id);
        t.unpack(in);
        SDeck* deck = static_cast<SDeck*>(t.type.getSlots()[2]);
        ASSERT_TRUE(deck->isSwitcher());
        EXPECT_EQ(c.page, deck->chosenPage(t.record));
        nv::message out = t.pack();
        for (int i = 0; i < 4; ++i) {
            Slot* child = deck->lookupSlot(children[i]);
            ASSERT_NE(nullptr, child) << children[i];
            EXPECT_EQ(i != c.page, deck->hidesChild(child, t.record)) << children[i];
            EXPECT_EQ(i == c.page, out.has(nv::u32_id(11 + i))) << children[i];
        }
        // A slot of no page is never hidden by the deck.
        EXPECT_FALSE(deck->hidesChild(t.slot("kind"), t.record));
    }
}

// Descriptor faults: each refuses the smallest unit with its line; the
// type and the rest of the deck stay usable.
TEST(DeckSlot, DescriptorFaultsAreRefusedWithTheirLines)
{
    struct Case {
        const char* what;
        const char* slots;
        const char* line;
        bool deckStays;
        const char* packedChild; // still packed (u32 field 11), or null
    };
    const Case cases[] = {
        {"selector names no slot",
         "{type:'deck', name:'d', selon:'nothing', panes:[{vals:[0], c:[{type:'number', name:'a', id:'ub'}]}]}",
         "no number slot <nothing> for deck <d>", false, nullptr},
        {"selector is no u32",
         "{type:'string', name:'s', id:'s1'}, {type:'deck', name:'d', selon:'s', panes:[{vals:[0], "
         "c:[{type:'number', name:'a', id:'ub'}]}]}",
         "no number slot <s> for deck <d>", false, nullptr},
        {"condition names nothing",
         "{type:'number', name:'k', id:'u1'}, {type:'deck', name:'d', selon:'k', panes:[{vals:[0], "
         "c:[{type:'number', name:'a', id:'ub'}]}, {on:'gone', c:[{type:'number', name:'b', id:'uc'}]}]}",
         "no cond <gone> for deck <d>", true, "a"},
        {"page without cond in a deck without selector",
         "{type:'bool', name:'f', id:'b9'}, {type:'deck', name:'d', panes:[{on:'c1', "
         "c:[{type:'number', name:'a', id:'ub'}]}, {c:[{type:'number', name:'b', id:'uc'}]}]},"
         "{type:'cond', name:'c1', c:[{on:'f', pred:{type:'bool', value:0}}]}",
         "deck <d> has a page without cond and no selon", true, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Typed t(c.slots);
        ASSERT_TRUE(t.realized);
        EXPECT_TRUE(log.contains(c.line)) << log.text();
        EXPECT_EQ(c.deckStays, t.slot("d") != nullptr);
        EXPECT_EQ(nullptr, t.slot("b")) << "the refused page's children join no type";
        nv::message out = t.pack();
        EXPECT_EQ(c.packedChild != nullptr, out.has(nv::u32_id(11)));
        EXPECT_FALSE(out.has(nv::u32_id(12)));
    }
}

} // namespace
