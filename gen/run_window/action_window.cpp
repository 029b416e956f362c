/*
 * Shows a long-running action as a form with Start and Stop buttons and follows its state. The
 * constructor builds the body pane, makes either it or an MDI frame around it the watched frame,
 * then adds the form, the state listener and the buttons. A start goes through run() to the
 * action, whose state changes come back through onState() to the inherited runningChanged(). Both
 * halt() and ended() stop the action, the latter after cutting the state listener.
 */
#include "gen/run_window/action_window.h"

#include "api/container/map_event.h"
#include "api/container/running_event.h"
#include "gen/form/object_pane.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/status_bar/status_bar.h"

// The base initializer reads a->getInputObject() before the body runs, so a must not be null;
// createActionWindow() checks that.
ActionWindow::ActionWindow(IObjectAction* a, int mode, bool topLevel, EventListener* result, EventListener* startHeard,
                           bool ac)
    : RunWindow(a->getInputObject(), ac), action(a), resultListener(result), startListener(startHeard)
{
    int gap = getEMSize(0.4f);
    // The form, the buttons and the status bar share one surrounded pane,
    // which a top-level window puts in an MDI frame.
    body = createSurroundedPane(gap, 0);
    body->setInsets(Insets(0, 0, 0, 0));
    if (topLevel) {
        mdi = createMDIPane(runWindowTitle(shown->getName(), action->isRunning()), shown->getIcon(), 0, 0);
        mdi->setInsets(Insets(0, 0, 0, 0));
        mdi->setAutoExpand(true);
        mdi->setCenter(body.get());
        watchFrame(mdi.get());
    } else {
        watchFrame(body.get());
    }

    formPane = new ObjectPane(shown.get(), mode, true);
    pane = formPane;
    // The pane's rows keep a margin of the gap on every side.
    body->setCenter(formPane->window());

    stateListener = createListener<ActionWindow>(this, &ActionWindow::onState);
    action->setStateListener(stateListener.get());

    toolbar = createToolbar(true);
    toolbar->setInsets(Insets(gap, gap, gap, gap));
    addButtons("Start", true, topLevel && !autoClose);
    body->setRight(toolbar.get());
}

ActionWindow::~ActionWindow() {}

// Each interface is cast to its own type before it becomes void*, since with several bases its
// address can differ from this; the caller must cast back to the type the id stands for.
void* ActionWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_WINDOW)
        return static_cast<IObjectWindow*>(this);
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    return outer ? outer->cast(id) : nullptr;
}

IStatusBar* ActionWindow::fieldBar()
{
    // Made on the first request, so status stays null in a window that no one asked for a field,
    // and onStopped() has to test it.
    if (!status) {
        status = createStatusBar();
        body->setBottom(status.get());
    }
    return status.get();
}

void ActionWindow::run()
{
    if (startListener) {
        Reference<IEvent> before(new IEvent);
        startListener->onEvent(before.get());
    }
    action->start(resultListener.get());
}

void ActionWindow::halt(bool withListener)
{
    if (!withListener) {
        action->stop(nullptr);
        return;
    }
    Reference<EventListener> stopped(createRefListener<ActionWindow>(this, &ActionWindow::onStopped));
    action->stop(stopped.get());
}

void ActionWindow::onStopped(IEvent* event)
{
    // A refused stop was reported by the action; the run still goes.
    if (!closed && status && !static_cast<ObjectResultEvent*>(event)->failed())
        status->setFieldText(0, "stopped");
}

void ActionWindow::onState(IEvent* event) { runningChanged(static_cast<RunningEvent*>(event)->running()); }

void ActionWindow::ended()
{
    // The listener goes first, so that a state change set off by the stop does not reach onState()
    // of an ended window.
    action->clearStateListener();
    action->stop(nullptr);
}

IWindow* createActionWindow(IObjectAction* action, int mode, bool topLevel, EventListener* result,
                            EventListener* startHeard, bool autoClose)
{
    if (!action)
        return nullptr;
    ActionWindow* window = new ActionWindow(action, mode, topLevel, result, startHeard, autoClose);
    return window->frame();
}
