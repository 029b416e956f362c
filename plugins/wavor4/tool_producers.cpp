/*
 * Makes the producers that open a tool window for one interface. Each holds a reference to the
 * interface from construction to destruction, answers with that interface's ID, and opens its
 * window in create() through the function it was built with. The sniffer's producer replaces
 * create(): it writes the interface into the parameters of an action made for it and has the
 * action's type make the window. A null object gives no producer.
 */
#include "plugins/wavor4/tool_producers.h"

#include <string.h>

#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

typedef IBase* (*OpenTool)(IObject* iface);

// OpenTool has no start argument, so this function and the next fix it to true; both tools are
// asked to start as they open.
IBase* openScan(IObject* iface) { return openScanWindow(iface, true); }
IBase* openFrequencyUsage(IObject* iface) { return openFrequencyUsageWindow(iface, true); }

// A tool window's producer for one interface (holding it).
class WlanWindowProducer : public IObjectWindowProducer {
public:
    WlanWindowProducer(IObject* iface, const char* subtype, OpenTool openTool)
        : iface(iface), subtype(subtype), openTool(openTool)
    {
        iface->addRef();
    }
    ~WlanWindowProducer() override { iface->release(); }
    void* cast(unsigned int id) override
    {
        return id == PRODUCER_OF_OBJECT ? static_cast<IObjectWindowProducer*>(this) : nullptr;
    }
    IBase* create() override { return openTool(iface); }
    string windowType() override { return string("wlan-"); }
    string windowSubtype() override { return string(subtype); }
    unsigned int id() override { return iface->getID(); }

protected:
    IObject* iface;

private:
    // Kept as a pointer, not copied, so the text must outlive the producer; the callers here pass
    // string literals.
    const char* subtype;
    OpenTool openTool;
};

// The sniffer's producer for one interface: it holds a use of the sniffer
// action, and each window it makes runs that use on the interface.
class SnifferProducer : public WlanWindowProducer {
public:
    // No open function is given to the base, which works because create() is overridden here and
    // does not call openTool.
    SnifferProducer(IObject* iface, IObjectAction* action) : WlanWindowProducer(iface, "sniff", nullptr), action(action)
    {
        action->addRef();
    }
    ~SnifferProducer() override { action->release(); }
    IBase* create() override
    {
        CAction* type = snifferAction();
        IObject* values = action->parameters();
        if (!type || !values)
            return nullptr;
        unsigned int ifaceId = iface->getID();
        // The request's "interface" value names the interface; the slot is
        // found once, in the first values object.
        if (!resolved) {
            // Set before the lookup, so a lookup that returns null is not repeated; the copy below
            // is then skipped.
            resolved = true;
            ifaceSlot.slot = ifaceSlot.lookupSlot(values);
        }
        unsigned char* record = values->editableFields();
        if (ifaceSlot.slot && record)
            memcpy(record + ifaceSlot.slot->memberOffset, &ifaceId, sizeof ifaceId);
        values->setID(ifaceId);
        return type->createWindow(action);
    }

private:
    IObjectAction* action;
    ASlotRef ifaceSlot = {"interface", nullptr};
    bool resolved = false;
};

IWindowProducer* producerFor(IObject* object, const char* subtype, OpenTool openTool)
{
    return object ? new WlanWindowProducer(object, subtype, openTool) : nullptr;
}

} // namespace

IWindowProducer* scanProducer(IObject* object) { return producerFor(object, "scan", openScan); }
IWindowProducer* frequencyUsageProducer(IObject* object) { return producerFor(object, "freq", openFrequencyUsage); }
IWindowProducer* alignmentProducer(IObject* object) { return producerFor(object, "align", openAlignmentWindow); }
IWindowProducer* snifferProducer(IObject* object)
{
    CAction* type = snifferAction();
    IObjectAction* action = object && type ? type->createAction() : nullptr;
    return action ? new SnifferProducer(object, action) : nullptr;
}
IWindowProducer* snooperProducer(IObject* object) { return producerFor(object, "snoop", openSnooperWindow); }

PLUGIN_END
