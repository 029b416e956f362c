// The loader in process, built as the program builds it, with an application
// folder of its own: defaults, saved state, modes, zoom, keys, states, menus
// and the sessions folder.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "tests/app/loader_fixture.h"

namespace {

using namespace loader_tests;

// Nothing is saved before this open(), so the values checked here are the ones the window starts
// with by itself.
TEST_F(Loader, FirstStartShowsTheDefaultsInSimpleMode)
{
    ConnectWindow* w = open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(w->loginEdit()), "admin");
    EXPECT_EQ(text(w->addressEdit()), "");
    EXPECT_TRUE(w->keepPasswordBox()->isChecked());
    EXPECT_TRUE(w->autoReconnectBox()->isChecked());
    EXPECT_FALSE(w->openInNewWindowBox()->isChecked());
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_FALSE(w->sessionCombo()->isVisible());
    EXPECT_FALSE(w->noteEdit()->isVisible());
    EXPECT_FALSE(w->groupCombo()->isVisible());
    EXPECT_FALSE(w->vinexCombo()->isVisible());
    EXPECT_FALSE(w->autosaveBox()->isVisible());
    // Hiding the session box does not empty it: its text is there although the box was just found
    // invisible.
    EXPECT_EQ(text(w->sessionCombo()), "<own>");
    EXPECT_FALSE(w->autoConnectScheduled());
}

// Three starts share one settings file. close() has to come before the file is read, because the
// checks that follow it expect the window's last state to be on disk.
TEST_F(Loader, StateRoundTripsThroughTheSettingsFile)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string(" 10.1.1.1 "));
    w->loginEdit()->setText(string("operator"));
    w->passwordEdit()->setText(string("kept-secret"));
    w->openInNewWindowBox()->setChecked(true);
    w->autoReconnectBox()->setChecked(false);
    // The command toggles the mode. It starts off here, so one call turns it on, and "leg" is then
    // saved as 1.
    w->onCommand(ConnectWindow::CMD_LEGACY);
    EXPECT_EQ(close(), 0);

    const std::string bytes = wholeFile(appPath("settings.cfg.sxf"));
    EXPECT_EQ(bytes.find("kept-secret"), std::string::npos) << "the password is in the file in plain form";
    {
        // The block drops this reading of the file before the loader runs again, and the later
        // check makes a new one.
        SavedSettings saved;
        EXPECT_EQ(saved.value("addr"), "10.1.1.1");
        EXPECT_EQ(saved.value("login"), "operator");
        // A flag is one byte in the file. The expected value is built with a count because
        // std::string(1, '\0') has length one, while a "\0" literal would turn into an empty
        // string and match a missing byte.
        EXPECT_EQ(saved.value("keeppwd"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("secure"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("openinnew"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("autorecon"), std::string(1, '\0'));
        EXPECT_EQ(saved.value("leg"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("adv"), std::string(1, '\0'));
        // The value goes over with pointer and size, since a protected password may hold zero
        // bytes and a conversion from a C string would stop at the first of them.
        std::string pwd = saved.value("pwd");
        EXPECT_TRUE(isProtectedPassword(string(pwd.data(), (uint32_t)pwd.size())));
    }

    // This window has the file as its source, so the password box shows that the protected value
    // can be turned back into the typed text.
    w = open();
    EXPECT_EQ(text(w->addressEdit()), "10.1.1.1");
    EXPECT_EQ(text(w->loginEdit()), "operator");
    EXPECT_EQ(text(w->passwordEdit()), "kept-secret");
    EXPECT_TRUE(w->openInNewWindowBox()->isChecked());
    EXPECT_FALSE(w->autoReconnectBox()->isChecked());
    EXPECT_TRUE(w->isLegacyMode());
    EXPECT_TRUE(GetMenuState(w->toolsMenu()->getHandle(), ConnectWindow::CMD_LEGACY, MF_BYCOMMAND) & MF_CHECKED);

    // Without "Keep Password" nothing is kept.
    w->keepPasswordBox()->setChecked(false);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("pwd"), "");
        EXPECT_EQ(saved.value("keeppwd"), std::string(1, '\0'));
    }
    w = open();
    EXPECT_EQ(text(w->passwordEdit()), "");
}

// The first open and close are there to produce a settings file, which SavedSettings then edits in
// place of an older program.
TEST_F(Loader, PlainPasswordOfAnOlderFileIsReadThenProtected)
{
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        // The bare text goes in without protection, and "keeppwd" is set beside it so that the
        // password still counts as one to keep.
        saved.set("pwd", "older-plain");
        saved.set("keeppwd", std::string(1, '\1'));
        saved.write();
    }
    ConnectWindow* w = open();
    EXPECT_EQ(text(w->passwordEdit()), "older-plain");
    EXPECT_EQ(close(), 0);
    // Closing wrote the password again, this time protected, so the old text must be gone from the
    // whole file and not just from its key.
    EXPECT_EQ(wholeFile(appPath("settings.cfg.sxf")).find("older-plain"), std::string::npos);

    // A protected value that cannot be unprotected leaves the password empty.
    {
        SavedSettings saved;
        // The length is given because the literal begins with a zero byte: that byte and the nine
        // characters after it make 10. Without the length the value would be empty and the test
        // would miss the case.
        saved.set("pwd", std::string("\0P1garbage", 10));
        saved.write();
    }
    w = open();
    EXPECT_EQ(text(w->passwordEdit()), "");
}

// Values of the wrong size give the key's default.
TEST_F(Loader, WrongSizedValuesGiveDefaults)
{
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        // Each flag is given a value that would come out as the opposite of its default if its
        // first byte were taken. Two zero bytes would read as off, yet the box must be checked;
        // the two ones for "adv" below would read as on, yet simple mode is expected.
        saved.set("keeppwd", std::string("\0\0", 2));
        // An empty value is a wrong size too, and gives the default, which is on.
        saved.set("autorecon", "");
        saved.set("adv", std::string("\1\1", 2));
        // Two bytes are too few for the 32-bit step count, so the zoom has to stay as it was.
        saved.set("zoom", std::string("\1\0", 2));
        saved.write();
    }
    // Taken before the window opens, since opening is what applies a saved zoom.
    const unsigned int dpi = getDPI();
    ConnectWindow* w = open();
    EXPECT_TRUE(w->keepPasswordBox()->isChecked());
    EXPECT_TRUE(w->autoReconnectBox()->isChecked());
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_EQ(getDPI(), dpi);
}

// The saved address and the given one differ, so the text in the box tells which of them was used.
TEST_F(Loader, CommandLineAddressWinsOverTheSavedOne)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.1.1.1"));
    EXPECT_EQ(close(), 0);
    setConnectStep(holdConnecting);
    nv::message params;
    // The address comes alone, without login and password, and that is not enough to schedule a
    // connect.
    params.setString(PARAM_ADDRESS, string("10.2.2.2"));
    w = open(params);
    EXPECT_EQ(text(w->addressEdit()), "10.2.2.2");
    EXPECT_FALSE(w->autoConnectScheduled());
}

TEST_F(Loader, AutomaticConnectWithAllThreeUnlessForbidden)
{
    // With this step the window stays in its connecting state, so isConnecting() can still be seen
    // after the pump. With the step left alone the state is over as soon as onConnect() returns,
    // as PlaceholderConnectReportsOneError shows.
    setConnectStep(holdConnecting);
    nv::message params;
    params.setString(PARAM_ADDRESS, string("10.0.0.1"));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("pw"));
    ConnectWindow* w = open(params);
    EXPECT_EQ(text(w->passwordEdit()), "pw");
    EXPECT_FALSE(w->openInNewWindowBox()->isVisible());
    // The connect does not have to start inside open(); messages are pumped to let it come.
    pumpFor(400);
    EXPECT_TRUE(w->isConnecting());
    EXPECT_EQ(close(), 0);

    // The same three parameters are used again with one flag added, so the flag alone accounts for
    // the different outcome.
    params.setBool(PARAM_NO_AUTOCONNECT, true);
    w = open(params);
    // The wait is as long as in the first half, which gives a connect that was scheduled after all
    // the same time to show itself.
    pumpFor(400);
    EXPECT_FALSE(w->isConnecting());
}

TEST_F(Loader, AdvancedModeShowsItsFieldsAndSurvivesARestart)
{
    ConnectWindow* w = open();
    HMENU tools = w->toolsMenu()->getHandle();
    // One command toggles the mode both ways: the window starts in simple mode, so this call turns
    // Advanced Mode on, and the same call after the restart turns it off.
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(100);
    EXPECT_TRUE(w->isAdvancedMode());
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ADVANCED, MF_BYCOMMAND) & MF_CHECKED);
    IWindow* shown[] = {w->sessionCombo(), w->noteEdit(), w->groupCombo(), w->vinexCombo(), w->autosaveBox()};
    for (IWindow* s : shown)
        EXPECT_TRUE(s->isVisible());
    // A text that is not the default, to show after the restart that this box is saved along with
    // the mode.
    w->vinexCombo()->setText(string("10.0.0.9"));
    takeScreenshot(w->getHandle(), "loader-advanced.png");
    EXPECT_EQ(close(), 0);

    w = open();
    EXPECT_TRUE(w->isAdvancedMode());
    EXPECT_EQ(text(w->vinexCombo()), "10.0.0.9");
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(100);
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_FALSE(GetMenuState(w->toolsMenu()->getHandle(), ConnectWindow::CMD_ADVANCED, MF_BYCOMMAND) & MF_CHECKED);
    // The casts give the list one element type. The controls have different classes, and a braced
    // list in a range loop cannot be deduced from mixed pointer types.
    for (IWindow* s : {(IWindow*)w->sessionCombo(), (IWindow*)w->noteEdit(), (IWindow*)w->groupCombo(),
                       (IWindow*)w->vinexCombo(), (IWindow*)w->autosaveBox()})
        EXPECT_FALSE(s->isVisible());
    // Hidden, "Vinex Agent:" is emptied.
    EXPECT_EQ(text(w->vinexCombo()), "");
}

// Each key holds the id of a message in the settings file. The ids are made here by hand and
// followed through restarts, mode switches and damaged values.
TEST_F(Loader, TableLayoutIdsFollowTheirMode)
{
    open();
    EXPECT_EQ(close(), 0);
    // Declared outside the blocks, because the ids are compared again long after the settings
    // object that made them is gone.
    std::string ids[4];
    {
        SavedSettings saved;
        const char* keys[] = {"man", "manalt", "neigh", "rneigh"};
        for (int k = 0; k < 4; ++k) {
            // add() supplies the id and set() makes the key name it. Four different ids are
            // needed, or a mix-up of two keys would go unnoticed.
            ids[k] = saved.add();
            saved.set(keys[k], ids[k]);
        }
        saved.write();
    }
    // A start and a close without a mode switch must leave the four keys as they were.
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("man"), ids[0]);
        EXPECT_EQ(saved.value("manalt"), ids[1]);
        EXPECT_EQ(saved.value("neigh"), ids[2]);
        EXPECT_EQ(saved.value("rneigh"), ids[3]);
    }
    // "man" is the layout of the mode saved with it: after a switch to
    // Advanced Mode the two trade places, and each mode finds its own again.
    ConnectWindow* w = open();
    // Up to here "man" is ids[0] for simple mode and "manalt" is ids[1]. The file is then saved in
    // Advanced Mode, so "man" becomes ids[1] and "manalt" ids[0].
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("adv"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("man"), ids[1]);
        EXPECT_EQ(saved.value("manalt"), ids[0]);
    }
    w = open();
    // The second toggle returns to simple mode and undoes the trade, so both keys are back at
    // their first values.
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("man"), ids[0]);
        EXPECT_EQ(saved.value("manalt"), ids[1]);
        // An id that names no message (or the main settings) is none: the
        // tables get a message of their own.
        saved.set("neigh", std::string("\x00\xFF\x00\x7F", 4));
        // The size is passed because these values start with a zero byte; as plain literals they
        // would be empty strings, which is another case than an id that leads nowhere.
        saved.set("man", std::string("\0\0\0\0", 4));
        saved.set("rneigh", std::string("\x00\xFF\x00\x7F", 4));
        saved.write();
    }
    open();
    EXPECT_EQ(close(), 0);
    // No block is needed around this one, as the loader is not opened again in this test.
    SavedSettings saved;
    for (const char* key : {"neigh", "man", "rneigh"}) {
        const std::string id = saved.value(key);
        // The length is checked first: an empty value would differ from both bad ids and so pass
        // the two checks below.
        ASSERT_EQ(4u, id.size()) << key;
        EXPECT_NE(std::string("\x00\xFF\x00\x7F", 4), id) << key;
        EXPECT_NE(std::string("\0\0\0\0", 4), id) << key;
        // A new id is not enough. The message it names must exist and hold the column layout.
        EXPECT_TRUE(saved.layoutHas(id, "cols")) << key;
    }
}

// The tables' layouts come back after a restart: the saved addresses' one
// of each mode in that mode, the neighbours' one, and the columns each mode
// shows stay its own.
TEST_F(Loader, TableLayoutsComeBackPerMode)
{
    // As a drag of a column's edge leaves it: the width of one column.
    struct Width {
        bool advancedMode;
        // Picks the table: the neighbours' one when true, the saved addresses' one when false.
        bool neighbours;
        const char* column;
        // It has to differ from the width the column has at the first start, which the loop
        // asserts; otherwise a layout that was lost could not be told from one that came back.
        uint32_t width;
    } widths[] = {{false, false, "User", 150}, {true, false, "User", 170}, {true, true, "Identity", 140}};
    // Finds a column by its name rather than its position, since the two modes show different
    // columns. The result is null when there is no such column, so callers assert it before use.
    auto columnOf = [](ITable* table, const char* name) -> Column* {
        TableModel& model = table->model();
        for (uint32_t i = 0; i < model.columnCount(); ++i)
            if (model.column(i)->name == name)
                return model.column(i);
        return nullptr;
    };
    auto tableOf = [](ConnectWindow* w, const Width& c) {
        return (c.neighbours ? w->neighboursTable() : w->managedTable())->table();
    };
    ConnectWindow* w = open();
    for (const Width& c : widths) {
        // The entries are sorted by mode, so a single switch happens, before the second one. The
        // window is then closed in Advanced Mode, which the next start relies on. "User" gets 150
        // in simple mode and 170 in the other, so one shared width would fail.
        if (c.advancedMode != w->isAdvancedMode())
            w->onCommand(ConnectWindow::CMD_ADVANCED);
        Column* column = columnOf(tableOf(w, c), c.column);
        ASSERT_NE(nullptr, column) << c.column;
        ASSERT_NE(c.width, column->width);
        column->width = c.width;
    }
    EXPECT_EQ(close(), 0);

    // Back in Advanced Mode, then in simple mode, then in Advanced Mode.
    w = open();
    ASSERT_TRUE(w->isAdvancedMode());
    // Rounds 0 and 2 check the widths 170 and 140, and round 1 checks 150. The third round shows
    // that a detour through simple mode did not disturb the other layout.
    for (int round = 0; round < 3; ++round) {
        for (const Width& c : widths) {
            if (c.advancedMode != w->isAdvancedMode())
                continue;
            // Looked up anew in each round, so that no column pointer is carried over a mode
            // switch.
            Column* column = columnOf(tableOf(w, c), c.column);
            ASSERT_NE(nullptr, column);
            EXPECT_EQ(c.width, column->width) << c.column << " round " << round;
        }
        const std::vector<std::string> shown = visibleColumns(w->managedTable()->table());
        // The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        if (w->isAdvancedMode())
            EXPECT_EQ((std::vector<std::string>{"Address", "User", "Session", "Group", "Vinex Agent", "Note"}), shown);
        else
            EXPECT_EQ((std::vector<std::string>{"Address", "User"}), shown);
        // Runs after the last round as well, so the window is closed in simple mode.
        w->onCommand(ConnectWindow::CMD_ADVANCED);
    }
    EXPECT_EQ(close(), 0);
}

// Ctrl with '=' or keypad plus zooms in, with '-' or keypad minus out, along
// the toolkit's steps; the window keeps its corner; the steps are saved.
TEST_F(Loader, ZoomStepsKeysAndItems)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    focusOn(w->addressEdit());
    // The DPI belongs to the process and not to the window, so the starting value is kept to be
    // put back later.
    const unsigned int start = getDPI();
    const Rect before = w->getBounds();
    HMENU tools = w->toolsMenu()->getHandle();
    // Sends one key with Ctrl held. The pump must run before the modifiers are released, because
    // the posted message is handled there and Ctrl has to be down at that moment.
    auto press = [&](WORD key) {
        setModifiers(false, true);
        PostMessageA(w->getHandle(), WM_KEYDOWN, key, 0);
        pumpFor(50);
        setModifiers(false, false);
    };
    press(VK_OEM_PLUS);
    // Asking for the step of one more than the present DPI gives the next larger step.
    EXPECT_EQ(getDPI(), (unsigned)dpiStep((int)start + 1));
    EXPECT_EQ(w->getBounds().left, before.left);
    EXPECT_EQ(w->getBounds().top, before.top);
    EXPECT_GT(w->getBounds().width(), before.width());
    press(VK_SUBTRACT);
    EXPECT_EQ(getDPI(), start);
    // Ten presses are meant to run past the last step. Those beyond it change nothing, and the
    // check below confirms that the end was reached.
    for (int k = 0; k < 10; ++k)
        press(VK_ADD);
    // At the top there is no larger step, so asking for one gives the same DPI back.
    EXPECT_EQ(dpiStep((int)getDPI() + 1), (int)getDPI()) << "not at the largest step";
    // At an end the item that leads further is grayed, while the opposite one stays usable.
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_IN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_OUT, MF_BYCOMMAND) & MF_GRAYED);
    for (int k = 0; k < 10; ++k)
        press(VK_OEM_MINUS);
    EXPECT_EQ(dpiStep((int)getDPI() - 1), (int)getDPI()) << "not at the smallest step";
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_OUT, MF_BYCOMMAND) & MF_GRAYED);
    press(VK_ADD);
    // Both are noted before closing: the file is compared with the step count, the next window
    // with the DPI.
    const unsigned int saved = getDPI();
    const int steps = getZoomSteps();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings settings;
        unsigned int value = 0;
        EXPECT_TRUE(getU32(settings.message->get(string("zoom")), &value));
        EXPECT_EQ((int)value, steps);
    }
    // Puts the DPI back by hand, so that the next window has to get the zoom from the file.
    // Without this the value left by the closed window would satisfy the check.
    setDPI(start, start);
    open();
    EXPECT_EQ(getDPI(), saved);
    EXPECT_EQ(close(), 0);
    {
        // A huge step count ends at the last step.
        SavedSettings settings;
        // The largest positive value of a signed 32-bit number. Opening has to stop at the last
        // step instead of counting that far.
        settings.message->set(string("zoom"), packData(0x7FFFFFFFu));
        settings.write();
    }
    setDPI(start, start);
    open();
    EXPECT_EQ(dpiStep((int)getDPI() + 1), (int)getDPI());
    EXPECT_EQ(close(), 0);
    // Leaves the process at the DPI it had, since the tests that follow run in it too.
    setDPI(start, start);
    loader = nullptr;
}

TEST_F(Loader, KeysInTheFormGoToTheVisibleTable)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    // The Vinex neighbours' table (shown as while an agent is in use) with
    // two devices the agent reaches and, between them, one it does not,
    // which is not listed; what the managed table does with the keys is in
    // LoaderLists.PickActivateAndConnectToAll.
    LoaderTable* vinex = w->vinexNeighboursTable();
    // The rows go into the table's map, and applyRow() does nothing without one, so a missing map
    // is caught here.
    ASSERT_NE(nullptr, vinex->map());
    applyRow(vinex, vinexNeighbour(1, 0x01, true, "first"));
    applyRow(vinex, vinexNeighbour(2, 0x02, false, "gone"));
    applyRow(vinex, vinexNeighbour(3, 0x03, true, "third"));
    // The tab is shown and selected first because the form hands its keys to the table that is
    // visible.
    w->tabPane()->setTabVisible(2, true);
    w->tabPane()->select(2);
    pumpFor(100);
    // Three devices went in, but the one marked as not reached takes no row.
    EXPECT_EQ(2u, vinex->table()->model().rowCount());
    EXPECT_EQ((std::vector<std::string>{"Address", "Cost", "Hops", "Path", "L2MTU", "Identity", "Version", "Board"}),
              visibleColumns(vinex->table()));
    // Down and Up from the password edit move the table's focus (from its
    // first row); the row picked gives its MAC address and its identity.
    // The desktop is shared with the other tests of the run, whose windows
    // may take the focus: a key that found the focus gone from the password
    // edit and reached nothing is sent again.
    struct Key {
        WPARAM key;
        const char* address;
        const char* note;
    } keys[] = {{VK_DOWN, "00:0C:42:3C:4D:03", "third"}, {VK_UP, "00:0C:42:3C:4D:01", "first"}};
    // Down goes from the first row straight to "third", as "gone" has no row between them, and Up
    // then leads back to "first". The second key thus depends on the first one having moved.
    for (const Key& k : keys) {
        // Emptied so that a filled address is the sign that the key arrived. The loop stops at
        // that sign, because a repeated key that had already worked would move on by one more row.
        w->addressEdit()->setText(string());
        for (int attempt = 0; attempt < 5 && text(w->addressEdit()).empty(); ++attempt) {
            // The focus is set again in each attempt, since a pick moves it to the login edit, as
            // the last check of this loop shows.
            focusOn(w->passwordEdit());
            PostMessageA(w->getHandle(), WM_KEYDOWN, k.key, 0);
            pumpFor(50);
        }
        EXPECT_EQ(k.address, text(w->addressEdit()));
        EXPECT_EQ(k.note, text(w->noteEdit()));
        EXPECT_EQ(w->loginEdit()->getHandle(), GetFocus());
    }
    // A wheel turn in the form scrolls the table.
    for (uint32_t id = 10; id < 60; ++id)
        applyRow(vinex, vinexNeighbour(id, (unsigned char)id, true, "more"));
    pumpFor(100);
    for (int attempt = 0; attempt < 5 && vinex->table()->scrollTop() == 0; ++attempt) {
        focusOn(w->passwordEdit());
        // The high word carries the turn, and a negative one scrolls down, away from the top
        // position of 0.
        PostMessageA(w->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-WHEEL_DELTA)), 0);
        pumpFor(50);
    }
    EXPECT_GT(vinex->table()->scrollTop(), 0u);
    // Outside the three edits they stay where they are.
    w->addressEdit()->setText(string());
    focusOn(w->autoReconnectBox());
    // Posted to the check box itself, which has the focus. An address that stays empty shows that
    // no row was picked.
    PostMessageA(w->autoReconnectBox()->getHandle(), WM_KEYDOWN, VK_DOWN, 0);
    pumpFor(50);
    EXPECT_EQ("", text(w->addressEdit()));
    // Escape and F4 do not close the loader.
    focusOn(w->addressEdit());
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_F4, 0);
    pumpFor(100);
    EXPECT_TRUE(IsWindow(w->getHandle()));
    EXPECT_TRUE(w->isVisible());
}

// Follows the form into the connecting state and back, checking the same edits, buttons and menu
// items on both sides, so that what was turned off is seen to be turned on again.
TEST_F(Loader, ConnectingStateAndReportedError)
{
    setConnectStep(holdConnecting);
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.0.0.1"));
    focusOn(w->addressEdit());
    // Checked before the key is sent, because Enter has nothing to run without a default button.
    EXPECT_TRUE(w->buttonRow()->hasDefaultButton());
    // Enter in an edit runs the default action: connect.
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_RETURN, 0);
    pumpFor(100);
    // An assertion, as the checks below describe the connecting state and mean nothing outside it.
    ASSERT_TRUE(w->isConnecting());
    EXPECT_FALSE(w->addressEdit()->isEditable());
    EXPECT_FALSE(w->passwordEdit()->isEditable());
    EXPECT_FALSE(w->keepPasswordBox()->isEnabled());
    EXPECT_FALSE(w->sessionCombo()->isEnabled());
    EXPECT_FALSE(w->deckPane()->isVisible());
    IToolbar* buttons = w->buttonRow();
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
    HMENU file = w->fileMenu()->getHandle();
    // "New...", "Open..." and "Save As..." by id; the next loop takes the import and the two
    // export items. They would change or read the list while a connect is running.
    for (unsigned int id : {1000u, 1001u, 1002u})
        EXPECT_TRUE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    for (unsigned int id : {1011u, 1012u, 1013u})
        EXPECT_TRUE(GetMenuState(w->toolsMenu()->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) << id;
    EXPECT_STREQ(w->params().getString(PARAM_ADDRESS, string()).c_str(), "10.0.0.1");
    // The fallback is false, so a true result means that the parameter was really set from the
    // form.
    EXPECT_TRUE(w->params().getBool(PARAM_SECURE, false));

    // Called by hand: the held step does not finish by itself, and this is the way back to the
    // idle form.
    w->reportError(string("no route to device"));
    EXPECT_FALSE(w->isConnecting());
    EXPECT_TRUE(w->addressEdit()->isEditable());
    EXPECT_TRUE(w->deckPane()->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isVisible());
    // "Add/Set" and "Check For Updates" are built.
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isEnabled());
    HMENU tools = w->toolsMenu()->getHandle();
    EXPECT_FALSE(GetMenuState(tools, 1018u, MF_BYCOMMAND) & MF_GRAYED);
    // The list file items are built.
    for (unsigned int id : {1000u, 1001u, 1002u})
        EXPECT_FALSE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    for (unsigned int id : {1011u, 1012u, 1013u})
        EXPECT_FALSE(GetMenuState(tools, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    // "Move Sessions Folder..." and "Clear Cache" are built.
    for (unsigned int id : {1015u, 1016u})
        EXPECT_FALSE(GetMenuState(tools, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    EXPECT_EQ(text(w->statusBar()), "");
    takeScreenshot(w->getHandle(), "loader-error.png");
}

// The test sets no connect step. onConnect() must come back with the attempt already over, as no
// messages are pumped before the checks.
TEST_F(Loader, PlaceholderConnectReportsOneError)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.0.0.1"));
    w->onConnect();
    EXPECT_FALSE(w->isConnecting());
    EXPECT_FALSE(w->isBusy());
}

TEST_F(Loader, DefaultButtonFollowsTheFocus)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    focusOn(w->loginEdit());
    EXPECT_TRUE(w->buttonRow()->hasDefaultButton());
    // A check box takes no part in the default action, so the button loses its mark when the focus
    // moves there.
    focusOn(w->keepPasswordBox());
    EXPECT_FALSE(w->buttonRow()->hasDefaultButton());
    // Tab moves through the form.
    focusOn(w->addressEdit());
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_TAB, 0);
    pumpFor(50);
    // The login edit is the next stop after the address edit.
    EXPECT_EQ(IWindow::getFocusWindow(), (IWindow*)w->loginEdit());
    takeScreenshot(w->getHandle(), "loader-simple.png");
}

struct MenuItem {
    unsigned int id;
    // Null stands for a separator, whose id is compared all the same.
    const char* text;
};

// Compares a menu with the expected rows by position, so a changed order fails as well as a
// changed text. A failed assertion leaves this helper but not the test that called it.
void expectMenu(HMENU menu, std::initializer_list<MenuItem> items)
{
    // Equal counts are needed first: the loop runs over the expected rows and would not notice
    // extra ones at the end of the menu.
    ASSERT_EQ(GetMenuItemCount(menu), (int)items.size());
    int k = 0;
    for (const MenuItem& item : items) {
        MENUITEMINFOA info = {};
        char caption[128] = {};
        // Windows uses the size to tell which form of the structure it was given, so it must be
        // set before the call.
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = caption;
        // The call overwrites this field with the length of the text. The structure is made anew
        // for each row, so the full buffer size is there every time.
        info.cch = sizeof caption;
        // TRUE makes the number a position; otherwise it would be taken for a command id.
        ASSERT_TRUE(GetMenuItemInfoA(menu, k, TRUE, &info));
        EXPECT_EQ(info.wID, item.id) << k;
        if (item.text)
            EXPECT_STREQ(caption, item.text) << k;
        else
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << k;
        ++k;
    }
}

// The ids follow no strict order along the menu: the separator 1009 stands before 1007. Both are
// part of what is checked, so a new item needs its row here.
TEST_F(Loader, MenusCreditsAndExit)
{
    ConnectWindow* w = open();
    HMENU bar = GetMenu(w->getHandle());
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    expectMenu(w->fileMenu()->getHandle(),
               {{1000, "New..."}, {1001, "Open..."}, {1002, "Save As..."}, {1003, nullptr}, {1004, "Exit"}});
    expectMenu(w->toolsMenu()->getHandle(), {{1005, "Advanced Mode"},
                                             {1006, "Legacy Mode"},
                                             {1009, nullptr},
                                             {1007, "Zoom In\tCtrl+="},
                                             {1008, "Zoom Out\tCtrl+-"},
                                             {1010, nullptr},
                                             {1011, "Import..."},
                                             {1012, "Export..."},
                                             {1013, "Export Without Passwords..."},
                                             {1014, nullptr},
                                             {1015, "Move Sessions Folder..."},
                                             {1016, "Clear Cache"},
                                             {1017, nullptr},
                                             {1018, "Check For Updates"},
                                             {1019, nullptr},
                                             {1020, "Show Credits"}});

    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_CREDITS, 0);
    pumpFor(200);
    HWND box = findOwnWindow(nullptr, "Quendrix Credits");
    ASSERT_TRUE(box);
    takeScreenshot(box, "loader-credits.png");
    // The box is closed before Exit is posted, so that the loader is the one window left to end.
    PostMessageA(box, WM_CLOSE, 0, 0);
    pumpFor(100);

    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_EXIT, 0);
    // Exit ends the window by itself, so the test lets go of the pointer instead of calling
    // close() on it.
    loader = nullptr;
    // The result is the exit code that came with the quit message, 0 for a normal end.
    EXPECT_EQ(pumpUntilQuit(), 0);
    EXPECT_EQ(getMainWindow(), nullptr);
}

// Another copy of the program, as the instance message sees it: a window
// that keeps what it is told.
struct OtherInstance {
    // The window procedure is a static callback without an object, so the list it fills has to be
    // static as well.
    static std::vector<std::pair<WPARAM, LPARAM>>& heard()
    {
        static std::vector<std::pair<WPARAM, LPARAM>> messages;
        return messages;
    }
    static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // While the message is not registered its number is 0, which is also WM_NULL. Without the
        // first condition such a message would be recorded as one from the loader.
        if (upgradeMessage != 0 && msg == upgradeMessage) {
            heard().push_back(std::make_pair(wParam, lParam));
            return 0;
        }
        return DefWindowProcA(w, msg, wParam, lParam);
    }
    OtherInstance()
    {
        WNDCLASSA type = {};
        type.lpfnWndProc = proc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "zv_other_instance";
        // The class stays registered after the object is gone. A second registration in the same
        // process fails, and the window is then made from the class already there.
        RegisterClassA(&type);
        window = CreateWindowA("zv_other_instance", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        // The list outlives the object, so messages heard by an earlier one are dropped here.
        heard().clear();
    }
    ~OtherInstance() { DestroyWindow(window); }
    HWND window;
};

// The first parameter tells the kind of message: 0 asks who is there, 1 is an answer and 2 asks to
// close. With 0 and 2 the second parameter is the sender's window, by which the loader knows its
// own broadcasts.
TEST_F(Loader, InstanceMessageAnswersCountsAndClosesForAnUpgrade)
{
    // Windows gives the same number for the same text, so registering it here agrees with the
    // loader doing so. A number already there is kept.
    if (upgradeMessage == 0)
        upgradeMessage = RegisterWindowMessageA("Halvaris/Zorvel/Upgrade");
    OtherInstance other;
    ConnectWindow* w = open();
    const HWND own = w->getHandle();
    const LPARAM otherWindow = reinterpret_cast<LPARAM>(other.window);

    SendMessageA(own, upgradeMessage, 0, otherWindow);
    // A broadcast reaches its sender too, so the loader is handed its own question and must stay
    // silent.
    SendMessageA(own, upgradeMessage, 0, reinterpret_cast<LPARAM>(own));
    pumpFor(100);
    ASSERT_EQ(1u, OtherInstance::heard().size()) << "one answer, none to its own broadcast";
    EXPECT_EQ(1u, OtherInstance::heard()[0].first);
    EXPECT_EQ(0, OtherInstance::heard()[0].second);

    // Two answers as other copies would send them; the window counts them.
    for (int i = 0; i < 2; ++i)
        SendMessageA(own, upgradeMessage, 1, 0);
    EXPECT_EQ(2u, w->instanceAnswers());

    SendMessageA(own, upgradeMessage, 2, reinterpret_cast<LPARAM>(own));
    pumpFor(100);
    EXPECT_TRUE(IsWindow(own)) << "its own close request leaves it running";

    // The same request as before with another sender now closes the window, so the pointer is
    // dropped and the quit is awaited as after Exit.
    SendMessageA(own, upgradeMessage, 2, otherWindow);
    loader = nullptr;
    EXPECT_EQ(pumpUntilQuit(), 0);
    EXPECT_FALSE(IsWindow(own));
}

TEST_F(Loader, ClearCacheEmptiesTheVersionFoldersOnly)
{
    appFolder();
    // One folder is named like a version and the other is not, and each gets a file, so the test
    // sees what is emptied and what is passed over.
    for (const char* folder : {"7.1-5", "keep"})
        CreateDirectoryA(appPath(folder).c_str(), nullptr);
    for (const char* name : {"7.1-5\\a.jg", "7.1-5\\quenlib.crc", "keep\\b.jg"}) {
        FILE* f = fopen(appPath(name).c_str(), "wb");
        ASSERT_TRUE(f);
        fclose(f);
    }
    ConnectWindow* w = open();
    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_CLEAR_CACHE, 0);
    pumpFor(100);
    EXPECT_EQ(GetFileAttributesA(appPath("7.1-5\\a.jg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(appPath("7.1-5\\quenlib.crc").c_str()), INVALID_FILE_ATTRIBUTES);
    // The files in the version folder go, but the folder itself stays.
    EXPECT_NE(GetFileAttributesA(appPath("7.1-5").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(appPath("keep\\b.jg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(close(), 0);
}

TEST_F(Loader, SessionsFolder)
{
    // Session files beside the settings move into "sessions"; the settings stay.
    appFolder();
    for (const char* name : {"a.sxf", "b.sxf"}) {
        FILE* f = fopen(appPath(name).c_str(), "wb");
        ASSERT_TRUE(f);
        fclose(f);
    }
    ConnectWindow* w = open();
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()), appPath("sessions"));
    // The move is part of opening: nothing has been asked of the window yet.
    EXPECT_NE(GetFileAttributesA(appPath("sessions\\a.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(appPath("sessions\\b.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(appPath("a.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(close(), 0);
    EXPECT_NE(GetFileAttributesA(appPath("settings.cfg.sxf").c_str()), INVALID_FILE_ATTRIBUTES);

    // With "sessionpath" its folder is used, and the parameters name the file there.
    FILE* f = fopen(appPath("sessionpath").c_str(), "wb");
    ASSERT_TRUE(f);
    // The blanks at both ends and the line break are to be trimmed, while the blank inside the
    // name has to stay.
    fputs(" C:\\lab sessions \r\n", f);
    fclose(f);
    setConnectStep(holdConnecting);
    w = open();
    EXPECT_STREQ(w->sessionsFolderPath().c_str(), "C:\\lab sessions");
    w->addressEdit()->setText(string("fe80::1"));
    w->onConnect();
    // A colon cannot stand in a Windows file name, so each becomes a percent sign: "fe80::1" gives
    // "fe80%%1". "<own>" is what ties the file's name to the address.
    EXPECT_STREQ(w->params().getString(PARAM_SESSION_PATH, string()).c_str(), "C:\\lab sessions\\fe80%%1.sxf");
    EXPECT_STREQ(w->params().getString(PARAM_SESSION, string()).c_str(), "<own>");
    DeleteFileA(appPath("sessions\\a.sxf").c_str());
    DeleteFileA(appPath("sessions\\b.sxf").c_str());
}

// What the folder browser was asked, and the folder the test chooses.
struct BrowserCall {
    std::string title, start;
    UINT flags;
};
// Kept outside the function so that a test can set the answer beforehand and read the calls
// afterwards.
std::vector<BrowserCall> browserCalls;
std::string browserAnswer; // empty: cancel

// Takes the place of the system's folder browser: it notes the request and answers at once. On a
// cancel it returns false and leaves the chosen folder untouched.
bool answerBrowser(BROWSEINFOA& info, string& chosen)
{
    // The texts are copied, as the caller's pointers need not last beyond this call. Null becomes
    // an empty string, since a std::string cannot be made from null.
    browserCalls.push_back({info.lpszTitle ? info.lpszTitle : "",
                            info.lParam ? reinterpret_cast<const char*>(info.lParam) : "", info.ulFlags});
    if (browserAnswer.empty())
        return false;
    chosen = string(browserAnswer.c_str());
    return true;
}

// True for folders as well as for files.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "Move Sessions Folder...": "sessionpath" names the new folder before any
// file moves, so a folder it cannot name keeps every file where it was.
TEST_F(Loader, MoveSessionsFolderNamesTheFolderFirst)
{
    // The previous runner is kept and put back at the end, as the setting outlasts this test.
    FolderBrowserRunner previous = setFolderBrowserRunner(answerBrowser);
    browserCalls.clear();
    const std::string moved = appPath("moved sessions");
    ConnectWindow* w = open();
    // A copy of the path, needed because the window's own path changes with the move and the old
    // folder is still examined afterwards.
    const std::string old = w->sessionsFolderPath().c_str();
    ASSERT_EQ(appPath("sessions"), old);
    CreateDirectoryA(moved.c_str(), nullptr);
    // Two names that move, one of them with its extension in capitals, and two that stay.
    // "settings.cfg.sxf" ends like a session file and still has to be left alone.
    const char* names[] = {"a.sxf", "b.SXF", "note.txt", "settings.cfg.sxf"};
    for (const char* name : names) {
        FILE* f = fopen((old + "\\" + name).c_str(), "wb");
        ASSERT_TRUE(f);
        // Each file holds its own name, so its content shows where it came from. The "b.SXF"
        // waiting in the new folder is empty, which makes a replaced file easy to tell.
        fputs(name, f);
        fclose(f);
    }
    FILE* f = fopen((moved + "\\b.SXF").c_str(), "wb"); // replaced by the move
    ASSERT_TRUE(f);
    fclose(f);

    // Cancelled: nothing happens.
    browserAnswer.clear();
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    ASSERT_EQ(1u, browserCalls.size());
    EXPECT_EQ("Select Sessions Folder:", browserCalls[0].title);
    EXPECT_EQ(old, browserCalls[0].start);
    EXPECT_EQ(static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE), browserCalls[0].flags);

    // "sessionpath" cannot be written (a folder holds its name): no file moves.
    ASSERT_TRUE(CreateDirectoryA(appPath("sessionpath").c_str(), nullptr));
    browserAnswer = moved;
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    EXPECT_EQ(old, std::string(w->sessionsFolderPath().c_str()));
    EXPECT_TRUE(exists(old + "\\a.sxf"));
    EXPECT_FALSE(exists(moved + "\\a.sxf"));
    EXPECT_EQ("ERROR: could not write " + appPath("sessionpath"), std::string(w->statusBar()->getFieldText(1).c_str()));
    // With the folder gone the name is free again, and the next command repeats the same choice
    // with success.
    RemoveDirectoryA(appPath("sessionpath").c_str());

    // Named: the session files move (replacing), the rest stays.
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    EXPECT_EQ(moved, std::string(w->sessionsFolderPath().c_str()));
    EXPECT_EQ(moved, std::string(readPathFile(string(appPath("sessionpath").c_str())).c_str()));
    EXPECT_EQ("a.sxf", wholeFile(moved + "\\a.sxf"));
    EXPECT_EQ("b.SXF", wholeFile(moved + "\\b.SXF"));
    for (const char* name : {"a.sxf", "b.SXF"})
        EXPECT_FALSE(exists(old + "\\" + name)) << name;
    for (const char* name : {"note.txt", "settings.cfg.sxf"}) {
        EXPECT_TRUE(exists(old + "\\" + name)) << name;
        EXPECT_FALSE(exists(moved + "\\" + name)) << name;
    }
    EXPECT_EQ(close(), 0);
    setFolderBrowserRunner(previous);
    // Both folders are cleared of the names, wherever each file ended up, because RemoveDirectoryA
    // takes away empty folders and no others.
    for (const char* name : names) {
        DeleteFileA((old + "\\" + name).c_str());
        DeleteFileA((moved + "\\" + name).c_str());
    }
    RemoveDirectoryA(moved.c_str());
    // Left in place, this file would send the next start to a folder that has been removed.
    DeleteFileA(appPath("sessionpath").c_str());
}

// "Browse..." offers the session's file and takes back a name: short inside
// the sessions folder, the whole path elsewhere; a cancel changes nothing.
TEST_F(Loader, BrowseOffersTheSessionFileAndTakesItsName)
{
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    ConnectWindow* w = open();
    const std::string folder = w->sessionsFolderPath().c_str();
    w->addressEdit()->setText(string("10.0.0.5"));
    const struct {
        const char* session;
        const char* offered; // below the sessions folder
        const char* answer;  // empty: cancel
        const char* taken;
    } cases[] = {
        {"<none>", "\\10.0.0.5.sxf", "\\lab.SXF", "lab"},
        {"lab", "\\lab.sxf", "", "lab"},
        {"<own>", "\\10.0.0.5.sxf", "\\sub\\core.sxf", "sub\\core"},
        {"core", "\\core.sxf", "C:\\elsewhere\\edge.sxf", "C:\\elsewhere\\edge"},
    };
    // Each case sets the session box itself, so none depends on what the one before it left there.
    for (const auto& c : cases) {
        dialogCalls.clear();
        w->sessionCombo()->setText(string(c.session));
        // An answer with a leading backslash is put below the sessions folder. A full path and the
        // empty answer are passed on as they stand.
        dialogAnswer = c.answer[0] == '\\' ? folder + c.answer : c.answer;
        w->onBrowseSession();
        ASSERT_EQ(1u, dialogCalls.size()) << c.session;
        EXPECT_FALSE(dialogCalls[0].save);
        EXPECT_EQ("Open Session", dialogCalls[0].title);
        EXPECT_EQ("Zorvel Session|*.sxf|", dialogCalls[0].filter);
        EXPECT_EQ(folder + c.offered, dialogCalls[0].name) << c.session;
        // The extension goes in either case of letters, so "lab.SXF" becomes "lab". A subfolder is
        // kept as "sub\core", and the file elsewhere keeps its drive and folder.
        EXPECT_EQ(c.taken, text(w->sessionCombo())) << c.session;
    }
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
}

} // namespace
