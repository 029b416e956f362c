/*
 * Sends an object's command through the global handler and passes each reply to the listener of
 * the run that caused it. run() queues a PendingRun and gives the request a RunnerReply holding
 * the same entry; onReply() finds and removes that entry, shows an error if the reply is one, and
 * answers the listener. Replies reach the runner through a shared RunnerLink, which the destructor
 * clears, so a reply that comes later is dropped.
 */
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/container_registry.h"
#include "api/container/map_event.h"
#include "api/container/object_run.h"
#include "api/container/provider_name.h"
#include "api/container/session_services.h"

namespace {

class CommandRunner;

class RunnerLink : public IBase {
public:
    explicit RunnerLink(CommandRunner* r) : runner(r) {}
    // Not counted, so a waiting reply does not keep the runner alive; null once the runner is
    // destroyed.
    CommandRunner* runner;
};

// One run in flight: its reply finds it by itself, not by its place in a
// queue, so a withdrawn listener cannot hand a reply to another run.
class PendingRun : public IBase {
public:
    explicit PendingRun(EventListener* r) : result(r) {}
    Reference<EventListener> result;
};

class CommandRunner : public ObjectRun {
public:
    CommandRunner(IObject* o, const uint32_t* p, uint32_t c) : ObjectRun(o), command(c)
    {
        copyPath(path, p);
        link = new RunnerLink(this);
    }
    ~CommandRunner() override { link->runner = nullptr; }

    string getProviderName() override { return containerProviderName(path, PROVIDER_COMMAND); }
    void run(EventListener* result) override;
    void removeResultListener(EventListener* result) override
    {
        for (uint32_t i = 0; i < pending.size(); ++i)
            if (pending[i]->result.get() == result) {
                // The entry stays queued, so its reply is still matched and an error still shown.
                // A listener given to two runs is withdrawn from the earlier one only.
                pending[i]->result = nullptr;
                return;
            }
    }
    void setErrorTitle(const string& title) override { errorTitle = title; }
    void setText(const string& t) override { text = t; }
    string getText() override { return text; }

    void onReply(PendingRun* run, const nv::message& reply);

private:
    uint32_t path[MAX_PATH_IDS + 1];
    uint32_t command;
    string errorTitle;
    string text;
    vector<Reference<PendingRun>> pending; // in the order sent
    Reference<RunnerLink> link;
};

class RunnerReply : public EventListener {
public:
    RunnerReply(RunnerLink* l, PendingRun* r) : link(l), run(r) {}
    void onEvent(IEvent* event) override
    {
        if (CommandRunner* c = link->runner)
            c->onReply(run, event ? static_cast<IMessageEvent*>(event)->getMessage() : nv::message());
    }
    Reference<RunnerLink> link;
    Reference<PendingRun> run;
};

void CommandRunner::run(EventListener* result)
{
    Reference<PendingRun> entry(new PendingRun(result));
    pending.add(entry);
    nv::message msg = packedObject();
    if (path[0] != PATH_END)
        getGlobalHandler()->requestCommand(command, path, msg, new RunnerReply(link, entry), 0);
}

void CommandRunner::onReply(PendingRun* run, const nv::message& reply)
{
    // Holds the runner until the end, since showing the error or answering the listener may
    // release the last other reference.
    Reference<IRunnable> self(this);
    Reference<PendingRun> entry(run);
    bool found = false;
    for (uint32_t i = 0; i < pending.size() && !found; ++i)
        if (pending[i].get() == run) {
            pending.erase(pending.begin() + i);
            found = true;
        }
    // A second reply to the same run ends here, as the first removed its entry.
    if (!found)
        return;
    bool failed = isError(reply, nullptr, nullptr);
    if (failed)
        showError(errorTitle.empty() ? string("Couldn't perform action") : errorTitle, reply);
    answerResult(entry->result, object, failed);
}

} // namespace

IRunnable* createCommandRunner(IObject* object, const uint32_t* path, uint32_t command)
{
    return new CommandRunner(object, path, command);
}
