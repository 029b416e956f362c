// The loader's side of a Vinex agent's session: "Connect To Vinex" and
// "Disconnect From Vinex", the agent shown in "Vinex Agent:" and told to the
// address book store, and the discovery of the devices the agent sees,
// whose active ones the "Vinex Neighbors" table lists.
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/object_map.h"
#include "app/loader/connect_window.h"
#include "app/loader/loader_table.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

namespace {

// The agent's discovery of the devices it sees.
const uint32_t VINEX_DISCOVERY[] = {127, 4, IHandler::NO_HANDLER};
// NO_DISCOVERY in vinexDiscovery means that there is no discovery to stop.
enum : uint32_t { CMD_END_DISCOVERY = 5, POLL_MS = 1000, NO_DISCOVERY = 0xFFFFFFFFu };

void noAgentRoad(ConnectWindow* loader) { loader->reportError(string("connecting to a Vinex agent is not built")); }

// Neither step is ever null, so the button handlers call them untested; until others are
// installed, both report an error.
ConnectStep agentStep = noAgentRoad;
ConnectStep agentEndStep = noAgentRoad;

} // namespace

// Null brings back the reporting default. The step returned lets the caller restore what was
// there.
ConnectStep setAgentStep(ConnectStep step)
{
    ConnectStep previous = agentStep;
    agentStep = step ? step : noAgentRoad;
    return previous;
}

ConnectStep setAgentEndStep(ConnectStep step)
{
    ConnectStep previous = agentEndStep;
    agentEndStep = step ? step : noAgentRoad;
    return previous;
}

void ConnectWindow::onConnectToAgent()
{
    logStream << "ConnectWindow::onConnectToAgent" << endl;
    // Built anew from the form, so nothing of an earlier attempt is left in the parameters.
    launchParams = nv::message();
    collectParams();
    launchParams.removeBool(PARAM_OPEN_IN_NEW_WINDOW);
    // Comes before the step, which may report an error before it returns, as noAgentRoad does.
    showConnecting();
    agentStep(this);
}

void ConnectWindow::onDisconnectFromAgent()
{
    logStream << "ConnectWindow::onDisconnectFromAgent" << endl;
    agentEndStep(this);
}

// Serves both directions: a message without an address means that the agent is gone. With an
// address, tab 1 is hidden and tab 2 shown and selected; without one, tab 1 returns, tab 2 is
// hidden and tab 0 is selected.
void ConnectWindow::showAgent(const nv::message& agent)
{
    const string agentAddress = agent.getString(PARAM_ADDRESS, string());
    // The old discovery ends before the list is cleared, so its polling cannot fill the list
    // again.
    stopVinexDiscovery();
    if (ObjectMap* found = vinexTable ? vinexTable->map() : nullptr)
        found->clear();
    vinexConnected = !agentAddress.empty();
    heldAgent = vinexConnected ? agent : nv::message();
    vinex->setText(agentAddress);
    tellStoreAgent(agentAddress);
    if (vinexConnected)
        startVinexDiscovery();
    tabs->setTabVisible(1, !vinexConnected);
    tabs->setTabVisible(2, vinexConnected);
    tabs->select(vinexConnected ? 2 : 0);
    // While a connect is under way, the form keeps its busy state.
    if (!busy) {
        setFormBusy(false);
        updateButtonSet();
    }
}

// Only asks for the start; the list is followed once onVinexDiscoveryStarted has the discovery's
// id.
void ConnectWindow::startVinexDiscovery()
{
    nv::message start;
    getGlobalHandler()->requestCommand(CMD_START, VINEX_DISCOVERY, start, vinexStartedListener, 0);
}

void ConnectWindow::onVinexDiscoveryStarted(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    ObjectMap* found = vinexTable ? vinexTable->map() : nullptr;
    // A failed start leaves the list empty, without a message.
    if (!vinexConnected || !found || isError(reply, nullptr, nullptr))
        return;
    logStream << "vinex discovery started" << endl;
    vinexDiscovery = reply.getU32(STD_ID | nv::FIELD_U32, NO_DISCOVERY);
    // The parent id is set before subscribing, so that the map follows this discovery from its
    // first request.
    found->setParent(STD_ID, vinexDiscovery);
    found->setPolling(POLL_MS, 0);
    found->subscribe(true);
}

void ConnectWindow::stopVinexDiscovery()
{
    // Stands before the test because vinexDiscovery is still NO_DISCOVERY while a start's reply is
    // due; that reply would otherwise set the table polling after the stop.
    getGlobalHandler()->cancel(vinexStartedListener);
    if (vinexDiscovery == NO_DISCOVERY)
        return;
    // The map stops asking before the discovery it asks about is ended.
    if (ObjectMap* found = vinexTable ? vinexTable->map() : nullptr) {
        found->setPolling(0, 0);
        found->unsubscribe();
    }
    nv::message end;
    end.setU32(STD_ID | nv::FIELD_U32, vinexDiscovery);
    getGlobalHandler()->sendCommand(CMD_END_DISCOVERY, VINEX_DISCOVERY, end);
    vinexDiscovery = NO_DISCOVERY;
}

// The list is emptied between stop and start, so devices no longer seen do not linger.
void ConnectWindow::onVinexRefresh()
{
    if (!vinexConnected)
        return;
    stopVinexDiscovery();
    if (ObjectMap* found = vinexTable ? vinexTable->map() : nullptr)
        found->clear();
    startVinexDiscovery();
}
