// The "Columns" window over a real table: which columns get a box and in
// which order, what "OK" and "Cancel" change, the type-ahead focus, and its
// life as the table menu opens it through the window manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "kwt/launcher/launcher.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/column_chooser.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_model.h"
#include "kwt/widget/check_box.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/workspace.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"
#include "tests/table/menu_script.h"

namespace {

// Data columns "Tx Packets" (4), "Tx Rate" (5), "name" (6, hidden),
// "Alpha" (7), the filter-only column "Zone" (8) without data, and the
// table's own "Comment" last; the table and the workspace side by side on
// the shared board, the window manager working in the workspace.
struct Chooser {
    Chooser()
    {
        resetSettings();
        table->setSource(source.get());
        table->addColumn(data.get(), "Tx Packets", 60, "", true, nullptr, false);
        table->addColumn(data.get(), "Tx Rate", 60, "", true, nullptr, false);
        table->addColumn(data.get(), "name", 60, "", false, nullptr, false);
        table->addColumn(data.get(), "Alpha", 60, "", true, nullptr, false);
        table->addFilterColumn("Zone", filter.get());
        table->enableComments(true);
        board = showBoard();
        board->setVisible(true);
        place(board, table.get(), Rect(0, 0, 200, 400));
        place(board, space.get(), Rect(200, 0, 500, 400));
        workspace = new FakeWorkspace(space.get());
        initWindowManager(workspace.get(), createMessage());
        pumpPending();
    }
    ~Chooser()
    {
        closeAllWindows();
        shutdownWindowManager();
        clearBoard(board.get());
        // The other table tests make windows of their own that must get
        // the foreground.
        board->setVisible(false);
        pumpPending();
    }
    TableModel& model() { return table->model(); }
    // A chooser of the test's own, shown in the workspace.
    ColumnChooser* made()
    {
        if (!own) {
            own = new ColumnChooser(table.get());
            openWindow(own.get(), nullptr);
            pumpPending();
        }
        return own.get();
    }
    int32_t top(uint32_t column) { return made()->getCheckBox(column)->getBounds().top; }
    // The table menu's "Show Columns..." as the user picks it.
    void chooseShowColumns()
    {
        MenuScript script;
        script.choose = 4;
        runMenu(script, table->getHandle(), [&] { table->openMenu(TableModel::NONE, Point(10, 5)); });
        pumpPending();
        ASSERT_TRUE(script.opened);
        // With the window manager working, item 4 opens the chooser rather
        // than a submenu.
        bool offered = false;
        for (const MenuLine& line : script.seen)
            offered = offered || line == MenuLine{4, "Show Columns...", false, false};
        ASSERT_TRUE(offered);
    }

    Reference<ITable> table{createTable(false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<KeyFilterFactory> filter{new KeyFilterFactory()};
    Reference<Board> board;
    Reference<MDIWorkspace> space{createMDIWorkspace()};
    Reference<FakeWorkspace> workspace;
    Reference<ColumnChooser> own;
};

TEST(ColumnChooser, BoxesForDataColumnsOnlySortedByLabel)
{
    Chooser c;
    ColumnChooser* chooser = c.made();
    uint32_t comment = c.model().columnCount() - 1;
    ASSERT_EQ(c.model().column(comment), c.model().commentColumn());
    EXPECT_EQ(chooser->getWindow()->getText(), string("Columns"));
    EXPECT_EQ(chooser->getCheckBox(8), nullptr); // no column data
    EXPECT_EQ(chooser->getCheckBox(comment), nullptr);
    EXPECT_EQ(chooser->getCheckBox(3), nullptr); // a system column
    ASSERT_NE(chooser->getCheckBox(5), nullptr);
    EXPECT_EQ(std::string(chooser->getCheckBox(5)->getText().c_str()), "Tx Rate");
    EXPECT_TRUE(chooser->getCheckBox(5)->isChecked());
    EXPECT_FALSE(chooser->getCheckBox(6)->isChecked());
    // The string order of the labels: "Alpha" < "Tx Packets" < "Tx Rate" < "name".
    EXPECT_LT(c.top(7), c.top(4));
    EXPECT_LT(c.top(4), c.top(5));
    EXPECT_LT(c.top(5), c.top(6));
    EXPECT_EQ(chooser->cast(TYPE_ID_WINDOW_PRODUCER), static_cast<IWindowProducer*>(chooser));
    EXPECT_EQ(chooser->cast(1), static_cast<IWindow*>(chooser->getWindow()));
}

TEST(ColumnChooser, OkSetsVisibilityKeepsDefaultsAndCloses)
{
    Chooser c;
    ColumnChooser* chooser = c.made();
    chooser->getCheckBox(5)->setChecked(false);
    chooser->getCheckBox(6)->setChecked(true);
    EXPECT_EQ(chooser->getCheckBox(5)->getForeground(), Color(0, 0, 255)); // changed: blue
    chooser->accept();
    pumpPending();
    EXPECT_FALSE(c.model().column(5)->visible);
    EXPECT_TRUE(c.model().column(6)->visible);
    EXPECT_TRUE(c.model().column(4)->visible);
    EXPECT_TRUE(c.model().column(5)->defaultVisible);
    EXPECT_FALSE(c.model().column(6)->defaultVisible);
    EXPECT_FALSE(chooser->getWindow()->isRealized());
    EXPECT_EQ(getWindowManager()->getWindowCount(), 0u);
}

TEST(ColumnChooser, CancelChangesNothingAndCloses)
{
    Chooser c;
    ColumnChooser* chooser = c.made();
    chooser->getCheckBox(5)->setChecked(false);
    chooser->getCheckBox(6)->setChecked(true);
    chooser->cancel();
    pumpPending();
    EXPECT_TRUE(c.model().column(5)->visible);
    EXPECT_FALSE(c.model().column(6)->visible);
    EXPECT_FALSE(chooser->getWindow()->isRealized());
}

TEST(ColumnChooser, TypingFocusesTheBestBoxAndRestartsAfterASecond)
{
    Chooser c;
    ColumnChooser* chooser = c.made();
    // Typed into a box: "t" and "x" reach "Tx Packets" first, "r" passes
    // on to "Tx Rate" (the space in the name counts for nothing).
    chooser->getCheckBox(7)->requestFocus();
    chooser->getCheckBox(7)->onChar('t', 0);
    chooser->getCheckBox(7)->onChar('x', 0);
    EXPECT_TRUE(chooser->getCheckBox(4)->hasFocus());
    chooser->getCheckBox(4)->onChar('r', 0);
    EXPECT_TRUE(chooser->getCheckBox(5)->hasFocus());
    // A letter more than a second after the last starts a new prefix.
    chooser->typed('t', 50000);
    chooser->typed('x', 50100);
    chooser->typed('r', 50200);
    EXPECT_TRUE(chooser->getCheckBox(5)->hasFocus());
    chooser->typed('n', 51300);
    EXPECT_TRUE(chooser->getCheckBox(6)->hasFocus());
    chooser->typed('q', 51400); // "nq": "name" still scores best
    EXPECT_TRUE(chooser->getCheckBox(6)->hasFocus());
    // A character typed on a toolbar button reaches the type-ahead too.
    IWindow* ok = chooser->getToolbar()->getButton(ColumnChooser::OK_BUTTON);
    ASSERT_NE(ok, nullptr);
    pumpFor(1100);
    ok->onChar('a', 0);
    EXPECT_TRUE(chooser->getCheckBox(7)->hasFocus());
}

TEST(ColumnChooser, TheMenuOpensOneWindowFrontsItAgainAndTheTableTakesItAlong)
{
    Chooser c;
    c.chooseShowColumns();
    ASSERT_EQ(getWindowManager()->getWindowCount(), 1u);
    IWindow* window = getWindowManager()->getWindow(0);
    EXPECT_EQ(window->getText(), string("Columns"));
    int activations = c.workspace->activations;
    c.chooseShowColumns();
    EXPECT_EQ(getWindowManager()->getWindowCount(), 1u);
    EXPECT_EQ(getWindowManager()->getWindow(0), window);
    EXPECT_GT(c.workspace->activations, activations);
    // Closed by its owner, the next pick makes a new one.
    Reference<IWindow> first(window);
    window->destroy();
    pumpPending();
    EXPECT_EQ(getWindowManager()->getWindowCount(), 0u);
    c.chooseShowColumns();
    ASSERT_EQ(getWindowManager()->getWindowCount(), 1u);
    Reference<IWindow> second(getWindowManager()->getWindow(0));
    EXPECT_NE(second.get(), first.get());
    // Destroying the table destroys its open chooser.
    c.table->destroy();
    pumpPending();
    EXPECT_FALSE(second->isRealized());
    EXPECT_EQ(getWindowManager()->getWindowCount(), 0u);
}

} // namespace
