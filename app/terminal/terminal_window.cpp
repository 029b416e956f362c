#include "app/terminal/terminal_window.h"

#include "api/connection/ihandler.h"
#include "api/connection/message_event.h"
#include "api/connection/routing_host.h"
#include "api/container/map_search.h"
#include "api/container/session_services.h"
#include "api/terminal/terminal.h"
#include "api/terminal/terminal_titles.h"
#include "api/terminal/text_event.h"
#include "app/login/login.h"
#include "app/terminal/terminal_targets.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "foundation/timer_handle.h"
#include "foundation/type_ids.h"
#include "gen/predicate/device_facts.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/persist/settings_values.h"

namespace {

// The open request waits this long for the device; a window closed while
// it waits is gone for good by then.
const uint32_t OPEN_TIMEOUT_MS = 60000;
// The device's tables that name a target get this long to load before the
// login goes on without their names.
const uint32_t NAMES_TIMEOUT_MS = 5000;

const uint32_t servicePath[] = {TerminalWindow::SERVICE_PATH, IHandler::NO_HANDLER};

} // namespace

// The handler's hooks, apart from the window so that the handler holds no
// reference to it; cleared when the window is done.
class TerminalWindow::Hooks : public IHandlerHooks {
public:
    explicit Hooks(TerminalWindow* window) : window(window) {}
    void onMessage(const nv::message& message) override
    {
        if (window)
            window->onDeviceMessage(message);
    }
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
    TerminalWindow* window;
};

TerminalWindow::TerminalWindow(const nv::message& params)
    : kind(params.getU32(TERMINAL_FIELD_KIND, TERMINAL_CONSOLE)), parameters(params), session(nullptr),
      interfaceLinks(nullptr), instanceMatch(nullptr), ackTimer(NO_TIMER), loginStarted(false), paneGone(false),
      finished(false)
{
    self = this;
    if (kind > TERMINAL_NESTPLANE)
        kind = TERMINAL_CONSOLE;
    user = parameters.getString(TERMINAL_FIELD_USER, string());
    address = terminalTarget(kind, parameters);
    baseTitle = takeTerminalTitle(terminalKindTitle(kind, boardArch));

    outputListener = createListener(this, &TerminalWindow::onOutput);
    resizeListener = createListener(this, &TerminalWindow::onResize);
    destroyListener = createListener(this, &TerminalWindow::onPaneDestroyed);
    openListener = createListener(this, &TerminalWindow::onOpenReply);
    ackListener = createListener(this, &TerminalWindow::onAckTimer);
    finishListener = createListener(this, &TerminalWindow::onFinishTimer);
    namesListener = createListener(this, &TerminalWindow::onNamesFound);

    pane = createMDIPane(baseTitle, nullptr, 0, 0);
    registerPersistent(pane.get(), this);
    terminal = createTerminal();
    terminal->setOutputListener(outputListener);
    terminal->setResizeListener(resizeListener);
    pane->setCenter(terminal.get());
    pane->addDestroyListener(destroyListener);

    // A remote kind without its target waits for the stored state.
    if (kind == TERMINAL_CONSOLE || !address.empty())
        login();
}

TerminalWindow::~TerminalWindow()
{
    if (nameSearch)
        nameSearch->cancel();
    delete session;
    delete interfaceLinks;
    delete instanceMatch;
}

void* TerminalWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_WINDOW && pane)
        return static_cast<IWindow*>(pane.get());
    return nullptr;
}

void TerminalWindow::login()
{
    if (loginStarted || paneGone)
        return;
    loginStarted = true;
    hooks = new Hooks(this);
    handler = createHandler(hooks, IHandler::NO_HANDLER);
    // The names behind the target come from the device's tables, which may
    // still be loading: the login waits for them, within a bound.
    string known;
    if (kind == TERMINAL_NESTPLANE) {
        uint32_t number = parameters.getU32(TERMINAL_FIELD_INSTANCE, 0);
        if (!knownInstanceName(number, known)) {
            instanceMatch = new InstanceNameMatch(number);
            nameSearch =
                new MapSearch(instanceTablePath(boardArch), instanceMatch, namesListener.get(), NAMES_TIMEOUT_MS);
        }
    } else if (address.find('%') != string::npos) {
        interfaceLinks = new InterfaceLinks(string(address, address.find('%') + 1));
        nameSearch = new MapSearch(INTERFACE_TABLE_PATH, interfaceLinks, namesListener.get(), NAMES_TIMEOUT_MS);
    }
    if (nameSearch && !nameSearch->start())
        return;
    sendLogin();
}

void TerminalWindow::onNamesFound(IEvent*)
{
    Reference<TerminalWindow> keep(this);
    if (!paneGone)
        sendLogin();
}

void TerminalWindow::sendLogin()
{
    nameSearch = nullptr;
    if (kind == TERMINAL_SSH) {
        appendToTitle(" " + user + "@" + address);
    } else if (kind == TERMINAL_NESTPLANE) {
        // An instance the device does not name shows its number.
        string name;
        uint32_t number = parameters.getU32(TERMINAL_FIELD_INSTANCE, 0);
        appendToTitle(" " + (knownInstanceName(number, name) ? name : address));
    } else if (kind != TERMINAL_CONSOLE) {
        appendToTitle(" " + address);
    }
    // The title and the stored state keep the interface's name; the device
    // gets its link number.
    string target = address;
    if (interfaceLinks)
        target = withInterfaceLink(address, *interfaceLinks);
    session = new TerminalSession(this, kind, target, user, parameters);
    session->open(getLogin()->password(), terminal->getColumns(), terminal->getRows());
}

void TerminalWindow::restoreState(IMessage* message)
{
    if (loginStarted || !message)
        return;
    string stored;
    if (unpackData(message->get(string("addr")), stored))
        address = stored;
    if (unpackData(message->get(string("user")), stored))
        user = stored;
    login();
}

void TerminalWindow::saveState(IMessage* message, unsigned int)
{
    message->set(string("addr"), packData(address));
    message->set(string("user"), packData(user));
}

void TerminalWindow::onOutput(IEvent* event)
{
    if (session)
        session->onInput(static_cast<TextEvent*>(event)->getText());
}

void TerminalWindow::onResize(IEvent*)
{
    if (session && terminal)
        session->onResize(terminal->getColumns(), terminal->getRows());
}

void TerminalWindow::onDeviceMessage(const nv::message& message)
{
    Reference<TerminalWindow> keep(this);
    if (session && !paneGone)
        session->onDeviceMessage(message);
}

void TerminalWindow::onOpenReply(IEvent* event)
{
    Reference<TerminalWindow> keep(this);
    if (!session)
        return;
    session->onOpenReply(static_cast<IMessageEvent*>(event)->getMessage());
    if (paneGone)
        finish();
}

void TerminalWindow::onAckTimer(IEvent*)
{
    Reference<TerminalWindow> keep(this);
    ackTimer = NO_TIMER;
    if (session)
        session->onAckTimer();
}

void TerminalWindow::onPaneDestroyed(IEvent*)
{
    Reference<TerminalWindow> keep(this);
    if (paneGone)
        return;
    paneGone = true;
    if (nameSearch) {
        nameSearch->cancel();
        nameSearch = nullptr;
    }
    if (session)
        session->close();
    cancelAckTimer();
    releaseTerminalTitle(baseTitle);
    unregisterPersistent(pane.get(), this);
    if (terminal) {
        terminal->setOutputListener(nullptr);
        terminal->setResizeListener(nullptr);
    }
    // An open request still out keeps the window until its reply. Else it
    // goes once this notification is over: the window manager, which hears
    // it after this window, still saves the window's state.
    if (!session || !session->isOpening())
        getRoutingHost()->addTimer(0, finishListener, nullptr, false);
}

void TerminalWindow::onFinishTimer(IEvent*)
{
    Reference<TerminalWindow> keep(this);
    finish();
}

void TerminalWindow::finish()
{
    if (finished)
        return;
    finished = true;
    getRoutingHost()->removeTimer(finishListener, nullptr);
    cancelAckTimer();
    if (handler) {
        handler->close();
        handler = nullptr;
    }
    if (hooks)
        hooks->window = nullptr;
    self = nullptr;
}

void TerminalWindow::sendToDevice(const nv::message& message, bool request)
{
    if (!handler)
        return;
    nv::message m(message);
    if (request)
        handler->request(servicePath, m, openListener, OPEN_TIMEOUT_MS);
    else
        handler->send(servicePath, m);
}

void TerminalWindow::cancelOpenRequest()
{
    // The request stays tracked: its reply still comes here, and the
    // session closes what the device opened (see the class comment).
}

void TerminalWindow::startAckTimer(uint32_t ms)
{
    cancelAckTimer();
    ackTimer = getRoutingHost()->addTimer(ms, ackListener, nullptr, false);
}

void TerminalWindow::cancelAckTimer()
{
    if (ackTimer != NO_TIMER)
        getRoutingHost()->removeTimerByID(ackTimer);
    ackTimer = NO_TIMER;
}

void TerminalWindow::writeToTerminal(const string& bytes)
{
    if (terminal && !paneGone)
        terminal->write(bytes);
}

void TerminalWindow::appendToTitle(const string& text)
{
    if (pane && !paneGone)
        pane->setText(pane->getText() + text);
}

void TerminalWindow::showOpenError(const nv::message& reply) { showError(pane ? pane->getText() : baseTitle, reply); }

void TerminalWindow::closeWindow()
{
    if (pane && !paneGone)
        pane->destroy();
}
