// The table menu for each state of the table, what each chosen id does, and
// the status text that counts the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwt/table/row_count_text.h"
#include "kwt/table/table_key_bindings.h"
#include "kwt/table/table_key_event.h"
#include "kwt/table/table_menu.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// Checks the table's text, menu and key logic without opening a window. The menu tests build a
// bare model, have TableMenu list its items for a given state, and pass ids back to
// TableMenu::choose, which either changes the model or returns an action for the caller to carry
// out. The key test registers one listener under several keys and compares what dispatch reports
// with what the listener received.
TEST(RowCountText, TheThreeForms)
{
    // "out of" appears when shown and total differ, and the selected part when that count is not
    // zero. The noun follows the shown count: 1 gives "item", 0 gives "items". The last row is the
    // largest uint32_t, which would print as -1 if a count were formatted as signed.
    struct Case {
        uint32_t shown, total, selected;
        const char* text;
    } const cases[] = {
        {3, 10, 2, "3 items out of 10 (2 selected)"},
        {1, 1, 0, "1 item"},
        {0, 0, 0, "0 items"},
        {0, 4, 0, "0 items out of 4"},
        {1, 1, 1, "1 item (1 selected)"},
        {4294967295u, 4294967295u, 4294967295u, "4294967295 items (4294967295 selected)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(rowCountText(c.shown, c.total, c.selected).c_str()), c.text);
}

// Columns "Name" (shown), "Rate" (hidden) and "Raw" (without column data).
struct MenuFixture {
    MenuFixture()
    {
        model.setSource(source.get());
        model.addColumn(key.get(), "Name", 60, "", true, nullptr, false);
        model.addColumn(key.get(), "Rate", 60, "", false, nullptr, false);
        model.addColumn(nullptr, "Raw", 60, "", true, nullptr, false);
        model.reload();
    }
    // Flattens each item to one string: id, then " > " for a submenu entry or a space, the text,
    // and " [x]" when checked. A separator has id 0 and no text, so it reads "0 ".
    std::vector<std::string> menu(const TableMenuState& state)
    {
        vector<TableMenuItem> items;
        TableMenu::items(model, state, items);
        std::vector<std::string> out;
        for (const TableMenuItem& i : items) {
            std::string line = std::to_string(i.id) + (i.inSubmenu ? " > " : " ") + i.text.c_str();
            out.push_back(i.checked ? line + " [x]" : line);
        }
        return out;
    }
    // Returns NONE for an unknown name; the tests add 16 to the result unchecked, so the name must
    // exist.
    uint32_t indexOf(const char* name)
    {
        for (uint32_t i = 0; i < model.columnCount(); ++i) {
            if (model.column(i)->name == name)
                return i;
        }
        return TableModel::NONE;
    }
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> key{new KeyColumnData()};
    CountingHost host;
    // Declared last, so it is built after the host whose address it keeps and destroyed before it.
    TableModel model{false, &host};
};

TEST(TableMenu, ItemsForEachState)
{
    MenuFixture f;
    // Column ids are 16 plus the model index. The index is looked up because the model has columns
    // of its own, such as the row number at index 0.
    std::string name = std::to_string(16 + f.indexOf("Name"));
    std::string rate = std::to_string(16 + f.indexOf("Rate"));
    // "Raw" is missing from the submenu because it has no column data, and item 3 is missing until
    // comments are enabled.
    EXPECT_EQ(f.menu({false, false, false}),
              (std::vector<std::string>{"1 Show Categories", "2 Detail Mode", "0 ", "4 Show Columns",
                                        name + " > Name [x]", rate + " > Rate"}));
    f.model.setShowCategories(true);
    f.model.setDetailMode(true);
    f.model.enableComments(true);
    // The third state field is the global inline default. It is on here while the model's own
    // setting is off, so item 3 offers "Don't" and is checked as a deviation.
    EXPECT_EQ(f.menu({true, true, true}),
              (std::vector<std::string>{"1 Show Categories [x]", "2 Detail Mode [x]", "3 Don't Inline Comments [x]",
                                        "0 ", "4 Show Columns...", "0 ", "5 Find\tCtrl+F", "6 Find Next\tCtrl+G"}));
    // The mode is switched off before it is disallowed; item 2 then disappears instead of showing
    // unchecked.
    f.model.setDetailMode(false);
    f.model.setDetailModeAllowed(false);
    EXPECT_EQ(f.menu({true, false, false}),
              (std::vector<std::string>{"1 Show Categories [x]", "3 Inline Comments", "0 ", "4 Show Columns..."}));
}

TEST(TableMenu, ChoosingInlineCommentsMarksExactlyTheTablesThatDeviate)
{
    MenuFixture f;
    f.model.enableComments(true);
    f.model.startInlineComments(true); // the global default is on
    // Index 2 is the inline item only while Detail Mode is allowed and comments are enabled, since
    // categories and detail take 0 and 1.
    auto inlineItem = [&] { return f.menu({true, false, true})[2]; };
    EXPECT_EQ(inlineItem(), "3 Don't Inline Comments");
    // The table was following a default of on, so choosing turns its comments off and marks the
    // setting as its own.
    EXPECT_EQ(TableMenu::choose(f.model, TableMenu::INLINE_COMMENTS, true), TableMenu::CHANGED);
    EXPECT_FALSE(f.model.getInlineComments());
    EXPECT_TRUE(f.model.inlineCommentsChosen());
    EXPECT_EQ(inlineItem(), "3 Don't Inline Comments [x]");
    // The global default going off and on again leaves this table alone.
    f.model.globalInlineCommentsChanged(false);
    f.model.globalInlineCommentsChanged(true);
    EXPECT_FALSE(f.model.getInlineComments());
    // Choosing again returns it to the default and to following it.
    TableMenu::choose(f.model, TableMenu::INLINE_COMMENTS, true);
    EXPECT_TRUE(f.model.getInlineComments());
    EXPECT_FALSE(f.model.inlineCommentsChosen());
    // The same call that was ignored while the table had its own choice now takes effect.
    f.model.globalInlineCommentsChanged(false);
    EXPECT_FALSE(f.model.getInlineComments());
}

TEST(TableMenu, ChosenIds)
{
    MenuFixture f;
    uint32_t name = f.indexOf("Name"), rate = f.indexOf("Rate"), raw = f.indexOf("Raw");
    // The model keeps its comment column last, after the added ones.
    uint32_t comment = f.model.columnCount() - 1;
    // Ids fall into ranges: menu commands below 16, columns from 16, and the owner's hooks from
    // 4096. 16 + 900 is 916, still a column id, so it yields NOTHING and not HOOKS. 70000 shows
    // that ids beyond 16 bits keep their value.
    struct Case {
        uint32_t id;
        TableMenu::Action action;
    } const cases[] = {
        {0, TableMenu::NOTHING},
        {TableMenu::COLUMNS, TableMenu::OPEN_CHOOSER},
        {TableMenu::FIND, TableMenu::FOCUS_FIND},
        {TableMenu::FIND_NEXT, TableMenu::CONTINUE_FIND},
        {4096, TableMenu::HOOKS},
        {70000, TableMenu::HOOKS},
        {16 + raw, TableMenu::NOTHING},     // no column data
        {16 + comment, TableMenu::NOTHING}, // "Comment" only follows inline comments
        {16 + 0, TableMenu::NOTHING},       // the row number column
        {16 + 900, TableMenu::NOTHING},     // no such column
        {7, TableMenu::NOTHING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableMenu::choose(f.model, c.id, false), c.action) << c.id;
    // The refused ids must leave visibility as it was: "Raw" began shown, the comment column
    // hidden.
    EXPECT_TRUE(f.model.column(raw)->visible);
    EXPECT_FALSE(f.model.column(comment)->visible);

    // A data column flips; its default visibility stays for the saved layout.
    EXPECT_EQ(TableMenu::choose(f.model, 16 + name, false), TableMenu::CHANGED);
    // "Rate" starts hidden, so this covers the flip in the other direction.
    EXPECT_EQ(TableMenu::choose(f.model, 16 + rate, false), TableMenu::CHANGED);
    EXPECT_FALSE(f.model.column(name)->visible);
    EXPECT_TRUE(f.model.column(name)->defaultVisible);
    EXPECT_TRUE(f.model.column(rate)->visible);
    EXPECT_FALSE(f.model.column(rate)->defaultVisible);

    EXPECT_EQ(TableMenu::choose(f.model, TableMenu::CATEGORIES, false), TableMenu::CHANGED);
    EXPECT_TRUE(f.model.getShowCategories());
    EXPECT_EQ(TableMenu::choose(f.model, TableMenu::DETAIL, false), TableMenu::CHANGED);
    EXPECT_TRUE(f.model.getDetailMode());
    // Starting from off lets the last check catch a refused choice that toggled the mode anyway.
    f.model.setDetailMode(false);
    f.model.setDetailModeAllowed(false);
    EXPECT_EQ(TableMenu::choose(f.model, TableMenu::DETAIL, false), TableMenu::NOTHING);
    EXPECT_FALSE(f.model.getDetailMode());
}

// Records command and key in order of arrival. The cast is unchecked, so it may only listen where
// TableKeyEvent objects are fired.
struct KeyCommands : EventListener {
    void onEvent(IEvent* event) override
    {
        TableKeyEvent* e = static_cast<TableKeyEvent*>(event);
        seen.push_back({e->getCommand(), e->getKey()});
    }
    std::vector<std::pair<uint32_t, uint32_t>> seen;
};

TEST(TableKeyBindings, CtrlSetsTheHighBitShiftIsNeverBoundAndALaterBindingWins)
{
    // 0x2E is the Windows virtual-key code of Delete; letter keys use their upper-case ASCII code.
    const uint32_t DEL = 0x2E, F = 'F';
    Reference<KeyCommands> commands(new KeyCommands());
    TableKeyBindings keys;
    EXPECT_FALSE(keys.dispatch(DEL, false, false)); // none yet
    keys.add(DEL, commands.get(), 1);
    // The Ctrl bit makes this a separate entry, so the plain F bindings below do not replace it.
    keys.add(F | TableKeyBindings::CTRL, commands.get(), 2);
    keys.add(F, commands.get(), 3);
    keys.add(F, commands.get(), 4); // replaces 3
    struct Case {
        uint32_t key;
        bool ctrl, shift, handled;
    } const cases[] = {
        {DEL, false, false, true}, {DEL, true, false, false}, {DEL, false, true, false}, {F, true, false, true},
        {F, false, false, true},   {F, true, true, false},    {'G', true, false, false},
    };
    // Three of the seven presses are handled, and their order here fixes the order expected in
    // seen.
    for (const Case& c : cases)
        EXPECT_EQ(keys.dispatch(c.key, c.ctrl, c.shift), c.handled) << c.key << c.ctrl << c.shift;
    // The listener sees the command and the key without the Ctrl bit.
    EXPECT_EQ(commands->seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, DEL}, {2, F}, {4, F}}));
}

} // namespace
