// The older stand-in's object actions and doits: they hold their objects
// and keep how the plug-in set them up; the live ones are listed, in the
// order they were made, so that a test reads their settings and sees them
// go.
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugins/host_older/older_actions.h"
#include "plugins/host_older/older_base.h"
#include "plugins/host_older/older_packer.h"
#include "plugins/host_older/older_windows.h"
#include "tests/plugin_host/older/standin_object_window.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_helpers.h"

// Records how a plug-in sets up its object actions and doits, and sends their commands when a test
// triggers them. Both kinds enter the shared live list on construction and leave it on
// destruction, so quenlib_older_test_actions prints just those that still exist. runAction
// recognises an action of this kind through HOST_ACTION_CAST, while runDoit searches liveDoits by
// request object. The two lists hold plain pointers without references; lifetime is decided by
// acquire and release alone.
WAVOR2_BEGIN

namespace {

// The live list's view of an action or doit. The protected, non-virtual destructor keeps outside
// code from deleting through this type; the objects end through their own release.
class Described {
public:
    virtual std::string describe() = 0;

protected:
    ~Described() {}
};

std::vector<Described*> live;

void forget(Described* gone) { live.erase(std::remove(live.begin(), live.end(), gone), live.end()); }

// Joins the numbers with commas: 20, 3 and the end mark give "20,3". A null path gives an empty
// text, and at most 64 numbers are read if no end mark turns up.
std::string pathOf(const unsigned int* path)
{
    std::string out;
    for (int i = 0; path && path[i] != OLDER_PATH_END && i < 64; ++i)
        out += (out.empty() ? "" : ",") + std::to_string(path[i]);
    return out;
}

std::vector<unsigned int> pathNumbers(const unsigned int* path)
{
    std::vector<unsigned int> numbers;
    for (int i = 0; path && path[i] != OLDER_PATH_END && i < 64; ++i)
        numbers.push_back(path[i]);
    // The copy is ended again here, so sendCommand gets a terminated path even when the source was
    // null or was cut at 64 numbers.
    numbers.push_back(OLDER_PATH_END);
    return numbers;
}

// The stand-in's own type query of its actions.
const unsigned int HOST_ACTION_CAST = 0x7e58;

class HostAction : public Counted<IObjectAction>, public Described {
public:
    HostAction(IObject* request, IObject* result, const unsigned int* path)
        : asked(held(request)), shown(held(result)), path(pathOf(path)), numbers(pathNumbers(path))
    {
        live.push_back(this);
    }
    ~HostAction() override
    {
        // Leaves the list before the references go, so a listing made while they are released
        // cannot describe this object.
        forget(this);
        if (asked)
            asked->release();
        if (shown)
            shown->release();
    }
    // The void pointer is made from a HostAction pointer because runAction casts it back to
    // exactly that type; with two base classes, the address of a base may differ.
    void* cast(unsigned int castId) override { return castId == HOST_ACTION_CAST ? this : nullptr; }
    void setPeriod(unsigned int periodMs) override { period = std::to_string(periodMs); }
    void setStartCommand(unsigned int command, unsigned int flag) override
    {
        start = pair(command, flag);
        startCommand = command;
    }
    void setStopCommand(unsigned int command, unsigned int flag) override
    {
        stop = pair(command, flag);
        stopCommand = command;
    }
    void setPollCommand(unsigned int command, unsigned int flag) override { poll = pair(command, flag); }
    void setId(unsigned int objectId) override
    {
        id = std::to_string(objectId);
        idNumber = objectId;
    }
    // Sends the start or stop command to the stored path with only the id in the message. A
    // setting the plug-in never made goes out at its initial value: command 0, id 0xFFFFFFFF.
    void run(bool starts)
    {
        nv::message fields;
        fields.setU32(nv::TYPE_U32 | nv::STD_ID, idNumber);
        sendCommand(starts ? startCommand : stopCommand, numbers.data(), fields);
    }
    IObject* request() override { return asked; }
    IObject* result() override { return shown; }
    std::string describe() override
    {
        return "action " + path + " period=" + period + " start=" + start + " stop=" + stop + " poll=" + poll +
               " id=" + id + " request=\"" + nameOf(asked) + "\" result=\"" + nameOf(shown) + "\"";
    }

private:
    static std::string pair(unsigned int command, unsigned int flag)
    {
        return std::to_string(command) + "/" + std::to_string(flag);
    }
    IObject* asked;
    IObject* shown;
    std::string path;
    std::vector<unsigned int> numbers;
    std::string period = "-", start = "-", stop = "-", poll = "-", id = "-";
    unsigned int startCommand = 0, stopCommand = 0, idNumber = 0xFFFFFFFFu;
};

class HostDoit;
std::vector<HostDoit*> liveDoits; // those the host's Save buttons look up

// The doit's window is its request's.
class DoitProducer : public Counted<IWindowProducer> {
public:
    explicit DoitProducer(IObject* request) : asked(held(request)) {}
    ~DoitProducer() override
    {
        if (asked)
            asked->release();
    }
    IBase* createWindow(IBase* parent) override { return asked ? asked->createWindow(parent) : nullptr; }
    const char* getPrefix() override { return "doit"; }
    const char* getName() override { return "doit"; }

private:
    IObject* asked;
};

class HostDoit : public Counted<IDoit>, public Described {
public:
    // The new producer starts at zero references, so held() takes the one that the destructor
    // releases. The producer keeps its own reference on the request, apart from this doit's.
    HostDoit(IObject* request, const unsigned int* path, unsigned int command)
        : asked(held(request)), window(held(new DoitProducer(request))), path(pathOf(path)), numbers(pathNumbers(path)),
          command(command)
    {
        live.push_back(this);
    }
    ~HostDoit() override
    {
        forget(this);
        liveDoits.erase(std::remove(liveDoits.begin(), liveDoits.end(), this), liveDoits.end());
        window->release();
        if (asked)
            asked->release();
    }
    IWindowProducer* producer() override { return window; }
    IObject* request() override { return asked; }
    std::string describe() override
    {
        return "doit " + path + " command=" + std::to_string(command) + " request=\"" + nameOf(asked) + "\"";
    }
    // Compares addresses, not names. A doit without a request matches nothing, and run() relies on
    // this when it calls asked directly.
    bool runsFor(IObject* request) const { return asked && asked == request; }
    void run()
    {
        nv::message fields;
        if (IPacker* packer = asked->getPacker())
            packer->pack(asked, fields);
        sendCommand(command, numbers.data(), fields);
    }

private:
    IObject* asked;
    IWindowProducer* window;
    std::string path;
    std::vector<unsigned int> numbers;
    unsigned int command;
};

} // namespace

IObjectAction* createObjectAction(IObject* request, IObject* result, const unsigned int* path)
{
    return new HostAction(request, result, path);
}

IDoit* createDoit(IObject* request, const unsigned int* path, unsigned int command)
{
    HostDoit* doit = new HostDoit(request, path, command);
    liveDoits.push_back(doit);
    return doit;
}

bool runAction(IObjectAction* action, bool start)
{
    void* mine = action ? action->cast(HOST_ACTION_CAST) : nullptr;
    if (!mine)
        return false;
    static_cast<HostAction*>(mine)->run(start);
    return true;
}

// Runs the oldest live doit of the request and returns at once, so the loop does not step on
// through liveDoits after run().
bool runDoit(IObject* request)
{
    for (HostDoit* doit : liveDoits)
        if (doit->runsFor(request)) {
            doit->run();
            return true;
        }
    return false;
}

// Returns the whole length without the terminator even when the text is cut, so a null buffer or
// zero capacity serves to ask for the size. A capacity of 4 yields three characters and the
// terminating zero.
extern "C" unsigned int quenlib_older_test_actions(char* out, unsigned int capacity)
{
    std::string text;
    for (Described* d : live)
        text += d->describe() + "\n";
    if (out && capacity) {
        size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
        memcpy(out, text.data(), n);
        out[n] = 0;
    }
    return static_cast<unsigned int>(text.size());
}

WAVOR2_END
