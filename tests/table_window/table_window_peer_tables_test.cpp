// The device's tables in table windows against the device peer: rows,
// drags, the filter bar, and the status bars that poll the device.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/table_window/table_window_peer_fixture.h"

namespace {

using namespace table_window;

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

} // namespace
