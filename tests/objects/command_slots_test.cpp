// The command slots against the in-process device: a form's command button
// for its object or without one, a table's rows command bounded by "max"
// and the slot's condition, a per-row command, and a field that sets
// itself on the device as it changes. Questions and windows go to a
// recording maker.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/connection/message_event.h"
#include "foundation/shared_text.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/autoset_slot.h"
#include "gen/slots/context_link.h"
#include "gen/slots/context_menu_slot.h"
#include "gen/slots/context_opener.h"
#include "gen/slots/doit_slot.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_rows.h"
#include "gen/type/calias.h"
#include "gen/type/cdoit.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_window_maker.h"
#include "kwt/box/answer_event.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "views/skin.h"
#include "views/slot_ref.h"
#include "tests/support/std_text.h"

namespace {

// The same number as the decimal 16678913 that the descriptors below write as "cmd": 0xfe * 65536
// + 0x8001 = 16646144 + 32769. A change here needs the same change in every node, or
// sent(CMD_FLUSH) finds no requests.
const uint32_t CMD_FLUSH = 0xfe8001;

// What the maker's hooks were asked to do. The hooks are plain functions with no context argument,
// so they record into one file-scope instance; tests assign a fresh Asked() wherever they count
// from zero, which also drops the listeners held here.
struct Asked {
    std::vector<std::string> questions; // title|text
    // The listener of the latest question still open. A second question overwrites it, so a test
    // that lets several questions pile up has to work from "answers" instead.
    Reference<EventListener> answer;
    std::vector<Reference<EventListener>> answers; // every question's, in order
    std::vector<std::string> opened;
};
Asked asked;

// Installed as the maker's confirm hook. It keeps the listener and returns without answering, so
// the command under test stays pending until the test delivers a yes or a no.
void ask(const string& title, const string& question, EventListener* answer)
{
    asked.questions.push_back(text(title) + "|" + text(question));
    asked.answer = answer;
    asked.answers.push_back(answer);
}
// Installed as the maker's doit hook. It notes the request and returns null, so the code under
// test runs on without a real window.
IWindow* openDoit(CDoit*, IObject*)
{
    asked.opened.push_back("doit");
    return nullptr;
}

// Delivers the user's reply to the open question: the tests pass 1 for yes and 0 for no. The
// ASSERT leaves this helper alone when nothing was asked; the calling test goes on and fails at
// its own checks.
void answer(unsigned int value)
{
    ASSERT_TRUE(asked.answer);
    // Takes the listener out before the event is sent. A handler that asks another question then
    // leaves its listener in asked.answer; clearing the field after the call would lose it.
    Reference<EventListener> once(asked.answer);
    asked.answer = nullptr;
    Reference<IEvent> event(new AnswerEvent(value));
    once->onEvent(event);
}

// A form pane that records what slots add to it. Slots reach its toolbar through cast(), and the
// view names and views are kept at matching positions in two vectors.
class ButtonPane : public IObjectPane {
public:
    ButtonPane() : buttons(new RecordingButtons()) {}
    void addView(const char* name, IView* view, const string&) override
    {
        names.push_back(name ? name : "");
        views.push_back(view);
    }
    void addPersistent(void*) override {}
    // Answers two ids itself and leaves the rest to the base class. The button object is converted
    // to ISlotButtons before it becomes a void pointer, because the caller can only turn that
    // pointer back into the interface its id names.
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID_WINDOW)
            return window;
        return id == ISlotButtons::TYPE_ID ? static_cast<ISlotButtons*>(buttons.get()) : IObjectPane::cast(id);
    }
    Reference<RecordingButtons> buttons;
    void* window = nullptr; // what the pane answers as its window (never used as one)
    std::vector<std::string> names;
    std::vector<Reference<IView>> views;
};

// A table's selection: the count is asked apart from the ids.
class RecordingRows : public ISlotRows {
public:
    uint32_t count() override { return static_cast<uint32_t>(selected.size()); }
    // Appends to the list without clearing it and counts the call. The counter lets a test prove
    // that a selection was judged by count() alone.
    uint32_t ids(vector<uint32_t>& out) override
    {
        ++listed;
        for (uint32_t id : selected)
            out.add(id);
        return static_cast<uint32_t>(selected.size());
    }
    // Gives null for an id that was never put in the map. The per-row test relies on this: it
    // selects 7, 8 and 9 with no objects behind them and still expects a request for each.
    IObject* object(uint32_t id) override
    {
        auto found = objects.find(id);
        return found == objects.end() ? nullptr : found->second;
    }
    void addSelectionListener(EventListener* l) override { listeners.push_back(l); }
    // Takes out the first match and stops, so a listener registered twice needs two removals.
    // Returning at once also keeps the loop from going on over a vector that erase() has just
    // shifted.
    void removeSelectionListener(EventListener* l) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i].get() == l) {
                listeners.erase(listeners.begin() + static_cast<long>(i));
                return;
            }
    }
    // Replaces the selection first and notifies afterwards, so a listener that calls count() or
    // ids() sees the new rows. Listeners must not register or remove others from inside the call,
    // since the loop walks the live vector.
    void select(std::vector<uint32_t> ids)
    {
        selected = ids;
        for (auto& l : listeners)
            l->onEvent(nullptr);
    }
    std::vector<uint32_t> selected;
    // Borrowed pointers: the fixture's "records" own the objects and keep them until TearDown,
    // longer than a table local to a test.
    std::map<uint32_t, IObject*> objects;
    std::vector<Reference<EventListener>> listeners;
    int listed = 0;
};

// A table pane that ignores columns, maps and status fields and records only what command slots
// touch: the toolbar buttons, the selected rows and the rows' menu.
class RowsTable : public ITablePane {
public:
    RowsTable() : buttons(new RecordingButtons()), rows(new RecordingRows()) {}
    void addColumn(IColumnData*, const string&, uint32_t, const string&, bool, FilterFactory*, bool) override {}
    void addNamedColumn(const string&, FilterFactory*) override {}
    void setMapSelector(IMapProvider*, IEnum*) override {}
    void addMapProvider(IMapProvider*) override {}
    void addMap(IBase*) override {}
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override { return 0; }
    void setValueSelector(IValueFilter*, IEnum*) override {}
    // Marks an entry that needs a row with " (row)", so one string comparison checks both label
    // and flag. An entry's label and handler share the same index in "menu" and "menuHandlers".
    void addMenuEntry(const string& label, EventListener* handler, bool needsObject) override
    {
        menu.push_back(text(label) + (needsObject ? " (row)" : ""));
        menuHandlers.push_back(handler);
    }
    ISlotButtons* slotButtons() override { return buttons.get(); }
    ISlotRows* selectedRows() override { return rows.get(); }
    Reference<RecordingButtons> buttons;
    Reference<RecordingRows> rows;
    std::vector<std::string> menu;
    std::vector<Reference<EventListener>> menuHandlers;
};

// Fixture that swaps the window maker's hooks for the recorders above and owns the descriptors,
// types and records a test builds, so that raw pointers from type() and record() stay good for the
// whole test.
class CommandSlots : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        asked = Asked();
        // Starts from a copy of the current maker and replaces two hooks, leaving its other
        // members as they were. The old maker is kept in "previous" because the setting is global
        // and would otherwise leak into later tests.
        RunWindowMaker maker = runWindowMaker();
        maker.confirm = ask;
        maker.doit = openDoit;
        previous = setRunWindowMaker(maker);
    }
    void TearDown() override
    {
        // Runs what the device still has pending while the types and records that a reply may
        // reach are still there. Everything after this line takes them apart.
        device->pump();
        for (auto& t : types)
            t->release();
        // Records go before the types that made them, since a type decides the layout of its
        // records' bytes. The types were released just above, while their records still existed.
        records.clear();
        types.clear();
        asked = Asked();
        setRunWindowMaker(previous);
        MapTest::TearDown();
    }
    // Sets how the device's table treats a run and returns that run for further set-up; the
    // callers here need only the side effect.
    peer::RunKind& kind(peer::RunKind::Kind k)
    {
        peer::Table& t = table();
        t.run.kind = k;
        return t.run;
    }
    // A type at the fixture's path over the slot nodes, realized.
    CType* type(const std::string& slots)
    {
        // Wraps the given nodes in a whole type descriptor: "{type:'doit'}" becomes "{path:[40,2],
        // c:[{type:'doit'}]}". Several nodes can be passed as one comma-separated string, and
        // their order becomes the slot order that getSlots()[0] relies on.
        descriptors.emplace_back(new Descriptor(("{path:[40,2], c:[" + slots + "]}").c_str()));
        types.emplace_back(new CType());
        CType* t = types.back().get();
        t->read(descriptors.back()->root());
        // An EXPECT rather than an ASSERT, because a function that returns a value cannot use the
        // fatal form. The caller gets the type even if realize() fails.
        EXPECT_TRUE(t->realize());
        return t;
    }
    // Makes a record of the type and gives it the id that requests are later checked for. The
    // reference stored in "records" keeps it alive, so callers can hold the plain pointer until
    // TearDown.
    GenericObject* record(CType* t, uint32_t id)
    {
        Reference<GenericObject> r(static_cast<GenericObject*>(t->newRecord()));
        r->setID(id);
        records.push_back(r);
        return r.get();
    }
    // Pumps the device before reading its log, so requests still under way are counted and their
    // replies have been handled. The log adds up over a test: clear device->sent before each case
    // that counts.
    std::vector<nv::message> sent(uint32_t command)
    {
        device->pump();
        return device->sentOf(command);
    }
    RunWindowMaker previous;
    // Declared before "types", so C++ destroys the descriptors after them and each type's source
    // tree lasts at least as long as the type.
    std::vector<std::unique_ptr<Descriptor>> descriptors;
    std::vector<std::unique_ptr<CType>> types;
    std::vector<Reference<GenericObject>> records;
};

// Covers which object a form button's request names. Without options it is the form's record, id
// 5; with global:1 or max:0 the request carries no id at all. With a confirm text nothing is sent
// until a yes arrives, and a no sends nothing.
TEST_F(CommandSlots, FormButtonSendsForItsObjectOrGloballyAfterAnyQuestion)
{
    kind(peer::RunKind::COMMAND);
    struct Case {
        const char* node;
        int answer;                // -1: no question
        std::vector<uint32_t> ids; // STD_ID of each request; 0xFFFFFFFF for none
    } cases[] = {
        {"{type:'doit', name:'Flush', cmd:16678913}", -1, {5}},
        {"{type:'doit', name:'Flush', cmd:16678913, global:1}", -1, {0xFFFFFFFFu}},
        {"{type:'doit', name:'Flush', cmd:16678913, max:0}", -1, {0xFFFFFFFFu}},
        {"{type:'doit', name:'Reboot', cmd:16678913, confirm:'Reboot now?'}", 1, {5}},
        {"{type:'doit', name:'Reboot', cmd:16678913, confirm:'Reboot now?'}", 0, {}},
    };
    // The form's own toolbar, or a toolbar slot's row at the child's place.
    for (bool inRow : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.node) + (inRow ? " in a toolbar slot's row" : ""));
            // The device and the question log are shared by all ten runs, five nodes in two
            // placements, so leftovers of one would be counted in the next.
            device->sent.clear();
            asked = Asked();
            CType* t = type(c.node);
            GenericObject* object = record(t, 5);
            ButtonPane pane;
            Views views(t->getSlots().size());
            Slot* doit = t->getSlots()[0];
            // Two ways to the same button. In a toolbar row the caller names the place, here 3,
            // and that becomes the button's id; on the form's own toolbar addView() chooses the
            // id, so only the number of buttons is checked.
            if (inRow) {
                ASSERT_NE(nullptr, doit->actionSlot());
                ASSERT_NE(nullptr,
                          doit->actionSlot()->createButton(currentSkin(), object, views, pane.buttons.get(), 3));
                ASSERT_EQ(std::vector<uint32_t>{3}, pane.buttons->order) << "the child's place is the button's id";
            } else {
                ASSERT_NE(nullptr, doit->addView(currentSkin(), &pane, object, false, views));
                ASSERT_EQ(1u, pane.buttons->order.size());
                EXPECT_EQ(std::vector<std::string>{doit->name}, pane.names);
            }
            EXPECT_NE(nullptr, views.at(doit->index));
            pane.buttons->press(pane.buttons->order[0]);
            // A no is delivered too, not just left out. The case with answer 0 thus shows that the
            // command was dropped, and not merely that it was still waiting.
            if (c.answer >= 0) {
                EXPECT_EQ(std::vector<std::string>{"Reboot|Reboot now?"}, asked.questions);
                answer(static_cast<unsigned int>(c.answer));
            }
            std::vector<nv::message> requests = sent(CMD_FLUSH);
            // Fatal on purpose: the loop below indexes both lists by the same i. In the id check
            // 0xFFFFFFFF is also the fallback of getU32(), so a request without STD_ID reads as
            // that value.
            ASSERT_EQ(c.ids.size(), requests.size());
            for (size_t i = 0; i < c.ids.size(); ++i)
                EXPECT_EQ(c.ids[i], requests[i].getU32(nv::u32_id(STD_ID).key(), 0xFFFFFFFFu));
        }
}

// A command with fields of its own needs a window, and its form button exists only where it runs
// for one object or for none: max:1 or global:1. With max:2, or without either option, no button
// is made, and neither is one for a slot with no command and no fields.
TEST_F(CommandSlots, ButtonsOfACommandWindowAndButtonsWithNothingToDo)
{
    struct Case {
        const char* node;
        bool button;
    } cases[] = {
        {"{type:'doit', name:'Set', cmd:16678913, c:[{type:'number', name:'n', id:'u5'}]}", false},
        {"{type:'doit', name:'Set', cmd:16678913, max:2, c:[{type:'number', name:'n', id:'u5'}]}", false},
        {"{type:'doit', name:'Set', cmd:16678913, max:1, c:[{type:'number', name:'n', id:'u5'}]}", true},
        {"{type:'doit', name:'Set', cmd:16678913, global:1, c:[{type:'number', name:'n', id:'u5'}]}", true},
        {"{type:'doit', name:'Nothing'}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        asked = Asked();
        CType* t = type(c.node);
        ButtonPane pane;
        Views views(t->getSlots().size());
        // The result is not checked here because it differs by case; the number of recorded
        // buttons tells whether the slot made one.
        t->getSlots()[0]->addView(currentSkin(), &pane, record(t, 5), false, views);
        ASSERT_EQ(c.button ? 1u : 0u, pane.buttons->order.size());
        if (!c.button)
            continue;
        pane.buttons->press(pane.buttons->order[0]);
        EXPECT_EQ(std::vector<std::string>{"doit"}, asked.opened) << "the command type's window opens";
        // Checked after the press, when the window has been asked for: the slot then has a command
        // type, and that type carries the slot's own command number.
        SDoit* slot = static_cast<SDoit*>(t->getSlots()[0]);
        ASSERT_NE(nullptr, slot->getCommandType());
        EXPECT_EQ(16678913u, slot->getCommandType()->getCommand());
    }
}

// Pins down the heading of an error line. An errorprefix is used as it stands; otherwise " Error"
// follows the title, or the name if there is no title. So name 'r' with title 'Restart' gives
// "Restart Error", not "r Error".
TEST_F(CommandSlots, ErrorRepliesShowUnderThePrefixOrTheTitle)
{
    struct Case {
        const char* node;
        const char* shown;
    } cases[] = {
        {"{type:'doit', name:'Reboot', cmd:16678913}", "Reboot Error - not permitted (9)"},
        {"{type:'doit', name:'r', title:'Restart', cmd:16678913}", "Restart Error - not permitted (9)"},
        {"{type:'doit', name:'Reboot', cmd:16678913, errorprefix:'Could not reboot'}",
         "Could not reboot - not permitted (9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // Makes the device refuse the command, which is what produces the "not permitted" reply.
        // The rule stays in force until it is replaced or cleared.
        device->rules[CMD_FLUSH].status = 2;
        device->rules[CMD_FLUSH].errorNumber = ERROR_NOTALLOWED;
        CType* t = type(c.node);
        ButtonPane pane;
        Views views(t->getSlots().size());
        t->getSlots()[0]->addView(currentSkin(), &pane, record(t, 5), false, views);
        // The error list keeps growing over the cases, so each case compares with its own starting
        // size instead of with a fixed number.
        size_t before = errors().size();
        pane.buttons->press(pane.buttons->order.at(0));
        // Called for its pump alone: the error appears once the device's reply has been handled,
        // and the returned requests are of no interest.
        sent(CMD_FLUSH);
        ASSERT_EQ(before + 1, errors().size());
        EXPECT_EQ(c.shown, errors().back());
    }
}

// The button depends on two things at once: one to two selected rows, from max:2, and the
// condition "up", met when a row's "state" is 1. Rows 1 to 3 meet it and row 4 does not, so {1, 4}
// is refused although its size is allowed.
TEST_F(CommandSlots, RowsCommandIsEnabledForOneToMaxRowsThatMeetItsCondition)
{
    kind(peer::RunKind::COMMAND);
    CType* t = type("{type:'number', name:'state', id:'u1'},"
                    "{type:'cond', name:'up', c:[{on:'state', pred:{type:'number', value:[1]}}]},"
                    "{type:'doit', name:'Reset', cmd:16678913, max:2, on:'up'}");
    RowsTable table;
    for (uint32_t id = 1; id <= 4; ++id) {
        GenericObject* row = record(t, id);
        *reinterpret_cast<uint32_t*>(row->bytes() + t->slot("state")->offset) = id == 4 ? 0 : 1;
        // The condition is judged on the row's values, so every row needs its record here; ids
        // alone would be enough only for a command without one.
        table.rows->objects[id] = row;
    }
    t->addColumns(currentSkin(), &table);
    ASSERT_EQ(1u, table.buttons->order.size());
    // "order" lists button ids as they were made, and "buttons" is looked up by id. The id, not a
    // position, is what press() takes.
    const uint32_t button = table.buttons->order[0];
    EXPECT_EQ("Reset", table.buttons->buttons[button].text);
    struct Case {
        std::vector<uint32_t> selected;
        bool enabled;
    } cases[] = {
        {{}, false}, {{1}, true}, {{1, 2}, true}, {{1, 2, 3}, false}, {{4}, false}, {{1, 4}, false},
    };
    EXPECT_FALSE(table.buttons->buttons[button].enabled) << "nothing selected at first";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size());
        // Set back before each selection, so the count below belongs to this case alone.
        table.rows->listed = 0;
        table.rows->select(c.selected);
        EXPECT_EQ(c.enabled, table.buttons->buttons[button].enabled);
        // With three rows and max 2 the answer is already known from count(). Listing the ids as
        // well would make a huge selection costly for a button that stays disabled anyway.
        if (c.selected.size() > 2) {
            EXPECT_EQ(0, table.rows->listed) << "a selection past max is never listed";
        }
    }

    // Two rows: one request each.
    device->sent.clear();
    // Selects again because the last case left {1, 4}, which disables the button. The requests
    // then follow the order of the selection: id 1 first, then id 2.
    table.rows->select({1, 2});
    table.buttons->press(button);
    std::vector<nv::message> requests = sent(CMD_FLUSH);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(1u, requests[0].getU32(nv::u32_id(STD_ID).key(), 0));
    EXPECT_EQ(2u, requests[1].getU32(nv::u32_id(STD_ID).key(), 0));
}

// One yes stands for every selected row, with a confirm text as without.
TEST_F(CommandSlots, PerRowCommandSendsToEverySelectedRowAfterOneYes)
{
    // The rows table is given no objects in this test, so the three requests can come only from
    // the selected ids 7, 8 and 9. A yes sends all three and a no sends none; neither case asks
    // more than one question.
    kind(peer::RunKind::COMMAND);
    struct Case {
        const char* node;
        int answer;
        size_t questions, requests;
    } cases[] = {
        {"{type:'doit', name:'Kick', cmd:16678913, nonglobal:1}", -1, 0, 3},
        {"{type:'doit', name:'Kick', cmd:16678913, nonglobal:1, confirm:'Kick them?'}", 1, 1, 3},
        {"{type:'doit', name:'Kick', cmd:16678913, nonglobal:1, confirm:'Kick them?'}", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        device->sent.clear();
        asked = Asked();
        CType* t = type(c.node);
        RowsTable table;
        t->addColumns(currentSkin(), &table);
        // nonglobal:1 moves the command from the toolbar to the rows' menu, where the entry is
        // flagged as needing a row.
        EXPECT_TRUE(table.buttons->order.empty()) << "a row command is no toolbar button";
        ASSERT_EQ(std::vector<std::string>{"Kick (row)"}, table.menu);
        table.rows->select({7, 8, 9});
        // Calls the menu handler directly with a null event, as there is no real menu. The handler
        // has to take its rows from the table's selection, not from the event.
        table.menuHandlers[0]->onEvent(nullptr);
        EXPECT_EQ(c.questions, asked.questions.size());
        if (c.answer >= 0)
            answer(static_cast<unsigned int>(c.answer));
        std::vector<nv::message> requests = sent(CMD_FLUSH);
        ASSERT_EQ(c.requests, requests.size());
        for (size_t i = 0; i < requests.size(); ++i)
            EXPECT_EQ(7 + i, requests[i].getU32(nv::u32_id(STD_ID).key(), 0));
    }
}

// A view the test edits: its value listeners hear each edit.
class EditedView : public AView {
public:
    // Takes a pointer into a record's bytes, so the record has to outlive every load() and store()
    // on this view. Until the first load() the view shows 0, whatever the record holds.
    explicit EditedView(uint32_t* v) : value(v) {}
    IWindow* createEditor(IWindow*) override { return nullptr; }
    // Copies the record's value into the field, drops the edit and counts the call. The count is
    // how a test sees that a value was put back on screen even if the number happens to be the
    // same.
    void load() override
    {
        ++loads;
        shown = *value;
        modified = false;
    }
    // Writes the field into the record but leaves "modified" set; in this class only load() clears
    // it.
    void store() override { *value = shown; }
    bool isModified() override { return modified; }
    bool isVisible() override { return true; }
    bool isValid() override { return valid; }
    // Hands out the field's current value, not the record's. The two differ between edit() and
    // store().
    void* getValue() override { return &shown; }
    void addValueListener(EventListener* l) override { listeners.push_back(l); }
    // Changes the field and sets the flag before it notifies, so a listener already sees the new
    // value and isModified() as true. The record itself is not touched.
    void edit(uint32_t v)
    {
        shown = v;
        modified = true;
        for (auto& l : listeners)
            l->onEvent(nullptr);
    }
    uint32_t* value;
    uint32_t shown = 0;
    bool modified = false, valid = true;
    int loads = 0;
    std::vector<Reference<EventListener>> listeners;
};

// View factory for ViewedNumSlot. The context is the address of a Reference in the test: storing
// the new view there keeps it alive and lets the test edit it later, while the slot gets the plain
// pointer.
IView* makeEditedView(uint32_t* value, void* context)
{
    Reference<EditedView>* made = static_cast<Reference<EditedView>*>(context);
    *made = new EditedView(value);
    return made->get();
}

// One edit from 1500 to 9000, played through five ways: sent plainly, sent inside a nested
// message, confirmed, declined and refused by the device. In the last two the record and the field
// both have to return to 1500.
TEST_F(CommandSlots, AutosetSendsEachEditAndPutsBackWhatTheDeviceRefuses)
{
    table(true).object.set(nv::u32_id(5), 1500u);
    struct Case {
        const char* confirm; // null: none
        uint32_t nested;
        int answer;
        bool refused;
        uint32_t sentValue; // 0: nothing sent
        uint32_t after;     // in the record
    } cases[] = {
        {nullptr, AUTOSET_NOT_NESTED, -1, false, 9000, 9000},
        {nullptr, 7, -1, false, 9000, 9000},
        {"Change the MTU?", AUTOSET_NOT_NESTED, 1, false, 9000, 9000},
        {"Change the MTU?", AUTOSET_NOT_NESTED, 0, false, 0, 1500},
        {nullptr, AUTOSET_NOT_NESTED, -1, true, 9000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.confirm ? "confirm " : "") + std::to_string(c.nested) + " " +
                     std::to_string(c.answer) + (c.refused ? " refused" : ""));
        device->sent.clear();
        // Rules outlive a case, so the refusal set for one would otherwise apply to those after
        // it.
        device->rules.clear();
        if (c.refused) {
            device->rules[CMD_SET].status = 2;
            device->rules[CMD_SET].errorNumber = ERROR_NOTALLOWED;
        }
        asked = Asked();
        // Declared before the slot because the slot is given its address. It is filled when
        // addView() calls the factory, which the ASSERT on "view" below confirms.
        Reference<EditedView> view;
        ViewedNumSlot* edited = new ViewedNumSlot("mtu", makeEditedView, &view);
        edited->id(nv::u32_id(5));
        SAutoSet* autoset = new SAutoSet();
        autoset->setName("MTU");
        autoset->wrapped = edited;
        autoset->nestedId = c.nested;
        if (c.confirm)
            autoset->confirm = sharedTextCopy(c.confirm);
        // Built by hand, not through type(), because the slot is made and configured in code. The
        // path is the same 40, 2; setPath() takes no length, so 0xFFFFFFFF closes the array.
        types.emplace_back(new CType());
        CType* t = types.back().get();
        const uint32_t p[] = {40, 2, 0xFFFFFFFFu};
        t->setPath(p);
        t->add(*autoset);
        ASSERT_TRUE(t->realize());
        GenericObject* object = record(t, 0xFFFFFFFFu);
        // An alias for the field inside the record, so the check at the end reads what the slot
        // left there, not a copy made earlier.
        uint32_t& value = *reinterpret_cast<uint32_t*>(object->bytes() + edited->offset);
        value = 1500;
        ButtonPane pane;
        Views views(t->getSlots().size());
        ASSERT_NE(nullptr, autoset->addView(currentSkin(), &pane, object, false, views));
        ASSERT_TRUE(view);
        // Brings the field to 1500 first, as a form does before the user types. The counts are
        // taken after this load, so only a later one is seen as putting the value back.
        view->load();
        int loadsBefore = view->loads;
        size_t errorsBefore = errors().size();

        view->edit(9000);
        if (c.answer >= 0) {
            EXPECT_EQ(std::vector<std::string>{"MTU|Change the MTU?"}, asked.questions);
            answer(static_cast<unsigned int>(c.answer));
        }
        // Besides collecting requests, the pump delivers the device's reply. A refusal has
        // therefore been handled by the time the record, the field and the errors are checked.
        std::vector<nv::message> requests = sent(CMD_SET);
        ASSERT_EQ(c.sentValue ? 1u : 0u, requests.size());
        if (c.sentValue) {
            // For a nested autoset the value sits one level deeper: with nested 7 the request
            // holds a message under id 7, and field 5 is inside that message, not in the request
            // itself.
            nv::message carried = requests[0];
            if (c.nested != AUTOSET_NOT_NESTED)
                carried = requests[0].getMessage(nv::message_id(c.nested).key(), nv::message());
            EXPECT_EQ(c.sentValue, carried.getU32(nv::u32_id(5).key(), 0));
        }
        // Differs from what was sent when the device refuses: 9000 goes out, yet the record ends
        // at 1500. After a no, nothing goes out and it is 1500 again as well.
        EXPECT_EQ(c.after, value);
        const bool reloaded = c.answer == 0 || c.refused;
        EXPECT_EQ(reloaded, view->loads > loadsBefore);
        if (reloaded) {
            EXPECT_EQ(c.after, view->shown) << "the field shows the device's value again";
        }
        // A declined question is the user's own choice and adds no error line; only a refusal by
        // the device adds one.
        EXPECT_EQ(errorsBefore + (c.refused ? 1u : 0u), errors().size());
        if (c.refused) {
            EXPECT_EQ("MTU Error - not permitted (9)", errors().back());
        }
    }
}

// Links: each conversion writes the value class it names from the source
// record (or the source object) into the target record; slots of another
// class are refused and the target keeps its value.
TEST_F(CommandSlots, ContextLinksCarryEachConversionsValueOrRefuseTheSlots)
{
    CType* from =
        type("{type:'number', name:'n', id:'u1'}, {type:'number', name:'m', id:'u2'},"
             "{type:'multinumber', name:'ns', id:'U3', c:[{type:'number'}]}, {type:'string', name:'s', id:'s4'},"
             "{type:'number', name:'zero', id:'u5'}, {type:'multinumber', name:'empty', id:'U6', c:[{type:'number'}]}");
    CType* to = type("{type:'number', name:'n', id:'u1'}, {type:'bool', name:'b', id:'b2'},"
                     "{type:'network', name:'net', id:'u3', maskid:'u4'}, {type:'string', name:'s', id:'s5'}");
    // The id 12 matters: a link with neither "src" nor "conv" writes the source object's id, so
    // {dst:'n'} is expected to give "12".
    GenericObject* source = record(from, 12);
    *reinterpret_cast<uint32_t*>(source->bytes() + from->slot("n")->offset) = 0x0A000001u;
    *reinterpret_cast<uint32_t*>(source->bytes() + from->slot("m")->offset) = 0xFFFFFF00u;
    // Gives "ns" one entry, 7. "zero" and "empty" stay as newRecord() left them and serve the
    // cases for a zero number and an empty list.
    reinterpret_cast<vector<uint32_t>*>(source->bytes() + from->slot("ns")->offset)->add(7);
    *reinterpret_cast<string*>(source->bytes() + from->slot("s")->offset) = "secret";
    // Taken before the case table, which keeps a pointer to this string's characters. It has to
    // stay unchanged and in scope until the loop is done.
    const std::string objectText = text(source->toString());

    // The target's value of a slot as text: numbers in decimal, a bool as
    // 0 or 1, a pair in hexadecimal.
    auto shown = [&](GenericObject* target, const char* name) -> std::string {
        Slot* slot = to->slot(name);
        unsigned char* at = target->bytes() + slot->offset;
        // Reads the bytes by the slot's own field kind, because a cast to the wrong type would
        // misread the record. A kind not listed falls through to "?", which matches no expected
        // value.
        switch (slot->fieldKind()) {
        case SLOT_FIELD_U32: return std::to_string(*reinterpret_cast<uint32_t*>(at));
        case SLOT_FIELD_BOOL: return *reinterpret_cast<bool*>(at) ? "1" : "0";
        case SLOT_FIELD_TEXT: return text(*reinterpret_cast<string*>(at));
        case SLOT_FIELD_NETWORK: {
            char pair[32];
            const NumberPair* p = reinterpret_cast<NumberPair*>(at);
            snprintf(pair, sizeof pair, "%x/%x", p->first, p->second);
            return pair;
        }
        }
        return "?";
    };
    // Some cases worked through: "n" holds 0x0A000001, decimal 167772161. As a network it becomes
    // a000001/ffffffff, a host mask, while zero becomes 0/0. any_network finds address and mask by
    // the ids 1 and 2; multi_network is given aid 9, which no source slot has, and yields 0/0.
    struct Case {
        const char* link;
        const char* destination;
        const char* expected; // null: refused, the target keeps its value
    } cases[] = {
        {"{dst:'n', conv:'put', val:5}", "n", "5"},
        {"{src:'s', dst:'n', conv:'put', val:5}", "n", "5"},
        {"{dst:'b', conv:'put', val:1, bool:1}", "b", "1"},
        {"{src:'n', dst:'n', conv:'u32_u32'}", "n", "167772161"},
        {"{src:'ns', dst:'n', conv:'u32vector_u32'}", "n", "7"},
        {"{src:'empty', dst:'n', conv:'u32vector_u32'}", "n", "0"},
        {"{src:'ns', dst:'net', conv:'u32_vector_u32pair'}", "net", "7/0"},
        {"{src:'n', dst:'net', conv:'u32_network'}", "net", "a000001/ffffffff"},
        {"{src:'zero', dst:'net', conv:'u32_network'}", "net", "0/0"},
        {"{src:'n', dst:'s'}", "s", "167772161"},
        {"{dst:'n'}", "n", "12"},
        {"{src:'s', dst:'s', conv:'secret_str'}", "s", "secret"},
        {"{dst:'s', conv:'id_str'}", "s", objectText.c_str()},
        {"{dst:'net', conv:'any_network', id:1, mid:2}", "net", "a000001/ffffff00"},
        {"{dst:'net', conv:'multi_network', aid:9, id:1, mid:2}", "net", "0/0"},
        {"{src:'n', dst:'s', conv:'u32_u32'}", "s", nullptr},
        {"{src:'s', dst:'n', conv:'u32vector_u32'}", "n", nullptr},
        {"{dst:'n', conv:'put', val:1, bool:1}", "n", nullptr},
        {"{dst:'b', conv:'id_str'}", "b", nullptr},
        {"{dst:'s'}", "s", nullptr},
        {"{src:'n', dst:'n', conv:'u32_network'}", "n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        Descriptor node(c.link);
        ContextLink link;
        ASSERT_TRUE(readContextLink(node.root(), link));
        GenericObject* target = record(to, 3);
        // Remembered so that a refused link can be checked for leaving the target alone, and not
        // just for returning false.
        const std::string before = shown(target, c.destination);
        // A link may name no source slot; null is then passed, and the conversion works from its
        // constant or from the source object itself.
        const bool ran = runContextLink(link, link.source ? from->slot(link.source) : nullptr, source,
                                        to->slot(c.destination), target);
        EXPECT_EQ(c.expected != nullptr, ran);
        EXPECT_EQ(c.expected ? std::string(c.expected) : before, shown(target, c.destination));
        // Gives back what readContextLink() stored in the link. The refused links further down
        // need no such call, as the checks there show both names still null.
        freeContextLink(link);
    }

    // Links that cannot be read are refused with a line.
    const char* unreadable[] = {"{src:'n', dst:'n', conv:'u32_float'}", "{src:'n'}", "{dst:'n', presave:1}", "'n'"};
    for (const char* bad : unreadable) {
        SCOPED_TRACE(bad);
        LogCapture log;
        Descriptor node(bad);
        ContextLink link;
        // The counter runs on for the whole program, so it is compared with its value just before.
        // Each bad link has to raise it by exactly one: an unknown conversion, a missing "dst", a
        // presave without a source, and a node that is no object.
        unsigned int refused = refusedDescriptorCount();
        EXPECT_FALSE(readContextLink(node.root(), link));
        EXPECT_EQ(refused + 1, refusedDescriptorCount());
        EXPECT_EQ(nullptr, link.source);
        EXPECT_EQ(nullptr, link.destination);
    }
}

// Where a context menu's invocations go: opened producers and closed
// windows, in order.
struct Reached {
    // Compared by address only; nothing here owns the producers or the windows, or calls them.
    std::vector<IWindowProducer*> opened;
    std::vector<std::string> messages;
    std::vector<IWindow*> closed;
};
Reached reached;

// Adds two services to the command fixture: "Tools" with a confirmed Reboot command that has two
// fields, and "Shortcuts" with aliases to it. The opener is replaced by recorders, so opening,
// closing and messages can be checked without windows.
class ContextMenus : public CommandSlots {
protected:
    void SetUp() override
    {
        CommandSlots::SetUp();
        reached = Reached();
        // The three recorders in order: open a producer, close a window, show a message. They
        // capture nothing and write to the file-scope "reached". The previous opener is kept,
        // since this setting is global too.
        previousOpener = setContextOpener(ContextOpener{
            [](IWindowProducer* p) { reached.opened.push_back(p); }, [](IWindow* w) { reached.closed.push_back(w); },
            [](const string& title, const string& t) { reached.messages.push_back(text(title) + "|" + text(t)); }});
        tools.reset(new Descriptor(
            "[{name:'Tools', title:'Tools', c:["
            "{type:'doit', title:'Reboot', path:[40,2], cmd:16678913, confirm:'Reboot now?',"
            " c:[{type:'number', name:'delay', id:'u7'}, {type:'string', name:'note', id:'s8'}]}]},"
            // Aliases of it elsewhere, one refused for its link.
            "{name:'Shortcuts', title:'Shortcuts', c:["
            "{type:'alias', title:'Restart', open:'Reboot', tab:'Tools', link:[{dst:'delay', conv:'put', val:15}]},"
            "{type:'alias', title:'Lost', open:'Reboot', tab:'Nowhere'},"
            "{type:'alias', title:'Bad', open:'Reboot', tab:'Tools', link:[{dst:'delay', conv:'nope'}]}]}]"));
        // The descriptor's root is a list, so its first child is the first service and "next"
        // leads to the others. All are made before the start is broadcast, and the lookups below
        // come after both.
        ServiceBuilder builder;
        for (const JSNode* n = tools->root()->value.child; n; n = n->next)
            builder.makeService(*n);
        CService::broadcastStart();
        // Fatal, so that findType() is not called on null. Google Test skips the test body after a
        // fatal failure in SetUp but still runs TearDown.
        ASSERT_NE(nullptr, getService(nullptr, "Tools"));
        reboot = getService(nullptr, "Tools")->findType("Reboot");
        ASSERT_NE(nullptr, reboot);
    }
    void TearDown() override
    {
        // Pumped here as well as in the base class, because the services go away below and replies
        // may still belong to their commands.
        device->pump();
        // Questions hold their commands' records: gone before their types.
        asked = Asked();
        clearServices();
        setContextOpener(previousOpener);
        reached = Reached();
        // The base goes last: it releases the host types and resets the window maker, which has to
        // wait until the services and the opener are done with.
        CommandSlots::TearDown();
    }
    // The host type's record with its "n" at 30.
    GenericObject* host(CType* t)
    {
        GenericObject* r = record(t, 5);
        *reinterpret_cast<uint32_t*>(r->bytes() + t->slot("n")->offset) = 30;
        return r;
    }
    // Reads "delay" from the service type's current object, the record that links write into. That
    // one object lives through a whole test, so tests set the field back to 0 before each case.
    uint32_t delay() { return *reinterpret_cast<uint32_t*>(target()->bytes() + reboot->slot("delay")->offset); }
    GenericObject* target() { return static_cast<GenericObject*>(reboot->currentObject()); }
    ContextOpener previousOpener;
    std::unique_ptr<Descriptor> tools;
    CType* reboot = nullptr;
};

// Follows one press from the button to its end: a missing service or type is logged, a service or
// target opens, or the target's command starts at once. autostart:0 turns the last into opening
// the window. A link that cannot run stops everything before any question is asked.
TEST_F(ContextMenus, FormButtonOpensTheServiceTypeOrStartsTheCommandItReaches)
{
    kind(peer::RunKind::COMMAND);
    enum Opens { NOTHING, SERVICE, TARGET };
    struct Case {
        const char* node;
        const char* logged;   // a line the invocation logs, or null
        const char* question; // asked of the user, or null
        int answer;           // -1: none
        Opens opens;
        uint32_t sentDelay;   // 0: nothing sent
        uint32_t targetDelay; // the target's delay afterwards
        int closed;
    } cases[] = {
        {"{type:'contextmenu', name:'Go', open:'Nowhere'}", "ERROR: no service Nowhere!", nullptr, -1, NOTHING, 0, 0,
         0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Missing'}", "ERROR: no ctype Missing!", nullptr, -1,
         NOTHING, 0, 0, 0},
        {"{type:'contextmenu', name:'Go', open:'Tools', autoclose:1}", nullptr, nullptr, -1, SERVICE, 0, 0, 1},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'delay', conv:'u32_u32'}]}",
         nullptr, "Reboot|Reboot now?", 1, NOTHING, 30, 30, 0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'delay', conv:'u32_u32'}]}",
         nullptr, "Reboot|Reboot now?", 0, NOTHING, 0, 30, 0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', autostart:0,"
         " link:[{dst:'delay', conv:'put', val:9}]}",
         nullptr, nullptr, -1, TARGET, 0, 9, 0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'gone', conv:'u32_u32'}]}",
         "ERROR: link to gone of Reboot refused", nullptr, -1, NOTHING, 0, 0, 0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'note', conv:'u32_u32'}]}",
         "ERROR: link to note of Reboot refused", nullptr, -1, NOTHING, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        device->sent.clear();
        asked = Asked();
        reached = Reached();
        *reinterpret_cast<uint32_t*>(target()->bytes() + reboot->slot("delay")->offset) = 0;
        CType* t = type(std::string("{type:'number', name:'n', id:'u1'},") + c.node);
        ButtonPane pane;
        // Any non-null address will do: the pane passes for its own window, and the test only
        // compares the pointer with the one reported as closed.
        pane.window = &pane;
        {
            // The inner block ends the local Views before the press, as on a form, where the
            // button is used long after the call that built it.
            Views views(t->getSlots().size());
            ASSERT_NE(nullptr, t->getSlots()[1]->addView(currentSkin(), &pane, host(t), false, views));
        }
        ASSERT_EQ(1u, pane.buttons->order.size());
        EXPECT_EQ(std::vector<std::string>{"Go"}, pane.names);
        // Started after the slot is built, so only lines logged by the press itself can satisfy
        // the check.
        LogCapture log;
        pane.buttons->press(pane.buttons->order[0]);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }
        EXPECT_EQ(c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{}, asked.questions);
        if (c.answer >= 0)
            answer(static_cast<unsigned int>(c.answer));
        std::vector<nv::message> requests = sent(CMD_FLUSH);
        ASSERT_EQ(c.sentDelay ? 1u : 0u, requests.size());
        if (c.sentDelay) {
            EXPECT_EQ(c.sentDelay, requests[0].getU32(nv::u32_id(7).key(), 0));
        }
        // The expected producers are compared by address. SERVICE means the service entry as a
        // whole, TARGET the Reboot type's current object.
        std::vector<IWindowProducer*> opened;
        if (c.opens == SERVICE)
            opened.push_back(getService(nullptr, "Tools"));
        if (c.opens == TARGET)
            opened.push_back(target());
        EXPECT_EQ(opened, reached.opened);
        // Links run before the question. With "n" at 30 the target's delay becomes 30, then the
        // user is asked; a no sends nothing, but the 30 stays in the target.
        EXPECT_EQ(c.targetDelay, delay());
        EXPECT_EQ(c.closed ? std::vector<IWindow*>{static_cast<IWindow*>(pane.window)} : std::vector<IWindow*>{},
                  reached.closed)
            << "a form's window closes after its command with autoclose";
    }
}

// An edited source field is stored first: a valid edit travels, an invalid
// one shows its error and nothing runs. The form's view comes after the
// button, as fields often do.
class PresavedView : public EditedView {
public:
    explicit PresavedView(uint32_t* v) : EditedView(v) {}
    // Supplies the text for an invalid field. The opener's message recorder joins both parts, so
    // the test expects "Delay|must be below 60".
    void reportError(string& title, string& t) override
    {
        title = "Delay";
        t = "must be below 60";
    }
};

// Three presses with the record's "n" at 30. Untouched, 30 travels; edited to 44, the record and
// the target both get 44; edited to an invalid 90, the record keeps 30, the target keeps 0, the
// message is shown and nothing opens.
TEST_F(ContextMenus, PresaveLinksStoreAValidEditFirstAndStopOnAnInvalidOne)
{
    struct Case {
        int edit; // -1: untouched
        bool valid;
        uint32_t targetDelay;
        uint32_t recordAfter;
        bool shown;
    } cases[] = {{-1, true, 30, 30, false}, {44, true, 44, 44, false}, {90, false, 0, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        reached = Reached();
        *reinterpret_cast<uint32_t*>(target()->bytes() + reboot->slot("delay")->offset) = 0;
        CType* t = type("{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', autostart:0,"
                        " link:[{src:'n', dst:'delay', conv:'u32_u32', presave:1}]},"
                        "{type:'number', name:'n', id:'u1'}");
        GenericObject* r = host(t);
        uint32_t& n = *reinterpret_cast<uint32_t*>(r->bytes() + t->slot("n")->offset);
        ButtonPane pane;
        Reference<PresavedView> field(new PresavedView(&n));
        {
            Views views(t->getSlots().size());
            ASSERT_NE(nullptr, t->getSlots()[0]->addView(currentSkin(), &pane, r, false, views));
            // Added after the button's addView(), so the button cannot have picked up the field's
            // view while it was being built.
            views.add(t->slot("n"), field.get());
        }
        field->load();
        if (c.edit >= 0)
            field->edit(static_cast<uint32_t>(c.edit));
        // Validity is set by the test, not worked out from the number: 90 counts as invalid only
        // because the case says so.
        field->valid = c.valid;
        pane.buttons->press(pane.buttons->order.at(0));
        EXPECT_EQ(c.targetDelay, delay());
        EXPECT_EQ(c.recordAfter, n);
        EXPECT_EQ(c.shown ? std::vector<std::string>{"Delay|must be below 60"} : std::vector<std::string>{},
                  reached.messages);
        EXPECT_EQ(c.shown ? 0u : 1u, reached.opened.size());
    }
}

// Descriptor names that find nothing refuse the slot, never the program.
TEST_F(ContextMenus, UnknownIdSlotLinkSourceOrConversionRefusesTheSlot)
{
    const char* nodes[] = {
        "{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', id:'missing'}",
        "{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', id:'s'}",
        "{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'missing', dst:'delay'}]}",
        "{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'delay', conv:'x'}]}",
    };
    for (const char* node : nodes) {
        SCOPED_TRACE(node);
        LogCapture log;
        unsigned int refused = refusedDescriptorCount();
        // type() also expects realize() to succeed, so this shows that a refused slot is left out
        // while the rest of the type still works.
        CType* t = type(std::string("{type:'number', name:'n', id:'u1'}, {type:'string', name:'s', id:'s2'},") + node);
        // Asks for at least one refusal, not exactly one, since the nodes go wrong at different
        // points. In two the fault is the "id", which names a slot that is missing or holds a
        // string; in the others it is the link's source or conversion.
        EXPECT_LT(refused, refusedDescriptorCount());
        EXPECT_EQ(nullptr, t->slot("Go")) << "the slot is refused";
    }
}

// In a table: links run per selected row from the rows' menu (and from the
// toolbar with "globalbutton"); without links the toolbar opens the target.
TEST_F(ContextMenus, TableCommandsRunOncePerSelectedRow)
{
    kind(peer::RunKind::COMMAND);
    struct Case {
        const char* node;
        std::vector<std::string> menu;
        size_t toolbarButtons;
    } cases[] = {
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', link:[{src:'n', dst:'delay', conv:'u32_u32'}]}",
         {"Go (row)"},
         0},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', globalbutton:1,"
         " link:[{src:'n', dst:'delay', conv:'u32_u32'}]}",
         {"Go (row)"},
         1},
        {"{type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', doset:1,"
         " link:[{src:'n', dst:'delay', conv:'u32_u32'}]}",
         {"Go (row)"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        device->sent.clear();
        asked = Asked();
        CType* t = type(std::string("{type:'number', name:'n', id:'u1'},") + c.node);
        RowsTable table;
        // Gives rows 7 and 8 the distinct values 70 and 80, so a request built from the wrong row
        // would show.
        for (uint32_t id = 7; id <= 8; ++id) {
            GenericObject* row = record(t, id);
            *reinterpret_cast<uint32_t*>(row->bytes() + t->slot("n")->offset) = id * 10;
            table.rows->objects[id] = row;
        }
        t->addColumns(currentSkin(), &table);
        EXPECT_EQ(c.menu, table.menu);
        ASSERT_EQ(c.toolbarButtons, table.buttons->order.size());
        table.rows->select({7, 8});
        // Runs the same checks on each way to the command: the menu entry in all cases, and the
        // toolbar button as well where globalbutton:1 made one.
        std::vector<EventListener*> commands{table.menuHandlers.at(0).get()};
        if (c.toolbarButtons)
            commands.push_back(table.buttons->buttons[table.buttons->order[0]].listener.get());
        for (EventListener* command : commands) {
            device->sent.clear();
            command->onEvent(nullptr);
            // Each row asks of its own values; the answers may come later.
            ASSERT_EQ(2u, asked.questions.size());
            // Takes the listeners out and clears the log before answering, so the next command
            // starts from zero questions. The plain answer() helper would reach only the second
            // row's question.
            std::vector<Reference<EventListener>> answers = asked.answers;
            asked = Asked();
            for (auto& a : answers) {
                Reference<IEvent> yes(new AnswerEvent(1));
                a->onEvent(yes);
            }
            std::vector<nv::message> requests = sent(CMD_FLUSH);
            ASSERT_EQ(2u, requests.size());
            // Both links have run by the time the first yes arrives. Finding 70 and then 80 proves
            // that each pending command kept its own values and the second row did not overwrite
            // the first.
            EXPECT_EQ(70u, requests[0].getU32(nv::u32_id(7).key(), 0));
            EXPECT_EQ(80u, requests[1].getU32(nv::u32_id(7).key(), 0));
        }
    }

    // Without links: the toolbar alone, opening the type's window.
    CType* t = type("{type:'contextmenu', name:'Open', open:'Tools', tab:'Reboot', autostart:0}");
    // With no links nothing depends on a row, so the rows' menu stays empty and a single toolbar
    // button opens the target's window.
    RowsTable table;
    t->addColumns(currentSkin(), &table);
    EXPECT_TRUE(table.menu.empty());
    ASSERT_EQ(1u, table.buttons->order.size());
    reached = Reached();
    table.buttons->press(table.buttons->order[0]);
    EXPECT_EQ(std::vector<IWindowProducer*>{target()}, reached.opened);
}

// An alias type stands for a type of another service: opening it runs the
// same invocation, with its own links.
TEST_F(ContextMenus, AliasTypesOpenOrStartTheTypeTheyStandFor)
{
    kind(peer::RunKind::COMMAND);
    LogCapture log;
    ServiceEntry* service = getService(nullptr, "Shortcuts");
    ASSERT_NE(nullptr, service);
    // Leaves "Restart" and "Lost". "Lost" names a service that does not exist but is still made,
    // because that is found out only when it is opened.
    ASSERT_EQ(2u, service->types.size()) << "the alias with a refused link is refused";
    EXPECT_EQ(nullptr, service->findType("Bad"));

    // Returns null because the command starts with its question instead of opening a window. After
    // the yes the request carries delay 15, the constant from the alias's own link.
    EXPECT_EQ(nullptr, service->findType("Restart")->open(false)) << log.text();
    EXPECT_EQ(std::vector<std::string>{"Reboot|Reboot now?"}, asked.questions);
    answer(1);
    std::vector<nv::message> requests = sent(CMD_FLUSH);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(15u, requests[0].getU32(nv::u32_id(7).key(), 0));

    service->findType("Lost")->open(false);
    EXPECT_TRUE(log.contains("ERROR: no service Nowhere!"));
    // Still the one question from "Restart": an alias whose service is missing logs its line and
    // asks nothing.
    EXPECT_EQ(1u, asked.questions.size());

    // Made in code, without links: the command's own values, after the question.
    std::unique_ptr<CAlias> coded(&calias("Coded").target(nullptr, "Tools", "Reboot"));
    // A type made in code does not pass through the service builder, so the test has to realize it
    // before open() and release it itself before the unique_ptr deletes it.
    ASSERT_TRUE(coded->realize());
    asked = Asked();
    device->sent.clear();
    coded->open(false);
    EXPECT_EQ(std::vector<std::string>{"Reboot|Reboot now?"}, asked.questions);
    answer(1);
    EXPECT_EQ(1u, sent(CMD_FLUSH).size());
    coded->release();
}

// A toolbar slot in a form: its context-menu children make their buttons
// in the toolbar's row, a "doset" one none.
TEST_F(ContextMenus, ToolbarSlotTakesContextMenuButtonsButNotValueSetters)
{
#ifdef _WIN32
    GTEST_SKIP() << "read from the stand-in toolbar of the native trees";
#else
    CType* t = type("{type:'toolbar', name:'bar', c:[{type:'doit', name:'Flush', cmd:16678913},"
                    " {type:'contextmenu', name:'Go', open:'Tools', tab:'Reboot', autostart:0},"
                    " {type:'contextmenu', name:'Set', open:'Tools', doset:1}]}");
    ButtonPane pane;
    // The log is shared by the whole program; without this, buttons made by earlier tests would
    // turn up in the list below.
    standInLog().clear();
    {
        Views views(t->getSlots().size());
        ASSERT_NE(nullptr, t->slot("bar")->addView(currentSkin(), &pane, record(t, 5), false, views));
        // Children of the toolbar are slots of the type in their own right, found by name and with
        // their own index in the views. "Set" has doset:1, so its place stays null.
        EXPECT_NE(nullptr, views.at(t->slot("Go")->index));
        EXPECT_EQ(nullptr, views.at(t->slot("Set")->index));
    }
    std::vector<std::string> buttons;
    // Keeps only the recipes that begin with "toolbarButton ": rfind() with position 0 can match
    // at the start alone. The toolbar itself and its view are logged too and have to be left out.
    for (uint32_t i = 0; i < standInLog().size(); ++i)
        if (text(standInLog()[i].recipe).rfind("toolbarButton ", 0) == 0)
            buttons.push_back(text(standInLog()[i].recipe));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string>{"toolbarButton Flush", "toolbarButton Go"}), buttons);
    EXPECT_TRUE(pane.buttons->order.empty()) << "nothing goes to the form's own toolbar";
#endif
}

} // namespace

// A toolbar slot makes a toolbar row of its own: its children's buttons and
// separators go there, never to the form's toolbar, and a child that makes
// no button leaves no gap.
TEST_F(CommandSlots, AToolbarSlotHoldsItsChildrensButtons)
{
    kind(peer::RunKind::COMMAND);
    CType* t = type("{type:'toolbar', name:'bar', c:[{type:'doit', name:'Flush', cmd:16678913},"
                    "{type:'buttonsep', id:7}, {type:'doit', name:'Nothing'},"
                    "{type:'doit', name:'Reset', cmd:16678913}]}");
    GenericObject* object = record(t, 5);
    ButtonPane pane;
    Views views(t->getSlots().size());
#ifndef _WIN32
    // Emptied right before the slot is built, because the full list of recipes is compared further
    // down, not just the buttons.
    standInLog().clear();
#endif
    IView* bar = t->getSlots()[0]->addView(currentSkin(), &pane, object, false, views);
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(pane.buttons->order.empty()) << "nothing goes to the form's own toolbar";
    EXPECT_TRUE(pane.buttons->separators.empty());
    // The children report their views before the toolbar reports its own, so "bar" comes last. The
    // separator and the child with nothing to do add no name.
    EXPECT_EQ((std::vector<std::string>{"Flush", "Reset", "bar"}), pane.names);
#ifndef _WIN32
    std::vector<std::string> made;
    for (const MadeWith& m : standInLog())
        made.push_back(m.recipe.c_str());
    // "buttons=4" matches the number of children, although only three entries follow: "Nothing" is
    // counted there but makes no button. The separator keeps the id 7 from its node and its place
    // between the two buttons.
    EXPECT_EQ((std::vector<std::string>{"toolbar", "toolbarView buttons=4", "toolbarButton Flush",
                                        "toolbarSeparator id=7", "toolbarButton Reset"}),
              made);
#endif
}

// A button separator goes to the form's toolbar; without one it alone is
// refused with the assertion line.
TEST_F(CommandSlots, AButtonSeparatorNeedsTheFormsToolbar)
{
    // Does not override cast(), so unlike ButtonPane it offers no toolbar of its own. It counts
    // views to show that the refused separator added none.
    struct BarePane : IObjectPane {
        void addView(const char*, IView*, const string&) override { ++views; }
        void addPersistent(void*) override {}
        int views = 0;
    };
    CType* t = type("{type:'buttonsep', name:'s', id:7}, {type:'buttonsep', name:'auto'},"
                    "{type:'doit', name:'Flush', cmd:16678913}");
    GenericObject* object = record(t, 5);
    ButtonPane pane;
    Views views(t->getSlots().size());
    for (Slot* s : t->getSlots())
        s->addView(currentSkin(), &pane, object, false, views);
    // A separator keeps the id its node gives, here 7; one without an id is passed on with the
    // automatic one. Separators are recorded apart from buttons, so "order" holds the Flush button
    // alone.
    EXPECT_EQ((std::vector<uint32_t>{7, SLOT_BUTTON_AUTOMATIC_ID}), pane.buttons->separators);
    EXPECT_EQ(1u, pane.buttons->order.size());

    LogCapture log;
    BarePane bare;
    Views none(t->getSlots().size());
    // Only the first slot is tried on the bare pane. It has to return null and log its line, and
    // the program has to run on past the assertion for the checks below to be reached.
    EXPECT_EQ(nullptr, t->getSlots()[0]->addView(currentSkin(), &bare, object, false, none));
    EXPECT_TRUE(log.contains("button separator <s> has no toolbar\nASSERT in gen/slots:")) << log.text();
    EXPECT_EQ(0, bare.views);
}
