#pragma once
// The frame every tool window of a card shares (Scan, Alignment, Frequency
// Usage, Snooper): the MDI pane on the card's interface, its toolbar, the
// start request's reply through the global handler, and the window's life.
// The window holds itself from its construction until its pane's window
// is destroyed; then it stops its run, stops watching its interface,
// leaves the host's settings and lets itself go. Its listeners are parts
// it cuts when it goes.
//
// RunHost is the host interface of the window's run core (IToolRunHost,
// ISnooperRunHost): the frame answers the calls they have in common, the
// window the rest.
#include "plugins/host_older/quenlib_older.h"
#include "plugins/wavor2/table_layout.h"
#include "plugins/wavor2/window_parts.h"

WAVOR2_BEGIN

template <class RunHost> class ToolPaneWindow : public Counted<IBase>, public IPersistent, protected RunHost {
public:
    void* cast(unsigned int id) override { return id == PANE_WINDOW_CAST ? paneWindow(pane) : nullptr; }

    // From the parts.
    void onReply(const nv::message& reply) { replied(reply); }
    void onDestroy()
    {
        stopRun();
        unwatchInterface();
        unregisterPersistent(pane, this);
        release();
    }
    virtual void onActivate() {}
    // The interface changed (its name among others), while watched.
    virtual void interfaceChanged() {}
    void onAction(unsigned int action, IEvent* event)
    {
        acquire(); // a close lets the window go while it still answers
        act(action, event);
        release();
    }

protected:
    typedef ToolPaneWindow Frame;

    explicit ToolPaneWindow(IObject* interface)
        : interface(interface), pane(nullptr), toolbar(nullptr), replies(nullptr), watched(nullptr), changes(nullptr)
    {
        refs = 1; // the window holds itself until its pane goes
        if (interface)
            interface->acquire();
        replies = parts.keep(new ReplyPart<Frame>(this));
    }
    // A window calls cutParts first in its own destructor, so that no
    // listener reaches a window that is half gone.
    ~ToolPaneWindow() override
    {
        cutParts();
        if (interface)
            interface->release();
        if (toolbar)
            toolbar->release();
        if (pane)
            pane->release();
    }
    void cutParts()
    {
        unwatchInterface();
        if (replies)
            cancelRequests(replies);
        replies = nullptr;
        parts.cutAll();
    }

    virtual void replied(const nv::message& reply) = 0;
    virtual void stopRun() = 0;
    virtual void act(unsigned int action, IEvent* event) = 0;

    // Hears the interface's changes from its owner (interfaceChanged)
    // until the pane goes. The window keeps the owner it subscribed at, so
    // that it unsubscribes there even when the interface moved.
    void watchInterface()
    {
        IObjectOwner* owner = interface ? interface->getOwner() : nullptr;
        if (!owner || watched)
            return;
        watched = owner;
        watched->acquire();
        changes = parts.keep(new ChangePart<Frame>(this, &Frame::interfaceChanged));
        watched->subscribe(interface, changes);
    }
    void unwatchInterface()
    {
        if (!watched)
            return;
        watched->unsubscribe(interface, changes);
        watched->release();
        watched = nullptr;
    }

    // The pane with its destroy listener (and activate listener when
    // asked), in the host's settings; false when the host made none.
    bool makePane(IBase* parent, const string& title, IIcon* icon, bool hearActivation)
    {
        shownTitle = title;
        pane = createMDIPane(parent, title.c_str(), icon, 0, 0);
        if (!pane)
            return false;
        pane->acquire();
        if (IPaneWindow* window = paneWindow(pane)) {
            window->addDestroyListener(parts.keep(new PanePart<Frame>(this, &Frame::onDestroy)));
            if (hearActivation)
                window->addActivateListener(parts.keep(new PanePart<Frame>(this, &Frame::onActivate)));
        }
        registerPersistent(pane, this);
        return true;
    }
    // The toolbar in the pane; false when the host made none.
    bool makeToolbar(int left, int top, int right, int bottom)
    {
        toolbar = createToolbar(pane, true);
        if (!toolbar)
            return false;
        toolbar->acquire();
        toolbar->setInsets(left, top, right, bottom);
        pane->setToolbar(toolbar);
        return true;
    }
    void addButton(unsigned int index, const char* caption, unsigned int action)
    {
        toolbar->addButton(index, caption);
        toolbar->setListener(index, parts.keep(new ActionPart<Frame, unsigned int>(this, action)));
    }
    void closePane()
    {
        if (IPaneWindow* window = paneWindow(pane))
            window->close();
    }
    template <class Part> Part* keep(Part* part) { return parts.keep(part); }

    // RunHost
    void request(unsigned int command, const unsigned int* path, const nv::message& record) override
    {
        sendRequest(command, path, record, replies);
    }
    void send(unsigned int command, const unsigned int* path, const nv::message& record) override
    {
        sendCommand(command, path, record);
    }
    bool isError(const nv::message& reply) override { return isErrorReply(reply); }
    void showError(const char* title, const nv::message& reply) override { showErrorBox(title, reply); }
    void setTitle(const string& title) override
    {
        shownTitle = title;
        if (IPaneWindow* window = paneWindow(pane))
            window->setTitle(title);
    }
    string interfaceName() override { return interface ? interface->getName() : string(); }
    unsigned int interfaceId() override { return interface ? interface->getID() : 0xFFFFFFFFu; }

    IObject* interface;
    IMDIPane* pane;
    IToolbar* toolbar;
    string shownTitle;
    ReplyPart<Frame>* replies;

private:
    IObjectOwner* watched;
    IObjectListener* changes;
    WindowParts<Frame> parts;
};

WAVOR2_END
