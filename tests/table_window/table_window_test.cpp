// The table window of a service in a workspace against the device's tables
// in the test's own process (the same table code the device peer runs):
// opening loads the rows, notifications update them, and the toolbar's keys,
// the drag of rows and the settings store reach the device and come back.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/table_window/table_window_shared.h"

namespace {

using namespace table_window;

// Milliseconds that a test moves by hand and hands out through secondsApart, so the time between
// two notifications is exact and does not depend on how fast the machine runs.
uint32_t clockMs = 0;
uint32_t secondsApart() { return clockMs; }

// The clipboard's Unicode text as UTF-8 (ASCII here); empty when none.
std::string clipboardText()
{
    std::string out;
    // Opened for no window of its own. The call fails while another window holds the clipboard
    // open, and the empty result then looks the same to the caller as a clipboard without text.
    if (!OpenClipboard(nullptr))
        return out;
    // The handle stays the clipboard's property, so it is locked and unlocked here but not freed,
    // and it must be read before CloseClipboard.
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        if (const wchar_t* w = static_cast<const wchar_t*>(GlobalLock(h))) {
            // The text ends at its terminating null. A character of 128 or above becomes a
            // question mark, so the result is always plain ASCII.
            for (; *w; ++w)
                out += static_cast<char>(*w < 128 ? *w : '?');
            GlobalUnlock(h);
        }
    CloseClipboard();
    return out;
}

// Builds the whole path a table window needs: descriptors are parsed into services, open() puts a
// service's window into a real workspace, and settle() carries requests to the device and its
// answers back into the rows. Tests then check both ends, the rows through the table's model and
// the requests through device->sentOf.
class TableWindowTest : public MapTest {
protected:
    void SetUp() override
    {
        // The base goes first because the steps below already use device, which this class does
        // not set up itself.
        MapTest::SetUp();
        // The record is one global for the whole process, so it is emptied here. Without that,
        // counts such as the single window after Insert would include what earlier tests recorded.
        handed = Handed();
        // With these hooks, opening an object or editing its comment ends in the two recorders, so
        // tests can read from handed what would have been opened.
        ObjectWindowHooks hooks;
        hooks.openWindow = recordWindow;
        hooks.openCommentFor = recordComment;
        previousHooks = setObjectWindowHooks(hooks);
        // Setting an empty maker is the way to get hold of the current one for TearDown. The next
        // call then installs the maker under test.
        previousMaker = setTableWindowMaker(TableWindowMaker());
        installTableWindowMaker();

        // The fixed seed gives the same sequence on every run, which lets tests expect exact names
        // and counts from generated descriptors.
        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 6);
        // The interfaces service is written first, and its table is the one the first test
        // advances as specs[0]. Putting another file before it would shift that index.
        files.push_back(writer.file(8 * 1024, writer.interfacesService()));
        // The argument runs from 2048 to 10239, since the remainder is at most 8191. These files
        // supply the further services among which the tab tests look for one with several tables.
        for (size_t i = 0; i < 6; ++i)
            files.push_back(writer.file(2048 + rng() % (8 * 1024)));
        // Taken after the last generated file, so that the device gets tables for what all of the
        // writer's files describe.
        specs = writer.tables();
        peer::makeGeneratedTables(device->tables, specs);
        // The hand-written service joins after the specs are taken, so the writer's tables do not
        // account for it. The test that opens it makes the table for its status bar itself.
        files.push_back(loadService);
        ServiceBuilder builder;
        for (const std::string& file : files) {
            // Parsers and file texts are members, so the parsed nodes and strings outlive the
            // services, which TearDown clears before the members go. Holding the parsers by
            // pointer also keeps their addresses fixed while the vector grows.
            parsers.emplace_back(new JSParser());
            parsers.back()->feed(file.c_str(), static_cast<int>(file.size()));
            const JSNode* root = parsers.back()->finish();
            ASSERT_NE(nullptr, root);
            // The top level is a list whose entries are chained by next, one service to an entry.
            // For loadService the chain has one entry, so one service is made.
            for (const JSNode* n = root->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        // Sent once, after the services of all files exist and before any window is made.
        CService::broadcastStart();

        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(10, 10, 810, 560), 0);
        main->setVisible(true);
        // This is process-wide state pointing at the window of this test, which is why TearDown
        // takes it back before destroying the window.
        setMainWindow(main);
        pumpPending();
    }
    // Undoes SetUp from the outside in. The windows go first, then the pumps handle what closing
    // them queued, and the services are cleared only after that, when no open window still shows
    // them. The base comes last because device is needed until then.
    void TearDown() override
    {
        setMainWindow(nullptr);
        main->destroy();
        pumpPending();
        device->pump();
        clearServices();
        setTableWindowMaker(previousMaker);
        setObjectWindowHooks(previousHooks);
        MapTest::TearDown();
    }
    ServiceEntry* service(const char* title)
    {
        // The first exact match wins. Entries without a title are skipped, since a standard string
        // must not be built from a null pointer.
        for (uint32_t i = 0; i < serviceCount(); ++i)
            if (serviceAt(i)->title && std::string(serviceAt(i)->title) == title)
                return serviceAt(i);
        return nullptr;
    }
    // Opens a service's window in the workspace and lets the device answer.
    ObjectTableWindow* open(const char* title)
    {
        ServiceEntry* entry = service(title);
        if (!entry)
            return nullptr;
        IWindow* frame = entry->makeWindow();
        if (!frame)
            return nullptr;
        space->add(frame);
        frame->setBounds(nullptr, Rect(10, 10, 700, 400), 0);
        frame->setVisible(true);
        // By the time the caller gets the window, the device's answers have been handled, so tests
        // can look at the rows straight away.
        settle();
        // The workspace holds a general frame, and the table window that belongs to it has to be
        // looked up. The caller destroys the frame through getWindow().
        return findObjectTableWindow(frame);
    }
    // Lets requests and answers run until things are quiet. Handling an answer may send another
    // request, so one pass is not enough: a round drains the device until pump() reports nothing,
    // then handles pending window messages. Twenty rounds bound the wait without any sleeping.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            while (device->pump() > 0) {
            }
            pumpPending();
        }
    }
    CMap* interfacesType()
    {
        // The cast is unchecked and relies on the first type of this service being a map.
        ServiceEntry* entry = service("Interface List");
        return entry ? static_cast<CMap*>(entry->types[0]) : nullptr;
    }
    // The names of the table's rows, top to bottom.
    std::vector<std::string> rowNames(ITable* table)
    {
        // Rows without an object are left out, so the result can be shorter than rowCount(), and
        // an index into it matches a table row only when no such row comes before.
        std::vector<std::string> names;
        for (uint32_t i = 0; i < table->model().rowCount(); ++i)
            if (IObject* o = table->model().row(i).object)
                names.push_back(text(o->getName()));
        return names;
    }
    // Finds the column by title or by name and returns the text it shows for the row's object. A
    // column without data is passed over, and the marker text tells a missing column from an empty
    // cell. The row must exist, as it is not checked here.
    std::string cell(ITable* table, const char* columnTitle, uint32_t row)
    {
        TableModel& m = table->model();
        for (uint32_t c = 0; c < m.columnCount(); ++c) {
            Column* column = m.column(c);
            if (column->data && (text(column->title) == columnTitle || text(column->name) == columnTitle))
                return text(column->data->getText(m.row(row).object));
        }
        return "<no column>";
    }
    // A click on the row, as the user selects it.
    void selectRow(ITable* table, uint32_t row)
    {
        // On the row's last line: a commented row's first line is its comment.
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        // The handlers are called directly, with no real mouse. For row 3 the point lies three
        // pixels above the top of row 4, below the header's height of 1.3 em. The button counts as
        // held on the press and as released on the second call.
        table->onLButtonDown(MK_LBUTTON, at);
        table->onLButtonUp(0, at);
        pumpPending();
    }
    // Sends a key straight to the table's handler. No real key is held, so Ctrl has to be
    // simulated, and it is cleared again before settle() so that messages handled there do not see
    // it. On return the request has reached the device.
    void key(ITable* table, int vk, bool ctrl)
    {
        table->requestFocus();
        pumpPending();
        setModifiers(false, ctrl);
        table->onKeyDown(vk, 0);
        setModifiers(false, false);
        settle();
    }
    // The last request of a command that the device got.
    nv::message last(uint32_t command)
    {
        // With nothing sent the result is an empty message, so reads from it give their fallback
        // values. Callers choose fallbacks that no correct request would contain.
        std::vector<nv::message> sent = device->sentOf(command);
        return sent.empty() ? nv::message() : sent.back();
    }

    LogCapture quiet; // the kinds and slots not built yet say so
    ObjectWindowHooks previousHooks;
    TableWindowMaker previousMaker;
    std::vector<std::string> files;
    std::vector<peer::TableSpec> specs;
    std::vector<std::unique_ptr<JSParser>> parsers;
    Reference<TopWindow> main;
    MDIWorkspace* space = nullptr;
};

TEST_F(TableWindowTest, InterfacesLoadTheirRowsAndFollowTheDevice)
{
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(1u, device->sentOf(CMD_GETPOLICIES).size());
    EXPECT_FALSE(device->sentOf(CMD_GETALL).empty());
    EXPECT_FALSE(device->sentOf(CMD_SUBSCRIBE).empty());
    ITable* table = window->getCurrentPane()->getTable();
    std::vector<std::string> names = rowNames(table);
    // Eight ethernet rows come first and two vlans last. Other tests build on this order: row n
    // holds ether(n+1) for n from 0 to 7, and rows 8 and 9 are vlan1 and vlan2.
    ASSERT_EQ(10u, names.size());
    EXPECT_EQ("Interface <ether1>", names[0]);
    EXPECT_EQ("Interface <vlan2>", names[9]);
    EXPECT_EQ("ether1", cell(table, "Name", 0));

    // The counters move with every tick, the third two seconds after the
    // second: the rows follow the notifications and the rate the counter's
    // change over the time between them.
    RateClock previousClock = setRateClock(secondsApart);
    std::vector<std::string> bytes, rates;
    for (uint32_t tick = 1; tick <= 3; ++tick) {
        // The clock moves before the notification is delivered, because the rate is worked out
        // while the notification is handled. The steps are 1000, 1000 and 2000 ms.
        clockMs += tick == 3 ? 2000 : 1000;
        std::vector<nv::message> out;
        // Changes the counters in the device's own tables and collects the notifications in out.
        // The rows see nothing of it until deliver() passes them on.
        peer::advanceCounters(device->tables, specs[0], tick, out);
        device->deliver(out);
        settle();
        bytes.push_back(cell(table, "Bytes", 1));
        rates.push_back(cell(table, "Tx Rate", 1));
    }
    // Put back before the assertions that could end the test early, so the hand-moved clock does
    // not stay installed for later tests.
    setRateClock(previousClock);
    EXPECT_NE(bytes[0], bytes[1]);
    EXPECT_NE(bytes[1], bytes[2]);
    // These two rates cover intervals of 1000 and 2000 ms. A rate that ignored the clock and took
    // the bare change would be easy to miss with equal steps.
    EXPECT_NE(rates[1], rates[2]) << rates[1];
    EXPECT_NE("0 bps", rates[2]);

    // The toolbar offers what the map allows.
    IToolbar* toolbar = window->getCurrentPane()->getToolbar();
    ASSERT_NE(nullptr, toolbar);
    EXPECT_TRUE(toolbar->getButton(BUTTON_ADD)->isVisible());
    EXPECT_TRUE(toolbar->getButton(BUTTON_ENABLE)->isVisible());
    selectRow(table, 2);
    EXPECT_TRUE(toolbar->getButton(BUTTON_DISABLE)->isEnabled());
    takeScreenshot(main->getHandle(), "table-window.png");
}

TEST_F(TableWindowTest, KeysAddRemoveEnableDisableAndComment)
{
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_EQ(10u, table->model().rowCount());

    key(table, VK_INSERT, false);
    ASSERT_EQ(1u, handed.windows.size()) << "Insert hands a new object to its window";
    // The new object has no id yet, which tells it apart from an existing row being opened.
    EXPECT_FALSE(handed.withId[0]);
    EXPECT_TRUE(device->sentOf(CMD_ADDOBJ).empty()) << "nothing is sent before the window commits";

    // Both actions have a Ctrl key and a numeric pad key. The order alternates between disable and
    // enable, so from the second case on a key finds the row in the opposite state, left by the
    // case before.
    struct Case {
        int vk;
        bool ctrl;
        uint8_t enabled;
    } cases[] = {{'D', true, 0}, {'E', true, 1}, {VK_SUBTRACT, false, 0}, {VK_ADD, false, 1}};
    for (const Case& c : cases) {
        selectRow(table, 3);
        // Counted after the selection and before the key, so the difference is what the key alone
        // sent: exactly one request.
        const size_t before = device->sentOf(CMD_SETOBJ).size();
        key(table, c.vk, c.ctrl);
        ASSERT_EQ(before + 1, device->sentOf(CMD_SETOBJ).size()) << "key " << c.vk;
        const nv::message set = last(CMD_SETOBJ);
        // The field says disabled, so the expected value is the reverse of c.enabled. The fallback
        // of 2 is neither answer, so a request without the flag fails for all four keys.
        EXPECT_EQ(c.enabled ? 0u : 1u, set.getBool(nv::FIELD_BOOL | STD_DISABLED, 2)) << "key " << c.vk;
    }

    selectRow(table, 4);
    key(table, 'M', true);
    ASSERT_EQ(1u, handed.comments.size());
    EXPECT_EQ("Interface <ether5>", handed.comments[0]);

    // A double click on a row's comment line edits the comment; on its
    // cells it opens the row.
    IObject* sixth = table->model().row(5).object;
    const string note("uplink");
    // The comment is put into the object directly, since the editor is replaced by a recorder
    // here. The reload then lets the table lay out the row with its extra comment line.
    ASSERT_TRUE(sixth->getPacker()->setValue(FIELD_TAG_COMMENT, sixth, &note));
    table->reload();
    pumpPending();
    // Three pixels below the top of row 5, which is its comment line. The cells of the same row
    // start one line height further down, where the second double click goes.
    const Point commentLine(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(5)) + 3);
    table->onLButtonDblClick(0, commentLine);
    ASSERT_EQ(2u, handed.comments.size());
    EXPECT_EQ("Interface <ether6>", handed.comments[1]);
    // Still the one window from Insert, so the double click on the comment did not open the row as
    // well. The checks after the second click show the reverse.
    EXPECT_EQ(1u, handed.windows.size());
    const Point cells(40, commentLine.y + static_cast<int32_t>(table->model().lineHeight()));
    table->onLButtonDblClick(0, cells);
    EXPECT_EQ(2u, handed.comments.size());
    ASSERT_EQ(2u, handed.windows.size());
    EXPECT_EQ("Interface <ether6>", handed.windows[1]);

    // Ctrl+C copies the selected rows as text (through OLE, as the
    // program's clipboard does).
    const HRESULT ole = OleInitialize(nullptr);
    selectRow(table, 2);
    key(table, 'C', true);
    // Read from the system's clipboard, so it must happen before the next line empties it. Row 2
    // is ether3, and the absence of ether4 shows that the unselected row below was not copied.
    const std::string copied = clipboardText();
    // Takes the copied data off the clipboard while OLE is still running, so nothing from the
    // table is left there once it is shut down.
    OleSetClipboard(nullptr);
    // A successful OleInitialize, including one that finds OLE already started on this thread,
    // must be matched by one OleUninitialize. A failed one must not be.
    if (SUCCEEDED(ole))
        OleUninitialize();
    EXPECT_NE(std::string::npos, copied.find("ether3")) << copied;
    EXPECT_EQ(std::string::npos, copied.find("ether4")) << copied;

    // A click on a comment line chooses that comment alone: Comment edits
    // it, and Delete clears it and leaves the object.
    table->onLButtonDown(MK_LBUTTON, commentLine);
    table->onLButtonUp(0, commentLine);
    pumpPending();
    // A chosen comment and a selected row are separate states: something is marked while the list
    // of selected ids is empty. Remove still has to be enabled, because it acts on the comment.
    EXPECT_TRUE(table->hasMarked());
    vector<uint32_t> chosen;
    EXPECT_EQ(0u, table->getSelectedIds(chosen)) << "the row itself is not chosen";
    EXPECT_TRUE(pane->getToolbar()->getButton(BUTTON_REMOVE)->isEnabled());
    key(table, 'M', true);
    ASSERT_EQ(3u, handed.comments.size());
    EXPECT_EQ("Interface <ether6>", handed.comments[2]);
    const size_t setsBefore = device->sentOf(CMD_SETOBJ).size();
    key(table, VK_DELETE, false);
    EXPECT_TRUE(device->sentOf(CMD_REMOVEOBJ).empty());
    // Clearing a comment is a change to the object, so it arrives as one set request and not as a
    // removal.
    ASSERT_EQ(setsBefore + 1, device->sentOf(CMD_SETOBJ).size());
    const nv::message cleared = last(CMD_SETOBJ);
    EXPECT_EQ(sixth->getID(), cleared.getU32(nv::FIELD_U32 | STD_ID, 0));
    // The fallback text tells a description sent as empty from one that is missing. The latter
    // would read as "unchanged" and fail.
    EXPECT_EQ("", text(cleared.getString(nv::FIELD_STRING | STD_DESCR, string("unchanged"))));
    EXPECT_EQ(10u, table->model().rowCount());

    // Row 8 is vlan1. After its removal nine rows remain, and vlan2 moves up from index 9 to 8 and
    // is still the last.
    selectRow(table, 8);
    key(table, VK_DELETE, false);
    ASSERT_EQ(1u, device->sentOf(CMD_REMOVEOBJ).size());
    EXPECT_EQ(9u, table->model().rowCount()) << "the device's removal reaches the rows";
    EXPECT_EQ("Interface <vlan2>", rowNames(table).back());
}

TEST_F(TableWindowTest, DraggedRowsMoveBeforeTheTarget)
{
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_EQ(10u, table->model().rowCount());
    // The target is kept as an id and not as a row index, so it still names ether2 after rows have
    // moved.
    const uint32_t target = table->model().row(1).id;

    // Dropped on itself: nothing moves.
    selectRow(table, 1);
    pane->reorder(target);
    settle();
    EXPECT_TRUE(device->sentOf(CMD_MOVEOBJ).empty());

    // Row 5 is ether6 and the target is ether2 at row 1. After the move ether6 stands at row 1 and
    // ether2 at row 2, still ten rows in all.
    selectRow(table, 5);
    pane->reorder(target);
    settle();
    ASSERT_EQ(1u, device->sentOf(CMD_MOVEOBJ).size());
    std::vector<std::string> names = rowNames(table);
    ASSERT_EQ(10u, names.size());
    EXPECT_EQ("Interface <ether6>", names[1]);
    EXPECT_EQ("Interface <ether2>", names[2]);
}

TEST_F(TableWindowTest, LayoutsSurviveClosingAndReopening)
{
    // The settings store outlives a single test, so it is emptied at both ends. A layout left by
    // another test could otherwise make the restore look right.
    resetSettings();
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    table->setColumnVisibleByName(string("number"), false);
    table->setFilterBarVisible(true);
    // The id goes in with all bits set and is filled in through the pointer when the message is
    // created. The same id later finds the stored state for the second window.
    unsigned int id = 0xFFFFFFFFu;
    IMessage* stored = getSettings(id, &id, SETTINGS_CREATE_LEVEL);
    ASSERT_NE(nullptr, stored);
    window->saveState(stored, 1);
    EXPECT_EQ(nullptr, stored->get(string("panes"))) << "one pane writes straight into the window's message";
    window->getWindow()->destroy();
    settle();

    ObjectTableWindow* again = open("Interface List");
    ASSERT_NE(nullptr, again);
    ITable* reopened = again->getCurrentPane()->getTable();
    // The new window starts with the bar hidden, so the bar seen after restoreState can come only
    // from the stored message.
    EXPECT_FALSE(reopened->isFilterBarVisible());
    again->restoreState(getSettings(id, nullptr, SETTINGS_READ_LEVEL));
    EXPECT_TRUE(reopened->isFilterBarVisible());
    // Restoring has to bring the toolbar button along with the bar, or the button would show the
    // wrong state.
    EXPECT_TRUE(again->getCurrentPane()->getToolbar()->isChecked(BUTTON_FILTER));
    resetSettings();
}

TEST_F(TableWindowTest, ATabbedServiceShowsAPanePerListedTypeAndKeepsItsTabs)
{
    resetSettings();
    ServiceEntry* tabbed = nullptr;
    uint32_t listed = 0;
    for (uint32_t i = 0; i < serviceCount() && !tabbed; ++i) {
        ServiceEntry* e = serviceAt(i);
        uint32_t n = 0;
        // The condition adds 1 or 0, so n ends as the number of types that are listed and not
        // hidden.
        for (uint32_t t = 0; t < e->types.size(); ++t)
            n += e->types[t]->isListed() && !e->types[t]->isHidden();
        // The first service with at least two such types will do, provided its first type is
        // listed and it has no selector.
        if (n > 1 && e->types[0]->isListed() && !e->selector) {
            tabbed = e;
            listed = n;
        }
    }
    ASSERT_NE(nullptr, tabbed) << "the generated set has a service of several tables";
    ObjectTableWindow* window = open(tabbed->title);
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->getTabs());
    EXPECT_EQ(listed, window->getPaneCount());
    EXPECT_EQ(static_cast<int>(listed), window->getTabs()->getTabCount());
    // A tab's table loads its rows when the tab is first shown.
    for (uint32_t i = 0; i < window->getPaneCount(); ++i) {
        // The rows are asked for when the tab is shown, so settling must follow the selection
        // before the map and the rows are checked.
        window->getTabs()->select(static_cast<int>(i));
        settle();
        EXPECT_NE(nullptr, window->getPane(i)->getMap()) << "pane " << i;
        EXPECT_GT(window->getPane(i)->getTable()->model().rowCount(), 0u) << "pane " << i;
    }
    // Tab 1 is left chosen so that the saved tab differs from the first one, where a new window
    // starts.
    window->getTabs()->select(1);
    settle();
    takeScreenshot(main->getHandle(), "table-window-tabs.png");

    // Each pane keeps its own message; the window keeps their ids and the tab.
    window->getPane(1)->getTable()->setFilterBarVisible(true);
    unsigned int id = 0xFFFFFFFFu;
    IMessage* stored = getSettings(id, &id, SETTINGS_CREATE_LEVEL);
    ASSERT_NE(nullptr, stored);
    window->saveState(stored, 1);
    ASSERT_NE(nullptr, stored->get(string("panes")));
    // The list packs the panes' ids at four bytes apiece, so a service with three listed types
    // stores 12 bytes.
    EXPECT_EQ(4u * listed, stored->get(string("panes"))->size());
    window->getWindow()->destroy();
    settle();

    ObjectTableWindow* again = open(tabbed->title);
    ASSERT_NE(nullptr, again);
    again->restoreState(getSettings(id, nullptr, SETTINGS_READ_LEVEL));
    EXPECT_EQ(1, again->getTabs()->getSelected());
    // Pane 0 was left alone, so its hidden bar shows that the state of pane 1 was not applied to
    // both.
    EXPECT_FALSE(again->getPane(0)->getTable()->isFilterBarVisible());
    EXPECT_TRUE(again->getPane(1)->getTable()->isFilterBarVisible());
    resetSettings();
}

// Through the window manager, as the launcher opens it: closing the window
// saves its chosen tab and its panes' state under its kind, and the next
// window of the kind comes back with them. The manager saves after the
// window heard of its frame's end, from the window, which must still live.
TEST_F(TableWindowTest, ATabbedWindowKeepsItsTabAndPanesThroughTheWindowManager)
{
    resetSettings();
    ServiceEntry* tabbed = nullptr;
    for (uint32_t i = 0; i < serviceCount() && !tabbed; ++i) {
        ServiceEntry* e = serviceAt(i);
        uint32_t n = 0;
        for (uint32_t t = 0; t < e->types.size(); ++t)
            n += e->types[t]->isListed() && !e->types[t]->isHidden();
        if (n > 1 && e->types[0]->isListed() && !e->selector)
            tabbed = e;
    }
    ASSERT_NE(nullptr, tabbed);
    FakeWorkspace workspace(space);
    Reference<IMessage> settings(createMessage());
    // The manager is given pointers to two locals of this test, so it is shut down below before
    // they go out of scope.
    initWindowManager(&workspace, settings.get());
    // The window of the kind that is open now, if any.
    const auto opened = [&]() -> ObjectTableWindow* {
        openWindow(static_cast<IWindowProducer*>(tabbed), nullptr);
        settle();
        // Exactly one window is expected. With none or several the result is null, and the
        // caller's assertion stops the test.
        if (getWindowManager()->getWindowCount() != 1)
            return nullptr;
        return findObjectTableWindow(getWindowManager()->getWindow(0));
    };
    ObjectTableWindow* window = opened();
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->getTabs());
    EXPECT_EQ(0, window->getTabs()->getSelected());
    window->getTabs()->select(1);
    settle();
    window->getPane(1)->getTable()->setFilterBarVisible(true);
    // Nothing here calls saveState. Destroying the frame is enough, and the manager has to do the
    // saving on its own.
    window->getWindow()->destroy();
    settle();
    // With the first window gone from the manager, the single window that opened() finds next must
    // be the new one.
    ASSERT_EQ(0u, getWindowManager()->getWindowCount());

    ObjectTableWindow* again = opened();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1, again->getTabs()->getSelected()) << "the tab came back";
    EXPECT_FALSE(again->getPane(0)->getTable()->isFilterBarVisible());
    EXPECT_TRUE(again->getPane(1)->getTable()->isFilterBarVisible()) << "the pane's state came back";
    // The windows are closed and their messages handled while the manager still runs. Only then is
    // it shut down.
    closeAllWindows();
    settle();
    shutdownWindowManager();
    resetSettings();
}

TEST_F(TableWindowTest, TooManyObjectsOpenTheFilterBarWhenTheDeviceCanFilter)
{
    CMap* type = interfacesType();
    ASSERT_NE(nullptr, type);
    ASSERT_NE(nullptr, type->getObjectMap());
    // Set before the window opens, so that the first load already meets the limit: ten interfaces
    // against five allowed. The table then stays empty and does not show the first five.
    type->getObjectMap()->setMaxObjects(5, string("too many"));
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    EXPECT_EQ(0u, table->model().rowCount());
    EXPECT_EQ("too many", text(type->getObjectMap()->getErrorText()));
    EXPECT_FALSE(table->isFilterBarVisible()) << "no column the device could filter by";

    Reference<FilterFactory> filter(new DeviceFilter());
    // DeviceFilter reports a hard filter, which is what was lacking at the first load. The bar
    // opens after F5 loads again and runs into the same limit.
    window->addNamedColumn(string("Address"), filter);
    key(table, VK_F5, false);
    EXPECT_TRUE(table->isFilterBarVisible());
    EXPECT_TRUE(pane->getToolbar()->isChecked(BUTTON_FILTER));
}

// The pane's items of a popup menu (the table's own come first).
std::vector<MenuLine> paneItems(const MenuScript& script)
{
    std::vector<MenuLine> items;
    // Relies on the pane's items having ids from MENU_SELECT_ALL upwards. The menu's order is
    // kept, so a comparison with the result also checks the order.
    for (const MenuLine& line : script.seen)
        if (line.id >= MENU_SELECT_ALL)
            items.push_back(line);
    return items;
}

TEST_F(TableWindowTest, TheContextMenuOffersWhatTheRowAllowsAndRunsTheChoice)
{
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_EQ(10u, table->model().rowCount());
    // Row 3 is ether4, three pixels below its top edge. No row is selected beforehand: the right
    // click alone has to give the menu its row.
    const Point onRow3(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(3)) + 3);
    MenuScript script;
    script.choose = MENU_DISABLE;
    const size_t before = device->sentOf(CMD_SETOBJ).size();
    // The script is handed the click as a function, so it is ready to read the menu and choose
    // from it when the click opens it.
    runMenu(script, table->getHandle(), [&] { table->onRButtonUp(0, onRow3); });
    settle();
    ASSERT_TRUE(script.opened);
    const std::vector<MenuLine> onRow = {
        {MENU_SELECT_ALL, "Select All\tCtrl+A", false, false},
        {MENU_ADD, "Add\tINS", false, false},
        {MENU_REMOVE, "Remove\tDEL", false, false},
        {MENU_ENABLE, "Enable\tCtrl+E", false, false},
        {MENU_DISABLE, "Disable\tCtrl+D", false, false},
        {MENU_COMMENT, "Comment\tCtrl+M", false, false},
    };
    EXPECT_EQ(onRow, paneItems(script));
    ASSERT_EQ(before + 1, device->sentOf(CMD_SETOBJ).size()) << "Disable was chosen";
    EXPECT_EQ(1u, last(CMD_SETOBJ).getBool(nv::FIELD_BOOL | STD_DISABLED, 2));

    // Empty space: only what needs no row.
    MenuScript empty;
    // NONE stands for no row, so the menu is opened directly and no empty spot has to be found for
    // a click.
    runMenu(empty, table->getHandle(), [&] { table->openMenu(TableModel::NONE, Point(30, 5)); });
    settle();
    ASSERT_TRUE(empty.opened);
    const std::vector<MenuLine> onNothing = {
        {MENU_SELECT_ALL, "Select All\tCtrl+A", false, false},
        {MENU_ADD, "Add\tINS", false, false},
    };
    EXPECT_EQ(onNothing, paneItems(empty));
}

// Values by name; more can join later, announced to its listeners.
class NamedValues : public IEnum {
public:
    // Inside the initialisers all names the parameter, so the list is moved from it into the
    // member of the same name.
    NamedValues(std::vector<std::pair<uint32_t, std::string>> all) : all(std::move(all)), events(createEventSource()) {}
    void values(vector<unsigned int>& list) override
    {
        for (const auto& v : all)
            list.add(v.first);
    }
    // With a null out the call only answers whether the value is listed. For an unknown value out
    // is left as it was.
    bool name(unsigned int value, string* out) override
    {
        for (const auto& v : all)
            if (v.first == value) {
                if (out)
                    *out = string(v.second.c_str());
                return true;
            }
        return false;
    }
    IListener* notifier() override { return events; }
    void join(uint32_t value, const char* name)
    {
        // The value is added before the event is fired, so a listener that looks it up in response
        // already finds it.
        all.push_back({value, name});
        Reference<IEvent> e(createEnumEvent(0, value, false));
        events->fire(e);
    }
    std::vector<std::pair<uint32_t, std::string>> all;
    Reference<EventSource> events;
};

// 1 shows the ethernet rows, 2 the vlans, 3 every row; a new object gets
// the value as its number.
bool kindPasses(IObject* object, IEnum*, uint32_t& selected)
{
    // The search runs over the full text, such as "Interface <vlan1>". The word Interface contains
    // neither "ether" nor "vlan", so it cannot cause a false match. A value outside 1 to 3 shows
    // no row.
    const std::string name = text(object->getName());
    return selected == 3 || (selected == 1 && name.find("ether") != std::string::npos) ||
           (selected == 2 && name.find("vlan") != std::string::npos);
}
// Global because the pane takes a plain function as its hook, which has nowhere else to store what
// it saw. The test empties it before use.
std::vector<uint32_t> applied;
void recordApplied(IObject*, IEnum*, uint32_t& selected) { applied.push_back(selected); }

TEST_F(TableWindowTest, AValueSelectorFiltersRowsPreparesAddsAndKeepsItsChoice)
{
    resetSettings();
    applied.clear();
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_EQ(10u, rowNames(table).size());
    // Value 3 is left out on purpose although kindPasses knows it, so that it can be announced
    // later.
    Reference<NamedValues> kinds(new NamedValues({{1, "ethernet"}, {2, "vlan"}}));
    pane->setValueSelector(kindPasses, recordApplied, kinds);
    settle();
    ASSERT_NE(nullptr, pane->getValueSelector());
    EXPECT_EQ(1u, pane->selectedValue()) << "the first value";
    EXPECT_EQ(8u, rowNames(table).size());
    pane->getValueSelector()->setValue(2);
    settle();
    EXPECT_EQ((std::vector<std::string>{"Interface <vlan1>", "Interface <vlan2>"}), rowNames(table));
    key(table, VK_INSERT, false);
    EXPECT_EQ(std::vector<uint32_t>{2}, applied) << "the new object gets the chosen value";

    // "sel" holds the choice as four bytes; a stored choice comes back, one
    // of another size is ignored, and one the list gets only later is
    // chosen when the list announces it.
    unsigned int id = 0xFFFFFFFFu;
    IMessage* stored = getSettings(id, &id, SETTINGS_CREATE_LEVEL);
    ASSERT_NE(nullptr, stored);
    pane->saveState(stored, 1);
    unsigned int sel = 0;
    EXPECT_TRUE(getU32(stored->get(string("sel")), &sel));
    EXPECT_EQ(2u, sel);
    // Moves the choice away from 2 first, so the 2 seen after the restore must come from the
    // stored message.
    pane->getValueSelector()->setValue(1);
    pane->restoreState(stored);
    settle();
    EXPECT_EQ(2u, pane->selectedValue());
    EXPECT_EQ(2u, rowNames(table).size());

    // The length is given because the bytes include nulls. Without it the text would end after its
    // first byte and the test would store one byte instead of three.
    stored->set(string("sel"), string("\x01\x00\x00", 3));
    pane->restoreState(stored);
    EXPECT_EQ(2u, pane->selectedValue()) << "three bytes are no choice";
    // The right size this time, but a value the list does not have yet. The pane keeps showing 2
    // and remembers 3 until join() announces it, and then all ten rows pass.
    stored->set(string("sel"), packData(3));
    pane->restoreState(stored);
    EXPECT_EQ(2u, pane->selectedValue()) << "not listed yet";
    kinds->join(3, "all");
    settle();
    EXPECT_EQ(3u, pane->selectedValue());
    EXPECT_EQ(10u, rowNames(table).size());
    resetSettings();
}

// Key 1 names the device's Interfaces map, key 2 none.
class InterfacesByKey : public IMapProvider {
public:
    explicit InterfacesByKey(IGenericMap* map) : map(map) {}
    // A key without a map gives null, which the pane must show as an empty table. The reference
    // held here keeps the interfaces map alive in the meantime.
    IGenericMap* getMap(uint32_t key) override { return key == 1 ? map.get() : nullptr; }
    Reference<IGenericMap> map;
};

TEST_F(TableWindowTest, AMapSelectorShowsTheChosenKeysMapAndStatusFieldsFollowTheirObject)
{
    resetSettings();
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    // Taken before the selector replaces it, so the later checks can compare for the very same map
    // and not just for equal rows.
    IGenericMap* interfaces = pane->getMap();
    ASSERT_NE(nullptr, interfaces);
    Reference<InterfacesByKey> provider(new InterfacesByKey(interfaces));
    Reference<NamedValues> keys(new NamedValues({{1, "interfaces"}, {2, "nothing"}}));
    pane->setMapSelector(provider, keys);
    IComboBox* selector = pane->getMapSelector();
    ASSERT_NE(nullptr, selector);
    selector->setValue(2);
    settle();
    EXPECT_EQ(nullptr, pane->getMap());
    EXPECT_EQ(0u, pane->getTable()->model().rowCount());
    selector->setValue(1);
    settle();
    EXPECT_EQ(interfaces, pane->getMap());
    EXPECT_EQ(10u, rowNames(pane->getTable()).size());

    unsigned int id = 0xFFFFFFFFu;
    IMessage* stored = getSettings(id, &id, SETTINGS_CREATE_LEVEL);
    ASSERT_NE(nullptr, stored);
    pane->saveState(stored, 1);
    // Chooses the key without a map, so that only the stored key can bring the interfaces back.
    selector->setValue(2);
    pane->restoreState(stored);
    settle();
    EXPECT_EQ(interfaces, pane->getMap()) << "the stored key chose the map again";

    // A window joins the top bar before the selectors' bar; margins go
    // around the whole pane.
    IWindow* label = createStaticText();
    pane->addToTopBar(label);
    IWindow* top = label->getParent();
    ASSERT_NE(nullptr, top);
    EXPECT_EQ(selector->getParent(), top->getChild(label)) << "right after it: the selectors' bar";
    // A copy of the bounds from before the margins, since the window itself moves when they are
    // set.
    const Rect bare = top->getBounds();
    pane->setMargins(Insets(7, 7, 7, 7));
    pumpPending();
    EXPECT_GT(top->getBounds().left, bare.left);
    EXPECT_GT(top->getBounds().top, bare.top);

    // A status field shows a value of an object and follows its changes.
    fill(2);
    makeMap();
    map->subscribe(true);
    device->pump();
    Item* item = static_cast<Item*>(map->findObject(1));
    ASSERT_NE(nullptr, item);
    member nameField;
    // The offset is measured from the IObject part of the item and not from the start of Item,
    // because the two addresses may differ and the field is reached through an IObject pointer.
    init(nameField,
         static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&item->name) -
                               reinterpret_cast<unsigned char*>(static_cast<IObject*>(item))),
         &mbr_type_string);
    Reference<IConvertor> plain(plainTextConvertor());
    IStatusBar* bar = pane->getStatusBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(1u, pane->addStatusField(item, nameField, plain, true, 5)) << "field 0 counts the rows";
    // The description is given up as soon as the field is added, and the checks below show that
    // the bar goes on following the item without it.
    destroy(nameField);
    EXPECT_EQ("item1", text(bar->getFieldText(1)));
    item->name = string("renamed");
    // Assigning the name tells nobody. The map's notification is what makes the bar read the value
    // again.
    map->notifyChanged(item);
    EXPECT_EQ("renamed", text(bar->getFieldText(1)));
    item->name = string();
    map->notifyChanged(item);
    EXPECT_EQ("", text(bar->getFieldText(1))) << "blank when unset";
    resetSettings();
}

// A status bar with an item of its own polls that item at its path and
// shows its values below the rows, after the row count, as they change.
TEST_F(TableWindowTest, APolledStatusBarShowsItsItemBelowTheRows)
{
    // The same path that loadService gives its status bar. Number 1 is the bar's field u1 and
    // string 2 is its field s2, so the ids here must match that text.
    peer::Table& load = device->tables.make({24, 2}, true);
    load.object.set(nv::u32_id(1), 1200u);
    load.object.set(nv::string_id(2), string("running"));
    // Makes the number grow in steps of 5 from 1200, so a poll can be recognised by its value, as
    // in 1205 or 1210.
    load.ticks.push_back(peer::Tick{nv::FIELD_U32 | 1, 5});
    ObjectTableWindow* window = open("Load List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    EXPECT_EQ(20u, rowNames(pane->getTable()).size());
    EXPECT_EQ("<no column>", cell(pane->getTable(), "Rx", 0)) << "the bar's fields are no columns";
    EXPECT_EQ("item1", cell(pane->getTable(), "Name", 0));
    IStatusBar* bar = pane->getStatusBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("State: running", text(bar->getFieldText(2)));
    // Takes the number out of the field by cutting four characters in front and three behind. "Rx:
    // 1205 bps" has 12 characters, so the five from position 4 are read, and the conversion stops
    // at the space. Text of another form gives 0, which fails the comparisons below.
    auto rx = [&] {
        const std::string shown = text(bar->getFieldText(1));
        const bool framed = shown.rfind("Rx: ", 0) == 0 && shown.size() > 7 && shown.substr(shown.size() - 3) == "bps";
        return framed ? std::stoul(shown.substr(4, shown.size() - 7)) : 0ul;
    };
    const unsigned long first = rx();
    // Above the starting value, so the item has already ticked while the window opened. The next
    // check makes sure it moved in whole steps of 5.
    EXPECT_GT(first, 1200ul) << text(bar->getFieldText(1));
    EXPECT_EQ(0ul, (first - 1200) % 5);
    bool askedItsPath = false;
    // Either command may carry the request, so both are searched for one addressed to the bar's
    // path. The casts give the list a single element type.
    for (uint32_t command : {uint32_t(CMD_GET), uint32_t(CMD_POLL)})
        for (const nv::message& m : device->sentOf(command)) {
            const vector<uint32_t> to = m.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
            askedItsPath |= to.size() == 2 && to[0] == 24 && to[1] == 2;
        }
    EXPECT_TRUE(askedItsPath);

    // Fires the timer of the service's autorefresh value at once, so the test need not wait a
    // second. A count of 0 would mean that no such timer was running.
    EXPECT_GT(host.fireNow(1000), 0) << "the poll timer";
    settle();
    EXPECT_GT(rx(), first) << "polled again";
    takeScreenshot(main->getHandle(), "table-window-status.png");
    window->getWindow()->destroy();
    settle();
}

} // namespace
