// The run kinds read from descriptor nodes (action, query, setup, doit,
// termopen, item): their keys, the containers they make and what they send to
// the in-process device; windows come from a recording maker.
#include <memory>
#include <string>
#include <vector>

#include "api/container/object_map.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/slot.h"
#include "gen/type/caction.h"
#include "gen/type/cdoit.h"
#include "gen/type/citem.h"
#include "gen/type/cquery.h"
#include "gen/type/create_type.h"
#include "gen/type/csetup.h"
#include "gen/type/generic_object.h"
#include "gen/type/icon_list.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_list.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/table_window_fill.h"
#include "kwt/box/answer_event.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/peer/tools_set.h"
#include "tests/support/log_capture.h"
#include "tests/objects/record_u32.h"
#include "views/skin.h"

namespace {

// What the window layer was asked for.
struct MakerCalls {
    std::vector<std::string> opened;
    std::string confirmTitle, confirmText;
    // Holds a reference, so the listener stays alive between the question and the moment the test
    // answers it.
    Reference<EventListener> answer;
};
// Global because the makers below are plain functions without a context argument. The fixture
// clears it before and after each test, and loops clear it between cases.
MakerCalls calls;

// Like the other openers here it notes its kind and returns no window, which is why open() is
// expected to give null even when it worked.
IWindow* openAction(CAction*, IObjectAction*)
{
    calls.opened.push_back("action");
    return nullptr;
}
IWindow* openQuery(CQuery*, IObjectQuery*)
{
    calls.opened.push_back("query");
    return nullptr;
}
IWindow* openSetup(CSetup*, ISetupManager*)
{
    calls.opened.push_back("setup");
    return nullptr;
}
IWindow* recordDoit(CDoit*, IObject*)
{
    calls.opened.push_back("doit");
    return nullptr;
}
// Keeps the listener without answering, so a test can check that nothing was sent yet and then
// choose the answer itself.
void recordQuestion(const string& title, const string& text, EventListener* answer)
{
    calls.confirmTitle = std::string(title.data(), title.length());
    calls.confirmText = std::string(text.data(), text.length());
    calls.answer = answer;
}

nv::message kindTerminalParameters;
// Counted besides keeping the message, so a second opening would show even with the same
// parameters.
int terminals = 0;
void keepKindTerminal(const nv::message& m)
{
    kindTerminalParameters = m;
    ++terminals;
}

class RunKinds : public MapTest {
protected:
    // The base comes first, as the fixture's device has to exist before a test makes types. Both
    // setters return what was installed before, which TearDown puts back.
    void SetUp() override
    {
        MapTest::SetUp();
        calls = MakerCalls();
        previous = setRunWindowMaker(RunWindowMaker{openAction, openQuery, openSetup, recordDoit, recordQuestion});
        previousTerminal = setTerminalHook(keepKindTerminal);
    }
    // Replies still waiting are delivered while the types they may concern exist. The types are
    // then released and deleted, the recorded answer listener is dropped, and the base takes down
    // the device last. A test that deletes a type itself must first take it out of the list.
    void TearDown() override
    {
        device->pump();
        for (CType* t : types) {
            t->release();
            delete t;
        }
        calls = MakerCalls();
        setRunWindowMaker(previous);
        setTerminalHook(previousTerminal);
        MapTest::TearDown();
    }
    // The type read from the text through the kind table, realized and
    // attached; null when refused.
    template <class T> T* make(const char* text)
    {
        // The parsed text is kept in the fixture, whose members outlive TearDown's deletion of the
        // types, so a type made from a node does not outlast that node.
        descriptors.emplace_back(new Descriptor(text));
        CType* t = createType(descriptors.back()->root());
        if (!t)
            return nullptr;
        // Listed before it is realized, so that TearDown also frees a type whose realize fails and
        // for which the caller gets null.
        types.push_back(t);
        if (!t->realize())
            return nullptr;
        t->attach(currentSkin());
        // Not checked against the node's kind: the caller must ask for the class the type key
        // makes, or for the common base CType.
        return static_cast<T*>(t);
    }
    peer::RunKind& kind(peer::RunKind::Kind k)
    {
        peer::Table& t = table();
        t.run.kind = k;
        return t.run;
    }
    RunWindowMaker previous;
    TerminalCallback previousTerminal = nullptr;
    std::vector<std::unique_ptr<Descriptor>> descriptors;
    std::vector<CType*> types;
};

TEST_F(RunKinds, ActionSendsItsRequestSlotsAndFillsItsReplySlots)
{
    kind(peer::RunKind::ACTION).polls = 2;
    // In a field id the letter gives the type and the rest is a hexadecimal number, so 'u11'
    // travels under 0x11 and not 11. The request slots go out with the start, and the slots under
    // c are filled from the polls.
    CAction* type = make<CAction>("{type:'action',title:'Ping',path:[40,2],autorefresh:500,uptime:'started',"
                                  "request:[{type:'number',name:'count',id:'u11'}],"
                                  "c:[{type:'number',name:'progress',id:'u1'},{type:'string',name:'text',id:'s2'},"
                                  "{type:'number',name:'started',id:'u20'}]}");
    ASSERT_NE(nullptr, type);
    EXPECT_STREQ("Ping", type->getName()) << "named by its title";
    IObjectAction* action = type->getAction();
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(action->getInputObject(), type->currentObject());
    // Writes straight into the record behind the type's form, the same object the action packs
    // when it starts.
    u32In(action->getInputObject(), type->slot("count")) = 4;
    action->start(nullptr);
    device->pump();
    ASSERT_EQ(1u, device->sentOf(CMD_START).size());
    EXPECT_EQ(4u, device->sentOf(CMD_START)[0].getU32(nv::FIELD_U32 | 0x11, 0));
    EXPECT_EQ(1, host.count(500)) << "the type's poll period";
    IObject* reply = action->getStatusObject();
    EXPECT_EQ(25u, u32In(reply, type->replyType()->slot("progress")));
    // The uptime key names the reply slot 'started', and the stamp is written there and read back
    // through that slot.
    type->stampUptime(reply, 777);
    EXPECT_EQ(777u, u32In(reply, type->getUptimeSlot()));
    // The first of the two polls went with the start, so one firing brings the last one and the
    // run ends.
    host.fireOldest(500);
    device->pump();
    EXPECT_FALSE(action->isRunning());

    // The null is the recorder's return value; the list on the next line tells that the window was
    // asked for.
    EXPECT_EQ(nullptr, type->open(false));
    EXPECT_EQ(std::vector<std::string>{"action"}, calls.opened);
    CAction* hidden = make<CAction>("{type:'action',title:'Hidden',nonpublic:1}");
    ASSERT_NE(nullptr, hidden);
    hidden->open(false);
    EXPECT_EQ(1u, calls.opened.size()) << "a nonpublic action opens nothing";
}

TEST_F(RunKinds, AnUnusableUptimeSlotRefusesTheActionNotTheProgram)
{
    // The two ways the key can be wrong: no reply slot has the name, or the slot exists but is a
    // string where a u32 is needed.
    for (const char* uptime : {"nowhere", "text"}) {
        SCOPED_TRACE(uptime);
        LogCapture log;
        std::string node =
            std::string("{type:'action',title:'T',uptime:'") + uptime + "',c:[{type:'string',name:'text',id:'s2'}]}";
        EXPECT_EQ(nullptr, make<CAction>(node.c_str()));
        EXPECT_TRUE(log.contains((std::string("no u32 reply slot ") + uptime).c_str()));
    }
}

TEST_F(RunKinds, QueryRowsAreNamedByTheQuerysNamingKeysAndTrimmedToItsLimit)
{
    peer::RunKind& k = kind(peer::RunKind::QUERY);
    k.results = 5;
    k.perPoll = 5;
    // Five rows come at once and autolimit keeps the last three, ids 3, 4 and 5. The nameval key
    // names the slot whose value goes into a row's name, and the status list makes a record
    // separate from the rows.
    CQuery* type = make<CQuery>("{type:'query',title:'Find',path:[40,2],autolimit:3,nameval:'text',"
                                "c:[{type:'number',name:'number',id:'u3'},{type:'string',name:'text',id:'s2'}],"
                                "status:[{type:'number',name:'last',id:'u3'}]}");
    ASSERT_NE(nullptr, type);
    IObjectQuery* query = type->getObjectQuery();
    ASSERT_NE(nullptr, query);
    Reference<MapEventRecorder> rows = new MapEventRecorder();
    query->addResultsListener(rows);
    query->start(nullptr);
    device->pump();
    EXPECT_EQ(3u, query->getResults()->size());
    EXPECT_EQ(nullptr, type->objectById(2)) << "the first results went past the limit";
    IObject* row = type->objectById(5);
    ASSERT_NE(nullptr, row);
    EXPECT_NE(std::string::npos, std::string(row->getName().c_str()).find("result5")) << "named by its text slot";
    // The status slot 'last' has the same id as the rows' 'number', yet it is read from the status
    // record: 5 follows the last result delivered.
    EXPECT_EQ(5u, u32In(query->getStatusObject(), type->statusType()->slot("last")));
    EXPECT_FALSE(type->isOneShot());
    query->removeResultsListener(rows);

    // Both conditions are needed for one shot: startcmd at 4294967295, the largest u32, and a
    // refresh period of 0. Each of the other two nodes leaves one of them out and is not one-shot.
    struct Case {
        const char* node;
        bool oneShot;
    } cases[] = {
        {"{type:'query',title:'A',startcmd:4294967295,autorefresh:0}", true},
        {"{type:'query',title:'B',startcmd:4294967295}", false},
        {"{type:'query',title:'C',autorefresh:0}", false},
    };
    for (const Case& c : cases) {
        CQuery* q = make<CQuery>(c.node);
        ASSERT_NE(nullptr, q);
        EXPECT_EQ(c.oneShot, q->isOneShot()) << c.node;
    }
}

TEST_F(RunKinds, SetupTypeStepsItsFormThroughTheWizard)
{
    kind(peer::RunKind::SETUP).pages = 3;
    CSetup* type = make<CSetup>("{type:'setup',title:'Quick Set',path:[40,2],c:[{type:'number',name:'page',id:'u3'}]}");
    ASSERT_NE(nullptr, type);
    ISetupManager* manager = type->getManager();
    ASSERT_NE(nullptr, manager);
    // The wizard and the type share one form object, so what the device sends for a page can be
    // read through the type's slots.
    EXPECT_EQ(manager->getObject(), type->currentObject());
    // Sends page 1, and the answer brings page 2 with its state. The state's number field has the
    // id of the 'page' slot, so 2 lands in the form.
    manager->next(false);
    device->pump();
    EXPECT_EQ(2u, manager->getPageNumber());
    EXPECT_EQ(2u, u32In(type->currentObject(), type->slot("page"))) << "the page's state reached the form";
    type->open(false);
    EXPECT_EQ(std::vector<std::string>{"setup"}, calls.opened);
}

TEST_F(RunKinds, DoitRunsAtOnceAsksFirstOrOpensItsWindow)
{
    // A doit with fields opens a window and sends nothing yet. Without fields it runs at once, or
    // after a yes when it has a confirm text. Answer 1 sends the command and answer 0 leaves it
    // unsent.
    struct Case {
        const char* node;
        int answer; // -1 no question expected; else the answer given
        size_t sent;
        const char* window;
    } cases[] = {
        {"{type:'doit',title:'Flush',path:[40,2],cmd:16646145}", -1, 1, nullptr},
        {"{type:'doit',title:'Reboot',path:[40,2],cmd:16646145,confirm:'Reboot?'}", 1, 1, nullptr},
        {"{type:'doit',title:'Reboot',path:[40,2],cmd:16646145,confirm:'Reboot?'}", 0, 0, nullptr},
        {"{type:'doit',title:'Set',path:[40,2],cmd:16646145,c:[{type:'number',name:'n',id:'u5'}]}", -1, 0, "doit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        kind(peer::RunKind::COMMAND);
        // The passes share the fixture, so earlier commands and questions are cleared; otherwise a
        // case expecting nothing would see those before it.
        device->sent.clear();
        calls = MakerCalls();
        CDoit* type = make<CDoit>(c.node);
        ASSERT_NE(nullptr, type);
        EXPECT_EQ(nullptr, type->open(false));
        if (c.answer >= 0) {
            EXPECT_EQ("Reboot", calls.confirmTitle);
            EXPECT_EQ("Reboot?", calls.confirmText);
            // Stops the test here if no question was asked, as the listener is called two lines
            // on.
            ASSERT_TRUE(calls.answer);
            Reference<IEvent> answer(new AnswerEvent(static_cast<unsigned int>(c.answer)));
            calls.answer->onEvent(answer);
        }
        device->pump();
        EXPECT_EQ(c.sent, device->sentOf(16646145u).size());
        EXPECT_EQ(c.window ? std::vector<std::string>{c.window} : std::vector<std::string>{}, calls.opened);
    }
}

TEST_F(RunKinds, ItemHolderTakesItsCommandsFromItsKeys)
{
    // What a read and a write of the item's object send (0: nothing).
    const uint32_t NOTHING = 0;
    // A lone setcmd makes the item write-only, while a lone getcmd still writes with the standard
    // command. The ro key takes the write away, so with setcmd alone nothing is left to send.
    struct Case {
        const char* node;
        uint32_t read, write;
    } cases[] = {
        {"{type:'item',title:'Clock',path:[40,2]}", CMD_GET, CMD_SET},
        {"{type:'item',title:'Clock',path:[40,2],getcmd:16646150,setcmd:16646151}", 16646150u, 16646151u},
        {"{type:'item',title:'Clock',path:[40,2],setcmd:16646151}", NOTHING, 16646151u},
        {"{type:'item',title:'Clock',path:[40,2],getcmd:16646150}", 16646150u, CMD_SET},
        {"{type:'item',title:'Clock',path:[40,2],setcmd:16646151,ro:1}", NOTHING, NOTHING},
    };
    table(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        CItem* type = make<CItem>(c.node);
        ASSERT_NE(nullptr, type);
        ObjectHolder* holder = type->getHolder();
        ASSERT_NE(nullptr, holder) << "an item without a predicate has its holder once attached";
        // Lets whatever making the item sent be answered, and then forgets it, so that what
        // follows comes from the refresh and the commit alone.
        device->pump();
        device->sent.clear();
        holder->refresh(0);
        holder->commit(nullptr);
        device->pump();
        std::vector<uint32_t> commands;
        // Policy requests are left out, as the table speaks of the item's own reads and writes.
        for (const nv::message& m : device->sent)
            if (m.getU32(nv::FIELD_U32 | SYS_CMD, 0) != CMD_GETPOLICIES)
                commands.push_back(m.getU32(nv::FIELD_U32 | SYS_CMD, 0));
        std::vector<uint32_t> expected;
        if (c.read != NOTHING)
            expected.push_back(c.read);
        if (c.write != NOTHING)
            expected.push_back(c.write);
        // A write the device refuses is followed by a read again (when the
        // item can read at all).
        ASSERT_GE(commands.size(), expected.size());
        // The read comes before the write because refresh was called first. The vector is cut to
        // the expected length, which the check above made possible.
        EXPECT_EQ(expected, std::vector<uint32_t>(commands.begin(), commands.begin() + expected.size()));
        for (size_t i = expected.size(); i < commands.size(); ++i)
            EXPECT_EQ(c.read, commands[i]) << "only a read follows";
        // The nodes share one path, so each item lets go of its holder before the next is made.
        // TearDown releases it a second time, which release has to bear.
        type->release();
    }
}

TEST_F(RunKinds, ItemPredicateAndAutostartDecideWhenTheHolderStarts)
{
    // Without a predicate attaching makes the holder, and with one it waits for update. Autostart
    // adds the subscription at the update. An arch predicate that does not hold leaves the item
    // without a holder, and open then shows nothing.
    struct Case {
        const char* node;
        bool afterAttach, afterUpdate; // a holder exists
        bool subscribedByUpdate;       // the update started following the device
        bool opens;
    } cases[] = {
        {"{type:'item',title:'Clock',path:[40,2]}", true, true, false, true},
        {"{type:'item',title:'Clock',path:[40,2],autostart:1}", true, true, true, true},
        {"{type:'item',title:'Clock',path:[40,2],autostart:1,pred:{type:'zorvel'}}", false, true, true, true},
        {"{type:'item',title:'Clock',path:[40,2],autostart:1,pred:{type:'arch',value:'no such arch'}}", false, false,
         false, false},
    };
    table(true);
    // Replaced for this test alone and put back at its end. A null object is recorded under
    // another name, so a form opened on nothing would fail the comparison.
    ObjectFormMaker previousMaker = setObjectFormMaker([](CType*, IObject* object, bool) {
        calls.opened.push_back(object ? "form" : "form of nothing");
        return static_cast<IWindow*>(nullptr);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        calls = MakerCalls();
        CItem* type = make<CItem>(c.node);
        ASSERT_NE(nullptr, type);
        EXPECT_EQ(c.afterAttach, type->getHolder() != nullptr);
        type->update();
        EXPECT_EQ(c.afterUpdate, type->getHolder() != nullptr);
        if (ObjectHolder* holder = type->getHolder()) {
            // subscribe answers false for a holder that already follows.
            EXPECT_EQ(c.subscribedByUpdate, !holder->subscribe());
            // The holder works on the type's own record, so what it reads shows in the form.
            EXPECT_EQ(holder->getObject(), type->currentObject());
        }
        type->open(false);
        EXPECT_EQ(c.opens ? std::vector<std::string>{"form"} : std::vector<std::string>{}, calls.opened);
        type->release();
        // Release drops the holder at once, with no answer from the device needed, and frees the
        // shared path for the next case.
        EXPECT_EQ(nullptr, type->getHolder());
        device->pump();
    }
    setObjectFormMaker(previousMaker);
}

// A load's clear deletes the services no window took from without
// releasing them first: an item deleted so still stops its holder (the
// holder goes with it), which leaves the holder registry.
TEST_F(RunKinds, AnItemDeletedUnreleasedStopsItsHolder)
{
    const char* const nodes[] = {
        "{type:'item',title:'Clock',path:[40,2]}",
        "{type:'item',title:'Clock',path:[40,2],autostart:1}",
    };
    table(true);
    // The same ids as in the nodes, closed by PATH_END, because the registry finds a holder by its
    // path.
    const uint32_t path[] = {40, 2, PATH_END};
    for (const char* node : nodes) {
        SCOPED_TRACE(node);
        CItem* type = make<CItem>(node);
        ASSERT_NE(nullptr, type);
        type->update();
        ASSERT_NE(nullptr, type->getHolder());
        // Shows that the path leads to this item's holder before the delete, so the null
        // afterwards means it was taken out.
        EXPECT_EQ(type->getHolder(), getObjectHolder(path));
        // Taken off the fixture's list before the delete, or TearDown would release and delete it
        // again. It is the last entry, since make has just added it.
        types.pop_back();
        delete type;
        EXPECT_EQ(nullptr, getObjectHolder(path)) << "the holder is stopped with its item";
        device->pump();
    }
}

TEST_F(RunKinds, DoitErrorsCarryItsPrefixAndTheTerminalKindOpensTheTerminal)
{
    kind(peer::RunKind::COMMAND).refuseTimes = 1;
    CDoit* reboot = make<CDoit>("{type:'doit',title:'Reboot',path:[40,2],cmd:16646145,errorprefix:'Reboot Error'}");
    ASSERT_NE(nullptr, reboot);
    // No confirm key and no fields, so open sends the command straight away. The refusal is then
    // shown with the errorprefix in place of the runner's default title.
    reboot->open(false);
    device->pump();
    EXPECT_EQ(std::vector<std::string>{"Reboot Error - action failed (6)"}, errors());

    CDoit* terminal = make<CDoit>("{type:'termopen',title:'Console',cmd:3}");
    ASSERT_NE(nullptr, terminal);
    EXPECT_TRUE(terminal->isTerminal());
    // The counter is global and may hold openings of an earlier test.
    terminals = 0;
    // The hook is called before open returns, so no pump is needed.
    terminal->open(false);
    EXPECT_EQ(1, terminals);
    EXPECT_STREQ("term", terminal->getRunner()->getProviderName().c_str());
}

// A table window as the kinds see it: only its toolbar.
class EntryWindow : public ITableWindowFill {
public:
    EntryWindow() : buttons(new RecordingButtons()) {}
    void addColumn(IColumnData*, const string&, uint32_t, const string&, bool, FilterFactory*, bool) override {}
    void addNamedColumn(const string&, FilterFactory*) override {}
    void setMapSelector(IMapProvider*, IEnum*) override {}
    void addMapProvider(IMapProvider*) override {}
    void addMap(IBase*) override {}
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override { return 0; }
    void setValueSelector(IValueFilter*, IEnum*) override {}
    void setMap(IGenericMap*) override {}
    void setTreeMode(bool) override {}
    void setLogStyle() override {}
    void setEditable(bool, bool) override {}
    void addPane(const string&) override {}
    IWindow* getWindow() override { return nullptr; }
    // Gives a plain pointer while the window keeps its reference, so the buttons live as long as
    // the window.
    ISlotButtons* slotButtons() override { return buttons.get(); }
    Reference<RecordingButtons> buttons;
};
// What fillOfShown answers, whatever window it is asked about. Null stands for a window that is
// not a table window.
EntryWindow* shownWindow = nullptr;
ITableWindowFill* fillOfShown(IWindow*) { return shownWindow; }

CType* openedType = nullptr;
void recordOpened(CType* type) { openedType = type; }

// Listed in a table window, each run kind adds an entry titled by the type
// that opens its window: through the window layer's opener, else directly.
TEST_F(RunKinds, ListedKindsAddAnEntryThatOpensTheirWindow)
{
    struct Case {
        const char* node;
        const char* opened;
    } cases[] = {
        {"{type:'action',title:'Ping',path:[40,2],c:[{type:'number',name:'progress',id:'u1'}]}", "action"},
        {"{type:'query',title:'Scan',path:[40,2],c:[{type:'number',name:'n',id:'u1'}]}", "query"},
        {"{type:'setup',title:'Wizard',path:[40,2],c:[{type:'number',name:'n',id:'u1'}]}", "setup"},
        {"{type:'doit',title:'Set',path:[40,2],cmd:16646145,c:[{type:'number',name:'n',id:'u5'}]}", "doit"},
    };
    // One window serves the whole table, so its entries pile up and each case looks at the last
    // one added.
    EntryWindow window;
    shownWindow = &window;
    TableWindowMaker previousMaker = setTableWindowMaker(TableWindowMaker{nullptr, fillOfShown});
    IWindow* listedIn = reinterpret_cast<IWindow*>(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        CType* type = make<CType>(c.node);
        ASSERT_NE(nullptr, type);
        size_t before = window.buttons->order.size();
        type->attachToWindow(listedIn);
        // Exactly one more entry, and the next line depends on it being there.
        ASSERT_EQ(before + 1, window.buttons->order.size());
        const uint32_t entry = window.buttons->order.back();
        EXPECT_EQ(type->getTitle(), window.buttons->buttons[entry].text);

        calls.opened.clear();
        window.buttons->press(entry);
        EXPECT_EQ(std::vector<std::string>{c.opened}, calls.opened) << "opened directly without a window layer";

        openedType = nullptr;
        // The same entry is pressed again with an opener installed. The choice is thus made at the
        // press and not when the entry was added, and the maker must hear nothing this time.
        TypeWindowOpener previousOpener = setTypeWindowOpener(recordOpened);
        calls.opened.clear();
        window.buttons->press(entry);
        setTypeWindowOpener(previousOpener);
        EXPECT_EQ(type, openedType) << "the window layer opens it";
        EXPECT_TRUE(calls.opened.empty());
    }
    // A window that is no table window gets nothing.
    shownWindow = nullptr;
    CType* other = make<CType>(cases[0].node);
    ASSERT_NE(nullptr, other);
    // With a null fill there is no toolbar to add to, and attaching has to get through that.
    other->attachToWindow(listedIn);
    setTableWindowMaker(previousMaker);
}

// The code builders: each kind titled by its text, with a path of two or
// three ids; actions and queries send slots to the record the last
// reply() or status() chose, whatever a bool given with them says.
TEST(KindBuilders, TitlesPathsAndTheRecordsSlotsGoTo)
{
    // Reads up to PATH_END and takes a null path as empty, which is how the terminal, built
    // without a path, compares equal to {}.
    auto path = [](CType& t) {
        std::vector<uint32_t> ids;
        for (const uint32_t* p = t.getPath(); p && *p != PATH_END; ++p)
            ids.push_back(*p);
        return ids;
    };
    // A space follows each name, so the expected texts end with one and the order of the slots is
    // checked too.
    auto names = [](CType* t) {
        std::string all;
        for (Slot* s : t->getSlots())
            all += std::string(s->name) + " ";
        return all;
    };
    // The builder calls return the object they were made on by reference, so the address taken
    // after path() is that of the new type, which the unique_ptr then deletes.
    std::unique_ptr<CItem> item(&citem("Item").path(4, 5));
    std::unique_ptr<CSetup> setup(&csetup("Setup").path(4, 5, 6));
    std::unique_ptr<CDoit> doit(&cdoit("Doit").path(7, 8));
    std::unique_ptr<CDoit> terminal(&cterminal("Terminal"));
    struct Case {
        CType* type;
        const char* title;
        std::vector<uint32_t> path;
    } cases[] = {
        {item.get(), "Item", {4, 5}},
        {setup.get(), "Setup", {4, 5, 6}},
        {doit.get(), "Doit", {7, 8}},
        {terminal.get(), "Terminal", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(c.title, c.type->getTitle());
        EXPECT_EQ(c.path, path(*c.type));
    }
    EXPECT_FALSE(doit->isTerminal());
    EXPECT_TRUE(terminal->isTerminal());

    std::unique_ptr<CAction> action(&caction("Ping").path(9, 1, 2));
    // Before reply() the slots go to the request, also the one given with false and those of a
    // list. After it they go to the reply, and so does the list's condition: the request has none
    // and the reply type one.
    action->add(*new NumSlot("address"))
        .add(false, *new NumSlot("count"))
        .add(slotList().add(*new NumSlot("size")))
        .reply()
        .add(*new NumSlot("sent"))
        .add(slotList().add(*new NumSlot("lost")).add(*new SlotCondition("lossy")));
    EXPECT_EQ((std::vector<uint32_t>{9, 1, 2}), path(*action));
    EXPECT_EQ("address count size ", names(action.get()));
    EXPECT_EQ("sent lost ", names(action->replyType()));
    EXPECT_TRUE(action->getConditions().empty());
    EXPECT_EQ(1u, action->replyType()->getConditions().size());

    std::unique_ptr<CQuery> query(&cquery("Find").path(9, 3));
    // Three records are filled in turn: the query's own until reply(), the result rows until
    // status(), and the status from there on.
    query->add(*new NumSlot("pattern"))
        .reply()
        .add(*new NumSlot("found"))
        .add(false, *new NumSlot("where"))
        .add(slotList().add(*new NumSlot("kind")))
        .status()
        .add(*new NumSlot("scanned"));
    EXPECT_EQ("pattern ", names(query.get()));
    EXPECT_EQ("found where kind ", names(query->resultType()));
    EXPECT_EQ("scanned ", names(query->statusType()));

    std::unique_ptr<CQuery> icons(&cquery("Icons"));
    // Following reply(), iconOn and icons belong to the result rows. The pair (7, 1) gives icon 7
    // to a row whose kind is 1.
    icons->reply().add(*new NumSlot("kind")).iconOn("kind").icons((*new CIconList).add(7, 1));
    ASSERT_TRUE(icons->realize());
    GenericObject* row = icons->resultType()->newRecord();
    // The record is held by a plain pointer, so the test takes its own count and gives it back at
    // the end.
    row->addRef();
    u32In(row, icons->resultType()->slot("kind")) = 1;
    // The source makes a pointer out of 0x100 plus the index, so icon 7 shows as 0x107. These
    // addresses are compared and must not be followed.
    TypeIconSource previous = setTypeIconSource(
        [](unsigned int index) { return reinterpret_cast<IIcon*>(static_cast<uintptr_t>(0x100 + index)); });
    EXPECT_EQ(reinterpret_cast<IIcon*>(static_cast<uintptr_t>(0x107)), row->getIcon()) << "the result rows' icons";
    EXPECT_EQ(nullptr, icons->getIconOnSlot()) << "the query itself has none";
    setTypeIconSource(previous);
    row->release();
}

// The Tools file the peer serves: every run kind on the path its table
// answers as that kind, and the command reaching the device after its
// question.
TEST_F(RunKinds, ToolsServiceOpensEachRunKindOnItsPeersPath)
{
    peer::makeToolsTables(device->tables);
    Descriptor file(peer::toolsDescriptorText().c_str());
    {
        // The builder ends with this block, before the services are started.
        ServiceBuilder builder;
        // The root holds a list of services, walked from its first child through the next links.
        for (const JSNode* n = file.root()->value.child; n; n = n->next)
            builder.makeService(*n);
    }
    CService::broadcastStart();
    ServiceEntry* tools = getService(nullptr, "Tools");
    ASSERT_NE(nullptr, tools);
    const std::vector<peer::ToolsPath>& paths = peer::toolsPaths();
    // The loop uses one index for both lists, so their lengths must agree and the file must list
    // its types in the order of the paths.
    ASSERT_EQ(paths.size(), tools->types.size());
    // Indexed by position, so the first three types must be the action, the query and the setup. A
    // command is handled by the other branch and needs no entry here.
    const char* const opened[] = {"action", "query", "setup"};
    for (size_t i = 0; i < paths.size(); ++i) {
        CType* type = tools->types[i];
        SCOPED_TRACE(type->getTitle());
        std::vector<uint32_t> path;
        for (const uint32_t* p = type->getPath(); p && *p != PATH_END; ++p)
            path.push_back(*p);
        EXPECT_EQ(paths[i].path, path);
        // Stops the test before the lookup is followed on the next line.
        ASSERT_NE(nullptr, device->tables.find(paths[i].path));
        EXPECT_EQ(paths[i].kind, device->tables.find(paths[i].path)->run.kind);
        calls = MakerCalls();
        type->open(false);
        if (paths[i].kind == peer::RunKind::COMMAND) {
            EXPECT_TRUE(calls.opened.empty());
            EXPECT_EQ("Reboot", calls.confirmTitle);
            EXPECT_EQ("Reboot the device?", calls.confirmText);
            ASSERT_TRUE(calls.answer);
            Reference<IEvent> yes(new AnswerEvent(1));
            calls.answer->onEvent(yes);
            device->pump();
            // The log is that of the table on this path, so one entry shows both that the command
            // arrived and that it went to the right place.
            EXPECT_EQ(1u, device->tables.find(paths[i].path)->run.log.size()) << "the command reached its path";
        } else {
            EXPECT_EQ(std::vector<std::string>{opened[i]}, calls.opened);
        }
    }
    // Drops the kept answer listener before the services and their types are cleared. These types
    // belong to the service and not to the fixture's list, so TearDown does not delete them.
    calls = MakerCalls();
    clearServices();
}

} // namespace
