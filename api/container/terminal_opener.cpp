#include "api/container/map_event.h"
#include "api/container/runnable.h"
#include "api/packer/ipacker.h"
#include "foundation/hook.h"
#include "foundation/stream.h"

namespace {

void logTerminal(const nv::message& parameters)
{
    logStream << "terminal: no terminal to open for " << parameters.getU32(nv::FIELD_U32 | 1, 0) << endl;
}

TerminalCallback terminalHook = logTerminal;

class TerminalOpener : public IRunnable {
public:
    TerminalOpener(IObject* o, TerminalCallback c) : object(o), callback(c)
    {
        if (object)
            object->setOwner(this);
    }
    ~TerminalOpener() override
    {
        if (object && object->getOwner() == this)
            object->setOwner(nullptr);
    }

    void addListener(IObject*, EventListener*) override {}
    void removeListener(IObject*, EventListener*) override {}
    void commitChanges(IObject* o, EventListener* result) override
    {
        if (o == object.get())
            run(result);
    }
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return string("term"); }
    void notifyChanged(IObject*) override {}
    IObject* getObject() override { return object; }
    void run(EventListener* result) override
    {
        Reference<IRunnable> self(this);
        nv::message msg;
        if (object && object->getPacker())
            object->getPacker()->pack(msg, object);
        if (callback)
            callback(msg);
        answerResult(result, object, false);
    }
    void removeResultListener(EventListener*) override {}
    void setErrorTitle(const string&) override {}
    void setText(const string&) override {}
    string getText() override { return string(); }
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<IRunnable*>(this) : nullptr; }

private:
    Reference<IObject> object;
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
