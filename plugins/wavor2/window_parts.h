#pragma once
// The listeners a tool window hands to its pane, toolbar, table and the
// global handler. Each is counted and held by whoever it was given to, so
// it may outlive the window: it reaches the window only through a link
// that the window cuts when it goes (`WindowParts::cutAll`).
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

template <class Window> struct WindowLink {
    Window* window;
};

template <class Interface, class Window> class WindowPart : public Counted<Interface>, public WindowLink<Window> {
public:
    explicit WindowPart(Window* window) : WindowLink<Window>{window} {}
};

// The start request's reply: Window::onReply.
template <class Window> class ReplyPart : public WindowPart<IReplyListener, Window> {
public:
    using WindowPart<IReplyListener, Window>::WindowPart;
    void onReply(const nv::message& reply) override
    {
        if (this->window)
            this->window->onReply(reply);
    }
};

// A pane window's event: one handler of the window.
template <class Window> class PanePart : public WindowPart<IPaneListener, Window> {
public:
    typedef void (Window::*Handler)();
    PanePart(Window* window, Handler handler) : WindowPart<IPaneListener, Window>(window), handler(handler) {}
    void onPaneEvent() override
    {
        if (this->window)
            (this->window->*handler)();
    }

private:
    Handler handler;
};

// A change of an object its owner reports: one handler of the window.
template <class Window> class ChangePart : public WindowPart<IObjectListener, Window> {
public:
    typedef void (Window::*Handler)();
    ChangePart(Window* window, Handler handler) : WindowPart<IObjectListener, Window>(window), handler(handler) {}
    void objectChanged(IObject*) override
    {
        if (this->window)
            (this->window->*handler)();
    }

private:
    Handler handler;
};

// A button or the table's open handler: Window::onAction with the action.
template <class Window, class Action> class ActionPart : public WindowPart<IEventListener, Window> {
public:
    ActionPart(Window* window, Action action) : WindowPart<IEventListener, Window>(window), action(action) {}
    void onEvent(IEvent* event) override
    {
        if (this->window)
            this->window->onAction(action, event);
    }

private:
    Action action;
};

// The window's parts: each held once by the window, every link cut at once.
template <class Window> class WindowParts {
public:
    template <class Part> Part* keep(Part* part)
    {
        part->acquire();
        parts.push_back(part);
        links.push_back(part);
        return part;
    }
    void cutAll()
    {
        for (unsigned int i = 0; i < parts.size(); ++i) {
            links[i]->window = nullptr;
            parts[i]->release();
        }
        parts.clear();
        links.clear();
    }

private:
    vector<IBase*> parts;
    vector<WindowLink<Window>*> links;
};

WAVOR2_END
