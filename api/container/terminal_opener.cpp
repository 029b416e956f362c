/*
 * Runs a command button's object by packing it and handing the message to a callback, and keeps
 * the hook through which openTerminalFor reaches the application's terminal.
 */
#include "api/container/map_event.h"
#include "api/container/object_run.h"
#include "foundation/hook.h"
#include "foundation/stream.h"

namespace {

void logTerminal(const nv::message& parameters)
{
    logStream << "terminal: no terminal to open for " << parameters.getU32(nv::FIELD_U32 | 1, 0) << endl;
}

TerminalCallback terminalHook = logTerminal;

class TerminalOpener : public ObjectRun {
public:
    TerminalOpener(IObject* o, TerminalCallback c) : ObjectRun(o), callback(c) {}

    string getProviderName() override { return string("term"); }
    void run(EventListener* result) override
    {
        // The callback or the result listener may drop the opener, so it is held until run
        // returns.
        Reference<IRunnable> self(this);
        nv::message msg = packedObject();
        if (callback)
            callback(msg);
        // The result is answered as soon as the callback returns, and also when there is no
        // callback.
        answerResult(result, object, false);
    }

private:
    TerminalCallback callback;
};

} // namespace

IRunnable* createTerminalOpener(IObject* object, TerminalCallback callback)
{
    return new TerminalOpener(object, callback);
}

void openTerminalFor(const nv::message& parameters)
{
    if (terminalHook)
        terminalHook(parameters);
}

TerminalCallback setTerminalHook(TerminalCallback hook) { return exchangeHook(terminalHook, hook); }
