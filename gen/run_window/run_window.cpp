/*
 * Turns button presses and run-state changes into the start, stop, title and closing of a window,
 * while the derived window supplies the run itself. A start goes through the form's commit and, if
 * need be, its pending checks before run() is called. However the window closes, destroying the
 * frame ends in onFrameDestroyed, which sets the closed flag that the other paths test. The window
 * holds a reference to itself until then, so code that may destroy the frame takes a second one
 * first.
 */
#include "gen/run_window/run_window.h"

#include "api/object/object.h"
#include "gen/form/object_pane.h"
#include "gen/form/status_field_view.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/status_bar/status_text.h"
#include "views/text_convertors.h"

string runWindowTitle(const string& name, bool running) { return running ? name + " (Running)" : name; }

// The form pane is still null here. The derived window has to set it before any button can be
// pressed, as the handlers use it unchecked.
RunWindow::RunWindow(IObject* object, bool ac)
    : shown(object), autoClose(ac), formPane(nullptr), nextStatusField(0), closed(false)
{
    self = this;
    buttonListener = createListener<RunWindow>(this, &RunWindow::onButton);
}

RunWindow::~RunWindow() {}

void RunWindow::watchFrame(IWindow* window)
{
    outer = window;
    destroyListener = createListener<RunWindow>(this, &RunWindow::onFrameDestroyed);
    window->addDestroyListener(destroyListener.get());
}

// The toolbar must exist and isRunning() must be answerable by now, since the last step sets the
// buttons for the current state.
void RunWindow::addButtons(const char* startText, bool withStop, bool withClose)
{
    toolbar->addButton(RUN_START, startText, nullptr, string());
    toolbar->setListener(RUN_START, buttonListener.get());
    if (withStop) {
        toolbar->addButton(RUN_STOP, "Stop", nullptr, string());
        toolbar->setListener(RUN_STOP, buttonListener.get());
    }
    if (withClose) {
        toolbar->addButton(RUN_CLOSE, "Close", nullptr, string());
        toolbar->setListener(RUN_CLOSE, buttonListener.get());
    }
    toolbar->addSeparator(RUN_SEPARATOR);
    toolbar->setButtonVisible(RUN_SEPARATOR, false);
    setButtonsFor(isRunning());
}

void RunWindow::setButtonsFor(bool running)
{
    if (!toolbar)
        return;
    toolbar->setButtonEnabled(RUN_START, !running);
    toolbar->setButtonEnabled(RUN_STOP, running);
    toolbar->setDefaultButton(running ? RUN_STOP : RUN_START);
}

void RunWindow::runningChanged(bool running)
{
    if (closed)
        return;
    // An autoClose window closes below, which can drop the last reference while this method is
    // still on the stack.
    Reference<RunWindow> keep(this);
    if (mdi)
        mdi->setText(runWindowTitle(shown->getName(), running));
    if (!running && autoClose) {
        close();
        return;
    }
    setButtonsFor(running);
}

void RunWindow::startPressed()
{
    if (closed)
        return;
    // The first attempt is silent: it may fail only because checks are still running, and an error
    // shown now would be premature.
    if (formPane->commit(false)) {
        run();
        return;
    }
    // The continuation holds the window until the checks end.
    Reference<EventListener> continuation(createRefListener<RunWindow>(this, &RunWindow::onChecksEnded));
    if (formPane->waitForChecks(continuation.get()))
        return;
    // Nothing is left to wait for, so the form is really invalid; this second commit is made for
    // its error display.
    formPane->commit(true);
}

void RunWindow::onChecksEnded(IEvent*)
{
    if (!closed && formPane->commit(true))
        run();
}

void RunWindow::stopPressed()
{
    formPane->cancelChecks();
    formPane->updateViews();
    halt(true);
}

void RunWindow::close()
{
    if (closed)
        return;
    Reference<RunWindow> keep(this);
    halt(false);
    if (outer)
        outer->destroy();
}

void RunWindow::addStatusText(string* text)
{
    Reference<IConvertor> convertor(textConvertor(0, 0xFFFFFFFFu, false));
    addStatusField(text, convertor.get(), false, 0);
}

void RunWindow::addStatusField(void* value, IConvertor* convertor, bool blankWhenUnset, uint32_t weight)
{
    IStatusBar* bar = fieldBar();
    if (!bar)
        return;
    // Ids count up from 0 in the order of the calls; without a bar the method has returned and no
    // id is used up.
    uint32_t id = nextStatusField++;
    bar->addField(id);
    if (weight)
        bar->setFieldWeight(id, weight);
    Reference<IStatusText> text(createStatusText(bar, id));
    Reference<IView> view(new StatusFieldView(text.get(), value, convertor, blankWhenUnset));
    formPane->addView(nullptr, view.get(), string());
}

void RunWindow::setButtonText(uint32_t id, const string& text)
{
    if (toolbar)
        toolbar->setButtonText(id, text);
}

void RunWindow::onButton(IEvent* event)
{
    Reference<RunWindow> keep(this);
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case RUN_START: startPressed(); break;
    case RUN_STOP: stopPressed(); break;
    case RUN_CLOSE: close(); break;
    default: break;
    }
}

void RunWindow::onFrameDestroyed(IEvent*)
{
    if (closed)
        return;
    // Set before the checks are cancelled and the run ended, so that a callback from either finds
    // the window closed and returns.
    closed = true;
    formPane->cancelChecks();
    ended();
    self = nullptr; // may end this window
}
