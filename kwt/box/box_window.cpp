/*
 * Creates the hidden popup window behind a box and turns toolbar clicks into answers. A derived
 * constructor must create the toolbar before it adds buttons, since both button methods use it.
 * While the box is shown the main window is disabled, and WM_DESTROY enables it again. A click
 * closes the box first and then informs a listener.
 */
#include "kwt/box/box_window.h"

#include <string.h>

#include "kwt/app/application.h"
#include "kwt/window/window_class.h"

BoxWindow::BoxWindow(const string& title, const char* className)
{
    // The title is the window's own text; setText in the derived boxes changes the message
    // instead.
    IWindow::setText(title);
    setVisible(false);
    // One flag for each of the two window classes. It keeps the result of the registration, so a
    // failed one is tried again with the next box.
    static bool registered[2] = {false, false};
    bool big = strcmp(className, "quendrix_bigmbox") == 0;
    if (!registered[big ? 1 : 0])
        registered[big ? 1 : 0] = createWindowClass(
            string(className), 0, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr, 0, 0);
    createWindow(nullptr, string(className), WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 0, nullptr, false);
    clickListener = createListener<BoxWindow>(this, &BoxWindow::onClick);
}

// Gives back the references that addButton took; entries may be null.
BoxWindow::~BoxWindow()
{
    for (EventListener* l : extraListeners)
        if (l)
            l->release();
}

void BoxWindow::addStandardButton(unsigned int id, const char* text)
{
    toolbar->addTrailingButton(id, string(text), nullptr, string());
    toolbar->setListener(id, clickListener);
}

void BoxWindow::addButton(EventListener* listener, const string& text)
{
    // Ids run 16, 17 and so on, so an id minus FIRST_ADDED is the index in extraListeners. A null
    // listener is stored too, to keep the two in step.
    unsigned int id = FIRST_ADDED + extraListeners.size();
    toolbar->addButton(id, text, nullptr, string());
    toolbar->setListener(id, clickListener);
    if (listener)
        listener->addRef();
    extraListeners.add(listener);
}

void BoxWindow::addSpace() { toolbar->addTrailingSeparator(IToolbar::AUTOMATIC_ID); }

void BoxWindow::show()
{
    IWindow* main = getMainWindow();
    if (main)
        main->setEnabled(false);
    // No other window keeps the mouse while the box is up.
    captureCursor();
    releaseCursor();
    centerWindow(this, computeSize(-1, -1), main);
    setVisible(true);
    if (takesFocus())
        requestFocus();
    update();
    SetActiveWindow(getHandle());
}

bool BoxWindow::onMsg(unsigned int msg, WPARAM, LPARAM, LRESULT* result)
{
    switch (msg) {
    case WM_SETFOCUS:
        if (toolbar)
            toolbar->requestFocus();
        return false;
    case WM_DPICHANGED:
        // A box keeps its size across a DPI change.
        *result = 0;
        return true;
    case WM_DESTROY:
        if (IWindow* main = getMainWindow()) {
            // The main window is enabled before it is activated, because a disabled window takes
            // no input.
            main->setEnabled(true);
            SetActiveWindow(main->getHandle());
        }
        return false;
    default: return false;
    }
}

void BoxWindow::onClick(IEvent* event)
{
    unsigned int id = static_cast<ToolbarEvent*>(event)->getButtonId();
    // Closing may drop the last outside reference, and the listeners are still read from this
    // object afterwards.
    Reference<BoxWindow> keep(this);
    close();
    // An added button informs only its own listener: id 17 sends the answer 1 to the second one,
    // and answerListener hears nothing.
    if (id >= FIRST_ADDED) {
        unsigned int index = id - FIRST_ADDED;
        if (index < extraListeners.size() && extraListeners[index]) {
            Reference<EventListener> target(extraListeners[index]);
            Reference<IEvent> answer(new AnswerEvent(index));
            target->onEvent(answer);
        }
        return;
    }
    // The local reference keeps the listener alive while it handles the answer.
    Reference<EventListener> target(answerListener);
    if (target) {
        Reference<IEvent> answer(new AnswerEvent(id == NO ? 0 : 1));
        target->onEvent(answer);
    }
}
