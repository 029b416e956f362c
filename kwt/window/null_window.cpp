/*
 * Ties one message id to one listener through a window that is never shown. The window holds a
 * reference to the listener from construction to destruction, and other messages are left
 * unhandled.
 */
#include "kwt/window/null_window.h"

#include "foundation/event.h"
#include "kwt/window/window_class.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"

NullWindow::NullWindow(unsigned int m, EventListener* l) : message(m), listener(l)
{
    // Never shown: it only carries messages.
    setVisible(false);
    if (listener)
        listener->addRef();
}

NullWindow::~NullWindow()
{
    if (listener)
        listener->release();
}

void NullWindow::realize(IWindow*) { createMessageWindow(string(registerNullClass())); }

bool NullWindow::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != message)
        return false;
    *result = 0;
    if (!listener)
        return true;
    // The listener may end this window from inside onEvent, so it gets a reference of its own for
    // the call.
    Reference<EventListener> hold(listener);
    Reference<IEvent> event(createMsgEvent(this, wParam, lParam));
    hold->onEvent(event);
    return true;
}

IWindow* createNullWindow(unsigned int msg, EventListener* listener)
{
    NullWindow* window = new NullWindow(msg, listener);
    {
        // Keeps the object alive past a failed creation, which gives the native reference back,
        // until isRealized has been asked.
        Reference<NullWindow> hold(window);
        window->create(nullptr);
        if (!window->isRealized())
            return nullptr;
    }
    // The native window's own reference keeps it alive from here.
    return window;
}
