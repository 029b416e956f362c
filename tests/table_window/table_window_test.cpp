// The table window of a service in a workspace, against the device's tables
// in the test's own process (the same table code the device peer runs) and
// against the device peer over TCP:
// opening loads the rows, notifications update them, and the toolbar's keys,
// the drag of rows and the settings store reach the device and come back.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"
#include "api/table_pane/object_window_hooks.h"
#include "foundation/js_parser.h"
#include "foundation/message_fields.h"
#include "api/form/form_buttons.h"
#include "gen/form/object_form.h"
#include "gen/form/object_window.h"
#include "gen/run_window/run_windows.h"
#include "gen/slots/context_opener.h"
#include "gen/type/run_window_maker.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/table_window/object_table_window.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/cmap.h"
#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/graph/graph_model.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/model/event_source.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/ienum.h"
#include "kwt/persist/settings_values.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/static_text.h"
#include "kwt/widget/text_edit.h"
#include "views/text_convertors.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/itable.h"
#include "kwt/table/column.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/winmgr/window_manager.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "kwt/view/combo_view.h"
#include "kwt/view/enum_view.h"
#include "kwt/view/multi_view.h"
#include "kwt/view/object_views.h"
#include "kwt/view/small_set_view.h"
#include "kwt/view/tristate_view.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/framed_pane.h"
#include "tests/net_connection/connection_fixture.h"
#include "tests/objects/map_fixture.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/generated_tables.h"
#include "tests/peer/hex.h"
#include "tests/peer/peer_client.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/peer_session_test.h"
#include "tests/support/top_window.h"
#include "tests/table/menu_script.h"

namespace {

// The main window's stand-in: a top-level window around the workspace.
std::string text(const string& s) { return std::string(s.data(), s.length()); }

// What the pane handed to the object windows and the comment editor.
struct Handed {
    std::vector<std::string> windows;
    std::vector<bool> withId;
    std::vector<std::string> comments;
};
Handed handed;

void recordWindow(IObject* object)
{
    handed.windows.push_back(text(object->getName()));
    handed.withId.push_back(object->hasID());
}
uint32_t clockMs = 0;
uint32_t secondsApart() { return clockMs; }

void recordComment(IObject* object) { handed.comments.push_back(text(object->getName())); }

// The clipboard's Unicode text as UTF-8 (ASCII here); empty when none.
std::string clipboardText()
{
    std::string out;
    if (!OpenClipboard(nullptr))
        return out;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        if (const wchar_t* w = static_cast<const wchar_t*>(GlobalLock(h))) {
            for (; *w; ++w)
                out += static_cast<char>(*w < 128 ? *w : '?');
            GlobalUnlock(h);
        }
    CloseClipboard();
    return out;
}

// The rows of `fill`'s table with a status bar polled at a path of its own.
const char* const loadService = "[{name:'Load',title:'Load List',c:[{type:'map',title:'Row',name:'Row',nameval:'name',"
                                "path:[60,0],c:[{type:'string',name:'name',title:'Name',id:'s10',width:120},"
                                "{type:'statusbar',path:[24,2],autorefresh:1000,c:["
                                "{type:'integer',name:'Rx',id:'u1',postfix:'bps'},"
                                "{type:'string',name:'State',id:'s2'}]}]}]}]";

// A port's form on a holder of its own: its status section polls the
// device's resources, and its embedded table lists `fill`'s rows with the
// selected row's detail below.
const char* const portService =
    "[{name:'Port',title:'Port',c:[{type:'item',title:'Port',name:'Port',path:[70,0],c:["
    "{type:'string',name:'Port Name',title:'Port Name',id:'s1'},"
    "{type:'status',name:'Live',path:[24,2],autorefresh:100,c:["
    "{type:'number',name:'CPU Load',title:'CPU Load',id:'u3'}]},"
    "{type:'table',name:'Items',path:[60,0],c:[{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'number',name:'number',title:'Number',id:'u11',width:70}],"
    "views:[{type:'string',name:'Item Name',title:'Item Name',id:'s10'}]}]}]}]";

class TableWindowTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        handed = Handed();
        ObjectWindowHooks hooks;
        hooks.openWindow = recordWindow;
        hooks.openCommentFor = recordComment;
        previousHooks = setObjectWindowHooks(hooks);
        previousMaker = setTableWindowMaker(TableWindowMaker());
        installTableWindowMaker();

        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 6);
        files.push_back(writer.file(8 * 1024, writer.interfacesService()));
        for (size_t i = 0; i < 6; ++i)
            files.push_back(writer.file(2048 + rng() % (8 * 1024)));
        specs = writer.tables();
        peer::makeGeneratedTables(device->tables, specs);
        files.push_back(loadService);
        ServiceBuilder builder;
        for (const std::string& file : files) {
            parsers.emplace_back(new JSParser());
            parsers.back()->feed(file.c_str(), static_cast<int>(file.size()));
            const JSNode* root = parsers.back()->finish();
            ASSERT_NE(nullptr, root);
            for (const JSNode* n = root->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        CService::broadcastStart();

        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(10, 10, 810, 560), 0);
        main->setVisible(true);
        setMainWindow(main);
        pumpPending();
    }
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
        settle();
        return findObjectTableWindow(frame);
    }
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
        ServiceEntry* entry = service("Interface List");
        return entry ? static_cast<CMap*>(entry->types[0]) : nullptr;
    }
    // The names of the table's rows, top to bottom.
    std::vector<std::string> rowNames(ITable* table)
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < table->model().rowCount(); ++i)
            if (IObject* o = table->model().row(i).object)
                names.push_back(text(o->getName()));
        return names;
    }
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
        table->onLButtonDown(MK_LBUTTON, at);
        table->onLButtonUp(0, at);
        pumpPending();
    }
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
        clockMs += tick == 3 ? 2000 : 1000;
        std::vector<nv::message> out;
        peer::advanceCounters(device->tables, specs[0], tick, out);
        device->deliver(out);
        settle();
        bytes.push_back(cell(table, "Bytes", 1));
        rates.push_back(cell(table, "Tx Rate", 1));
    }
    setRateClock(previousClock);
    EXPECT_NE(bytes[0], bytes[1]);
    EXPECT_NE(bytes[1], bytes[2]);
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
    EXPECT_FALSE(handed.withId[0]);
    EXPECT_TRUE(device->sentOf(CMD_ADDOBJ).empty()) << "nothing is sent before the window commits";

    struct Case {
        int vk;
        bool ctrl;
        uint8_t enabled;
    } cases[] = {{'D', true, 0}, {'E', true, 1}, {VK_SUBTRACT, false, 0}, {VK_ADD, false, 1}};
    for (const Case& c : cases) {
        selectRow(table, 3);
        const size_t before = device->sentOf(CMD_SETOBJ).size();
        key(table, c.vk, c.ctrl);
        ASSERT_EQ(before + 1, device->sentOf(CMD_SETOBJ).size()) << "key " << c.vk;
        const nv::message set = last(CMD_SETOBJ);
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
    ASSERT_TRUE(sixth->getPacker()->setValue(FIELD_TAG_COMMENT, sixth, &note));
    table->reload();
    pumpPending();
    const Point commentLine(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(5)) + 3);
    table->onLButtonDblClick(0, commentLine);
    ASSERT_EQ(2u, handed.comments.size());
    EXPECT_EQ("Interface <ether6>", handed.comments[1]);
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
    const std::string copied = clipboardText();
    OleSetClipboard(nullptr);
    if (SUCCEEDED(ole))
        OleUninitialize();
    EXPECT_NE(std::string::npos, copied.find("ether3")) << copied;
    EXPECT_EQ(std::string::npos, copied.find("ether4")) << copied;

    // A click on a comment line chooses that comment alone: Comment edits
    // it, and Delete clears it and leaves the object.
    table->onLButtonDown(MK_LBUTTON, commentLine);
    table->onLButtonUp(0, commentLine);
    pumpPending();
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
    ASSERT_EQ(setsBefore + 1, device->sentOf(CMD_SETOBJ).size());
    const nv::message cleared = last(CMD_SETOBJ);
    EXPECT_EQ(sixth->getID(), cleared.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ("", text(cleared.getString(nv::FIELD_STRING | STD_DESCR, string("unchanged"))));
    EXPECT_EQ(10u, table->model().rowCount());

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
    const uint32_t target = table->model().row(1).id;

    // Dropped on itself: nothing moves.
    selectRow(table, 1);
    pane->reorder(target);
    settle();
    EXPECT_TRUE(device->sentOf(CMD_MOVEOBJ).empty());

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
    resetSettings();
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    table->setColumnVisibleByName(string("number"), false);
    table->setFilterBarVisible(true);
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
    EXPECT_FALSE(reopened->isFilterBarVisible());
    again->restoreState(getSettings(id, nullptr, SETTINGS_READ_LEVEL));
    EXPECT_TRUE(reopened->isFilterBarVisible());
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
        for (uint32_t t = 0; t < e->types.size(); ++t)
            n += e->types[t]->isListed() && !e->types[t]->isHidden();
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
        window->getTabs()->select(static_cast<int>(i));
        settle();
        EXPECT_NE(nullptr, window->getPane(i)->getMap()) << "pane " << i;
        EXPECT_GT(window->getPane(i)->getTable()->model().rowCount(), 0u) << "pane " << i;
    }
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
    EXPECT_EQ(4u * listed, stored->get(string("panes"))->size());
    window->getWindow()->destroy();
    settle();

    ObjectTableWindow* again = open(tabbed->title);
    ASSERT_NE(nullptr, again);
    again->restoreState(getSettings(id, nullptr, SETTINGS_READ_LEVEL));
    EXPECT_EQ(1, again->getTabs()->getSelected());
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
    initWindowManager(&workspace, settings.get());
    // The window of the kind that is open now, if any.
    const auto opened = [&]() -> ObjectTableWindow* {
        openWindow(static_cast<IWindowProducer*>(tabbed), nullptr);
        settle();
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
    window->getWindow()->destroy();
    settle();
    ASSERT_EQ(0u, getWindowManager()->getWindowCount());

    ObjectTableWindow* again = opened();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1, again->getTabs()->getSelected()) << "the tab came back";
    EXPECT_FALSE(again->getPane(0)->getTable()->isFilterBarVisible());
    EXPECT_TRUE(again->getPane(1)->getTable()->isFilterBarVisible()) << "the pane's state came back";
    closeAllWindows();
    settle();
    shutdownWindowManager();
    resetSettings();
}

// A column whose filters the device can apply.
class DeviceFilter : public FilterFactory {
public:
    void listOperators(vector<unsigned int>& codes) override { codes.add(0); }
    FilterPredicate* makePredicate(unsigned int, const string&) override { return nullptr; }
    bool hasHardFilter() override { return true; }
};

TEST_F(TableWindowTest, TooManyObjectsOpenTheFilterBarWhenTheDeviceCanFilter)
{
    CMap* type = interfacesType();
    ASSERT_NE(nullptr, type);
    ASSERT_NE(nullptr, type->getObjectMap());
    type->getObjectMap()->setMaxObjects(5, string("too many"));
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    EXPECT_EQ(0u, table->model().rowCount());
    EXPECT_EQ("too many", text(type->getObjectMap()->getErrorText()));
    EXPECT_FALSE(table->isFilterBarVisible()) << "no column the device could filter by";

    Reference<FilterFactory> filter(new DeviceFilter());
    window->addNamedColumn(string("Address"), filter);
    key(table, VK_F5, false);
    EXPECT_TRUE(table->isFilterBarVisible());
    EXPECT_TRUE(pane->getToolbar()->isChecked(BUTTON_FILTER));
}

// The pane's items of a popup menu (the table's own come first).
std::vector<MenuLine> paneItems(const MenuScript& script)
{
    std::vector<MenuLine> items;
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
    const Point onRow3(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(3)) + 3);
    MenuScript script;
    script.choose = MENU_DISABLE;
    const size_t before = device->sentOf(CMD_SETOBJ).size();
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
    NamedValues(std::vector<std::pair<uint32_t, std::string>> all) : all(std::move(all)), events(createEventSource()) {}
    void values(vector<unsigned int>& list) override
    {
        for (const auto& v : all)
            list.add(v.first);
    }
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
    const std::string name = text(object->getName());
    return selected == 3 || (selected == 1 && name.find("ether") != std::string::npos) ||
           (selected == 2 && name.find("vlan") != std::string::npos);
}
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
    pane->getValueSelector()->setValue(1);
    pane->restoreState(stored);
    settle();
    EXPECT_EQ(2u, pane->selectedValue());
    EXPECT_EQ(2u, rowNames(table).size());

    stored->set(string("sel"), string("\x01\x00\x00", 3));
    pane->restoreState(stored);
    EXPECT_EQ(2u, pane->selectedValue()) << "three bytes are no choice";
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
    IGenericMap* getMap(uint32_t key) override { return key == 1 ? map.get() : nullptr; }
    Reference<IGenericMap> map;
};

TEST_F(TableWindowTest, AMapSelectorShowsTheChosenKeysMapAndStatusFieldsFollowTheirObject)
{
    resetSettings();
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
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
    init(nameField,
         static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&item->name) -
                               reinterpret_cast<unsigned char*>(static_cast<IObject*>(item))),
         &mbr_type_string);
    Reference<IConvertor> plain(plainTextConvertor());
    IStatusBar* bar = pane->getStatusBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(1u, pane->addStatusField(item, nameField, plain, true, 5)) << "field 0 counts the rows";
    destroy(nameField);
    EXPECT_EQ("item1", text(bar->getFieldText(1)));
    item->name = string("renamed");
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
    peer::Table& load = device->tables.make({24, 2}, true);
    load.object.set(nv::u32_id(1), 1200u);
    load.object.set(nv::string_id(2), string("running"));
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
    auto rx = [&] {
        const std::string shown = text(bar->getFieldText(1));
        const bool framed = shown.rfind("Rx: ", 0) == 0 && shown.size() > 7 && shown.substr(shown.size() - 3) == "bps";
        return framed ? std::stoul(shown.substr(4, shown.size() - 7)) : 0ul;
    };
    const unsigned long first = rx();
    EXPECT_GT(first, 1200ul) << text(bar->getFieldText(1));
    EXPECT_EQ(0ul, (first - 1200) % 5);
    bool askedItsPath = false;
    for (uint32_t command : {uint32_t(CMD_GET), uint32_t(CMD_POLL)})
        for (const nv::message& m : device->sentOf(command)) {
            const vector<uint32_t> to = m.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
            askedItsPath |= to.size() == 2 && to[0] == 24 && to[1] == 2;
        }
    EXPECT_TRUE(askedItsPath);

    EXPECT_GT(host.fireNow(1000), 0) << "the poll timer";
    settle();
    EXPECT_GT(rx(), first) << "polled again";
    takeScreenshot(main->getHandle(), "table-window-status.png");
    window->getWindow()->destroy();
    settle();
}

// ---- against the device peer over TCP ------------------------------------------

// The same windows against the device peer over TCP with the secure login:
// the peer keeps the tables of its generated descriptor set, and what the
// user does reaches them while their changes come back.
// Commands over the device's interface rows: a button for one or two
// selected rows and a menu entry that starts a ping of the row's name.
const char* const commandsService =
    "[{name:'Commands',title:'Command List',c:[{type:'map',title:'Port',name:'Port',nameval:'name',path:[20,0],c:["
    "{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'doit',name:'Flush',cmd:16646401,max:2},"
    "{type:'contextmenu',name:'Ping Port',open:'Commands',tab:'Port Ping',link:[{src:'name',dst:'Address'}]}]},"
    "{type:'action',title:'Port Ping',hide:1,path:[900,1],request:[{type:'string',name:'Address',id:'s6'}],"
    "c:[{type:'number',name:'Progress',id:'u1'}]}]}]";

// A row form over the device's interfaces whose MTU sets itself and whose
// toolbar switches between two modes.
const char* const settingsService =
    "[{name:'Port Settings',title:'Port Settings',c:[{type:'map',title:'Port Setting',name:'Port Setting',"
    "nameval:'name',path:[20,0],c:["
    "{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'autoset',name:'MTU',c:[{type:'number',name:'MTU',id:'u14'}]},"
    "{type:'toggle',name:'Mode',modes:['Basic','Advanced']}]}]}]";

// What a context menu opened, shown in the workspace.
MDIWorkspace* openedIn = nullptr;
std::vector<IWindow*> contextOpened;
void openInWorkspace(IWindowProducer* producer)
{
    IBase* made = producer ? producer->createWindow() : nullptr;
    IWindow* window = made ? static_cast<IWindow*>(made->cast(TYPE_ID_WINDOW)) : nullptr;
    if (!window || !openedIn)
        return;
    openedIn->add(window);
    window->setBounds(nullptr, Rect(20, 20, 500, 360), 0);
    window->setVisible(true);
    contextOpened.push_back(window);
}

class TableWindowPeerTest : public PeerSessionTest {
protected:
    void SetUp() override
    {
        PeerSessionTest::SetUp();
        handed = Handed();
        ObjectWindowHooks hooks;
        hooks.openWindow = recordWindow;
        hooks.openCommentFor = recordComment;
        previousHooks = setObjectWindowHooks(hooks);
        previousMaker = setTableWindowMaker(TableWindowMaker());
        installTableWindowMaker();
        setLoginPolicy(0xFFFFFFFFu);
        const std::string generated = peer.command("fileset generate 1 60");
        ASSERT_EQ(0u, generated.rfind("ok ", 0)) << generated;
        outcomes = new MapEventRecorder();
        ASSERT_NO_FATAL_FAILURE(logIn(outcomes));

        // The peer's Interfaces service, as its generated set begins.
        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 6);
        // The Resources item polls at 100 ms here, so no case waits for
        // the two seconds it polls at in the program.
        writer.setResourcesRefresh(100);
        ServiceBuilder builder;
        const std::string first = writer.interfacesService();
        const std::string last = writer.valueKindsService() + ",\n" + writer.formLayoutsService();
        for (const std::string& file :
             {writer.file(8 * 1024, first, last), std::string(loadService), std::string(portService),
              std::string(commandsService), std::string(settingsService)}) {
            parsers.emplace_back(new JSParser());
            parsers.back()->feed(file.c_str(), static_cast<int>(file.size()));
            const JSNode* root = parsers.back()->finish();
            ASSERT_NE(nullptr, root);
            for (const JSNode* n = root->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        CService::broadcastStart();

        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(10, 10, 810, 560), 0);
        main->setVisible(true);
        setMainWindow(main);
        pumpPending();
    }
    void TearDown() override
    {
        if (main) {
            setMainWindow(nullptr);
            main->destroy();
            pumpPending();
        }
        clearServices();
        setTableWindowMaker(previousMaker);
        setObjectWindowHooks(previousHooks);
        PeerSessionTest::TearDown();
    }
    ObjectTableWindow* open(const char* title)
    {
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            ServiceEntry* entry = serviceAt(i);
            if (!entry->title || std::string(entry->title) != title)
                continue;
            IWindow* frame = entry->makeWindow();
            if (!frame)
                return nullptr;
            space->add(frame);
            frame->setBounds(nullptr, Rect(10, 10, 700, 400), 0);
            frame->setVisible(true);
            pumpPending();
            return findObjectTableWindow(frame);
        }
        return nullptr;
    }
    // How often the peer was asked each command at the path ("20,0").
    std::map<uint32_t, unsigned long> asked(const std::string& path)
    {
        std::map<uint32_t, unsigned long> counts;
        const std::string head = peer.command("counters requests");
        const unsigned long lines = head.rfind("counters ", 0) == 0 ? std::stoul(head.substr(9)) : 0;
        for (unsigned long i = 0; i < lines; ++i) {
            std::istringstream line(peer.readLine());
            std::string at;
            uint32_t command = 0;
            unsigned long count = 0;
            line >> at >> command >> count;
            if (at == path)
                counts[command] = count;
        }
        return counts;
    }
    nv::message lastAsked(const std::string& path, uint32_t command)
    {
        const std::string answer = peer.command("lastasked " + path + " " + std::to_string(command));
        if (answer.rfind("lastasked ", 0) != 0 || answer == "lastasked none")
            return nv::message();
        const std::vector<uint8_t> bytes = peerUnhex(answer.substr(10));
        return nv::message(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    static std::string hexOf(const nv::message& m)
    {
        nv::byte_vector b = m.flatten();
        return peerHex(std::vector<uint8_t>(b.begin(), b.end()));
    }
    void select(ITable* table, uint32_t row)
    {
        // On the row's last line: a commented row's first line is its comment.
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDown(MK_LBUTTON, at);
        table->onLButtonUp(0, at);
        pumpPending();
    }
    void press(ITable* table, int vk, bool ctrl)
    {
        table->requestFocus();
        pumpPending();
        setModifiers(false, ctrl);
        table->onKeyDown(vk, 0);
        setModifiers(false, false);
        pumpPending();
    }
    static std::string cellText(ITable* table, const char* columnTitle, uint32_t row)
    {
        TableModel& m = table->model();
        for (uint32_t c = 0; c < m.columnCount(); ++c) {
            Column* column = m.column(c);
            if (column->data && row < m.rowCount() && m.row(row).object &&
                (text(column->title) == columnTitle || text(column->name) == columnTitle))
                return text(column->data->getText(m.row(row).object));
        }
        return "<none>";
    }

    // The text box on the row of the title's label, as a user finds it:
    // the label is painted (no window of its own), its editor a sibling to
    // its right that holds a box.
    static ITextEdit* firstEdit(IWindow* w)
    {
        if (ITextEdit* edit = static_cast<ITextEdit*>(w->cast(ITextEdit::TYPE_ID)))
            return edit;
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
            if (ITextEdit* edit = firstEdit(c))
                return edit;
        return nullptr;
    }
    static IWindow* findLabel(IWindow* w, const std::string& title)
    {
        const std::string shown = text(w->getText());
        if (!w->cast(ITextEdit::TYPE_ID) && (shown == title || shown == title + ":"))
            return w;
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
            if (IWindow* found = findLabel(c, title))
                return found;
        return nullptr;
    }
    // The one text box that holds the text (rows further down the form
    // are found by what they show); null when none or several do.
    static ITextEdit* editHolding(IWindow* top, const std::string& shown)
    {
        ITextEdit* found = nullptr;
        uint32_t count = 0;
        std::vector<IWindow*> todo{top};
        while (!todo.empty()) {
            IWindow* at = todo.back();
            todo.pop_back();
            ITextEdit* edit = static_cast<ITextEdit*>(at->cast(ITextEdit::TYPE_ID));
            if (edit && text(at->getText()) == shown) {
                found = edit;
                ++count;
            }
            for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c))
                todo.push_back(c);
        }
        return count == 1 ? found : nullptr;
    }
    static ITextEdit* editBeside(IWindow* top, const char* title)
    {
        IWindow* label = findLabel(top, title);
        if (!label || !label->getParent())
            return nullptr;
        IWindow* row = label->getParent();
        const Rect at = label->getBounds();
        IWindow* best = nullptr;
        for (IWindow* c = row->getChild(nullptr); c; c = row->getChild(c)) {
            const Rect b = c->getBounds();
            if (c != label && b.top < at.bottom && b.bottom > at.top && b.left >= at.right - 2 &&
                (!best || b.left < best->getBounds().left) && firstEdit(c))
                best = c;
        }
        return best ? firstEdit(best) : nullptr;
    }
    // Replaces the box's text as typing does: all selected, then the
    // characters one by one.
    static void typeInto(ITextEdit* edit, const std::string& typed)
    {
        edit->requestFocus();
        pumpPending();
        edit->setSelection(0, 0xFFFFFFFF);
        for (char c : typed)
            SendMessageA(edit->getHandle(), WM_CHAR, static_cast<WPARAM>(c), 1);
        pumpPending();
    }

    LogCapture quiet; // the kinds and slots not built yet say so
    Reference<MapEventRecorder> outcomes;
    ObjectWindowHooks previousHooks;
    TableWindowMaker previousMaker;
    std::vector<std::unique_ptr<JSParser>> parsers;
    Reference<TopWindow> main;
    MDIWorkspace* space = nullptr;
};

TEST_F(TableWindowPeerTest, InterfacesLoadFollowTheDeviceAndTakeTheUsersEdits)
{
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    std::map<uint32_t, unsigned long> opening = asked("20,0");
    EXPECT_EQ(1ul, opening[CMD_GETPOLICIES]);
    EXPECT_GE(opening[CMD_GETALL], 1ul);
    EXPECT_EQ(1ul, opening[CMD_SUBSCRIBE]);
    EXPECT_EQ("ether1", cellText(table, "Name", 0));

    // A change on the device reaches its row.
    nv::message renamed;
    renamed.set(nv::string_id(0x10), string("uplink"));
    const uint32_t firstId = table->model().row(0).object->getID();
    ASSERT_EQ("ok", peer.command("change 20,0 " + std::to_string(firstId) + " " + hexOf(renamed)));
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Name", 0) == "uplink"; }, 10000)) << cellText(table, "Name", 0);

    // Ctrl+D and Ctrl+E set the row's disabled flag on the device.
    struct Case {
        int vk;
        bool disabled;
    } cases[] = {{'D', true}, {'E', false}};
    for (const Case& c : cases) {
        select(table, 3);
        const unsigned long before = asked("20,0")[CMD_SETOBJ];
        press(table, c.vk, true);
        ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == before + 1; }, 10000)) << c.vk;
        const nv::message set = lastAsked("20,0", CMD_SETOBJ);
        EXPECT_EQ(c.disabled, set.getBool(nv::FIELD_BOOL | STD_DISABLED, !c.disabled)) << c.vk;
        EXPECT_EQ(table->model().row(3).object->getID(), set.getU32(nv::FIELD_U32 | STD_ID, 0)) << c.vk;
    }

    // Delete removes the row on the device, and the removal comes back.
    select(table, 9);
    press(table, VK_DELETE, false);
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 9; }, 10000));
    EXPECT_EQ(1ul, asked("20,0")[CMD_REMOVEOBJ]);

    press(table, VK_INSERT, false);
    ASSERT_EQ(1u, handed.windows.size()) << "Insert hands a new object to its window";
    EXPECT_FALSE(handed.withId[0]);
    window->getWindow()->destroy();
    pumpPending();
}

// A drag moves the rows on the device, which notifies their new order.
TEST_F(TableWindowPeerTest, DraggedRowsMoveOnTheDevice)
{
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000));
    const uint32_t target = table->model().row(1).id;
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));

    // Dropped on itself: nothing moves.
    select(table, 1);
    pane->reorder(target);
    pumpFor(300);
    EXPECT_EQ(0ul, asked("20,0")[CMD_MOVEOBJ]);

    select(table, 5);
    pane->reorder(target);
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Name", 1) == "ether6"; }, 10000)) << cellText(table, "Name", 1);
    EXPECT_EQ("ether2", cellText(table, "Name", 2));
    EXPECT_EQ(1ul, asked("20,0")[CMD_MOVEOBJ]);
    const nv::message moved = lastAsked("20,0", CMD_MOVEOBJ);
    EXPECT_EQ(table->model().row(1).id, moved.getU32(nv::FIELD_U32 | STD_ID, 0)) << "ether6 moved";
    window->getWindow()->destroy();
    pumpPending();
}

// The device refuses a listing above the map's object limit: the window
// shows no rows and, once a column the device can filter by is there, the
// filter bar with its toolbar button pressed.
TEST_F(TableWindowPeerTest, TooManyObjectsOnTheDeviceOpenTheFilterBar)
{
    CMap* type = nullptr;
    for (uint32_t i = 0; i < serviceCount() && !type; ++i)
        if (serviceAt(i)->title && std::string(serviceAt(i)->title) == "Interface List")
            type = static_cast<CMap*>(serviceAt(i)->types[0]);
    ASSERT_NE(nullptr, type);
    ASSERT_NE(nullptr, type->getObjectMap());
    type->getObjectMap()->setMaxObjects(5, string("too many"));
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    EXPECT_TRUE(pumpUntil([&] { return text(type->getObjectMap()->getErrorText()) == "too many"; }, 10000));
    EXPECT_EQ(0u, table->model().rowCount());
    EXPECT_FALSE(table->isFilterBarVisible()) << "no column the device could filter by";

    Reference<FilterFactory> filter(new DeviceFilter());
    window->addNamedColumn(string("Address"), filter);
    press(table, VK_F5, false);
    EXPECT_TRUE(pumpUntil([&] { return table->isFilterBarVisible(); }, 10000));
    EXPECT_TRUE(pane->getToolbar()->isChecked(BUTTON_FILTER));
    EXPECT_EQ(0u, table->model().rowCount());
    window->getWindow()->destroy();
    pumpPending();
}

// The table window's status bar polls its own item on the device.
TEST_F(TableWindowPeerTest, APolledStatusBarFollowsItsItemOnTheDevice)
{
    ASSERT_EQ(0u, peer.command("table 24,2 holder").rfind("ok", 0));
    nv::message fields;
    fields.set(nv::u32_id(1), 1200u);
    fields.set(nv::string_id(2), string("running"));
    ASSERT_EQ(0u, peer.command("holderset 24,2 " + hexOf(fields)).rfind("ok", 0));
    ObjectTableWindow* window = open("Load List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    IStatusBar* bar = pane->getStatusBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(pumpUntil([&] { return text(bar->getFieldText(2)) == "State: running"; }, 10000))
        << text(bar->getFieldText(2));
    EXPECT_EQ("Rx: 1200bps", text(bar->getFieldText(1)));
    EXPECT_TRUE(pumpUntil([&] { return pane->getTable()->model().rowCount() == 20; }, 10000));

    fields.set(nv::string_id(2), string("stopped"));
    ASSERT_EQ(0u, peer.command("holderset 24,2 " + hexOf(fields)).rfind("ok", 0));
    EXPECT_TRUE(pumpUntil([&] { return text(bar->getFieldText(2)) == "State: stopped"; }, 10000))
        << text(bar->getFieldText(2));
    window->getWindow()->destroy();
    pumpPending();
}

// The windows under root that answer the type id, top to bottom.
template <class T> std::vector<T*> found(IWindow* root, unsigned int typeId)
{
    std::vector<std::pair<int32_t, T*>> at;
    std::vector<IWindow*> todo{root};
    while (!todo.empty()) {
        IWindow* w = todo.back();
        todo.pop_back();
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c)) {
            if (T* t = static_cast<T*>(c->cast(typeId))) {
                RECT r = {};
                if (c->getHandle())
                    GetWindowRect(c->getHandle(), &r);
                at.push_back({r.top, t});
            }
            todo.push_back(c);
        }
    }
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (const auto& p : at)
        out.push_back(p.second);
    return out;
}

// The first field text of the bars that starts with the prefix.
std::string barField(const std::vector<IStatusBar*>& bars, const std::string& prefix)
{
    for (IStatusBar* bar : bars)
        for (unsigned int id = 0; id < 16; ++id) {
            const std::string t = text(bar->getFieldText(id));
            if (t.rfind(prefix, 0) == 0)
                return t;
        }
    return std::string();
}

// The Resources item of the peer's descriptors polls the device's
// resources, which advance on every read: the form's values, its status
// bar and its graph move with each poll, and the device's notices stand
// as red lines below the form.
TEST_F(TableWindowPeerTest, TheResourcesItemTicksWithTheDeviceAndShowsItsNotices)
{
    // The item's form, as the launcher opens it (this fixture's hooks only
    // record the windows that rows open).
    CType* item = nullptr;
    for (uint32_t i = 0; i < serviceCount(); ++i)
        if (serviceAt(i)->title && std::string(serviceAt(i)->title) == "Resources" && !serviceAt(i)->types.empty())
            item = serviceAt(i)->types[0];
    ASSERT_NE(nullptr, item);
    IObject* resources = item->currentObject();
    ASSERT_NE(nullptr, resources);
    Reference<ObjectWindow> form(new ObjectWindow(resources, false));
    IWindow* frame = form->frame();
    space->add(form->frame());
    frame->setBounds(nullptr, Rect(10, 10, 520, 500), 0);
    frame->setVisible(true);
    space->activateFrame(form->frame());
    pumpPending();
    const auto bars = [&] { return found<IStatusBar>(frame, IStatusBar::TYPE_ID); };
    ASSERT_TRUE(pumpUntil([&] { return !barField(bars(), "CPU: ").empty(); }, 10000));
    const std::string firstLoad = barField(bars(), "CPU: ");
    const std::string firstUp = barField(bars(), "Up: ");
    EXPECT_NE("", firstUp);
    EXPECT_EQ('%', firstLoad.back()) << firstLoad;

    // Each poll reads the device on: the load and the uptime change.
    ASSERT_TRUE(pumpUntil([&] { return barField(bars(), "Up: ") != firstUp; }, 10000)) << firstUp;
    EXPECT_TRUE(pumpUntil([&] { return barField(bars(), "CPU: ") != firstLoad; }, 10000)) << firstLoad;

    // The graph gains samples of both curves, at the device's uptime.
    std::vector<IGraphModel*> graphs = found<IGraphModel>(frame, IGraphModel::TYPE_ID);
    ASSERT_EQ(1u, graphs.size());
    IGraphModel* graph = graphs[0];
    EXPECT_EQ(2u, graph->getSeriesCount());
    // The samples stand at the uptime's seconds, two apart: the indexes
    // between hold none.
    const auto sampled = [&] {
        std::vector<std::pair<uint64_t, uint64_t>> values;
        const Rect r = graph->getRange();
        for (int32_t i = r.left; i < r.right; ++i) {
            const uint64_t cpu = graph->getValue(0, static_cast<unsigned int>(i));
            const uint64_t disk = graph->getValue(1, static_cast<unsigned int>(i));
            if (cpu != GRAPH_NO_VALUE || disk != GRAPH_NO_VALUE)
                values.push_back({cpu, disk});
        }
        return values;
    };
    const size_t before = sampled().size();
    ASSERT_TRUE(pumpUntil([&] { return sampled().size() >= before + 3; }, 10000)) << before << " " << sampled().size();
    std::vector<uint64_t> loads;
    for (const auto& v : sampled()) {
        // Both curves gain their sample at each poll; loads stay below 100.
        EXPECT_LT(v.first, 100u);
        EXPECT_LT(v.second, 100u);
        loads.push_back(v.first);
    }
    std::sort(loads.begin(), loads.end());
    EXPECT_GT(std::unique(loads.begin(), loads.end()) - loads.begin(), 2) << "the load curve moves";

    // The device's two notices stand as red lines; when it withdraws one,
    // one line is left.
    const auto redLines = [&] {
        std::vector<std::string> lines;
        for (IStatusBar* bar : bars())
            if (bar->getFieldColor(0).value == Color(255, 0, 0).value)
                lines.push_back(text(bar->getFieldText(0)));
        return lines;
    };
    ASSERT_TRUE(pumpUntil([&] { return redLines().size() == 2; }, 10000)) << redLines().size();
    EXPECT_EQ("This device is a test peer", redLines()[1]);
    takeScreenshot(main->getHandle(), "resources.png");
    ASSERT_EQ("notices 1", peer.command("notices 24,2 Disk almost full"));
    EXPECT_TRUE(pumpUntil([&] { return redLines() == std::vector<std::string>{"Disk almost full"}; }, 10000));
    form->close();
    pumpPending();
}

// The Clock item's form shows the device's time in its status bar, and
// the bar follows when the device's clock changes.
TEST_F(TableWindowPeerTest, TheClockItemsStatusBarShowsTheDevicesTime)
{
    // A time of day the test knows: 13:14:15.
    nv::message clock;
    clock.setU32(nv::FIELD_U32 | 1, 13 * 3600 + 14 * 60 + 15);
    ASSERT_EQ("ok", peer.command("holderset 24,0 " + hexOf(clock)));
    CType* item = nullptr;
    for (uint32_t i = 0; i < serviceCount(); ++i)
        if (serviceAt(i)->title && std::string(serviceAt(i)->title) == "Clock" && !serviceAt(i)->types.empty())
            item = serviceAt(i)->types[0];
    ASSERT_NE(nullptr, item);
    IObject* object = item->currentObject();
    ASSERT_NE(nullptr, object);
    Reference<ObjectWindow> form(new ObjectWindow(object, false));
    IWindow* frame = form->frame();
    space->add(frame);
    frame->setBounds(nullptr, Rect(10, 10, 420, 260), 0);
    frame->setVisible(true);
    space->activateFrame(form->frame());
    pumpPending();
    const auto bars = [&] { return found<IStatusBar>(frame, IStatusBar::TYPE_ID); };
    EXPECT_TRUE(pumpUntil([&] { return barField(bars(), "Time: ") == "Time: 13:14:15"; }, 10000))
        << barField(bars(), "Time: ");
    takeScreenshot(main->getHandle(), "clock-status.png");

    // The device's clock moves on: the bar follows.
    clock.setU32(nv::FIELD_U32 | 1, 13 * 3600 + 15 * 60 + 20);
    ASSERT_EQ("ok", peer.command("holderset 24,0 " + hexOf(clock)));
    EXPECT_TRUE(pumpUntil([&] { return barField(bars(), "Time: ") == "Time: 13:15:20"; }, 10000))
        << barField(bars(), "Time: ");
    form->close();
    pumpPending();
}

// A form's status section polls its own object on the device, and its
// embedded table's detail shows the selected row and follows the device's
// change of that row.
TEST_F(TableWindowPeerTest, AFormsStatusAndEmbeddedTableFollowTheDevice)
{
    ASSERT_EQ(0u, peer.command("table 70,0 holder").rfind("ok", 0));
    nv::message port;
    port.set(nv::string_id(1), string("uplink"));
    ASSERT_EQ(0u, peer.command("holderset 70,0 " + hexOf(port)).rfind("ok", 0));
    CType* item = nullptr;
    for (uint32_t i = 0; i < serviceCount(); ++i)
        if (serviceAt(i)->title && std::string(serviceAt(i)->title) == "Port" && !serviceAt(i)->types.empty())
            item = serviceAt(i)->types[0];
    ASSERT_NE(nullptr, item);
    IObject* object = item->currentObject();
    ASSERT_NE(nullptr, object);
    Reference<ObjectWindow> form(new ObjectWindow(object, false));
    IWindow* frame = form->frame();
    space->add(frame);
    frame->setBounds(nullptr, Rect(10, 10, 560, 540), 0);
    frame->setVisible(true);
    space->activateFrame(form->frame());
    pumpPending();

    // The status section reads the device's resources, which move with
    // every poll.
    ITextEdit* load = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (load = editBeside(frame, "CPU Load")) != nullptr; }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return !text(load->getText()).empty(); }, 10000));
    const std::string firstLoad = text(load->getText());
    EXPECT_TRUE(pumpUntil([&] { return text(load->getText()) != firstLoad; }, 10000)) << firstLoad;

    // The embedded table lists the rows; the detail shows the selected one.
    std::vector<ITable*> tables = found<ITable>(frame, ITable::TYPE_ID);
    ASSERT_EQ(1u, tables.size());
    ITable* table = tables[0];
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 20; }, 10000)) << table->model().rowCount();
    // Both columns have a width, so both show beside the row numbers (a
    // column without one starts hidden, as in every table).
    std::vector<std::string> shownColumns;
    for (uint32_t c = 0; c < table->model().columnCount(); ++c)
        if (table->model().column(c)->visible)
            shownColumns.push_back(text(table->model().column(c)->name));
    EXPECT_EQ((std::vector<std::string>{"#", "Name", "Number"}), shownColumns);
    ITextEdit* detail = editBeside(frame, "Item Name");
    ASSERT_NE(nullptr, detail);
    for (uint32_t row : {2u, 5u}) {
        select(table, row);
        const std::string chosen = cellText(table, "Name", row);
        EXPECT_TRUE(pumpUntil([&] { return text(detail->getText()) == chosen; }, 5000))
            << row << ": " << text(detail->getText()) << " for " << chosen;
    }
    takeScreenshot(main->getHandle(), "embedded-table.png");

    // The device renames another row: the detail stays; then the selected
    // row: the detail follows.
    const std::string shown = text(detail->getText());
    nv::message renamed;
    renamed.set(nv::string_id(0x10), string("elsewhere"));
    const uint32_t otherId = table->model().row(1).object->getID();
    ASSERT_EQ("ok", peer.command("change 60,0 " + std::to_string(otherId) + " " + hexOf(renamed)));
    ASSERT_TRUE(pumpUntil([&] { return cellText(table, "Name", 1) == "elsewhere"; }, 10000));
    EXPECT_EQ(shown, text(detail->getText()));
    renamed.set(nv::string_id(0x10), string("renamed here"));
    const uint32_t selectedId = table->model().row(5).object->getID();
    ASSERT_EQ("ok", peer.command("change 60,0 " + std::to_string(selectedId) + " " + hexOf(renamed)));
    EXPECT_TRUE(pumpUntil([&] { return text(detail->getText()) == "renamed here"; }, 10000)) << text(detail->getText());
    form->close();
    pumpPending();
}

// The "Value kinds" table shows a column per kind over the device's rows;
// the form of a row takes an edit of each kind that a text box edits, and
// OK sends them all in one change that the device keeps.
TEST_F(TableWindowPeerTest, ValueKindsShowAColumnPerKindAndTheirFormSendsTheEdits)
{
    ObjectTableWindow* window = open("Value kinds");
    ASSERT_NE(nullptr, window);
    // A tab per map of the service: the kinds first, then their partners.
    ASSERT_EQ(2u, window->getPaneCount());
    ITable* table = window->getPane(0)->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 3; }, 20000)) << table->model().rowCount();
    struct Cell {
        const char* column;
        const char* shown; // in the first row
    };
    const Cell cells[] = {
        {"Address", "192.168.88.1"},
        {"Netmask", "24"},
        {"IPv6 Network", "fd00:1::/64"},
        {"MAC Address", "02:00:5E:10:00:01"},
        {"Level", "low"},
        {"Either", "medium"},
        {"Partner", "partner2"},
        {"Partner Name", "partner2"},
        {"Date and Time", "Nov/15/2023 01:01:01"},
        {"Ports", "1000-2000"},
        {"Multi Numbers", "1, 2"},
        {"State List", "low, high, !none, !low"},
        {"Elements", "10/element 1, 11/element 2"},
        {"Routes", "192.168.88.1 via 1, 10.0.0.10 via 2"},
        {"Port Counts", "22, 4, 80, 9"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(c.shown, cellText(table, c.column, 0)) << c.column;
    IObject* first = table->model().row(0).object;
    ASSERT_NE(nullptr, first);
    const uint32_t firstId = first->getID();

    // Edit one field of each kind by typing into its box: found beside its
    // title, or by the text it shows.
    struct Edit {
        const char* title;   // or null:
        const char* holding; // the text the box shows
        const char* typed;
        uint32_t key; // the u32 field that carries it, or 0: checked below
        uint32_t sent;
    };
    const Edit edits[] = {
        {"Address", nullptr, "10.1.2.3", 0x11, 0x0302010a},
        {"Service", nullptr, "127.0.0.1:9090", 0x14, 9090},
        {nullptr, "0:7", "5:6", 0x23, 5},
        {nullptr, "00:01:30", "00:02:00", 0x2f, 120},
        {nullptr, "1000-2000", "1500-2500", 0x32, 2500},
        {nullptr, "10..20", "5..15", 0x34, 15},
        {nullptr, "13:05:00", "14:00:00", 0x2e, 50400},
        {nullptr, "Nov/15/2023 01:01:01", "Nov/16/2023 02:00:00", 0x2c, 7200},
        {nullptr, "fd00:1::/64", "fd00:1::/48", 0x19, 48},
        {nullptr, "fe80::1", "fe80::99", 0, 0},
        {nullptr, "02:00:5E:10:00:01", "02:00:00:00:00:09", 0, 0},
        {nullptr, "1,2", "4,5,6", 0, 0},
    };
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        ObjectWindow* form = new ObjectWindow(first, false);
        Reference<ObjectWindow> held(form);
        IMDIPane* frame = form->frame();
        space->add(frame);
        // As tall as the main window allows: the form scrolls below.
        frame->setBounds(nullptr, Rect(10, 10, 770, 530), 0);
        frame->setVisible(true);
        space->activateFrame(form->frame());
        // The frame lays its form out again on a timer of its own.
        pumpFor(500);
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "value-kinds-form-" + std::to_string(dpi) + ".png"));
        if (dpi != 96) {
            form->close();
            pumpPending();
            continue;
        }
        for (const Edit& e : edits) {
            ITextEdit* box = e.title ? editBeside(frame, e.title) : editHolding(frame, e.holding);
            EXPECT_NE(nullptr, box) << (e.title ? e.title : e.holding);
            if (box)
                typeInto(box, e.typed);
        }
        const unsigned long before = asked("80,0")[CMD_SETOBJ];
        form->buttons()->clickButton(FORM_OK);
        pumpPending();
        // A form the device cannot take (a value that does not read back)
        // shows its error box and sends nothing.
        ASSERT_TRUE(pumpUntil([&] { return asked("80,0")[CMD_SETOBJ] == before + 1; }, 10000));
        EXPECT_TRUE(form->commands().hasClosed()) << "OK closes a form whose change the device took";
        const nv::message set = lastAsked("80,0", CMD_SETOBJ);
        EXPECT_EQ(firstId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
        for (const Edit& e : edits) {
            if (e.key) {
                EXPECT_EQ(e.sent, set.getU32(nv::FIELD_U32 | e.key, ~e.sent)) << e.typed;
            }
        }
        EXPECT_EQ(1700092800u, set.getU32(nv::FIELD_U32 | 0x2b, 0)) << "the date of the date and time";
        EXPECT_EQ(5u, set.getU32(nv::FIELD_U32 | 0x33, 0)) << "the low end of the range";
        EXPECT_EQ(6u, set.getU32(nv::FIELD_U32 | 0x24, 0)) << "the pair's second element";
        EXPECT_EQ(1500u, set.getU32(nv::FIELD_U32 | 0x31, 0)) << "the range's low end";
        const nv::addr6 address = set.getAddr6(nv::FIELD_ADDR6 | 0x17, nv::addr6());
        EXPECT_EQ(0xfe, address.bytes[0]);
        EXPECT_EQ(0x99, address.bytes[15]);
        const nv::byte_vector mac = set.getRaw(nv::FIELD_RAW | 0x1a, nv::byte_vector());
        ASSERT_EQ(6u, mac.size());
        EXPECT_EQ(9, mac[5]);
        const vector<uint32_t> numbers = set.getU32Array(nv::FIELD_U32_ARRAY | 0x37);
        ASSERT_EQ(3u, numbers.size());
        EXPECT_EQ(6u, numbers[2]);
        // The device keeps the change: the row shows it.
        EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Address", 0) == "10.1.2.3"; }, 10000))
            << cellText(table, "Address", 0);
    }
    setDPI(96, 96);
    window->getWindow()->destroy();
    pumpPending();
}

// The form windows as the program installs them, over the window manager;
// the fixture's recording hooks come back at the case's end.
class InstalledForms {
public:
    explicit InstalledForms(MDIWorkspace* space) : workspace(space), settings(createMessage())
    {
        initWindowManager(&workspace, settings.get());
        previousMaker = setObjectFormMaker(nullptr);
        previousHooks = setObjectWindowHooks(ObjectWindowHooks());
        installObjectForms();
    }
    ~InstalledForms()
    {
        closeAllWindows();
        pumpPending();
        shutdownWindowManager();
        setObjectFormMaker(previousMaker);
        setObjectWindowHooks(previousHooks);
    }
    // The form windows open now, by title.
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
            out.push_back(text(getWindowManager()->getWindow(i)->getText()));
        return out;
    }
    IWindow* window(const std::string& title)
    {
        for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
            if (text(getWindowManager()->getWindow(i)->getText()) == title)
                return getWindowManager()->getWindow(i);
        return nullptr;
    }

private:
    FakeWorkspace workspace;
    Reference<IMessage> settings;
    ObjectFormMaker previousMaker = nullptr;
    ObjectWindowHooks previousHooks;
};

// The form's button row: the toolbar under the frame that has the button.
IToolbar* formButtons(IWindow* frame, unsigned int button)
{
    for (IToolbar* bar : found<IToolbar>(frame, IToolbar::TYPE_ID))
        if (bar->getButton(button))
            return bar;
    return nullptr;
}

// A double click on a row opens its form. OK on an untouched form sends
// nothing; a new MTU and OK change the row on the device. Insert, a name
// and OK add an interface.
TEST_F(TableWindowPeerTest, ARowsFormChangesItOnTheDeviceAndInsertAddsOne)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    EXPECT_EQ("1500", cellText(table, "MTU", 2));
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto doubleClick = [&](uint32_t row) {
        select(table, row);
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDblClick(0, at);
        pumpPending();
    };

    doubleClick(1);
    ASSERT_EQ(std::vector<std::string>{"Interface <ether2>"}, forms.titles());
    IWindow* untouched = forms.window("Interface <ether2>");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(untouched, "MTU") != nullptr; }, 10000));
    IToolbar* buttons = formButtons(untouched, FORM_OK);
    ASSERT_NE(nullptr, buttons);
    buttons->clickButton(FORM_OK);
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    pumpFor(300);
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]) << "nothing changed, nothing sent";

    const uint32_t thirdId = table->model().row(2).object->getID();
    doubleClick(2);
    ASSERT_EQ(std::vector<std::string>{"Interface <ether3>"}, forms.titles());
    IWindow* frame = forms.window("Interface <ether3>");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000));
    ITextEdit* mtu = editBeside(frame, "MTU");
    EXPECT_EQ("1500", text(mtu->getText()));
    typeInto(mtu, "9000");
    takeScreenshot(frame->getHandle(), "interface-form.png");
    formButtons(frame, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == 1; }, 10000));
    const nv::message set = lastAsked("20,0", CMD_SETOBJ);
    EXPECT_EQ(thirdId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ(9000u, set.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "MTU", 2) == "9000"; }, 10000)) << cellText(table, "MTU", 2);
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";

    // Insert opens a new interface's form; OK adds it.
    press(table, VK_INSERT, false);
    ASSERT_EQ(std::vector<std::string>{"New Interface"}, forms.titles());
    IWindow* fresh = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(fresh, "Name") != nullptr; }, 10000));
    typeInto(editBeside(fresh, "Name"), "ether9");
    typeInto(editBeside(fresh, "MTU"), "1400");
    formButtons(fresh, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 1; }, 10000));
    const nv::message added = lastAsked("20,0", CMD_ADDOBJ);
    EXPECT_EQ("ether9", text(added.getString(nv::FIELD_STRING | 0x10, string())));
    EXPECT_EQ(1400u, added.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 11; }, 10000)) << table->model().rowCount();
    bool shown = false;
    for (uint32_t r = 0; r < table->model().rowCount(); ++r)
        shown = shown || (cellText(table, "Name", r) == "ether9" && cellText(table, "MTU", r) == "1400");
    EXPECT_TRUE(shown) << "the added interface has its row";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    EXPECT_EQ(1ul, asked("20,0")[CMD_SETOBJ]) << "adding sends no change besides";
    window->getWindow()->destroy();
    pumpPending();
}

// The box of this process with the title: whether it shows the text; the
// button (Yes 4, No 8, OK 1) then answers it. False when no such box comes.
bool answerBox(const std::string& title, const std::string& shown, unsigned int button)
{
    HWND handle = nullptr;
    if (!pumpUntil([&] { return (handle = findOwnWindow(nullptr, title.c_str())) != nullptr; }, 10000))
        return false;
    IWindow* box = IWindow::findWindow(handle);
    if (!box)
        return false;
    bool hasText = false;
    IToolbar* bar = nullptr;
    for (IWindow* c = box->getChild(nullptr); c; c = box->getChild(c)) {
        hasText = hasText || text(c->getText()) == shown;
        if (!bar)
            bar = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID));
    }
    if (!bar || !bar->getButton(button) || !bar->getButton(button)->isVisible())
        return false;
    bar->clickButton(button);
    pumpPending();
    return hasText;
}

// The questions of a form with edits, answered both ways against the
// device: Copy and Disable/Enable ask whether to commit first; a row that
// the device drops during an edit asks for a copy, which OK adds. Enable
// on an interface not yet added is refused.
TEST_F(TableWindowPeerTest, AFormsQuestionsAnsweredYesAndNo)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto idOf = [&](uint32_t row) { return table->model().row(row).object->getID(); };
    // Opens the row's form and types a new MTU into it.
    const auto editRow = [&](uint32_t row, const char* mtu) -> IWindow* {
        openObjectWindow(table->model().row(row).object);
        pumpPending();
        const std::string title = text(table->model().row(row).object->getName());
        IWindow* frame = forms.window(title);
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        typeInto(editBeside(frame, "MTU"), mtu);
        return frame;
    };
    const std::string commitTitle = "Request for commit";

    // Copy, No: the copy opens with the device's values; nothing is sent.
    const uint32_t fifthId = idOf(4);
    IWindow* fourth = editRow(3, "9100");
    ASSERT_NE(nullptr, fourth);
    formButtons(fourth, FORM_COPY)->clickButton(FORM_COPY);
    EXPECT_TRUE(answerBox(commitTitle, "Do you want commit all the changes before copying?", 8));
    ASSERT_NE(nullptr, forms.window("New Interface"));
    IWindow* copy = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(copy, "MTU") != nullptr; }, 10000));
    EXPECT_EQ("1500", text(editBeside(copy, "MTU")->getText()));
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]);
    // Its OK adds it right after the copied row.
    formButtons(copy, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 1; }, 10000));
    EXPECT_EQ(fifthId, lastAsked("20,0", CMD_ADDOBJ).getU32(nv::FIELD_U32 | STD_NEXTID, 0)) << "the copy's next id";
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 11; }, 10000));
    EXPECT_EQ("ether4", cellText(table, "Name", 4)) << "the copy stands after its original";

    // Copy, Yes: the edits go to the device first, then the copy carries them.
    formButtons(fourth, FORM_COPY)->clickButton(FORM_COPY);
    EXPECT_TRUE(answerBox(commitTitle, "Do you want commit all the changes before copying?", 4));
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == 1; }, 10000));
    EXPECT_EQ(9100u, lastAsked("20,0", CMD_SETOBJ).getU32(nv::FIELD_U32 | 0x14, 0));
    ASSERT_TRUE(pumpUntil([&] { return forms.window("New Interface") != nullptr; }, 10000));
    copy = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(copy, "MTU") != nullptr; }, 10000));
    EXPECT_EQ("9100", text(editBeside(copy, "MTU")->getText()));
    closeAllWindows();
    pumpPending();

    // Disable with an edit, No: the flag goes without the edit; Enable
    // with an edit, Yes: the edit goes with the flag.
    struct Case {
        uint32_t row;
        unsigned int button;
        const char* question;
        unsigned int answer;
        bool disabled;
        uint32_t mtu; // the device's, or the edit's
    } cases[] = {
        {1, FORM_DISABLE, "Do you want commit all the changes before disabling?", 8, true, 1500},
        {5, FORM_ENABLE, "Do you want commit all the changes before enabling?", 4, false, 9200},
    };
    for (const Case& c : cases) {
        const unsigned long before = asked("20,0")[CMD_SETOBJ];
        const uint32_t id = idOf(c.row);
        IWindow* frame = editRow(c.row, "9200");
        ASSERT_NE(nullptr, frame) << c.row;
        IToolbar* buttons = formButtons(frame, c.button);
        ASSERT_NE(nullptr, buttons) << c.row;
        ASSERT_TRUE(buttons->getButton(c.button)->isVisible()) << c.row;
        buttons->clickButton(c.button);
        EXPECT_TRUE(answerBox(commitTitle, c.question, c.answer)) << c.row;
        ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == before + 1; }, 10000)) << c.row;
        const nv::message set = lastAsked("20,0", CMD_SETOBJ);
        EXPECT_EQ(id, set.getU32(nv::FIELD_U32 | STD_ID, 0)) << c.row;
        EXPECT_EQ(c.disabled, set.getBool(nv::FIELD_BOOL | STD_DISABLED, !c.disabled)) << c.row;
        EXPECT_EQ(c.mtu, set.getU32(nv::FIELD_U32 | 0x14, 0)) << c.row;
        closeAllWindows();
        pumpPending();
    }

    // Enable on an interface not yet added is refused with a message.
    press(table, VK_INSERT, false);
    IWindow* fresh = forms.window("New Interface");
    ASSERT_NE(nullptr, fresh);
    IToolbar* freshButtons = formButtons(fresh, FORM_DISABLE);
    ASSERT_NE(nullptr, freshButtons);
    const unsigned long setsBefore = asked("20,0")[CMD_SETOBJ];
    freshButtons->clickButton(freshButtons->getButton(FORM_DISABLE)->isVisible() ? FORM_DISABLE : FORM_ENABLE);
    EXPECT_TRUE(answerBox("New Interface Error", "Can not enable/disable not added object", 1));
    pumpFor(300);
    EXPECT_EQ(setsBefore, asked("20,0")[CMD_SETOBJ]);
    EXPECT_EQ(1ul, asked("20,0")[CMD_ADDOBJ]);
    closeAllWindows();
    pumpPending();

    // The device drops the row during an edit: Yes makes the form a new
    // object, whose OK adds it with the edit.
    const uint32_t seventhId = idOf(7);
    const std::string seventh = text(table->model().row(7).object->getName());
    IWindow* edited = editRow(7, "9300");
    ASSERT_NE(nullptr, edited);
    ASSERT_EQ("ok", peer.command("drop 20,0 " + std::to_string(seventhId)));
    EXPECT_TRUE(answerBox(seventh + " was removed", "Object was removed. Do you want to make a copy of it?", 4));
    ASSERT_EQ(1u, forms.titles().size()) << "the form stays";
    IWindow* remade = getWindowManager()->getWindow(0);
    formButtons(remade, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 2; }, 10000));
    const nv::message readded = lastAsked("20,0", CMD_ADDOBJ);
    EXPECT_EQ(9300u, readded.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_FALSE(readded.hasU32(nv::FIELD_U32 | STD_ID)) << "a new object has no id yet";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    window->getWindow()->destroy();
    pumpPending();
}

// The label of the title in the frame, found as a user finds it.
IWindow* labelOf(IWindow* top, const std::string& title)
{
    const std::string shown = text(top->getText());
    if (!top->cast(ITextEdit::TYPE_ID) && (shown == title || shown == title + ":"))
        return top;
    for (IWindow* c = top->getChild(nullptr); c; c = top->getChild(c))
        if (IWindow* found = labelOf(c, title))
            return found;
    return nullptr;
}

bool labelShown(IWindow* top, const std::string& title)
{
    IWindow* label = labelOf(top, title);
    return label && label->isShown();
}

// The window's bounds in the frame's terms: the form's views are windows
// without handles of their own, placed in their parents.
Rect boundsIn(IWindow* top, ITextEdit* edit)
{
    if (!edit)
        return Rect();
    Rect r = edit->getBounds();
    for (IWindow* p = edit->getParent(); p && p != top; p = p->getParent()) {
        const Rect b = p->getBounds();
        r = Rect(r.left + b.left, r.top + b.top, r.right + b.left, r.bottom + b.top);
    }
    return r;
}

// The open window of the title's beginning, or null.
IWindow* windowStartingWith(const std::string& start)
{
    for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i) {
        IWindow* w = getWindowManager()->getWindow(i);
        if (text(w->getText()).rfind(start, 0) == 0)
            return w;
    }
    return nullptr;
}

size_t windowsStartingWith(const std::string& start)
{
    size_t n = 0;
    for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
        n += text(getWindowManager()->getWindow(i)->getText()).rfind(start, 0) == 0;
    return n;
}

// The peer's "Form layouts" rows open by a double click into forms with a
// deck chosen by the kind, a group with its own bool, a grid on a tab page
// and a status section that reads the row's own holder. Changing the kind
// swaps the page; OK sends the shown page's values only. The row's comment
// opens in one comment window per object, whose OK sends it.
TEST_F(TableWindowPeerTest, LayoutFormsShowTabsGridGroupDeckAndTheirComment)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Form layouts");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 4; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto doubleClick = [&](uint32_t row) {
        select(table, row);
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDblClick(0, at);
        pumpPending();
    };
    const auto statusReads = [&] {
        std::map<uint32_t, unsigned long> at = asked("81,2");
        return at[CMD_GET] + at[CMD_POLL];
    };

    // Row 1: kind "port", the group open (its bool set on even rows).
    const uint32_t firstId = table->model().row(0).object->getID();
    doubleClick(0);
    ASSERT_EQ(1u, forms.titles().size());
    IWindow* frame = getWindowManager()->getWindow(0);
    frame->setBounds(nullptr, Rect(10, 10, 620, 500), 0);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(frame, "Port") != nullptr; }, 10000));
    pumpFor(500);
    EXPECT_EQ("8080", text(editBeside(frame, "Port")->getText()));
    EXPECT_TRUE(labelShown(frame, "Port"));
    EXPECT_FALSE(labelShown(frame, "Path")) << "the other deck page is hidden";
    EXPECT_TRUE(labelShown(frame, "Low")) << "the open group shows its children";
    // The status section reads the row's holder, keyed by the row's id.
    ASSERT_TRUE(pumpUntil([&] { return statusReads() >= 2; }, 10000)) << "polled while open";
    nv::message read = lastAsked("81,2", CMD_POLL);
    if (read.isEmpty())
        read = lastAsked("81,2", CMD_GET);
    EXPECT_EQ(firstId, read.getU32(nv::FIELD_U32 | STD_ID, 0));

    // Three tab pages below the name and kind: the named deck's, which
    // the group and the status section share, then "Rates" and "Notes".
    // The grid's four cells lie in two columns, row by row.
    std::vector<ITabPane*> tabs = found<ITabPane>(frame, ITabPane::TYPE_ID);
    ASSERT_EQ(1u, tabs.size());
    EXPECT_EQ(3, tabs[0]->getTabCount());
    EXPECT_EQ(0, tabs[0]->getSelected());
    // As a zoom does: the new DPI, the windows told, a new layout. Every
    // label shows its whole text at both.
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        frame->doDpiChange();
        frame->relayout();
        pumpFor(500);
        for (const char* title : {"Name", "Kind", "Port", "Low", "High", "Hits"})
            EXPECT_TRUE(labelShown(frame, title)) << title << " whole at " << dpi;
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "layout-form-" + std::to_string(dpi) + ".png"));
    }
    setDPI(96, 96);
    frame->doDpiChange();
    tabs[0]->select(1);
    frame->relayout();
    pumpFor(500);
    const Rect rx = boundsIn(frame, editBeside(frame, "Rx")), tx = boundsIn(frame, editBeside(frame, "Tx"));
    const Rect rxBurst = boundsIn(frame, editBeside(frame, "Rx Burst"));
    const Rect txBurst = boundsIn(frame, editBeside(frame, "Tx Burst"));
    EXPECT_TRUE(rx.right > rx.left && tx.right > tx.left) << "the grid's cells are laid out";
    EXPECT_EQ(rx.top, tx.top) << "Rx and Tx side by side";
    EXPECT_GT(tx.left, rx.right);
    EXPECT_EQ(rx.left, rxBurst.left) << "the third cell below the first";
    EXPECT_GT(rxBurst.top, rx.top);
    EXPECT_EQ(tx.left, txBurst.left);
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "layout-form-grid.png"));

    // The kind chosen anew swaps the page; OK sends the path, not the port.
    tabs[0]->select(0);
    frame->relayout();
    pumpPending();
    std::vector<IComboBox*> combos = found<IComboBox>(frame, IComboBox::TYPE_ID);
    ASSERT_EQ(1u, combos.size());
    IComboBox* kind = combos[0];
    EXPECT_EQ("port", text(kind->getText()));
    kind->requestFocus();
    pumpPending();
    // The next value with the initial: "path" after "port".
    PostMessageA(kind->getHandle(), WM_CHAR, 'p', 1);
    pumpPending();
    PostMessageA(kind->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    ASSERT_EQ("path", text(kind->getText()));
    ASSERT_TRUE(pumpUntil([&] { return labelShown(frame, "Path"); }, 5000)) << "the path page shows";
    EXPECT_FALSE(labelShown(frame, "Port"));
    typeInto(editBeside(frame, "Path"), "/srv/www");
    takeScreenshot(frame->getHandle(), "layout-form-path.png");
    formButtons(frame, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_SETOBJ] == 1; }, 10000));
    const nv::message set = lastAsked("81,0", CMD_SETOBJ);
    EXPECT_EQ(firstId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ(2u, set.getU32(nv::FIELD_U32 | 0x11, 0));
    EXPECT_EQ("/srv/www", text(set.getString(nv::FIELD_STRING | 0x13, string())));
    EXPECT_FALSE(set.hasU32(nv::FIELD_U32 | 0x12)) << "the hidden page's port is not sent";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    const unsigned long readsAfterClose = statusReads();
    pumpFor(1200);
    EXPECT_EQ(readsAfterClose, statusReads()) << "a closed form polls no more";

    // The comment of row 2: the form's Comment button, twice, gives one
    // window with the device's text; OK sends the new text.
    const uint32_t secondId = table->model().row(1).object->getID();
    doubleClick(1);
    IWindow* second = getWindowManager()->getWindow(0);
    ASSERT_NE(nullptr, second);
    IToolbar* buttons = formButtons(second, FORM_COMMENT);
    ASSERT_NE(nullptr, buttons);
    ASSERT_TRUE(buttons->getButton(FORM_COMMENT)->isVisible());
    buttons->clickButton(FORM_COMMENT);
    pumpPending();
    buttons->clickButton(FORM_COMMENT);
    pumpPending();
    EXPECT_EQ(1u, windowsStartingWith("Comment for ")) << "one comment window per object";
    IWindow* comment = windowStartingWith("Comment for ");
    ASSERT_NE(nullptr, comment);
    EXPECT_EQ("Comment for " + text(table->model().row(1).object->getName()), text(comment->getText()));
    std::vector<ITextEdit*> commentEdits = found<ITextEdit>(comment, ITextEdit::TYPE_ID);
    ASSERT_EQ(1u, commentEdits.size());
    EXPECT_EQ("comment 1", text(commentEdits[0]->getText()));
    typeInto(commentEdits[0], "uplink to the core");
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        comment->relayout();
        pumpFor(300);
        EXPECT_TRUE(takeScreenshot(comment->getHandle(), "comment-window-" + std::to_string(dpi) + ".png"));
    }
    setDPI(96, 96);
    IToolbar* commentButtons = formButtons(comment, 0);
    ASSERT_NE(nullptr, commentButtons);
    commentButtons->clickButton(0);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_SETOBJ] == 2; }, 10000));
    const nv::message commented = lastAsked("81,0", CMD_SETOBJ);
    EXPECT_EQ(secondId, commented.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ("uplink to the core", text(commented.getString(nv::FIELD_STRING | STD_DESCR, string())));
    EXPECT_EQ(0u, windowsStartingWith("Comment for ")) << "OK closes the comment window";
    closeAllWindows();
    pumpPending();

    // A new layout: its status section waits for an id, and its comment
    // stays in memory until the form adds the object with it.
    const unsigned long readsBefore = statusReads();
    press(table, VK_INSERT, false);
    IWindow* fresh = forms.window("New Layout");
    ASSERT_NE(nullptr, fresh);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(fresh, "Name") != nullptr; }, 10000));
    typeInto(editBeside(fresh, "Name"), "layout9");
    formButtons(fresh, FORM_COMMENT)->clickButton(FORM_COMMENT);
    pumpPending();
    IWindow* freshComment = windowStartingWith("Comment for ");
    ASSERT_NE(nullptr, freshComment);
    std::vector<ITextEdit*> freshEdits = found<ITextEdit>(freshComment, ITextEdit::TYPE_ID);
    ASSERT_EQ(1u, freshEdits.size());
    typeInto(freshEdits[0], "spare");
    formButtons(freshComment, 0)->clickButton(0);
    pumpFor(600);
    EXPECT_EQ(2ul, asked("81,0")[CMD_SETOBJ]) << "a comment of an object not added is not sent";
    EXPECT_EQ(0ul, asked("81,0")[CMD_ADDOBJ]);
    EXPECT_EQ(readsBefore, statusReads()) << "no status read before the object has an id";
    formButtons(fresh, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_ADDOBJ] == 1; }, 10000));
    const nv::message added = lastAsked("81,0", CMD_ADDOBJ);
    EXPECT_EQ("layout9", text(added.getString(nv::FIELD_STRING | 0x10, string())));
    EXPECT_EQ("spare", text(added.getString(nv::FIELD_STRING | STD_DESCR, string())));
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 5; }, 10000));
    window->getWindow()->destroy();
    pumpPending();
}

// The items' forms through their launcher entries: "Layout Settings" reads
// its holder on open with its get command, polls it while open and sets
// it on OK; "Layout Reset" only sets, so it never reads, and its OK always
// sends.
TEST_F(TableWindowPeerTest, ItemFormsReadPollAndSetTheirHolders)
{
    InstalledForms forms(space);
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto openItem = [&](const char* title) -> IWindow* {
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            ServiceEntry* entry = serviceAt(i);
            if (!entry->title || std::string(entry->title) != title)
                continue;
            // As the launcher opens it: through the window manager.
            const uint32_t before = getWindowManager()->getWindowCount();
            openWindow(static_cast<IWindowProducer*>(entry), nullptr);
            pumpPending();
            if (getWindowManager()->getWindowCount() != before + 1)
                return nullptr;
            IWindow* frame = getWindowManager()->getWindow(before);
            frame->setBounds(nullptr, Rect(10, 10, 420, 300), 0);
            pumpPending();
            return frame;
        }
        return nullptr;
    };
    const auto reads = [&](const char* path) {
        std::map<uint32_t, unsigned long> at = asked(path);
        return at[CMD_GET] + at[CMD_POLL];
    };

    IWindow* settings = openItem("Layout Settings");
    ASSERT_NE(nullptr, settings);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,1")[CMD_GET] >= 1; }, 10000)) << "a read on open";
    ASSERT_TRUE(pumpUntil([&] { return editBeside(settings, "Limit") != nullptr; }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return text(editBeside(settings, "Limit")->getText()) == "64"; }, 10000));
    EXPECT_EQ("balanced", text(editBeside(settings, "Mode")->getText()));
    const unsigned long first = reads("81,1");
    EXPECT_TRUE(pumpUntil([&] { return reads("81,1") >= first + 2; }, 5000)) << "polled at its period";
    typeInto(editBeside(settings, "Limit"), "128");
    takeScreenshot(settings->getHandle(), "item-form.png");
    formButtons(settings, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,1")[CMD_SET] == 1; }, 10000));
    EXPECT_EQ(128u, lastAsked("81,1", CMD_SET).getU32(nv::FIELD_U32 | 2, 0));
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";

    IWindow* reset = openItem("Layout Reset");
    ASSERT_NE(nullptr, reset);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(reset, "Delay") != nullptr; }, 10000));
    pumpFor(800);
    EXPECT_EQ(0ul, reads("81,3")) << "an item that only sets never reads";
    typeInto(editBeside(reset, "Delay"), "5");
    formButtons(reset, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,3")[CMD_SET] == 1; }, 10000));
    EXPECT_EQ(5u, lastAsked("81,3", CMD_SET).getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ(0ul, reads("81,3"));
}

// The commands of a table over the device's rows: a rows button enabled
// for one or two selected rows sends once per row, and a row's menu entry
// starts its target with the row's name and opens its window.
TEST_F(TableWindowPeerTest, RowCommandsReachTheDeviceForTheRowsChosen)
{
    const uint32_t flush = 16646401u;
    ASSERT_EQ("ok", peer.command("reply 20,0 " + std::to_string(flush) + " " + hexOf(nv::message())));
    ASSERT_EQ(0u, peer.command("fileset tools").rfind("ok", 0));
    ObjectTableWindow* window = open("Command List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();

    // The rows button: enabled for one or two rows, never for none or more.
    IToolbar* bar = pane->getToolbar();
    ASSERT_NE(nullptr, bar);
    unsigned int button = 0;
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 256 && !button; ++id)
        if (IWindow* b = bar->getButton(id))
            if (text(static_cast<ToolbarButton*>(b)->text) == "Flush")
                button = id;
    ASSERT_NE(0u, button);
    struct Step {
        uint32_t row;
        bool shift;
        uint32_t selected;
        bool enabled;
    } steps[] = {{2, false, 1, true}, {4, true, 3, false}, {2, false, 1, true}, {3, true, 2, true}};
    EXPECT_FALSE(bar->getButton(button)->isEnabled()) << "no row selected";
    for (const Step& step : steps) {
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(step.row)) + 3);
        setModifiers(step.shift, false);
        table->onLButtonDown(MK_LBUTTON | (step.shift ? MK_SHIFT : 0), at);
        table->onLButtonUp(step.shift ? MK_SHIFT : 0, at);
        setModifiers(false, false);
        pumpPending();
        ASSERT_EQ(step.selected, table->getSelectionCount());
        EXPECT_EQ(step.enabled, bar->getButton(button)->isEnabled()) << step.selected << " rows";
    }
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    bar->clickButton(button);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[flush] == 2; }, 10000)) << asked("20,0")[flush];
    EXPECT_EQ(table->model().row(3).object->getID(), lastAsked("20,0", flush).getU32(nv::FIELD_U32 | STD_ID, 0))
        << "each row is named in its own request";

    // The row's menu entry: the ping starts with the row's name and its
    // window opens.
    RunWindowMaker previousRun = setRunWindowMaker(RunWindowMaker{});
    TypeWindowOpener previousTypeOpener = setTypeWindowOpener(nullptr);
    ContextOpener previousOpener = contextOpener();
    installRunWindows();
    ContextOpener shown = contextOpener();
    shown.open = openInWorkspace;
    setContextOpener(shown);
    openedIn = space;
    contextOpened.clear();
    select(table, 4);
    const std::string name = cellText(table, "Name", 4);
    const Point onRow(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(4)) + 3);
    MenuScript look;
    runMenu(look, table->getHandle(), [&] { table->onRButtonUp(0, onRow); });
    pumpPending();
    unsigned int entry = 0;
    for (const MenuLine& line : look.seen)
        if (line.text == "Ping Port")
            entry = line.id;
    ASSERT_NE(0u, entry) << "the row's menu offers the entry";
    MenuScript choose;
    choose.choose = entry;
    runMenu(choose, table->getHandle(), [&] { table->onRButtonUp(0, onRow); });
    const uint32_t start = 0xfe000fu;
    EXPECT_TRUE(pumpUntil([&] { return asked("900,1")[start] == 1; }, 10000));
    EXPECT_EQ(name, text(lastAsked("900,1", start).getString(nv::FIELD_STRING | 6, string()))) << "the row's name";
    ASSERT_EQ(1u, contextOpened.size());
    EXPECT_NE(std::string::npos, text(contextOpened[0]->getText()).find("Port Ping"))
        << text(contextOpened[0]->getText());
    contextOpened[0]->destroy();
    pumpPending();
    openedIn = nullptr;
    setContextOpener(previousOpener);
    setRunWindowMaker(previousRun);
    setTypeWindowOpener(previousTypeOpener);
    window->getWindow()->destroy();
    pumpPending();
}

// The id of the toolbar's button with that text; 0 when none.
unsigned int buttonWithText(IToolbar* bar, const std::string& wanted)
{
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; bar && id < IToolbar::FIRST_AUTOMATIC_ID + 256; ++id)
        if (IWindow* b = bar->getButton(id))
            if (text(static_cast<ToolbarButton*>(b)->text) == wanted)
                return id;
    return 0;
}

// A row's form whose MTU sets itself: typing sends nothing, leaving the box
// or Enter sends the value with CMD_SET for the row. Its mode switch keeps
// the mode chosen: the next form of its kind opens in it.
TEST_F(TableWindowPeerTest, AnAutosetFieldSendsWhenLeftAndAModeComesBackWithItsWindow)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Port Settings");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto openRow = [&](uint32_t row) -> IWindow* {
        openObjectWindow(table->model().row(row).object);
        pumpPending();
        IWindow* frame = forms.window(text(table->model().row(row).object->getName()));
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        return frame;
    };

    const uint32_t thirdId = table->model().row(2).object->getID();
    IWindow* frame = openRow(2);
    ASSERT_NE(nullptr, frame);
    ITextEdit* mtu = editBeside(frame, "MTU");
    EXPECT_EQ("1500", text(mtu->getText()));
    struct Step {
        const char* typed;
        bool enter; // else the focus moves on to the name
        uint32_t sent;
    } steps[] = {{"9000", false, 9000}, {"9100", true, 9100}};
    unsigned long sets = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        typeInto(mtu, step.typed);
        pumpFor(300);
        EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "nothing goes while the user types";
        if (step.enter)
            SendMessageA(mtu->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
        else
            editBeside(frame, "Name")->requestFocus();
        pumpPending();
        ++sets;
        ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SET] == sets; }, 10000)) << asked("20,0")[CMD_SET];
        const nv::message set = lastAsked("20,0", CMD_SET);
        EXPECT_EQ(thirdId, set.getU32(nv::FIELD_U32 | STD_ID, 0)) << "the row is named";
        EXPECT_EQ(step.sent, set.getU32(nv::FIELD_U32 | 0x14, 0));
        EXPECT_EQ(std::to_string(step.sent), text(mtu->getText()));
    }
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]) << "the field sets itself, the form sends no change";
    pumpFor(300);
    EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "each value once";

    // Mode 0 shows the button of mode 1; a press moves on; the form of
    // another row opens in the mode chosen, and so does this row's again.
    IToolbar* bar = formButtons(frame, FORM_OK);
    ASSERT_NE(nullptr, bar);
    unsigned int basic = buttonWithText(bar, "Basic"), advanced = buttonWithText(bar, "Advanced");
    ASSERT_NE(0u, basic);
    ASSERT_NE(0u, advanced);
    EXPECT_FALSE(bar->getButton(basic)->isVisible());
    EXPECT_TRUE(bar->getButton(advanced)->isVisible());
    bar->clickButton(advanced);
    pumpPending();
    EXPECT_TRUE(bar->getButton(basic)->isVisible());
    EXPECT_FALSE(bar->getButton(advanced)->isVisible());
    takeScreenshot(frame->getHandle(), "autoset-and-mode.png");
    frame->destroy();
    pumpPending();
    ASSERT_TRUE(forms.titles().empty());
    for (uint32_t row : {5u, 2u}) {
        SCOPED_TRACE(row);
        IWindow* again = openRow(row);
        ASSERT_NE(nullptr, again);
        IToolbar* buttons = formButtons(again, FORM_OK);
        ASSERT_NE(nullptr, buttons);
        basic = buttonWithText(buttons, "Basic");
        advanced = buttonWithText(buttons, "Advanced");
        ASSERT_NE(0u, basic);
        ASSERT_NE(0u, advanced);
        EXPECT_TRUE(buttons->getButton(basic)->isVisible()) << "the mode chosen came back";
        EXPECT_FALSE(buttons->getButton(advanced)->isVisible());
        again->destroy();
        pumpPending();
    }
    window->getWindow()->destroy();
    pumpPending();
}

// What the error boxes would show, in order.
std::vector<std::string> errorsShown;
void recordError(const string& text) { errorsShown.push_back(::text(text)); }

// An autoset value the device refuses: the user sees the device's error and
// the field shows the device's value again. An edit still in the box when
// the form closes is not lost: it goes to the device as when the user
// leaves the box, and a refusal that comes after the form closed is still
// shown, with no form left to put back.
TEST_F(TableWindowPeerTest, AnAutosetTheDeviceRefusesGoesBackAndAnEditLeftByClosingIsSent)
{
    InstalledForms forms(space);
    errorsShown.clear();
    ShowErrorHook previousErrors = setShowErrorHook(recordError);
    ObjectTableWindow* window = open("Port Settings");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    IObject* row = table->model().row(3).object;
    const uint32_t rowId = row->getID();
    const auto openForm = [&]() -> IWindow* {
        openObjectWindow(row);
        pumpPending();
        IWindow* frame = forms.window(text(row->getName()));
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        return frame;
    };
    // A rule answers every CMD_SET, before the device's tables.
    const std::string refuse = "rule " + std::to_string(CMD_SET) + " 2 4 value out of range";
    const std::string accept = "rule " + std::to_string(CMD_SET) + " 1 0";
    unsigned long sets = 0;
    const auto sent = [&](uint32_t value) {
        ++sets;
        if (!pumpUntil([&] { return asked("20,0")[CMD_SET] == sets; }, 10000))
            return false;
        const nv::message set = lastAsked("20,0", CMD_SET);
        return set.getU32(nv::FIELD_U32 | STD_ID, 0) == rowId && set.getU32(nv::FIELD_U32 | 0x14, 0) == value;
    };

    // Refused: the error is shown and the box goes back to the device's value.
    IWindow* frame = openForm();
    ASSERT_NE(nullptr, frame);
    ITextEdit* mtu = editBeside(frame, "MTU");
    const std::string deviceValue = text(mtu->getText());
    ASSERT_EQ(0u, peer.command(refuse).rfind("ok", 0));
    typeInto(mtu, "9999");
    SendMessageA(mtu->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    ASSERT_TRUE(sent(9999));
    ASSERT_TRUE(pumpUntil([&] { return !errorsShown.empty(); }, 10000)) << "the refusal is shown";
    EXPECT_EQ("MTU Error - value out of range (4)", errorsShown.back());
    EXPECT_TRUE(pumpUntil([&] { return text(mtu->getText()) == deviceValue; }, 10000)) << text(mtu->getText());
    takeScreenshot(frame->getHandle(), "autoset-refused.png");

    // Accepted, with the form closed while the edit is still in the box.
    ASSERT_EQ(0u, peer.command(accept).rfind("ok", 0));
    typeInto(mtu, "9200");
    pumpPending();
    ASSERT_TRUE(mtu->hasFocus());
    frame->destroy();
    pumpPending();
    ASSERT_TRUE(forms.titles().empty());
    EXPECT_TRUE(sent(9200)) << "the edit the form held when it closed";

    // Refused after the form closed: shown, and nothing is left to put back.
    const size_t shown = errorsShown.size();
    frame = openForm();
    ASSERT_NE(nullptr, frame);
    mtu = editBeside(frame, "MTU");
    ASSERT_EQ(0u, peer.command(refuse).rfind("ok", 0));
    typeInto(mtu, "9300");
    pumpPending();
    frame->destroy();
    pumpPending();
    EXPECT_TRUE(sent(9300));
    EXPECT_TRUE(pumpUntil([&] { return errorsShown.size() == shown + 1; }, 10000)) << errorsShown.size();
    pumpFor(300);
    EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "each value once";
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]);
    setShowErrorHook(previousErrors);
    window->getWindow()->destroy();
    pumpPending();
}

// A press and release of the left button at a point of the window's native
// host (a lightweight window's bounds are in its host's coordinates).
void clickAt(IWindow* window, const Point& at)
{
    PostMessageA(window->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(window->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pumpPending();
}

void clickBox(CheckBox* box)
{
    const Rect b = box->getClientAreaBounds();
    clickAt(box, Point(b.left + 3, b.top + b.height() / 2));
}

// The form's rows: the field pane that holds the window.
IWindow* formRowsOf(IWindow* window)
{
    for (IWindow* w = window ? window->getParent() : nullptr; w; w = w->getParent())
        if (w->cast(TYPE_ID_FIELD_PANE))
            return w;
    return nullptr;
}

// Whether the window and each of its parents up to the form's rows have a
// place: a row out of view keeps its children's last bounds.
bool placedIn(IWindow* window, IWindow* rows)
{
    for (IWindow* w = window; w && w != rows; w = w->getParent())
        if (w->getBounds().isEmpty())
            return false;
    return true;
}

// Turns the wheel a notch at a time over the form's label column, as a user
// scrolls down to a field, until the window has a place in the form; false
// when it never gets one.
bool wheelUntilShown(IWindow* window)
{
    IWindow* rows = formRowsOf(window);
    if (!rows)
        return false;
    for (int notch = 0; notch < 200 && !placedIn(window, rows); ++notch) {
        const Rect r = rows->getBounds();
        POINT at = {r.left + 2, r.top + r.height() / 2};
        // The pointer moves there first: a button it left lets it go.
        PostMessageA(rows->getHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        ClientToScreen(rows->getHandle(), &at);
        PostMessageA(rows->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                     MAKELPARAM(at.x, at.y));
        pumpPending();
    }
    return placedIn(window, rows);
}

// A click in the middle of band i of a strip of small buttons.
void clickBand(CompactButtons* buttons, int band)
{
    const Rect b = buttons->bandRect(band);
    clickAt(buttons, Point(b.left + b.width() / 2, b.top + b.height() / 2));
}

// The u32 array's values in ascending order.
std::vector<uint32_t> sortedArray(const nv::message& m, uint32_t key)
{
    const vector<uint32_t> held = m.getU32Array(nv::FIELD_U32_ARRAY | key);
    std::vector<uint32_t> out(held.begin(), held.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The kinds whose editor is no plain text box, edited through their
// controls as a user does: the enumeration's drop-down by its first
// letter, the union's combo by typing, a flag's check box, the list's add
// button and its new entry, and the "Not" box of a negatable entry. OK
// sends them in one change.
TEST_F(TableWindowPeerTest, ValueKindsFormTakesChoicesFlagsListsAndNegationsThroughTheirControls)
{
    ObjectTableWindow* window = open("Value kinds");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getPane(0)->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 3; }, 20000)) << table->model().rowCount();
    IObject* first = table->model().row(0).object;
    ASSERT_NE(nullptr, first);
    ASSERT_EQ("low", cellText(table, "Level", 0));
    ASSERT_EQ("medium", cellText(table, "Either", 0));
    ASSERT_EQ("1, 2", cellText(table, "Multi Numbers", 0));
    ASSERT_EQ("low, high, !none, !low", cellText(table, "State List", 0));
    // The address and port offers its port as a filter of its own, without
    // a column; the file marker adds no column and hands the table on.
    const Column* port = nullptr;
    bool filesColumn = false;
    for (uint32_t c = 0; c < table->model().columnCount(); ++c) {
        Column* column = table->model().column(c);
        if (text(column->name) == "Service/Port" || text(column->title) == "Service/Port")
            port = column;
        filesColumn = filesColumn || text(column->name) == "Files" || text(column->title) == "Files";
    }
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(nullptr, port->data.get());
    EXPECT_NE(nullptr, port->filter.get());
    EXPECT_FALSE(filesColumn);
    EXPECT_TRUE(quiet.contains("file list")) << quiet.text();

    ObjectWindow* form = new ObjectWindow(first, false);
    Reference<ObjectWindow> held(form);
    IMDIPane* frame = form->frame();
    space->add(frame);
    frame->setBounds(nullptr, Rect(10, 10, 770, 530), 0);
    frame->setVisible(true);
    space->activateFrame(frame);
    pumpFor(500);
    IObjectViews* views = form->views();
    ASSERT_NE(nullptr, views);
    // Each kind's view, as the slot makes it for this descriptor.
    EnumView* level = static_cast<EnumView*>(views->find("Level"));
    ComboView* either = static_cast<ComboView*>(views->find("Either"));
    SmallSetView* flags = static_cast<SmallSetView*>(views->find("Flags"));
    MultiView* numbers = static_cast<MultiView*>(views->find("Multi Numbers"));
    MultiView* states = static_cast<MultiView*>(views->find("State List"));
    ASSERT_TRUE(level && either && flags && numbers && states);

    // The number table: a framed table of its words' rows, two numbers each.
    IView* counts = views->find("Port Counts");
    ASSERT_NE(nullptr, counts);
    IFramedPane* countsFrame = static_cast<IFramedPane*>(counts->cast(TYPE_ID_FRAMED_PANE));
    TablePane* countsPane = static_cast<TablePane*>(counts->cast(TYPE_ID_TABLE_PANE));
    ASSERT_TRUE(countsFrame && countsPane);
    EXPECT_EQ("Port Counts", text(countsFrame->getText()));
    ITable* countsTable = countsPane->getTable();
    ASSERT_EQ(2u, countsTable->model().rowCount());
    EXPECT_EQ("22", cellText(countsTable, "Port", 0));
    EXPECT_EQ("4", cellText(countsTable, "Count", 0));
    EXPECT_EQ("80", cellText(countsTable, "Port", 1));
    EXPECT_EQ("9", cellText(countsTable, "Count", 1));

    // The drop-down: the first letter picks "high", Enter closes the list.
    IComboBox* levelBox = level->getComboBox();
    ASSERT_NE(nullptr, levelBox);
    EXPECT_EQ("low", text(levelBox->getText()));
    levelBox->requestFocus();
    pumpPending();
    PostMessageA(levelBox->getHandle(), WM_CHAR, 'h', 1);
    pumpPending();
    PostMessageA(levelBox->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    EXPECT_FALSE(levelBox->isDroppedDown());
    EXPECT_EQ("high", text(levelBox->getText()));

    // The union: a number is the count alternative, not a level.
    IComboBox* eitherBox = either->getComboBox();
    ASSERT_NE(nullptr, eitherBox);
    ASSERT_NE(nullptr, eitherBox->getEditor());
    EXPECT_EQ("medium", text(eitherBox->getEditor()->getText()));
    typeInto(eitherBox->getEditor(), "42");

    // The set: a box per value, "none" and "low" checked; "medium" is added.
    ASSERT_EQ(4u, flags->boxCount());
    std::vector<bool> checked;
    for (uint32_t i = 0; i < flags->boxCount(); ++i)
        checked.push_back(flags->box(i)->isChecked());
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), checked);
    clickBox(flags->box(2));
    EXPECT_TRUE(flags->box(2)->isChecked());

    // The list, further down the form: the wheel brings it into view, and
    // the first entry's add button makes a new entry after it to type in.
    ASSERT_EQ(2u, numbers->entryCount());
    CompactButtons* firstButtons = numbers->entryButtons(0);
    ASSERT_NE(nullptr, firstButtons);
    ASSERT_TRUE(wheelUntilShown(firstButtons)) << "the list never came into view";
    clickBand(firstButtons, 1);
    ASSERT_EQ(3u, numbers->entryCount());
    ITextEdit* added = firstEdit(numbers->entryRow(1));
    ASSERT_NE(nullptr, added);
    typeInto(added, "3");

    // The negatable list: the first entry, "low", becomes "not low".
    ASSERT_EQ(4u, states->entryCount());
    TristateView* firstState = static_cast<TristateView*>(states->entryView(0));
    ASSERT_NE(nullptr, firstState->getCheckBox());
    EXPECT_FALSE(firstState->getCheckBox()->isChecked());
    // Below the fold: the wheel brings the box into view and a click checks it.
    CheckBox* negate = firstState->getCheckBox();
    ASSERT_TRUE(wheelUntilShown(negate)) << "the box never came into view";
    clickBox(negate);
    EXPECT_TRUE(negate->isChecked());
    // Every other value goes back as the device sent it.
    string errorTitle, errorText;
    EXPECT_TRUE(views->validate(errorTitle, errorText)) << text(errorTitle) << ": " << text(errorText);
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "value-kinds-controls.png"));

    const unsigned long before = asked("80,0")[CMD_SETOBJ];
    form->buttons()->clickButton(FORM_OK);
    pumpPending();
    ASSERT_TRUE(pumpUntil([&] { return asked("80,0")[CMD_SETOBJ] == before + 1; }, 10000));
    const nv::message set = lastAsked("80,0", CMD_SETOBJ);
    EXPECT_EQ(3u, set.getU32(nv::FIELD_U32 | 0x1d, 0)) << "the level";
    EXPECT_EQ(6u, set.getU32(nv::FIELD_U32 | 0x20, 0)) << "the union's selector of the count";
    EXPECT_EQ(42u, set.getU32(nv::FIELD_U32 | 0x22, 0)) << "the union's count";
    EXPECT_EQ(7u, set.getU32(nv::FIELD_U32 | 0x1e, 0)) << "the set's bits";
    EXPECT_EQ(8u, set.getU32(nv::FIELD_U32 | 0x1f, 0)) << "the set's cleared bits";
    const vector<uint32_t> listed = set.getU32Array(nv::FIELD_U32_ARRAY | 0x39);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 2}), std::vector<uint32_t>(listed.begin(), listed.end()));
    EXPECT_EQ((std::vector<uint32_t>{3}), sortedArray(set, 0x4a)) << "the plain states";
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), sortedArray(set, 0x4b)) << "the negated states";
    // The device keeps the change: the row shows it.
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Level", 0) == "high"; }, 10000)) << cellText(table, "Level", 0);
    EXPECT_EQ("42", cellText(table, "Either", 0));
    EXPECT_EQ("1, 3, 2", cellText(table, "Multi Numbers", 0));
    window->getWindow()->destroy();
    pumpPending();
}

} // namespace
