/*
 * Carries out what a tool's run asks for: requests, cancels and stops go to the global handler,
 * and row changes go to every container. ToolRun decides when each method is called, and the
 * start's reply returns to it through onReply. The constants supply the path, field and pattern by
 * which the tools differ.
 */
#include "plugins/wavor4/tool_device.h"

PLUGIN_BEGIN

namespace {

const unsigned int SNOOPER_FIELD = 10000;
// The snooper's networks and stations (every container after its
// frequencies) poll with this option of the host's.
const unsigned int SNOOPER_LIST_POLLING = 0x10005;

bool hostIsError(const nv::message& reply) { return isError(reply); }

} // namespace

const ToolConstants SCAN_TOOL = {"Scan <", "Scanning Error", {88, 6, HOST_PATH_END}, nv::STD_ID, ToolRun::FRAME, true};
const ToolConstants ALIGNMENT_TOOL = {"Alignment <", "Alignment Error", {88, 5, HOST_PATH_END},
                                      nv::STD_ID,    ToolRun::FRAME,    false};
const ToolConstants FREQUENCY_USAGE_TOOL = {"Frequency Usage <", "Frequency Usage Error", {88, 8, HOST_PATH_END},
                                            nv::STD_ID,          ToolRun::FRAME,          true};
const ToolConstants SNOOPER_TOOL = {"Snooper <",   "Snooper Error",  {88, 10, HOST_PATH_END},
                                    SNOOPER_FIELD, ToolRun::SNOOPER, false};

ToolDevice::ToolDevice(const ToolConstants& tool, IObject* iface, const vector<IObjectMap*>& containers)
    : tool(tool), iface(iface), containers(containers), toolRun(*this, tool.pattern, hostIsError)
{
    if (iface)
        iface->addRef();
    // Walks the member, not the parameter of the same name; the references taken here are given
    // back in the destructor.
    for (IObjectMap* container : this->containers) {
        container->addRef();
        // The frame's container names the interface from the start; the
        // snooper's are told with each confirmed start.
        if (tool.pattern == ToolRun::FRAME)
            container->setRequestField(nv::TYPE_U32 | tool.requestField, iface ? iface->getID() : 0);
    }
}

ToolDevice::~ToolDevice()
{
    for (IObjectMap* container : containers)
        container->release();
    if (iface)
        iface->release();
}

nv::message ToolDevice::naming() const
{
    // Start and stop send this same message, so both name the same interface; without one the id
    // is 0.
    nv::message m;
    m.setU32(nv::TYPE_U32 | tool.requestField, iface ? iface->getID() : 0);
    return m;
}

void ToolDevice::onReply(const nv::message& reply, unsigned int) { toolRun.onReply(reply); }

void ToolDevice::requestStart()
{
    // Passing this as the listener brings the reply to onReply, and it is also the key by which
    // cancelStart withdraws the request.
    if (IGlobalHandler* handler = getGlobalHandler())
        handler->request(1, tool.path, naming(), this, 0);
}

void ToolDevice::cancelStart()
{
    if (IGlobalHandler* handler = getGlobalHandler())
        handler->cancel(this);
}

void ToolDevice::sendStop()
{
    if (IGlobalHandler* handler = getGlobalHandler())
        handler->send(2, tool.path, naming());
}

void ToolDevice::resetRows()
{
    for (IObjectMap* container : containers)
        container->clear();
}

void ToolDevice::startRows(unsigned int period)
{
    for (uint32_t i = 0; i < containers.size(); ++i) {
        bool snooper = tool.pattern == ToolRun::SNOOPER;
        // The field is set before start() so that the container already names the interface when
        // it begins.
        if (snooper)
            containers[i]->setRequestField(nv::TYPE_U32 | tool.requestField, iface ? iface->getID() : 0);
        containers[i]->start();
        // For the snooper, container 0 polls with option 0 and containers 1 and 2 with
        // SNOOPER_LIST_POLLING; for the other tools it is 0 throughout.
        containers[i]->setPollInterval(period, snooper && i > 0 ? SNOOPER_LIST_POLLING : 0);
    }
}

void ToolDevice::stopRows()
{
    // A period of 0 ends the polling but leaves the rows in place; only resetRows clears them.
    for (IObjectMap* container : containers)
        container->setPollInterval(0, 0);
}

// The qualifier is needed because this method hides the free function of the same name.
void ToolDevice::showError(const nv::message& reply) { PLUGIN_NS::showError(tool.errorTitle, reply); }

PLUGIN_END
