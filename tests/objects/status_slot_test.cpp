// The status sub-object of an object against the in-process device: polled
// at its own path while the form is open, or taken from the status table by
// the owner's id; timers are fired by the test, never waited for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/object_holder.h"
#include "api/form/sub_object_polls.h"
#include "foundation/jsnode.h"
#include "foundation/message_fields.h"
#include "gen/slots/poll_keys.h"
#include "gen/slots/status_slot.h"
#include "gen/type/cmap.h"
#include "gen/type/generic_object.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"
#include "tests/objects/recording_table_pane.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/support/std_text.h"

namespace {

const uint32_t LOAD_FIELD = 3;

#ifdef _WIN32
#endif

// A form's pane: the views it is given by name, the sub-objects it is asked
// to poll (through the same core the form uses) and the objects set.
struct StatusPane : IObjectPane {
    explicit StatusPane(IObject* main) : polls(main), current(main) {}
    void addView(const char* name, IView*, const string&) override { names.push_back(name ? name : ""); }
    void addPersistent(void*) override {}
    IObject* setObject(IObject* o) override
    {
        IObject* before = current;
        current = o;
        return before;
    }
    IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t command, uint32_t pollMs) override
    {
        commands.push_back(command);
        periods.push_back(pollMs);
        polls.add(sub, path, command, pollMs);
        // The form's views listen to the sub-object, which starts the polls.
        if (IObjectOwner* holder = sub->getOwner())
            holder->addListener(sub, changes.get());
        return setObject(sub);
    }
    Reference<MapEventRecorder> changes{new MapEventRecorder()};
    SubObjectPolls polls;
    IObject* current;
    std::vector<std::string> names;
    std::vector<uint32_t> commands, periods;
};

nv::message loadMessage(uint32_t load, uint32_t id = 0xFFFFFFFFu)
{
    nv::message m;
    m.set(nv::u32_id(LOAD_FIELD), load);
    if (id != 0xFFFFFFFFu)
        m.set(nv::u32_id(STD_ID), id);
    return m;
}

class StatusSlotTest : public MapTest {
protected:
    // An owner type at [40, 2] whose status slot is the descriptor given.
    SStatus* build(const char* statusNode)
    {
        std::string list = std::string("[{type:'string', name:'name', id:'s1'},") + statusNode + "]";
        descriptor.reset(new Descriptor(list.c_str()));
        owner = cmap("Owner");
        owner->path(40, 2);
        owner->readSlotList(descriptor->root());
        EXPECT_TRUE(owner->realize());
        return static_cast<SStatus*>(owner->slot("st"));
    }
    void TearDown() override
    {
        device->pump();
        record = nullptr;
        if (owner) {
            owner->release();
            delete owner;
        }
        MapTest::TearDown();
    }
    uint32_t loadOf(IObject* sub)
    {
        GenericObject* o = static_cast<GenericObject*>(sub);
        Slot* load = static_cast<CType*>(o->getCType())->slot("load");
        return *reinterpret_cast<uint32_t*>(o->bytes() + load->offset);
    }
    std::unique_ptr<Descriptor> descriptor;
    CMap* owner = nullptr;
    Reference<GenericObject> record;
};

// Without a status table a new object gets an empty sub-object of its own,
// read at once and then polled with the command at the period asked (2000
// ms unless "autorefresh" says otherwise); each poll brings the device's
// values.
TEST_F(StatusSlotTest, ANewObjectsOwnSubObjectIsFilledByPolling)
{
    struct Case {
        const char* node;
        uint32_t period;
    } cases[] = {
        {"{type:'status', name:'st', path:[50,1], autorefresh:100, c:[{type:'integer', name:'load', id:'u3'}]}", 100},
        {"{type:'status', name:'st', path:[50,1], c:[{type:'integer', name:'load', id:'u3'}]}", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        peer::Table& t = device->tables.make(peer::Path{50, 1}, true);
        t.object = loadMessage(42);
        SStatus* status = build(c.node);
        ASSERT_NE(nullptr, status);
        record = owner->create();
        {
            StatusPane pane(record.get());
            Skin skin;
            Views views(static_cast<uint32_t>(owner->getSlots().size()));
            EXPECT_EQ(nullptr, status->addView(&skin, &pane, record.get(), false, views));
            EXPECT_EQ(std::vector<std::string>{"load"}, pane.names) << "the status type's slots fill the form";
            EXPECT_EQ(record.get(), pane.current) << "views after the status belong to the owner again";
            ASSERT_EQ(std::vector<uint32_t>{CMD_POLL}, pane.commands);
            EXPECT_EQ(std::vector<uint32_t>{c.period}, pane.periods);
            IObject* sub = static_cast<IObject*>(status->remap(record.get()));
            ASSERT_NE(nullptr, sub);
            EXPECT_EQ(sub, status->remap(record.get())) << "the record keeps its sub-object";

            device->pump();
            EXPECT_EQ(42u, loadOf(sub));
            EXPECT_EQ(1u, device->sentOf(CMD_POLL).size());
            EXPECT_EQ(1, host.count(c.period));
            for (uint32_t load : {43u, 44u}) {
                t.object = loadMessage(load);
                EXPECT_TRUE(host.fireOldest(c.period));
                device->pump();
                EXPECT_EQ(load, loadOf(sub));
            }
            EXPECT_EQ(3u, device->sentOf(CMD_POLL).size());

            // The form closes with a poll on its way: no timer is left, and
            // the late reply changes nothing.
            t.object = loadMessage(99);
            EXPECT_TRUE(host.fireOldest(c.period));
            pane.polls.end();
            device->pump();
            EXPECT_EQ(44u, loadOf(sub));
            EXPECT_EQ(0, host.count(c.period));
            EXPECT_EQ(0, host.fireNow());
        }

        device->sent.clear();
        record = nullptr;
        owner->release();
        delete owner;
        owner = nullptr;
        device->tables = peer::DeviceTables();
    }
}

// With "cmdgetall" an object with an id takes the status table's object of
// its id; with "autorefresh" 0 that object is fetched once. A new object
// (no id yet) still gets one of its own.
TEST_F(StatusSlotTest, WithAStatusTableTheOwnersIdPicksItsObject)
{
    peer::Table& t = device->tables.make(peer::Path{51, 1}, false);
    t.objects.push_back(loadMessage(9, 7));
    t.objects.push_back(loadMessage(10, 8));
    t.nextId = 9;
    SStatus* status = build("{type:'status', name:'st', path:[51,1], cmdgetall:0xfe0004, autorefresh:0,"
                            "c:[{type:'integer', name:'load', id:'u3'}]}");
    ASSERT_NE(nullptr, status);
    record = owner->create();
    record->setID(8);
    StatusPane pane(record.get());
    Skin skin;
    Views views(static_cast<uint32_t>(owner->getSlots().size()));
    status->addView(&skin, &pane, record.get(), false, views);
    EXPECT_TRUE(pane.commands.empty()) << "the table keeps its object: nothing polls it";
    IObject* sub = static_cast<IObject*>(status->remap(record.get()));
    ASSERT_NE(nullptr, sub);
    EXPECT_EQ(8u, sub->getID());
    device->pump();
    EXPECT_EQ(10u, loadOf(sub));
    EXPECT_EQ(1u, device->sentOf(CMD_GETOBJ).size()) << "fetched once";
    EXPECT_EQ(sub, status->remap(record.get()));

    Reference<GenericObject> fresh(owner->create());
    IObject* own = static_cast<IObject*>(status->remap(fresh.get()));
    ASSERT_NE(nullptr, own);
    EXPECT_NE(sub, own);
    EXPECT_FALSE(own->hasID());
    fresh = nullptr;
}

// A table pane that records each column with the source it reads from:
// the further source given last, or the rows themselves.
struct ColumnPane : RecordingTablePane {
    struct Added {
        std::string label;
        Reference<IColumnData> data;
        IBase* source;
    };
    void addColumn(IColumnData* data, const string& label, uint32_t, const string&, bool, FilterFactory*, bool) override
    {
        added.push_back(Added{std::string(label.data(), label.length()), Reference<IColumnData>(data), source});
    }
    void addNamedColumn(const string&, FilterFactory*) override {}
    void addMap(IBase* s) override
    {
        RecordingTablePane::addMap(s);
        source = s;
    }
    std::vector<Added> added;
    IBase* source = nullptr;
};

// In a table the status type's columns follow the owner's own; with a
// status table they read the table's object of each row's id (the table
// is their further source, and the rows' own columns after them read the
// rows again). A polled status has no object per row: no columns.
TEST_F(StatusSlotTest, StatusColumnsReadTheStatusTablesObjectOfTheRowsId)
{
    struct Case {
        const char* status;
        std::vector<std::string> labels;
        std::vector<std::string> sources;
    } cases[] = {
        // Read once and then followed: the table subscribes.
        {"{type:'status', name:'st', path:[51,1], cmdgetall:0xfe0004, autorefresh:0,"
         " c:[{type:'integer', name:'load', id:'u3'}]}",
         {"name", "load", "after"},
         {"source", "no source"}},
        {"{type:'status', name:'st', path:[51,1], c:[{type:'integer', name:'load', id:'u3'}]}", {"name", "after"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        peer::Table& t = device->tables.make(peer::Path{51, 1}, false);
        t.objects.push_back(loadMessage(9, 7));
        t.objects.push_back(loadMessage(10, 8));
        t.nextId = 9;
        std::string list = std::string("[{type:'string', name:'name', id:'s1'},") + c.status +
                           ",{type:'string', name:'after', id:'s2'}]";
        descriptor.reset(new Descriptor(list.c_str()));
        owner = cmap("Owner");
        owner->path(40, 2);
        owner->readSlotList(descriptor->root());
        ASSERT_TRUE(owner->realize());
        ColumnPane pane;
        owner->addColumns(nullptr, &pane);
        std::vector<std::string> labels;
        for (const ColumnPane::Added& a : pane.added)
            labels.push_back(a.label);
        EXPECT_EQ(c.labels, labels);
        EXPECT_EQ(c.sources, pane.others);
        if (c.sources.empty()) {
            owner->release();
            delete owner;
            owner = nullptr;
            continue;
        }
        // The status column's source is the status table: the row of id 8
        // reads its object there, once the table has loaded.
        ASSERT_EQ(3u, pane.added.size());
        EXPECT_EQ(nullptr, pane.added[0].source);
        EXPECT_EQ(nullptr, pane.added[2].source);
        ASSERT_NE(nullptr, pane.added[1].source);
        ITableData* table = static_cast<ITableData*>(pane.added[1].source->cast(ITableData::TYPE_ID));
        ASSERT_NE(nullptr, table);
        for (int i = 0; i < 5; ++i)
            device->pump();
        IObject* row8 = table->getObject(8);
        IObject* row7 = table->getObject(7);
        ASSERT_NE(nullptr, row8);
        ASSERT_NE(nullptr, row7);
        EXPECT_EQ(10u, loadOf(row8));
        EXPECT_EQ(9u, loadOf(row7));
        IColumnData* load = pane.added[1].data.get();
        ASSERT_NE(nullptr, load);
#ifdef _WIN32
        // The program's columns (natively the slots make stand-ins).
        EXPECT_EQ("10", text(load->getText(row8)));
        EXPECT_EQ("9", text(load->getText(row7)));
#endif
        // A change of the status object on the device reaches the table.
        nv::message changed = loadMessage(42);
        std::vector<nv::message> notes;
        ASSERT_TRUE(device->tables.change(peer::Path{51, 1}, 8, changed, notes));
        device->deliver(notes);
        for (int i = 0; i < 5; ++i)
            device->pump();
        ASSERT_EQ(row8, table->getObject(8));
        EXPECT_EQ(42u, loadOf(row8));
#ifdef _WIN32
        EXPECT_EQ("42", text(load->getText(row8)));
#endif
        pane.added.clear();
        owner->release();
        delete owner;
        owner = nullptr;
    }
}

// The keys of a slot's own polled object: each taken as given, a number
// key without a number keeps the default, a path that is no array gives
// none, and the owner's path stands in only where none was given.
TEST(PollKeys, KeysTakeTheirValuesAndThePathFallsBackToTheOwners)
{
    const uint32_t owner[] = {9, 9, PATH_END};
    struct Case {
        const char* node;
        std::vector<uint32_t> path; // after inheritPath(owner)
        uint32_t command, refreshMs;
        bool given;
    } cases[] = {
        {"{}", {9, 9}, 7, 2000, false},
        {"{path:[24,2], cmd:16, autorefresh:100}", {24, 2}, 16, 100, true},
        {"{autorefresh:0}", {9, 9}, 7, 0, true},
        {"{cmd:'x', autorefresh:'y'}", {9, 9}, 7, 2000, true},
        {"{path:'24,2'}", {9, 9}, 7, 2000, true},
        {"{path:[]}", {}, 7, 2000, true},
        {"{name:'a', c:[]}", {9, 9}, 7, 2000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Descriptor d(c.node);
        ASSERT_NE(nullptr, d.root());
        PollKeys keys(7, 2000);
        for (const JSNode* k = d.root()->value.child; k; k = k->next)
            keys.read(k);
        EXPECT_EQ(c.given, keys.given());
        EXPECT_EQ(c.command, keys.command);
        EXPECT_EQ(c.refreshMs, keys.refreshMs);
        EXPECT_TRUE(keys.inheritPath(owner));
        std::vector<uint32_t> path;
        for (const uint32_t* p = keys.path(); p && *p != PATH_END; ++p)
            path.push_back(*p);
        EXPECT_EQ(c.path, path);
    }
    PollKeys none(0, 0);
    EXPECT_FALSE(none.inheritPath(nullptr));
    EXPECT_EQ(nullptr, none.path());
}

} // namespace
