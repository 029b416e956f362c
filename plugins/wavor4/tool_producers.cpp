#include "plugins/wavor4/tool_producers.h"

#include "plugins/wavor4/tool_window.h"

PLUGIN_BEGIN

namespace {

typedef IBase* (*OpenTool)(IObject* iface);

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

private:
    IObject* iface;
    const char* subtype;
    OpenTool openTool;
};

IWindowProducer* producerFor(IObject* object, const char* subtype, OpenTool openTool)
{
    return object ? new WlanWindowProducer(object, subtype, openTool) : nullptr;
}

} // namespace

IWindowProducer* scanProducer(IObject* object) { return producerFor(object, "scan", openScan); }
IWindowProducer* frequencyUsageProducer(IObject* object) { return producerFor(object, "freq", openFrequencyUsage); }
IWindowProducer* alignmentProducer(IObject* object) { return producerFor(object, "align", openAlignmentWindow); }
IWindowProducer* snifferProducer(IObject*) { return nullptr; }
IWindowProducer* snooperProducer(IObject* object) { return producerFor(object, "snoop", openSnooperWindow); }

PLUGIN_END
