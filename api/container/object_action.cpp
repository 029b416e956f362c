/*
 * Runs a device command in steps: start() packs the input object and sends it, then poll requests
 * and timer ticks take turns, and poll replies are unpacked into the status object. Replies and
 * ticks come back as ActionStep listeners carrying their step and run serial, and onStep() drops
 * those that no longer belong to the current run. They reach the action through a shared link that
 * shutdown() cuts. A finished run and a failed poll both end through stop(), so a supported cancel
 * command is sent in those cases too, and the run counts as running until its reply arrives.
 */
#include "api/container/object_action.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/routing_host.h"
#include "api/container/command_policies.h"
#include "api/container/container_registry.h"
#include "api/container/map_event.h"
#include "api/container/provider_name.h"
#include "api/container/running_event.h"
#include "api/container/session_services.h"
#include "api/packer/ipacker.h"

namespace {

const uint32_t ID_KEY = nv::FIELD_U32 | STD_ID;
const uint32_t FINISHED_KEY = nv::FIELD_BOOL | STD_FINISHED;

class ObjectAction;

// Replies and timers reach the action through the link while it lives.
class ActionLink : public IBase {
public:
    explicit ActionLink(ObjectAction* a) : action(a) {}
    // Not counted, so pending replies do not keep the action alive; shutdown() sets it to null and
    // holders must test it at each use.
    ObjectAction* action;
};

class ObjectAction : public IObjectAction {
public:
    // Indexes the entries array; ENTRIES is its size and must stay last.
    enum Entry { START, POLL, CANCEL, ENTRIES };
    enum Step { START_REPLY, POLL_REPLY, CANCEL_REPLY, POLL_TICK };

    ObjectAction(IObject* in, IObject* st, const uint32_t* p);
    ~ObjectAction() override;

    void addListener(IObject* object, EventListener* listener) override
    {
        if (object == status.get())
            addStatusListener(listener);
    }
    void removeListener(IObject* object, EventListener* listener) override
    {
        if (object == status.get())
            removeStatusListener(listener);
    }
    // Committing the input object is what starts a run, so an ordinary form can drive the action.
    // A commit of any other object is ignored.
    void commitChanges(IObject* object, EventListener* result) override
    {
        if (object == input.get())
            start(result);
    }
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return containerProviderName(path, PROVIDER_ACTION); }
    void notifyChanged(IObject* object) override
    {
        if (object == status.get())
            statusChanged();
    }
    void loadPolicies() override;
    void setPollPeriod(uint32_t ms) override { pollPeriod = ms; }
    void setStateListener(EventListener* listener) override { stateListener = listener; }
    void clearStateListener() override { stateListener = nullptr; }
    bool isRunning() override { return running; }
    IObject* getInputObject() override { return input; }
    IObject* getStatusObject() override { return status; }
    void setStartCommand(uint32_t command, bool supported) override { setEntry(START, command, supported); }
    void setPollCommand(uint32_t command, bool supported) override { setEntry(POLL, command, supported); }
    void setCancelCommand(uint32_t command, bool supported) override { setEntry(CANCEL, command, supported); }
    // From here on start() overwrites the id packed from the input; nothing in this class turns
    // that off again.
    void setRunId(uint32_t id) override
    {
        runId = id;
        fixedRunId = true;
    }
    void start(EventListener* result) override;
    void stop(EventListener* result) override;
    void addStatusListener(EventListener* listener) override { listeners.add(listener); }
    void removeStatusListener(EventListener* listener) override;
    void shutdown() override;
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }

    void onStep(Step step, uint32_t run, EventListener* result, const nv::message& reply);
    void onPolicies(const nv::message& reply);

private:
    void setEntry(Entry e, uint32_t command, bool supported)
    {
        // NO_COMMAND counts as unsupported whatever the caller says, so has() alone is enough
        // before sending.
        entries[e] = CommandEntry{command, supported && command != NO_COMMAND, false};
    }
    bool has(Entry e) const { return entries[e].supported; }
    void setRunning(bool on);
    void statusChanged();
    void sendPoll();
    void dropPoll();
    void onStartReply(EventListener* result, const nv::message& reply);
    void onPollReply(const nv::message& reply);
    void onCancelReply(uint32_t run, EventListener* result, const nv::message& reply);
    EventListener* stepListener(Step step, EventListener* result);

    Reference<IObject> input;
    Reference<IObject> status;
    CommandEntry entries[ENTRIES];
    // One slot more than the longest path, for the PATH_END mark.
    uint32_t path[MAX_PATH_IDS + 1];
    uint32_t pollPeriod;
    // The id the device knows the run by. It is separate from the serial in run, which never
    // leaves the client.
    uint32_t runId;
    bool fixedRunId;
    vector<Reference<EventListener>> listeners;
    Reference<EventListener> stateListener;
    Reference<EventListener> pollTimer;        // of the current run
    Reference<EventListener> continueListener; // the poll in flight
    Reference<ActionLink> link;
    bool running;
    uint32_t run;         // serial of the current run; every reply names its run
    uint32_t stoppingRun; // the run whose cancel is in flight, 0 for none
};

// One reply or tick of one run.
class ActionStep : public EventListener {
public:
    ActionStep(ActionLink* l, ObjectAction::Step s, uint32_t r, EventListener* res)
        : link(l), step(s), run(r), result(res)
    {
    }
    void onEvent(IEvent* event) override
    {
        // A tick has no message to read, so it passes an empty one. The link is tested first
        // because the action may be gone or shut down by now.
        if (ObjectAction* a = link->action)
            a->onStep(step, run, result, step == ObjectAction::POLL_TICK ? nv::message() : messageOf(event));
    }
    Reference<ActionLink> link;
    ObjectAction::Step step;
    uint32_t run;
    Reference<EventListener> result;
};

class PolicyReply : public EventListener {
public:
    explicit PolicyReply(ActionLink* l) : link(l) {}
    void onEvent(IEvent* event) override
    {
        if (ObjectAction* a = link->action)
            a->onPolicies(messageOf(event));
    }
    Reference<ActionLink> link;
};

ObjectAction::ObjectAction(IObject* in, IObject* st, const uint32_t* p)
    : input(in), status(st), pollPeriod(1000), runId(NO_OBJECT_ID), fixedRunId(false), running(false), run(0),
      stoppingRun(0)
{
    copyPath(path, p);
    setEntry(START, CMD_START, true);
    setEntry(POLL, CMD_POLL, true);
    setEntry(CANCEL, CMD_CANCEL, true);
    // Must exist before any listener is made, since each of them takes a reference to it.
    link = new ActionLink(this);
    if (input)
        input->setOwner(this);
    if (status)
        status->setOwner(this);
}

ObjectAction::~ObjectAction()
{
    shutdown();
    // The object may have been given another owner meanwhile, and that one must not be cleared.
    if (input && input->getOwner() == this)
        input->setOwner(nullptr);
    if (status && status->getOwner() == this)
        status->setOwner(nullptr);
}

// Replies still under way hold the old link and find null there. The fresh link lets the action be
// started again afterwards. The flags are set directly rather than through setRunning(), so no
// listener is told.
void ObjectAction::shutdown()
{
    dropPoll();
    link->action = nullptr;
    link = new ActionLink(this);
    running = false;
    stoppingRun = 0;
}

// Stamps the listener with the serial of this moment, so start() must raise run before it calls
// this.
EventListener* ObjectAction::stepListener(Step step, EventListener* result)
{
    return new ActionStep(link, step, run, result);
}

void ObjectAction::loadPolicies()
{
    // An action without a path has nothing to ask; start() fails for the same reason.
    if (path[0] == PATH_END)
        return;
    nv::message msg;
    getGlobalHandler()->requestCommand(CMD_GETPOLICIES, path, msg, new PolicyReply(link), 0);
}

void ObjectAction::onPolicies(const nv::message& reply)
{
    if (isError(reply, nullptr, nullptr))
        return;
    const vector<nv::byte_vector>& objs = reply.messageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS);
    for (uint32_t i = 0; i < objs.size(); ++i) {
        nv::message entry;
        if (!entry.unflatten(objs[i]))
            continue;
        uint32_t command = entry.getU32(ID_KEY, NO_COMMAND);
        // The search does not stop at the first match, because one command may serve several
        // entries.
        for (uint32_t e = 0; e < ENTRIES; ++e)
            if (entries[e].supported && entries[e].command == command)
                entries[e].allowed = entry.getBool(2, false);
    }
}

void ObjectAction::removeStatusListener(EventListener* listener)
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        if (listeners[i].get() == listener) {
            listeners.erase(listeners.begin() + i);
            return;
        }
}

// Tells a copy of the list, whose references keep the listeners alive, so they may add or remove
// themselves while being told. The action holds itself for the same time.
void ObjectAction::statusChanged()
{
    Reference<IObjectAction> self(this);
    Reference<IEvent> event(new MapEvent(nullptr, MAP_CHANGED, NO_OBJECT_ID, false));
    vector<Reference<EventListener>> now = listeners;
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->onEvent(event);
}

void ObjectAction::setRunning(bool on)
{
    // Listeners hear changes only: setting the same state twice sends nothing.
    if (running == on)
        return;
    // Set before anybody is told, so that a listener asking isRunning() gets the new state.
    running = on;
    Reference<IObjectAction> self(this);
    if (stateListener) {
        // The listener may clear itself during the event, which would drop the member's reference.
        Reference<EventListener> hold(stateListener);
        Reference<IEvent> event(new RunningEvent(on));
        hold->onEvent(event);
    }
    statusChanged();
}

// Ends the waiting side of a run, whether it is a poll request in flight or the pause before the
// next poll. Both are tested, so calling it with neither is harmless.
void ObjectAction::dropPoll()
{
    if (continueListener) {
        getGlobalHandler()->cancel(continueListener);
        continueListener = nullptr;
    }
    if (pollTimer) {
        getRoutingHost()->removeTimer(pollTimer, nullptr);
        pollTimer = nullptr;
    }
}

void ObjectAction::start(EventListener* result)
{
    Reference<IObjectAction> self(this);
    Reference<EventListener> hold(result);
    // Comes before run is raised, so the cancel carries the old serial. If run 3 is being
    // cancelled and 4 starts, the reply for 3 clears stoppingRun but leaves run 4 going.
    stop(nullptr);
    // A cancel still in flight belongs to the run it stops; the new run
    // starts at once and that reply will not end it.
    ++run;
    // If the old run still waits for its cancel reply, running is already true and no event goes
    // out; listeners see one unbroken stretch.
    setRunning(true);
    nv::message msg;
    if (input && input->getPacker())
        input->getPacker()->pack(msg, input);
    if (!fixedRunId)
        runId = msg.getU32(ID_KEY, NO_OBJECT_ID);
    else
        msg.setU32(ID_KEY, runId);
    // Nothing can be sent, so the result listener hears a failure and the running state is taken
    // back.
    if (!has(START) || path[0] == PATH_END) {
        answerResult(result, input, true);
        setRunning(false);
        return;
    }
    getGlobalHandler()->requestCommand(entries[START].command, path, msg, stepListener(START_REPLY, result), 0);
}

void ObjectAction::onStep(Step step, uint32_t forRun, EventListener* result, const nv::message& reply)
{
    Reference<IObjectAction> self(this);
    // Handled before the checks below: a cancel reply must be taken even when a newer run is
    // current, to clear stoppingRun and answer its listener.
    if (step == CANCEL_REPLY) {
        onCancelReply(forRun, result, reply);
        return;
    }
    // Drops replies of an earlier run, of a run already ended, and of one whose cancel is under
    // way.
    if (forRun != run || !running || stoppingRun == run)
        return;
    switch (step) {
    case START_REPLY: onStartReply(result, reply); break;
    case POLL_REPLY: onPollReply(reply); break;
    case POLL_TICK:
        // This timer has fired, so dropPoll() must not try to remove it.
        pollTimer = nullptr;
        sendPoll();
        break;
    default: break;
    }
}

void ObjectAction::onStartReply(EventListener* result, const nv::message& reply)
{
    bool failed = isError(reply, nullptr, nullptr);
    answerResult(result, input, failed);
    if (failed) {
        showError(string("Couldn't start"), reply);
        setRunning(false);
        return;
    }
    // The device may name the run itself: if 5 was sent and the reply says 12, polls and the
    // cancel use 12. A reply without an id keeps 5.
    runId = reply.getU32(ID_KEY, runId);
    sendPoll();
}

void ObjectAction::sendPoll()
{
    // Without a poll command progress can't be followed, so the run is stopped straight after its
    // start reply.
    if (!has(POLL)) {
        stop(nullptr);
        return;
    }
    nv::message msg;
    if (runId != NO_OBJECT_ID)
        msg.setU32(ID_KEY, runId);
    // Kept so that dropPoll() can cancel the request.
    continueListener = stepListener(POLL_REPLY, nullptr);
    getGlobalHandler()->requestCommand(entries[POLL].command, path, msg, continueListener, 0);
}

void ObjectAction::onPollReply(const nv::message& reply)
{
    continueListener = nullptr;
    if (isError(reply, nullptr, nullptr)) {
        showError(string("Couldn't continue"), reply);
        stop(nullptr);
        return;
    }
    // Remembered because listeners may call start() inside statusChanged(). If run goes from 3 to
    // 4 there, this reply must not set a timer on behalf of run 3.
    uint32_t current = run;
    if (status && status->getPacker())
        status->getPacker()->unpack(reply, status);
    statusChanged();
    if (current != run || !running)
        return; // a listener stopped or restarted the action
    if (reply.getBool(FINISHED_KEY, false)) {
        stop(nullptr);
        return;
    }
    // The pause begins when the reply is in, so polls of a run never overlap however slow the
    // device is. A missing finished field counts as not finished.
    pollTimer = stepListener(POLL_TICK, nullptr);
    getRoutingHost()->addTimer(pollPeriod, pollTimer, nullptr, false);
}

void ObjectAction::stop(EventListener* result)
{
    Reference<IObjectAction> self(this);
    Reference<EventListener> hold(result);
    // One cancel is enough for a run; a further stop sends nothing.
    if (running && stoppingRun == run)
        return;
    if (running) {
        dropPoll();
        if (has(CANCEL) && path[0] != PATH_END) {
            nv::message msg;
            if (runId != NO_OBJECT_ID)
                msg.setU32(ID_KEY, runId);
            stoppingRun = run;
            getGlobalHandler()->requestCommand(entries[CANCEL].command, path, msg, stepListener(CANCEL_REPLY, result),
                                               0);
            return;
        }
    }
    // Reached when nothing runs or no cancel can be sent: the run ends here at once and the
    // listener hears success.
    setRunning(false);
    answerResult(result, input, false);
}

void ObjectAction::onCancelReply(uint32_t forRun, EventListener* result, const nv::message& reply)
{
    if (stoppingRun == forRun)
        stoppingRun = 0;
    // Only the run the cancel stopped ends; a run started since goes on.
    if (forRun == run)
        setRunning(false);
    answerResult(result, input, false);
    if (result)
        showError(string("Couldn't stop"), reply);
}

} // namespace

// Nothing is sent at this point; the caller sets commands and period first, then calls
// loadPolicies() or start().
IObjectAction* createObjectAction(IObject* input, IObject* status, const uint32_t* path)
{
    return new ObjectAction(input, status, path);
}
