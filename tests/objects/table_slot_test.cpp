// The embedded table of a form: its map and detail types, the refusal of a
// table without a path, the detail area that follows the selected row and
// that row's changes only, and the view's show and hide counts. Under
// Windows the table window is real: rows are clicked as the user does.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message_fields.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/table_detail.h"
#include "gen/slots/table_slot.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"
#ifdef _WIN32
#include "gen/form/object_pane.h"
#include "gen/table_window/table_pane.h"
#include "kwt/gdi/dpi.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_model.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"
#endif

namespace {

const uint32_t ROW_NAME = 1;   // string
const uint32_t ROW_MTU = 2;    // u32
const uint32_t OWNER_NAME = 9; // string of the form's own object

nv::message row(const char* name, uint32_t mtu)
{
    nv::message m;
    m.set(nv::string_id(ROW_NAME), string(name));
    m.set(nv::u32_id(ROW_MTU), mtu);
    return m;
}

#ifdef _WIN32
bool windowShown(IWindow* w) { return w->isVisible(); }
#else
bool windowShown(IWindow*) { return false; }
#endif

// Counts the changes a detail's views hear of.
struct Told : EventListener {
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

// A form's pane that keeps the names of its views and the objects set.
struct RecordingPane : IObjectPane {
    void addView(const char* name, IView* view, const string&) override
    {
        names.push_back(name ? name : "");
        views.push_back(view);
    }
    void addPersistent(void*) override {}
    IObject* setObject(IObject* object) override
    {
        IObject* before = current;
        current = object;
        objects.push_back(object);
        return before;
    }
    IObject* current = nullptr;
    std::vector<std::string> names;
    std::vector<IView*> views;
    std::vector<IObject*> objects;
};

const char* TABLE_NODE = "{type:'table', name:'t', path:[60,1],"
                         " c:[{type:'string', name:'name', id:'s1'}, {type:'integer', name:'mtu', id:'u2'}],"
                         " views:[{type:'string', name:'dname', id:'s1'}, {type:'integer', name:'dmtu', id:'u2'}]}";

class TableSlotTest : public MapTest {
protected:
    // An owner type whose table slot is the descriptor given.
    STable* build(const char* tableNode)
    {
        std::string list = std::string("[{type:'string', name:'name', id:'s9'},") + tableNode + "]";
        descriptor.reset(new Descriptor(list.c_str()));
        owner = cmap("Owner");
        owner->path(40, 2);
        owner->readSlotList(descriptor->root());
        EXPECT_TRUE(owner->realize());
        return static_cast<STable*>(owner->slot("t"));
    }
    void fillRows()
    {
        peer::Table& t = device->tables.make(peer::Path{60, 1}, false);
        t.objects.push_back(row("ether1", 1500));
        t.objects.back().set(nv::u32_id(STD_ID), 1u);
        t.objects.push_back(row("ether2", 9000));
        t.objects.back().set(nv::u32_id(STD_ID), 2u);
        t.nextId = 3;
    }
    void settle()
    {
        while (device->pump() > 0) {
        }
    }
    void change(uint32_t id, const char* name, uint32_t mtu)
    {
        std::vector<nv::message> out;
        ASSERT_TRUE(device->tables.change({60, 1}, id, row(name, mtu), out));
        device->deliver(out);
        settle();
    }
    std::string detailText(GenericObject* detail, const char* slotName)
    {
        Slot* s = table->detailType()->slot(slotName);
        return s ? text(s->toString(detail)) : "<no slot>";
    }
    void TearDown() override
    {
        device->pump();
        if (owner) {
            owner->release();
            delete owner;
        }
        MapTest::TearDown();
    }
    std::unique_ptr<Descriptor> descriptor;
    CMap* owner = nullptr;
    STable* table = nullptr;
};

// Only a table with a path is used; one without is refused with a line and
// the rest of the form stays.
TEST_F(TableSlotTest, ATableWithoutAPathIsRefusedWithALine)
{
    struct Case {
        const char* node;
        bool usable;
        const char* line;
    } cases[] = {
        {TABLE_NODE, true, nullptr},
        {"{type:'table', name:'t', c:[{type:'string', name:'name', id:'s1'}]}", false, "table <t> has no path"},
        {"{type:'table', name:'t', path:[], c:[{type:'string', name:'name', id:'s1'}]}", false,
         "table <t> has no path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        LogCapture log;
        const unsigned int before = refusedDescriptorCount();
        table = build(c.node);
        ASSERT_NE(nullptr, table);
        EXPECT_EQ(c.usable, table->usable());
        EXPECT_EQ(before + (c.usable ? 0 : 1), refusedDescriptorCount());
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << log.text();
        }
        {
            Reference<GenericObject> record(owner->create());
            RecordingPane pane;
            Skin skin;
            Views views(static_cast<uint32_t>(owner->getSlots().size()));
            IView* view = table->addView(&skin, &pane, record.get(), false, views);
            EXPECT_EQ(c.usable, view != nullptr);
            if (c.usable) {
                EXPECT_EQ((std::vector<std::string>{"t", "dname", "dmtu"}), pane.names)
                    << "the table's row, then the detail's views";
                ASSERT_EQ(2u, pane.objects.size());
                TableDetail* core = static_cast<TableDetail*>(view->cast(TableDetail::TYPE_ID));
                ASSERT_NE(nullptr, core);
                EXPECT_EQ(core->detail(), pane.objects[0]) << "the detail views belong to the detail object";
                EXPECT_EQ(nullptr, pane.objects[1]);
                const uint32_t* path = table->detailType()->getPath();
                ASSERT_NE(nullptr, path);
                EXPECT_EQ((std::vector<uint32_t>{60, 1, 0xFFFFFFFFu}), std::vector<uint32_t>(path, path + 3))
                    << "the detail takes the list's path";
                EXPECT_TRUE(table->listType()->isReadOnlyType());
            }
        }
        owner->release();
        delete owner;
        owner = nullptr;
    }
}

// The detail copies the selected row, and hears of the changes of that row
// only; no row unpacks an empty message, which leaves plain values alone.
TEST_F(TableSlotTest, TheDetailFollowsTheSelectedRowAndItsChangesOnly)
{
    fillRows();
    table = build(TABLE_NODE);
    ASSERT_TRUE(table && table->usable());
    Reference<ObjectMap> rows(table->listType()->createContainer());
    rows->release();
    rows->subscribe(true);
    settle();
    ASSERT_NE(nullptr, rows->findObject(1));

    Reference<TableDetail> core(new TableDetail(rows.get(), table->detailType()));
    Reference<Told> told(new Told());
    core->detailOwner()->addListener(core->detail(), told.get());
    struct Step {
        const char* what;
        int select; // row id, 0 none, -1 a device change instead
        uint32_t changed;
        const char* name;
        uint32_t mtu;
        const char* detailName;
        const char* detailMtu;
        int reloads; // -1: the map may tell the watched row of a reload
    } steps[] = {
        {"select A", 1, 0, nullptr, 0, "ether1", "1500", 1},
        {"select B", 2, 0, nullptr, 0, "ether2", "9000", 1},
        {"A changes: not watched", -1, 1, "wan", 1400, "ether2", "9000", -1},
        {"B changes: reloaded", -1, 2, "lan", 1480, "lan", "1480", 1},
        {"select A again", 1, 0, nullptr, 0, "wan", "1400", 1},
        {"no row", 0, 0, nullptr, 0, "wan", "1400", 1},
        {"A changes after the selection left it", -1, 1, "wan2", 1300, "wan", "1400", -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        told->count = 0;
        if (s.select >= 0)
            core->select(s.select > 0, static_cast<uint32_t>(s.select));
        else
            change(s.changed, s.name, s.mtu);
        EXPECT_EQ(s.detailName, detailText(core->detail(), "dname"));
        EXPECT_EQ(s.detailMtu, detailText(core->detail(), "dmtu"));
        if (s.reloads >= 0) {
            EXPECT_EQ(s.reloads, told->count);
        }
        EXPECT_EQ(s.select > 0 ? rows->findObject(static_cast<uint32_t>(s.select)) : nullptr,
                  s.select >= 0 ? core->watched() : nullptr)
            << "the selected row is watched";
    }
    // A selection of an id the map lacks watches nothing.
    core->select(true, 77);
    EXPECT_EQ(nullptr, core->watched());
    core->select(true, 2);
    core->end();
    told->count = 0;
    change(2, "gone", 1);
    EXPECT_EQ(0, told->count) << "an ended detail hears nothing";
    core->detailOwner()->removeListener(core->detail(), told.get());
    core = nullptr;
    rows->shutdown();
}

// Hides and shows are counted: two hides need two shows; every one reaches
// the detail views at once. The view is never modified, never invalid and
// takes no part in enabling.
TEST_F(TableSlotTest, HideAndShowAreCountedAndReachTheDetailViews)
{
    table = build(TABLE_NODE);
    ASSERT_TRUE(table && table->usable());
    Reference<GenericObject> record(owner->create());
    Skin skin;
#ifdef _WIN32
    fillRows();
    Reference<Board> board = showBoard();
    {
        ObjectPane form(nullptr, PANE_FORM, true);
        place(board.get(), form.window(), Rect(0, 0, 420, 420));
        form.setObject(record.get());
        Views views(static_cast<uint32_t>(owner->getSlots().size()));
        IView* view = table->addView(&skin, &form, record.get(), false, views);
        ASSERT_NE(nullptr, view);
        TableDetail* core = static_cast<TableDetail*>(view->cast(TableDetail::TYPE_ID));
        ASSERT_NE(nullptr, core);
        IView* dname = form.findView(core->detail(), "dname");
        ASSERT_NE(nullptr, dname);
        // Laid out again with the table in it.
        place(board.get(), form.window(), Rect(0, 0, 440, 440));
        TablePane* pane = static_cast<TablePane*>(view->cast(TYPE_ID_TABLE_PANE));
        ASSERT_NE(nullptr, pane) << "the table window is made with the form";
        settle();
        pumpPending();
        settle();
        ITable* grid = pane->getTable();
        ASSERT_EQ(2u, grid->model().rowCount());
        // A click on a row, as the user selects it.
        auto click = [&](uint32_t r) {
            const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(grid->model().rowTop(r)) + 3);
            grid->onLButtonDown(MK_LBUTTON, at);
            grid->onLButtonUp(0, at);
            pumpPending();
        };
        for (uint32_t r = 0; r < 2; ++r) {
            click(r);
            vector<uint32_t> ids;
            grid->getSelectedIds(ids);
            ASSERT_EQ(1u, ids.size());
            const IObject* selected = core->watched();
            ASSERT_NE(nullptr, selected);
            EXPECT_EQ(ids[0], const_cast<IObject*>(selected)->getID());
            EXPECT_EQ(ids[0] == 1 ? "ether1" : "ether2", detailText(core->detail(), "dname"));
        }
        // The device changes the selected row: the detail follows.
        const uint32_t selectedId = core->watched()->getID();
        change(selectedId, "renamed", 1234);
        pumpPending();
        EXPECT_EQ("renamed", detailText(core->detail(), "dname"));
        takeScreenshot(board->getHandle(), "form-embedded-table.png");
        IWindow* tableWindow = view->createTitle();
        ASSERT_NE(nullptr, tableWindow);
#else
    {
        RecordingPane form;
        Views views(static_cast<uint32_t>(owner->getSlots().size()));
        IView* view = table->addView(&skin, &form, record.get(), false, views);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(nullptr, view->createTitle()) << "no window where windows are not built";
        IView* dname = nullptr;
        IWindow* tableWindow = nullptr;
#endif
        EXPECT_EQ(nullptr, view->createEditor(nullptr)) << "a full-width row";
        EXPECT_FALSE(view->isModified());
        EXPECT_TRUE(view->isValid());
        view->disable();
        EXPECT_FALSE(view->isEnabled()) << "never takes part in validation";
        if (dname) {
            EXPECT_TRUE(dname->isEnabled()) << "disabling the table leaves its detail enabled";
        }
        view->hide();
        view->hide();
        EXPECT_FALSE(view->isVisible());
        if (dname) {
            EXPECT_FALSE(dname->isVisible()) << "each hide reaches the detail views";
            EXPECT_FALSE(windowShown(tableWindow));
        }
        view->show();
        EXPECT_FALSE(view->isVisible()) << "two hides need two shows";
        if (tableWindow) {
            EXPECT_FALSE(windowShown(tableWindow));
        }
        view->show();
        EXPECT_TRUE(view->isVisible());
        if (dname) {
            EXPECT_TRUE(dname->isVisible());
            EXPECT_TRUE(windowShown(tableWindow));
        }
    }
#ifdef _WIN32
    clearBoard(board.get());
    pumpPending();
#endif
    record = nullptr;
}

} // namespace
