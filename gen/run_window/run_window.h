#pragma once
// What the action and query windows share: a form of parameters beside a
// button column of "Start" and "Stop", a title that says " (Running)" while
// the run goes, and a start that waits for the form's checks. The derived
// window says how its run starts and stops and where its status bar is.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "gen/form/iobject_window.h"

class IMDIPane;
class IObject;
class IStatusBar;
class IToolbar;
class ObjectPane;

// The button column's ids.
enum RunButton : uint32_t {
    RUN_START = 1,
    RUN_STOP = 2,
    RUN_CLOSE = 3,
    RUN_SEPARATOR = 4,
};

class RunWindow : public ObjectWindowBase {
public:
    ~RunWindow() override;

    // The window's frame as it is placed (an MDI pane, or the surrounded
    // pane of an action window that is not top-level).
    IWindow* frame() { return outer.get(); }
    // Null for a top-level action window's surrounded frame.
    IMDIPane* mdiFrame() { return mdi.get(); }
    // Null for a query without parameters.
    IToolbar* buttons() { return toolbar.get(); }
    // Null until there is one.
    IStatusBar* statusBar() { return status.get(); }
    ObjectPane* objectPane() { return formPane; }
    IObject* object() { return shown.get(); }

    // The Start (or Get) button: the form is committed, after its checks
    // when they still run, and the run starts; an invalid form shows why.
    void startPressed();
    // The Stop button: checks are ended, the form shows the run's values
    // again and the run is asked to stop.
    void stopPressed();
    // Stops the run (nothing heard of it) and closes the window.
    void close();

    // IObjectWindow: a run window has no header and nothing below its form.
    void setHeaderView(const char*, IView*, const string&) override {}
    void addStatusText(string* text) override;
    void addStatusField(void* value, IConvertor* convertor, bool blankWhenUnset, uint32_t weight) override;
    void addBottom(IWindow*) override {}
    void setButtonText(uint32_t id, const string& text) override;

protected:
    RunWindow(IObject* object, bool autoClose);

    // The buttons Start (or the text), Stop unless left out, Close unless
    // left out, and the hidden separator, set for the running state.
    void addButtons(const char* startText, bool withStop, bool withClose);
    // Buttons, default button and title follow the running state; a run
    // that ended closes an autoClose window.
    void runningChanged(bool running);
    // The status bar where addStatusField puts its fields (made when the
    // window makes it on first use).
    virtual IStatusBar* fieldBar() = 0;
    virtual bool isRunning() = 0;
    virtual void run() = 0;
    virtual void halt(bool withListener) = 0;
    // The frame is gone: the run stops and nothing more is heard.
    virtual void ended() = 0;
    void watchFrame(IWindow* window);

    Reference<IObject> shown;
    bool autoClose;
    ObjectPane* formPane; // the base's pane
    Reference<IMDIPane> mdi;
    Reference<IWindow> outer;
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> status;
    Reference<EventListener> stateListener;
    Reference<RunWindow> self; // until the frame is destroyed
    uint32_t nextStatusField;
    bool closed;

private:
    void onButton(IEvent* event);
    void onChecksEnded(IEvent* event);
    void onFrameDestroyed(IEvent* event);
    void setButtonsFor(bool running);

    Reference<EventListener> buttonListener;
    Reference<EventListener> destroyListener;
};

// The title of a run window: the object's name, with " (Running)" while it
// runs.
string runWindowTitle(const string& name, bool running);
