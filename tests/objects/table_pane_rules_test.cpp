// The table pane's rules without a window: toolbar states and context menu
// items over the map's rights, the selection and the pane's switches; the
// moves of a row drag; the tabbed window's stored keys.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/object/object.h"
#include "api/packer/ipacker.h"
#include "api/table_pane/pane_commands.h"
#include "api/table_pane/reorder_plan.h"
#include "api/table_pane/tabbed_settings.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_values.h"

namespace {

// A packer whose only field is the dynamic flag (tag 2) of its object.
class DynamicPacker : public IPacker {
public:
    explicit DynamicPacker(bool has) : has(has) {}
    void add(IField*, unsigned int) override {}
    void addUnpackOnly(IField*, unsigned int) override {}
    void unpack(const nv::message&, void*) override {}
    void pack(nv::message&, const void*) override {}
    bool setValue(unsigned int, void*, const void*) override { return false; }
    // Defined after Row, because it reads a member of that class and needs its full definition.
    bool getValue(unsigned int tag, const void* object, void* value) override;
    bool hasUnpackField(unsigned int tag) override { return has && tag == FIELD_TAG_DYNAMIC; }
    bool hasPackField(unsigned int) override { return false; }
    bool has;
};

class Row : public IObject {
public:
    Row(bool dynamic, bool removable, bool hasFlag = true)
        : dynamic(dynamic), removable(removable), packer(new DynamicPacker(hasFlag))
    {
    }
    // The row keeps its reference, so the packer lives as long as the row does.
    IPacker* getPacker() override { return packer; }
    bool canRemove() override { return removable; }
    bool dynamic, removable;
    Reference<DynamicPacker> packer;
};

// A false answer leaves value untouched, and a true one writes a single byte there. The object
// pointer goes back through IObject before Row, because a void pointer may only be cast to the
// type it was made from.
bool DynamicPacker::getValue(unsigned int tag, const void* object, void* value)
{
    if (!has || tag != FIELD_TAG_DYNAMIC)
        return false;
    *static_cast<uint8_t*>(value) = static_cast<const Row*>(static_cast<const IObject*>(object))->dynamic ? 1 : 0;
    return true;
}

// The vector holds bare pointers, so the caller's references must outlive it. Null entries are let
// through on purpose: the selection cases use them.
vector<IObject*> rows(std::initializer_list<IObject*> list)
{
    vector<IObject*> v;
    for (IObject* o : list)
        v.add(o);
    return v;
}

TEST(PaneRules, SelectionSummary)
{
    Reference<Row> plain(new Row(false, true)), dynamic(new Row(true, false)), fixed(new Row(false, false));
    Reference<Row> noFlag(new Row(true, false, false)); // no tag 2: never read-only
    struct Case {
        vector<IObject*> objects, comments;
        bool objectRows, removable, changeable, single;
    };
    // One changeable row is enough: dynamic with fixed is changeable although dynamic alone is
    // not. A null entry adds no right but still counts as a row, so null with plain is not single.
    // A read-only row alone is not single either, since single also asks for a row that may be
    // changed.
    const Case cases[] = {
        {rows({plain}), rows({}), true, true, true, true},
        {rows({dynamic}), rows({}), true, false, false, false},
        {rows({fixed}), rows({}), true, false, true, true},
        {rows({noFlag}), rows({}), true, false, true, true},
        {rows({dynamic, fixed}), rows({}), true, false, true, false},
        {rows({nullptr, plain}), rows({}), true, true, true, false},
        {rows({nullptr}), rows({}), true, false, false, false},
        // Comment rows: removable (their comment is cleared) unless
        // read-only, never changeable.
        {rows({}), rows({fixed}), false, true, false, true},
        {rows({}), rows({dynamic}), false, false, false, false},
        {rows({}), rows({dynamic, fixed}), false, true, false, false},
        {rows({}), rows({}), false, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        PaneSelection s = summarizeSelection(c.objects, c.comments);
        EXPECT_EQ(c.objectRows, s.objectRows) << n;
        EXPECT_EQ(c.removable, s.removable) << n;
        EXPECT_EQ(c.changeable, s.changeable) << n;
        EXPECT_EQ(c.single, s.single) << n;
        ++n;
    }
}

// Only the map's rights are set here. The pane's own switches keep their defaults, which allow
// removing and editing, so a case has to turn off what it tests.
PaneRights allRights()
{
    PaneRights r;
    r.mapSet = r.canAdd = r.canRemove = r.canChange = r.hasEnable = r.hasComment = true;
    return r;
}

TEST(PaneRules, ToolbarStates)
{
    const PaneSelection none;
    PaneSelection one;
    one.objectRows = one.removable = one.changeable = one.single = true;
    // The same flags as summarizeSelection() gives for a lone dynamic row.
    PaneSelection readOnlyRows;
    readOnlyRows.objectRows = true;
    PaneSelection comment;
    // The summary of one comment row that is not read-only: it can be cleared, but there is no
    // object row to enable or copy.
    comment.removable = comment.single = true;
    struct Case {
        const char* what;
        PaneRights rights;
        PaneSelection selection;
        std::string enabled; // buttons 1 2 4 5 7 11
    };
    // The change is a plain function pointer, so the lambdas passed in cannot capture. Each call
    // starts from fresh rights, and no case affects another.
    auto with = [](void (*change)(PaneRights&)) {
        PaneRights r = allRights();
        change(r);
        return r;
    };
    // The digits follow the order of ids below. For a comment row 110010 means that Add, Remove
    // and Comment work, while Enable and Disable lack a changeable row and Copy an object row.
    // Losing canChange still leaves Add, Remove and Copy, 110001, but losing allowEdit leaves
    // Remove alone, 010000.
    const Case cases[] = {
        {"no map", PaneRights(), one, "000000"},
        {"nothing selected", allRights(), none, "100000"},
        {"one row", allRights(), one, "111111"},
        {"read-only rows", allRights(), readOnlyRows, "100001"},
        {"a comment row", allRights(), comment, "110010"},
        {"no adding", with([](PaneRights& r) { r.canAdd = false; }), one, "011111"},
        {"no removing", with([](PaneRights& r) { r.canRemove = false; }), one, "101111"},
        {"no changing", with([](PaneRights& r) { r.canChange = false; }), one, "110001"},
        {"allow-remove off", with([](PaneRights& r) { r.allowRemove = false; }), one, "101111"},
        {"allow-edit off", with([](PaneRights& r) { r.allowEdit = false; }), one, "010000"},
    };
    const uint32_t ids[] = {BUTTON_ADD, BUTTON_REMOVE, BUTTON_ENABLE, BUTTON_DISABLE, BUTTON_COMMENT, BUTTON_COPY};
    for (const Case& c : cases) {
        ToolbarState t = toolbarState(c.rights, c.selection);
        std::string got;
        for (uint32_t id : ids)
            got += t.enabled[id] ? '1' : '0';
        EXPECT_EQ(c.enabled, got) << c.what;
        // Filter and Paste do not depend on rights or selection: they are on even in the row
        // without a map.
        EXPECT_TRUE(t.enabled[BUTTON_FILTER] && t.enabled[BUTTON_PASTE]) << c.what;
    }
}

// Turns the menu into one text to compare: "|" stands between items, "-" is a separator, ">" opens
// a submenu and "," divides its entries. An empty menu gives an empty text.
std::string menu(const PaneRights& r, bool onObject, bool objectReadOnly, std::vector<std::string> variants = {},
                 std::vector<std::pair<std::string, bool>> extras = {})
{
    vector<string> v;
    for (auto& s : variants)
        v.add(string(s.c_str()));
    vector<PaneExtraEntry> e;
    for (auto& x : extras)
        e.add(PaneExtraEntry{string(x.first.c_str()), x.second});
    vector<PaneMenuItem> items;
    paneMenuItems(r, onObject, objectReadOnly, v, e, items);
    std::string out;
    for (uint32_t i = 0; i < items.size(); ++i) {
        if (!out.empty())
            out += "|";
        out += items[i].id == MENU_SEPARATOR ? std::string("-") : std::string(items[i].text.c_str());
        for (uint32_t k = 0; k < items[i].submenu.size(); ++k)
            out += std::string(k ? "," : ">") + items[i].submenu[k].c_str();
    }
    return out;
}

TEST(PaneRules, ContextMenuItems)
{
    PaneRights readOnly = allRights();
    readOnly.readOnly = true;
    PaneRights viewer = allRights();
    viewer.allowEdit = false;
    PaneRights noRemove = allRights();
    noRemove.allowRemove = false;
    // With removing, enabling and commenting all gone there is nothing to do with a selection, so
    // Select All goes too and only Add is left.
    PaneRights bare = allRights();
    bare.canRemove = bare.hasEnable = bare.hasComment = false;
    struct Case {
        const char* what;
        std::string got, expected;
    };
    // A read-only object loses Enable, Disable and Comment but keeps Remove. A read-only map gives
    // no items at all, not even a lone separator. The flag of an extra entry says that it needs a
    // row: Torch is missing on empty space, while Reset is there in both places.
    const Case cases[] = {
        {"object row", menu(allRights(), true, false),
         "-|Select All\tCtrl+A|Add\tINS|-|Remove\tDEL|Enable\tCtrl+E|Disable\tCtrl+D|Comment\tCtrl+M"},
        // Empty space: only Select All and Add.
        {"empty space", menu(allRights(), false, false), "-|Select All\tCtrl+A|Add\tINS"},
        {"read-only object", menu(allRights(), true, true), "-|Select All\tCtrl+A|Add\tINS|-|Remove\tDEL"},
        {"read-only map", menu(readOnly, true, false), ""},
        {"allow-edit off", menu(viewer, true, false), "-|Remove\tDEL"},
        {"allow-remove off", menu(noRemove, true, false),
         "-|Select All\tCtrl+A|Add\tINS|-|Enable\tCtrl+E|Disable\tCtrl+D|Comment\tCtrl+M"},
        {"nothing to select all for", menu(bare, false, false), "-|Add\tINS"},
        {"variants", menu(allRights(), false, false, {"Ether", "VLAN"}), "-|Select All\tCtrl+A|Add>Ether,VLAN"},
        {"extras", menu(readOnly, false, false, {}, {{"Torch", true}, {"Reset", false}}), "-|Reset"},
        {"extras on a row", menu(readOnly, true, false, {}, {{"Torch", true}, {"Reset", false}}), "-|Torch|Reset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.got) << c.what;
    // Extra entries keep their index in the id.
    vector<PaneExtraEntry> extras;
    extras.add(PaneExtraEntry{string("a"), true});
    // Only b is shown on empty space, at items[1] behind the separator. Its id still counts from
    // the list that was passed in, where it has index 1, so a hidden entry does not shift the ids
    // of those after it.
    extras.add(PaneExtraEntry{string("b"), false});
    vector<PaneMenuItem> items;
    paneMenuItems(PaneRights(), false, false, vector<string>(), extras, items);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(MENU_EXTRA + 1, items[1].id);
}

TEST(PaneRules, ReorderPlans)
{
    const std::vector<uint32_t> order = {10, 11, 12, 13, 14, 15};
    struct Case {
        const char* what;
        std::vector<uint32_t> dragged;
        uint32_t target;
        // Each step is a row id and the id it is moved before, to be carried out in this order.
        std::vector<std::pair<uint32_t, uint32_t>> steps;
    };
    // Steps run from the last dragged row to the first, each placed before the one just handled.
    // For 10, 12 and 15 dropped on 14, 15 goes before 14, 12 before 15 and 10 before 12, which
    // ends as 11, 13, 10, 12, 15, 14. A target that is dragged itself stays, and the other rows
    // gather in front of it.
    const Case cases[] = {
        {"a row dropped on itself", {12}, 12, {}},
        {"a contiguous block dropped inside itself", {11, 12, 13}, 12, {}},
        {"one row up", {14}, 11, {{14, 11}}},
        {"one row down", {11}, 14, {{11, 14}}},
        {"to the end", {11, 12}, REORDER_END, {{12, REORDER_END}, {11, 12}}},
        // The last row stands before the target already: it stays, the
        // rest follow it.
        {"already in place at the end", {10, 13}, 14, {{10, 13}}},
        {"block keeps its order", {10, 12, 15}, 14, {{15, 14}, {12, 15}, {10, 12}}},
        {"rows that went away are skipped", {99, 11, 98}, 15, {{11, 15}}},
        {"every row went away", {97, 98}, 12, {}},
        {"target went away", {11}, 77, {}},
        {"scattered rows including the target", {11, 13}, 13, {{11, 13}}},
        {"nothing dragged", {}, 12, {}},
    };
    vector<uint32_t> o;
    for (uint32_t id : order)
        o.add(id);
    for (const Case& c : cases) {
        vector<uint32_t> d;
        for (uint32_t id : c.dragged)
            d.add(id);
        vector<ReorderStep> steps;
        planReorder(d, c.target, o, steps);
        std::vector<std::pair<uint32_t, uint32_t>> got;
        for (uint32_t i = 0; i < steps.size(); ++i)
            got.push_back({steps[i].id, steps[i].before});
        EXPECT_EQ(c.steps, got) << c.what;
    }
}

TEST(TabbedSettings, StoredPanesAndActiveTab)
{
    struct Case {
        const char* what;
        // Keeps a missing key apart from a key with an empty value. Both must end in panes without
        // stored settings.
        bool hasPanes;
        std::string panes; // raw bytes
        uint32_t paneCount;
        std::vector<uint32_t> saved;
    };
    // Each id becomes four bytes. The length is given explicitly, because small numbers contain
    // zero bytes that would end a C string early.
    auto ids = [](std::vector<uint32_t> v) {
        std::string s;
        for (uint32_t x : v)
            s += std::string(packData(x).c_str(), 4);
        return s;
    };
    const uint32_t NEW = NO_PANE_SETTINGS;
    // The saved list has exactly one id per pane: five stored ids are cut to three, and one stored
    // id for two panes is filled up with NEW. Two ids and "xy" make 10 bytes, not a multiple of
    // four, so even the two whole ids are dropped.
    const Case cases[] = {
        {"five stored, three panes", true, ids({1, 2, 3, 4, 5}), 3, {1, 2, 3}},
        {"missing", false, "", 3, {NEW, NEW, NEW}},
        {"fewer stored", true, ids({7}), 2, {7, NEW}},
        {"not whole ids: ignored", true, ids({1, 2}) + "xy", 2, {NEW, NEW}},
        {"empty", true, "", 1, {NEW}},
    };
    for (const Case& c : cases) {
        Reference<IMessage> m(createMessage());
        if (c.hasPanes)
            m->set(string("panes"), string(c.panes.data(), c.panes.size()));
        vector<uint32_t> stored, saved;
        readPaneIds(m, stored);
        paneIdsForSave(stored, c.paneCount, saved);
        std::vector<uint32_t> got(saved.begin(), saved.end());
        EXPECT_EQ(c.saved, got) << c.what;
        // Writing into the same message replaces the stored list, so the first case reads back
        // three ids and not five. The entries for panes without settings have to survive the round
        // trip as well.
        writePaneIds(m, saved);
        vector<uint32_t> back;
        readPaneIds(m, back);
        EXPECT_EQ(got, std::vector<uint32_t>(back.begin(), back.end())) << c.what;
    }

    struct Active {
        std::string bytes;
        uint32_t tabs;
        bool found;
        uint32_t tab;
    };
    // A tab must be below the number of tabs: 1 of 3 is taken, while 3 of 3 is one past the last,
    // and with no tabs even 0 is refused. The values of three and five bytes are refused for their
    // length.
    const Active actives[] = {
        {std::string(packData(1).c_str(), 4), 3, true, 1},  {std::string(packData(3).c_str(), 4), 3, false, 0},
        {std::string(packData(0).c_str(), 4), 0, false, 0}, {std::string("\x01\0\0", 3), 3, false, 0},
        {std::string("\x01\0\0\0\0", 5), 3, false, 0},
    };
    for (const Active& a : actives) {
        Reference<IMessage> m(createMessage());
        m->set(string("active"), string(a.bytes.data(), a.bytes.size()));
        uint32_t tab = 0;
        EXPECT_EQ(a.found, readActiveTab(m, a.tabs, tab)) << a.bytes.size() << " " << a.tabs;
        EXPECT_EQ(a.tab, tab);
        uint32_t sel = 0;
        m->set(string("sel"), string(a.bytes.data(), a.bytes.size()));
        // The selection has no count to be checked against, so the length alone decides: the four
        // bytes holding 3 are refused as a tab but accepted here.
        EXPECT_EQ(a.bytes.size() == 4, readSelection(m, sel));
    }
}

} // namespace
