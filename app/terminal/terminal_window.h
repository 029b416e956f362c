#pragma once
// One terminal session on the device in an MDI window: a Terminal widget
// over the session's protocol core (TerminalSession), with a message
// handler of its own that talks to the device's terminal service (path 76).
// The window is found again at the next start through the "terminal"
// provider; its state keeps the target address and the remote user.
//
// Lifetime: the window holds itself until its pane is destroyed; when that
// happens while the open request is still out, it stays (without a pane)
// until the reply arrives, so that a session the device opened late is
// closed at once instead of lingering.
#include <stdint.h>

#include "api/terminal/terminal_session.h"
#include "foundation/base.h"
#include "foundation/message.h"
#include "foundation/string.h"
#include "kwt/persist/persistent.h"

class EventListener;
class IEvent;
class IHandler;
class IMDIPane;
class InstanceNameMatch;
class InterfaceLinks;
class MapSearch;
class Terminal;

class TerminalWindow : public virtual IBase, public IPersistent, private ITerminalSessionHost {
public:
    // Device path of the terminal service.
    enum : uint32_t { SERVICE_PATH = 76 };

    explicit TerminalWindow(const nv::message& parameters);
    ~TerminalWindow() override;

    // Answers the pane as the window (type id 1).
    void* cast(unsigned int id) override;

    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

    uint32_t getKind() const { return kind; }
    const string& getAddress() const { return address; }
    const string& getUser() const { return user; }
    // "<kind title> <n>", without the target.
    const string& getBaseTitle() const { return baseTitle; }
    IMDIPane* getPane() { return pane.get(); }
    Terminal* getTerminal() { return terminal.get(); }
    TerminalSession* getSession() { return session; }
    IHandler* getHandler() { return handler.get(); }

private:
    class Hooks;

    void login();
    void sendLogin();
    void onNamesFound(IEvent* event);
    void finish();
    void onOutput(IEvent* event);
    void onResize(IEvent* event);
    void onPaneDestroyed(IEvent* event);
    void onOpenReply(IEvent* event);
    void onAckTimer(IEvent* event);
    void onFinishTimer(IEvent* event);
    void onDeviceMessage(const nv::message& message);

    // ITerminalSessionHost
    void sendToDevice(const nv::message& message, bool request) override;
    void cancelOpenRequest() override;
    void startAckTimer(uint32_t ms) override;
    void cancelAckTimer() override;
    void writeToTerminal(const string& bytes) override;
    void appendToTitle(const string& text) override;
    void showOpenError(const nv::message& reply) override;
    void closeWindow() override;

    uint32_t kind;
    string address;
    string user;
    nv::message parameters;
    string baseTitle;
    Reference<IMDIPane> pane;
    Reference<Terminal> terminal;
    Reference<IHandler> handler;
    Reference<Hooks> hooks;
    TerminalSession* session;
    Reference<EventListener> outputListener;
    Reference<EventListener> resizeListener;
    Reference<EventListener> destroyListener;
    Reference<EventListener> openListener;
    Reference<EventListener> ackListener;
    Reference<EventListener> finishListener;
    Reference<EventListener> namesListener;
    // The search of the device's tables for the target's names, while the
    // login waits for it.
    Reference<MapSearch> nameSearch;
    InterfaceLinks* interfaceLinks;
    InstanceNameMatch* instanceMatch;
    unsigned int ackTimer;
    bool loginStarted;
    bool paneGone;
    bool finished;
    // The window's hold on itself, dropped when it is done.
    Reference<TerminalWindow> self;
};
