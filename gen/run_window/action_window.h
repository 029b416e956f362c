#pragma once
// The window of a long-running device command: the action's input in a
// form, "Start", "Stop" and (top-level, not closing by itself) "Close" at
// the right, and a status bar at the bottom once a status field asks for
// one. Closing the window stops the run.
#include "api/container/object_action.h"
#include "gen/run_window/run_window.h"

class ISurroundedPane;

class ActionWindow : public RunWindow {
public:
    // mode: the form's layout (PANE_FORM, PANE_TABS or grid columns);
    // topLevel: an MDI frame (else a surrounded pane to embed); result
    // hears the start's answer, startHeard an event before each start;
    // autoClose: the window closes when the run ends.
    ActionWindow(IObjectAction* action, int mode, bool topLevel, EventListener* result, EventListener* startHeard,
                 bool autoClose);
    ~ActionWindow() override;

    // TYPE_ID_OBJECT_WINDOW the window, TYPE_ID_OBJECT_PANE the pane,
    // TYPE_ID_TOOLBAR the buttons, anything else the frame's answer.
    void* cast(unsigned int id) override;
    IObjectAction* getAction() { return action.get(); }

protected:
    IStatusBar* fieldBar() override;
    bool isRunning() override { return action->isRunning(); }
    void run() override;
    void halt(bool withListener) override;
    void ended() override;

private:
    void onState(IEvent* event);
    void onStopped(IEvent* event);

    Reference<IObjectAction> action;
    Reference<ISurroundedPane> body;
    Reference<EventListener> resultListener;
    Reference<EventListener> startListener;
};

// A new action window, answered as its frame (null without an action).
IWindow* createActionWindow(IObjectAction* action, int mode, bool topLevel, EventListener* result,
                            EventListener* startHeard, bool autoClose);
