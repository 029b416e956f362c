// Actions, queries, setup wizards and command runners against the in-process
// device's run paths (tests/peer/device_runs.h). Timers run only when a test
// fires them; the device answers when a test pumps.
#include "api/connection/ihandler.h"
#include "api/container/object_action.h"
#include "api/container/object_query.h"
#include "api/container/running_event.h"
#include "api/container/runnable.h"
#include "api/container/setup_manager.h"
#include "tests/objects/map_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// The field type is part of the key, so the same STD_ID read under another type would be another
// key. The tests use it both for a run's id in polls, cancels and notifications and for a result
// object's own id.
const uint32_t ID_KEY = nv::FIELD_U32 | STD_ID;

// The status of an action, a result of a query: the device's progress, text
// and number fields.
class RunRecord : public IObject {
public:
    // The packer is told where its three fields lie by their byte offset from this object, so the
    // record needs no accessors. The same class serves as an action's status, a query's status and
    // a query's result row; a field the tests want filled from a reply has to be added here.
    RunRecord() : packer(createPacker())
    {
        add(&progress, mbr_type_generic(4), fldKind::NUMBER, peer::RUN_PROGRESS);
        add(&text, &mbr_type_string, fldKind::STRING, peer::RUN_TEXT);
        add(&number, mbr_type_generic(4), fldKind::NUMBER, peer::RUN_NUMBER);
    }
    IPacker* getPacker() override { return packer; }
    string toString() override { return text; }
    uint32_t progress = 0;
    string text;
    uint32_t number = 0;
    Reference<IPacker> packer;

private:
    enum class fldKind { NUMBER, STRING };
    // Turns a field's address into the offset from the start of the record that a member
    // descriptor holds. The field must therefore lie inside this object. The kind picks the packer
    // field type and has to agree with the member type given beside it, as nothing here compares
    // the two.
    void add(const void* field, member_type* type, fldKind kind, uint32_t id)
    {
        member m;
        init(m,
             static_cast<uint32_t>(static_cast<const unsigned char*>(field) -
                                   reinterpret_cast<const unsigned char*>(this)),
             type);
        packer->add(kind == fldKind::NUMBER ? fldNumber(m, nv::u32_id(id)) : fldString(m, nv::string_id(id)), 0);
        // The descriptor is a local made by init, so it is destroyed by hand once the packer has
        // been given its field.
        destroy(m);
    }
};

// Factory function for query results. The cast to IObject has to happen here, before the pointer
// becomes void, because a void pointer cannot be adjusted to a base class later.
void* makeRecord(const nv::message&) { return static_cast<IObject*>(new RunRecord()); }

// Keeps one bool per state event in the order heard, so {true, false} means one start and one end.
// The event is cast unchecked: attach this only where RunningEvent is what gets sent, as to the
// state listener of an action or a query.
class RunningRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override { states.push_back(static_cast<RunningEvent*>(event)->running()); }
    std::vector<bool> states;
};

// Records what a setup manager tells its state listener. The text is copied by pointer and length
// into a std::string, so it can be compared after the event is gone. As above, the cast is
// unchecked and relies on being attached to a setup manager.
class SetupRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        SetupStateEvent* e = static_cast<SetupStateEvent*>(event);
        events.push_back({e->done(), std::string(e->text().data(), e->text().length())});
    }
    struct Seen {
        bool done;
        std::string text;
    };
    std::vector<Seen> events;
};

class RunTest : public MapTest {
protected:
    // Sets the kind alone and hands back the run settings, so a test can go on to set polls,
    // results or pages through the reference. Those other settings are not reset here.
    peer::RunKind& kind(peer::RunKind::Kind k)
    {
        peer::Table& t = table();
        t.run.kind = k;
        return t.run;
    }
    // A message without the id yields NO_OBJECT_ID instead of being skipped, so the list has one
    // entry per sent message and its size can be used as a count.
    std::vector<uint32_t> idsOf(uint32_t command) const
    {
        std::vector<uint32_t> ids;
        for (const nv::message& m : device->sentOf(command))
            ids.push_back(m.getU32(ID_KEY, NO_OBJECT_ID));
        return ids;
    }
    // The rule is stored under the command number, so a second call for the same command replaces
    // the first. It stays in the device's rules after the refusal, which is why a test with
    // several cases must start over with a new fixture.
    void refuse(uint32_t command, uint32_t code)
    {
        peer::Rule r;
        r.status = 2;
        r.errorNumber = code;
        device->rules[command] = r;
    }
};

// ---- actions ---------------------------------------------------------------------------

struct ActionRig {
    Reference<Item> input = new Item();
    Reference<RunRecord> status = new RunRecord();
    Reference<IObjectAction> action;
    Reference<RunningRecorder> states = new RunningRecorder();
    Reference<MapEventRecorder> changes = new MapEventRecorder();
    Reference<ResultRecorder> results = new ResultRecorder();
    // The path is the argument and not a member, so the caller's array is used directly. Both
    // listeners are attached before any start, which lets the tests see the first running event as
    // well.
    explicit ActionRig(const uint32_t* path)
    {
        input->name = "ping";
        input->number = 7;
        action = createObjectAction(input, status, path);
        action->setStateListener(states);
        action->addStatusListener(changes);
    }
};

TEST_F(RunTest, ActionSendsInputPollsWithItsRunIdUntilFinishedThenCancels)
{
    // With three polls the run goes start, poll 1, poll 2, poll 3, cancel. The peer's progress
    // rises by 25 with each poll, giving 25, 50 and 75.
    kind(peer::RunKind::ACTION).polls = 3;
    ActionRig rig(path);
    // Creating the action made it the owner of its input. The cast to the owner base gives both
    // sides the same pointer type and any base adjustment before they are compared.
    EXPECT_EQ(rig.input->getOwner(), static_cast<IObjectOwner*>(rig.action.get()));
    rig.action->start(rig.results);
    EXPECT_TRUE(rig.action->isRunning());
    // One pump carries the start, its reply, and the first poll with its reply, because the action
    // polls as soon as it learns its run id. Only the second poll needs a timer.
    device->pump();
    ASSERT_EQ(1u, device->sentOf(CMD_START).size());
    nv::message start = device->sentOf(CMD_START)[0];
    EXPECT_STREQ("ping", start.getString(nv::FIELD_STRING | ITEM_NAME, string()).c_str());
    EXPECT_EQ(7u, start.getU32(nv::FIELD_U32 | ITEM_NUMBER, 0));
    EXPECT_EQ((std::vector<bool>{false}), rig.results->failed);
    EXPECT_EQ(1u, device->sentOf(CMD_POLL).size()) << "the first poll goes at once";
    EXPECT_EQ(25u, rig.status->progress);
    EXPECT_EQ(1, host.count(1000)) << "the next poll waits for the period";
    int fired = 0;
    // Ends when no timer of the default period is left. The first poll went with the start, so
    // three polls take two firings; the pump after the second one also carries the cancel.
    while (host.fireOldest(1000)) {
        ++fired;
        device->pump();
    }
    EXPECT_EQ(2, fired);
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1}), idsOf(CMD_POLL));
    EXPECT_EQ(75u, rig.status->progress);
    EXPECT_STREQ("poll 3", rig.status->text.c_str());
    EXPECT_EQ((std::vector<uint32_t>{1}), idsOf(CMD_CANCEL)) << "a finished run is cancelled";
    EXPECT_FALSE(rig.action->isRunning());
    EXPECT_EQ((std::vector<bool>{true, false}), rig.states->states);
    EXPECT_EQ(0, host.count(1000));
    EXPECT_TRUE(errors().empty());
}

TEST_F(RunTest, ActionStopCancelsAndDropsThePollAndTimerInFlight)
{
    // Ten polls are more than the test lets happen, so the run cannot finish by itself and the end
    // seen below comes from stop.
    kind(peer::RunKind::ACTION).polls = 10;
    for (bool pollInFlight : {false, true}) {
        SCOPED_TRACE(pollInFlight ? "poll in flight" : "timer waiting");
        // Both passes share the device, so the messages of the first are dropped to let the counts
        // below start from nothing.
        device->sent.clear();
        ActionRig rig(path);
        rig.action->start(nullptr);
        device->pump();
        ASSERT_EQ(1, host.count(1000));
        if (pollInFlight)
            host.fireOldest(1000); // the poll waits unanswered at the device
        // Taken after the first poll was answered. In the second pass another poll is already
        // waiting at the device, and its reply would raise this value if the action still
        // listened.
        uint32_t progress = rig.status->progress;
        Reference<ResultRecorder> stopped = new ResultRecorder();
        rig.action->stop(stopped);
        // Checked before the pump: the timer goes at the call to stop and does not wait for the
        // cancel's answer. The same count after the pump shows that the dropped poll's reply did
        // not set a new one.
        EXPECT_EQ(0, host.count(1000));
        EXPECT_TRUE(rig.action->isRunning()) << "until the cancel is answered";
        device->pump();
        EXPECT_EQ((std::vector<bool>{false}), stopped->failed);
        EXPECT_FALSE(rig.action->isRunning());
        EXPECT_EQ(progress, rig.status->progress) << "the dropped poll's reply reaches nobody";
        EXPECT_EQ(1u, idsOf(CMD_CANCEL).size());
        EXPECT_EQ(0, host.count(1000));
    }
}

TEST_F(RunTest, ActionErrorsAreShownAndEndTheRun)
{
    struct Case {
        const char* name;
        uint32_t refused; // command the device refuses
        bool forgetRun;   // the device forgets the run before the second poll
        bool stopWithResult;
        const char* shown;
    } cases[] = {
        {"start refused", CMD_START, false, false, "Couldn't start - not permitted (9)"},
        {"poll of a forgotten run", 0, true, false, "Couldn't continue - object doesn't exist (4)"},
        {"cancel refused", CMD_CANCEL, false, true, "Couldn't stop - not permitted (9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused)
            refuse(c.refused, ERROR_NOTALLOWED);
        // Long enough that the run is still alive when the case makes it fail, so the error is
        // what ends it.
        kind(peer::RunKind::ACTION).polls = 10;
        ActionRig rig(path);
        rig.action->start(rig.results);
        device->pump();
        if (c.forgetRun) {
            // The peer loses its runs while the action still holds its run id. The next poll, sent
            // by firing the timer, is then answered with the error that the object doesn't exist.
            table().run.runs.clear();
            host.fireOldest(1000);
            device->pump();
        }
        if (c.stopWithResult) {
            Reference<ResultRecorder> stopped = new ResultRecorder();
            rig.action->stop(stopped);
            device->pump();
            EXPECT_EQ((std::vector<bool>{false}), stopped->failed) << "a failed cancel still ends the run";
        }
        EXPECT_FALSE(rig.action->isRunning());
        EXPECT_EQ(0, host.count(1000));
        EXPECT_EQ(std::vector<std::string>{c.shown}, errors());
        // The start listener hears about the start alone: failure when the start was refused,
        // success in the other two cases, although those runs end with an error later. A second
        // entry here would mean that a poll or cancel error was reported to it too.
        EXPECT_EQ((std::vector<bool>{c.refused == CMD_START}), rig.results->failed);
        // The action is closed while the device and host it works with still exist, since the rig
        // outlives the TearDown on the next line.
        rig.action->shutdown();
        // Replaces the fixture's state between cases. Otherwise a refused start would still be
        // refused in the next case, and errors() would hold the earlier message as well as the
        // expected one.
        MapTest::TearDown();
        MapTest::SetUp();
    }
}

// Fault: the old run's cancel reply used to end a run started meanwhile.
TEST_F(RunTest, StartDuringARunCancelsTheOldRunWithoutEndingTheNewOne)
{
    // The first run must still be going when the second start comes, so it gets more polls than
    // the test uses.
    kind(peer::RunKind::ACTION).polls = 10;
    ActionRig rig(path);
    rig.action->start(nullptr);
    device->pump();
    Reference<ResultRecorder> second = new ResultRecorder();
    // Starting again acts as a stop and a start in one: the old run's cancel goes out and the new
    // run gets id 2. The state listener hears nothing new, since the action was running before and
    // still is.
    rig.action->start(second);
    device->pump();
    EXPECT_EQ((std::vector<uint32_t>{1}), idsOf(CMD_CANCEL)) << "the old run, before the new start";
    EXPECT_EQ(2u, device->sentOf(CMD_START).size());
    EXPECT_TRUE(rig.action->isRunning());
    EXPECT_EQ((std::vector<bool>{false}), second->failed);
    EXPECT_EQ((std::vector<bool>{true}), rig.states->states) << "the run never counted as stopped";
    // A single timer shows that the old run's was dropped; two would mean both runs were still
    // being polled.
    EXPECT_EQ(1, host.count(1000));
    host.fireOldest(1000);
    device->pump();
    // Run 1 was polled once before it was replaced. Run 2 was polled at once after its start and
    // again by the timer, which gives 1, 2, 2.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 2}), idsOf(CMD_POLL));
    EXPECT_EQ(50u, rig.status->progress) << "the new run's second poll";
}

TEST_F(RunTest, ActionWithoutCancelCommandStopsOnTheClientAndAClosedActionHearsNothing)
{
    kind(peer::RunKind::ACTION).polls = 10;
    ActionRig rig(path);
    // With no command to send there is no answer to wait for, so stop ends the run and reports
    // success before it returns. That is why the checks after it need no pump.
    rig.action->setCancelCommand(NO_COMMAND, false);
    rig.action->setPollPeriod(250);
    rig.action->start(nullptr);
    device->pump();
    EXPECT_EQ(1, host.count(250));
    Reference<ResultRecorder> stopped = new ResultRecorder();
    rig.action->stop(stopped);
    EXPECT_FALSE(rig.action->isRunning());
    EXPECT_EQ((std::vector<bool>{false}), stopped->failed);
    EXPECT_TRUE(device->sentOf(CMD_CANCEL).empty());
    EXPECT_EQ(0, host.count(250));

    // Closed with its start in flight: the reply finds nobody.
    rig.action->start(rig.results);
    // The start was sent but not answered. After the shutdown neither success nor failure reaches
    // the listener, and the reply does not set off the usual first poll.
    rig.action->shutdown();
    device->pump();
    EXPECT_TRUE(rig.results->failed.empty());
    EXPECT_EQ(1u, device->sentOf(CMD_POLL).size()) << "only the first run's";
}

// ---- queries ----------------------------------------------------------------------------

struct QueryRig {
    Reference<Item> query = new Item();
    Reference<RunRecord> status = new RunRecord();
    Reference<IObjectQuery> q;
    Reference<RunningRecorder> states = new RunningRecorder();
    Reference<MapEventRecorder> events = new MapEventRecorder();
    // With startCommand the query runs on the device under an id and is cancelled by it. Without
    // it the results requests themselves carry the query. A max of 0 is used by the tests that
    // expect no results to be dropped.
    QueryRig(const uint32_t* path, bool startCommand, bool ordered, uint32_t max)
    {
        query->name = "find";
        q = createObjectQuery(query, createFunctionFactory(makeRecord, NO_OBJECT_ID), status, path, ordered, max);
        if (startCommand) {
            q->setStartCommand(CMD_START, true);
            q->setCancelCommand(CMD_CANCEL, true);
        }
        q->setStateListener(states);
        q->addResultsListener(events);
    }
    // The results listener is removed first, so events the shutdown may cause are not recorded.
    // Closing the query here also keeps the passes of a looping test apart, as each has its own
    // rig on the same device.
    ~QueryRig()
    {
        q->removeResultsListener(events);
        q->shutdown();
    }
    // Gives the ids in the order the results collection lists them, so tests can check order as
    // well as content. The copy makes the list comparable with a std::vector.
    std::vector<uint32_t> ids()
    {
        vector<uint32_t> all;
        q->getResults()->collectDisplayIds(all);
        return std::vector<uint32_t>(all.begin(), all.end());
    }
};

TEST_F(RunTest, QueryRequestsCarryItsIdResultsGrowPerPollAndFinishStops)
{
    peer::RunKind& k = kind(peer::RunKind::QUERY);
    // Five results at two per poll need three requests, bringing 1 and 2, then 3 and 4, then 5.
    // The last one finishes the run and brings on the cancel.
    k.results = 5;
    k.perPoll = 2;
    QueryRig rig(path, true, false, 0);
    Reference<ResultRecorder> started = new ResultRecorder();
    rig.q->start(started);
    EXPECT_TRUE(rig.q->isRunning());
    device->pump();
    EXPECT_EQ((std::vector<bool>{false}), started->failed);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), rig.ids());
    EXPECT_EQ(2u, rig.status->number) << "the status follows the last result";
    // The running check comes first so that no timer is fired once the query has finished, and a
    // missing timer also ends the loop instead of hanging the test.
    while (rig.q->isRunning() && host.fireOldest(1000))
        device->pump();
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), rig.ids());
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1}), idsOf(CMD_GETALL));
    EXPECT_FALSE(rig.q->isRunning()) << "finished";
    EXPECT_EQ((std::vector<uint32_t>{1}), idsOf(CMD_CANCEL));
    EXPECT_EQ(0, host.count(1000));
    EXPECT_EQ((std::vector<bool>{true, false}), rig.states->states);

    // Start again: the results empty with one reset before anything loads.
    rig.events->clear();
    rig.q->start(nullptr);
    // Before the pump, so the emptying is the client's own work at the call to start and does not
    // depend on the device's reply.
    EXPECT_TRUE(rig.ids().empty());
    EXPECT_EQ(1u, rig.events->events.size());
    EXPECT_EQ(1u, rig.events->count(MAP_RESET));
    device->pump();
    EXPECT_EQ(2u, idsOf(CMD_GETALL).back());

    // Notifications of another run are ignored, those of this run taken.
    for (uint32_t runId : {7u, 2u}) {
        nv::message n;
        n.setU32(ID_KEY, runId);
        nv::message r;
        // Each notification brings a different object, 47 for run 7 and 42 for run 2, so the
        // lookups below tell which of the two was taken.
        r.setU32(ID_KEY, 40 + runId);
        n.mutableMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS).add(r.flatten());
        rig.q->getResults()->onNotify(n);
    }
    EXPECT_EQ(nullptr, rig.q->getResults()->findObject(47));
    EXPECT_NE(nullptr, rig.q->getResults()->findObject(42));
}

TEST_F(RunTest, QueryWithoutStartCommandSendsItsFieldsWithEveryResultsRequest)
{
    struct Case {
        uint32_t period;
        bool running;
        int loads; // GETALL requests after two periods
    } cases[] = {{0, false, 1}, {1000, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        device->sent.clear();
        kind(peer::RunKind::QUERY).results = 3;
        QueryRig rig(path, false, false, 0);
        rig.q->setPolling(c.period, 0);
        rig.q->start(nullptr);
        // Without a period there is nothing to repeat, so the query does not count as running even
        // though its one request is still unanswered here.
        EXPECT_EQ(c.running, rig.q->isRunning());
        device->pump();
        // For period 0 there is no timer, fireOldest answers false and the count stays at one
        // request. For 1000 the first request and two firings make three.
        for (int i = 0; i < 2; ++i)
            if (host.fireOldest(1000))
                device->pump();
        // The same three results come with each load. The list stays at 1, 2, 3 after three loads,
        // so a known id is updated and not added again.
        EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), rig.ids());
        std::vector<nv::message> loads = device->sentOf(CMD_GETALL);
        EXPECT_EQ(static_cast<size_t>(c.loads), loads.size());
        for (const nv::message& m : loads) {
            EXPECT_STREQ("find", m.getString(nv::FIELD_STRING | ITEM_NAME, string()).c_str());
            EXPECT_FALSE(m.hasU32(ID_KEY));
        }
        rig.q->stop();
        EXPECT_FALSE(rig.q->isRunning());
        EXPECT_TRUE(device->sentOf(CMD_CANCEL).empty()) << "no run id to cancel";
        EXPECT_EQ(0, host.count(1000));
    }
}

TEST_F(RunTest, QueryKeepsItsLastResultsDroppingTheFirstWithOneReset)
{
    for (bool ordered : {false, true}) {
        SCOPED_TRACE(ordered ? "ordered" : "by id");
        peer::RunKind& k = kind(peer::RunKind::QUERY);
        // All 130 results come in one reply, 30 more than the rig's limit of 100. Ids 1 to 30 are
        // dropped and 31 to 130 stay.
        k.results = 130;
        k.perPoll = 130;
        QueryRig rig(path, true, ordered, 100);
        rig.q->start(nullptr);
        // Throws away the reset that start itself causes, leaving the events of the load to be
        // checked.
        rig.events->clear();
        device->pump();
        std::vector<uint32_t> ids = rig.ids();
        ASSERT_EQ(100u, ids.size());
        EXPECT_EQ(31u, ids.front());
        EXPECT_EQ(130u, ids.back());
        EXPECT_EQ(0u, rig.events->count(MAP_REMOVED)) << "no event per dropped result";
        EXPECT_EQ(MAP_RESET, rig.events->events.back().kind);
    }
}

TEST_F(RunTest, QueryStartErrorLeavesItStoppedAndEmpty)
{
    kind(peer::RunKind::QUERY);
    refuse(CMD_START, ERROR_BUSY);
    QueryRig rig(path, true, false, 0);
    Reference<ResultRecorder> started = new ResultRecorder();
    rig.q->start(started);
    device->pump();
    EXPECT_EQ((std::vector<bool>{true}), started->failed);
    EXPECT_FALSE(rig.q->isRunning());
    EXPECT_TRUE(rig.ids().empty());
    // The first results request waits for the start's reply, since it needs the run id from it. A
    // refused start therefore leaves nothing to ask for.
    EXPECT_TRUE(device->sentOf(CMD_GETALL).empty());
    EXPECT_EQ(std::vector<std::string>{"Couldn't start - busy (12)"}, errors());
}

// ---- setup wizards ---------------------------------------------------------------------

struct SetupRig {
    Reference<Item> form = new Item();
    Reference<ISetupManager> manager;
    Reference<SetupRecorder> states = new SetupRecorder();
    explicit SetupRig(const uint32_t* path)
    {
        manager = createSetupManager(form, path);
        manager->setStateListener(states);
    }
    // Detaches the recorder from the manager before the two references go.
    ~SetupRig() { manager->clearStateListener(states); }
};

TEST_F(RunTest, WizardStepsSendThePageOfTheCurrentPosition)
{
    kind(peer::RunKind::SETUP).pages = 4;
    SetupRig rig(path);
    // A step to a page not yet known sends the page being left: from position 2 the message says 2
    // and the answer shows 3. A changed page makes the later ones unknown again, so the same K
    // step from page 2 is free the first time and sends 2 after the eighth step.
    struct Step {
        char op;       // N next, K next of an unchanged page, B back
        uint32_t sent; // page number sent, 0 for none
        uint32_t page; // page number after the step
        const char* text;
        bool told; // the state listener heard of the step
    } steps[] = {
        {'N', 1, 2, "Page 2", true},
        {'N', 2, 3, "Page 3", true},
        {'B', 0, 2, "Page 2", true},
        {'K', 0, 3, "Page 3", true}, // visited before: shown without asking
        {'B', 0, 2, "Page 2", true},
        {'B', 0, 1, "", true},
        {'B', 0, 1, "", false}, // nothing before the first page
        {'N', 1, 2, "Page 2", true},
        {'K', 2, 3, "Page 3", true}, // the pages past position 2 were forgotten: asked again
        {'K', 3, 4, "Page 4", true},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        // Sizes are taken before the step because the wizard and its recorder live through the
        // whole table; the checks look at growth, not totals.
        size_t before = device->sentOf(CMD_SETFORM).size();
        size_t events = rig.states->events.size();
        if (s.op == 'B')
            rig.manager->back();
        else
            rig.manager->next(s.op == 'K');
        device->pump();
        std::vector<nv::message> sent = device->sentOf(CMD_SETFORM);
        if (s.sent) {
            // Stops the test if nothing new was sent, since the next lines read the last message.
            ASSERT_EQ(before + 1, sent.size());
            EXPECT_EQ(s.sent, sent.back().getU32(nv::FIELD_U32 | STD_PAGENO, 0));
            EXPECT_TRUE(sent.back().hasField(nv::FIELD_MESSAGE | STD_PAGE));
        } else {
            EXPECT_EQ(before, sent.size());
        }
        EXPECT_EQ(s.page, rig.manager->getPageNumber());
        EXPECT_STREQ(s.text, rig.manager->getPageText().c_str());
        EXPECT_EQ(s.page == 1, rig.manager->isFirstPage());
        EXPECT_EQ(s.told, rig.states->events.size() > events);
    }
    // The device's state of a page goes back to it with the form packed in.
    nv::message last = device->sentOf(CMD_SETFORM).back().getMessage(nv::FIELD_MESSAGE | STD_PAGE, nv::message());
    // The number 3 is what the device gave as the state of page 3, the page left by the last step.
    // The item name beside it comes from the form, so both went back in one message.
    EXPECT_EQ(3u, last.getU32(nv::FIELD_U32 | peer::RUN_NUMBER, 0));
    EXPECT_TRUE(last.hasField(nv::FIELD_STRING | ITEM_NAME));
}

TEST_F(RunTest, WizardEndsRefusesAndIgnoresAPageItDoesNotHave)
{
    // The refusals hit the second Next, which leaves page 2. The first code keeps the wizard open
    // with the device's text, while ERROR_FAILED ends it where it is. A finished wizard ends with
    // its position back at 1.
    struct Case {
        const char* name;
        uint32_t refuseCode; // 0: no refusal of page 2
        const char* refuseText;
        uint32_t stray; // page answered with a number past the pages
        bool done;
        const char* text;
        uint32_t page; // after the second Next
    } cases[] = {
        {"page refused, kept", 0xfe0008, "bad address", 0, false, "bad address", 2},
        {"failed with the device's text", ERROR_FAILED, "no disk", 0, true, "no disk", 2},
        {"failed without a text", ERROR_FAILED, "", 0, true, "failed", 2},
        {"page past the pages", 0, "", 1, false, "", 1},
        {"finished", 0, "", 0, true, "all set", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer::RunKind& k = kind(peer::RunKind::SETUP);
        k.pages = 2;
        k.finishText = "all set";
        k.strayPage = c.stray;
        if (c.refuseCode) {
            k.refusePage = 2;
            k.refuseTimes = 1;
            k.refuseCode = c.refuseCode;
            k.refuseText = c.refuseText;
        }
        // Made anew in each pass, so the stray page's log line counts for its own case alone.
        LogCapture log;
        SetupRig rig(path);
        rig.manager->setPageCount(2);
        rig.manager->next(false);
        device->pump();
        // The stray answer comes to the first Next, and the events of that step are the ones to
        // check. The other cases clear them, leaving those of the second Next.
        if (!c.stray) {
            rig.states->events.clear();
            rig.manager->next(false);
            device->pump();
        }
        EXPECT_EQ(c.page, rig.manager->getPageNumber());
        ASSERT_FALSE(rig.states->events.empty());
        EXPECT_EQ(c.done, rig.states->events.back().done);
        EXPECT_EQ(c.text, rig.states->events.back().text);
        EXPECT_EQ(c.stray != 0, log.contains("setup: the device answered page 7, which the wizard does not have"));
    }
}

// ---- command runners and terminal openers -------------------------------------------------

TEST_F(RunTest, CommandRepliesReachTheirOwnRunsListener)
{
    struct Case {
        const char* name;
        bool withdrawFirst;
        bool nullFirst;
    } cases[] = {{"both listen", false, false}, {"first null", false, true}, {"first withdrawn", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer::RunKind& k = kind(peer::RunKind::COMMAND);
        k.refuseTimes = 1; // the first run is refused, the second not
        k.refuseCode = ERROR_FAILED;
        Reference<Item> object = new Item();
        object->name = "reboot";
        Reference<IRunnable> runner = createCommandRunner(object, path, 0xfe0003u);
        Reference<ResultRecorder> first = new ResultRecorder();
        Reference<ResultRecorder> second = new ResultRecorder();
        // Both runs are sent before the device answers either, so the replies have to be matched
        // to the right listener. The get() gives both arms of the choice a pointer type.
        runner->run(c.nullFirst ? nullptr : first.get());
        runner->run(second);
        if (c.withdrawFirst)
            runner->removeResultListener(first);
        device->pump();
        // The refusal belongs to the first run. If its listener is missing or withdrawn the result
        // is lost, and must not turn up at the second listener, which expects one success.
        EXPECT_EQ(c.nullFirst || c.withdrawFirst ? std::vector<bool>{} : std::vector<bool>{true}, first->failed);
        EXPECT_EQ((std::vector<bool>{false}), second->failed);
        EXPECT_STREQ("reboot", device->sent.back().getString(nv::FIELD_STRING | ITEM_NAME, string()).c_str());
        MapTest::TearDown();
        MapTest::SetUp();
    }
}

TEST_F(RunTest, CommandErrorsCarryTheRunnersTitle)
{
    for (const char* title : {"", "Reboot Error"}) {
        kind(peer::RunKind::COMMAND).refuseTimes = 1;
        Reference<IRunnable> runner = createCommandRunner(new Item(), path, 0xfe0003u);
        runner->setErrorTitle(string(title));
        runner->run(nullptr);
        device->pump();
        // An empty title falls back to the runner's default, giving "Couldn't perform action -
        // action failed (6)". The error is shown although run was given no listener.
        std::string expected = std::string(*title ? title : "Couldn't perform action") + " - action failed (6)";
        EXPECT_EQ(std::vector<std::string>{expected}, errors());
        MapTest::TearDown();
        MapTest::SetUp();
    }
}

// The terminal callback takes nothing but the message, so what it was given has to be kept in a
// global for the test to read.
nv::message openedWith;
void keepTerminal(const nv::message& m) { openedWith = m; }

TEST_F(RunTest, TerminalOpenerHandsThePackedObjectToItsCallback)
{
    Reference<Item> object = new Item();
    object->number = 3;
    Reference<IRunnable> opener = createTerminalOpener(object, keepTerminal);
    Reference<ResultRecorder> done = new ResultRecorder();
    // Creating the opener made it the object's owner, so a commit through the owner is what runs
    // it. The callback and the result both come before commitChanges returns, without a pump.
    object->getOwner()->commitChanges(object, done);
    EXPECT_EQ(3u, openedWith.getU32(nv::FIELD_U32 | ITEM_NUMBER, 0));
    EXPECT_EQ((std::vector<bool>{false}), done->failed);
    EXPECT_STREQ("term", opener->getProviderName().c_str());

    // The application's terminal is a hook that logs until it is installed.
    LogCapture log;
    openTerminalFor(openedWith);
    EXPECT_TRUE(log.contains("terminal: no terminal to open"));
    TerminalCallback previous = setTerminalHook(keepTerminal);
    // Emptied so that the 9 read below can come from nowhere but the newly installed hook.
    openedWith = nv::message();
    nv::message m;
    m.setU32(nv::FIELD_U32 | 1, 9);
    openTerminalFor(m);
    EXPECT_EQ(9u, openedWith.getU32(nv::FIELD_U32 | 1, 0));
    // The hook is shared by the whole program, so the former one is put back for the tests that
    // follow.
    setTerminalHook(previous);
}

} // namespace
