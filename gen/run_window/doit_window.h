#pragma once
// The window of one device command: the command's parameters in a form, a
// button with the command's text and "Cancel" at the right, and, when the
// command names a progress text, a status bar that shows it while the
// command runs. With a question the command is sent only after "Yes"; a
// command that succeeded closes the window, one that failed (its owner
// reported why) lets the user try again.
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "gen/form/iobject_window.h"

class IMDIPane;
class IObject;
class IStatusBar;
class IToolbar;
class ObjectPane;

enum DoitButton : uint32_t {
    DOIT_RUN = 1,
    DOIT_CANCEL = 2,
};

class DoitWindow : public ObjectWindowBase {
public:
    DoitWindow(IObject* object, const string& buttonText, int mode, const string& progress, const string& confirm);
    ~DoitWindow() override;

    // TYPE_ID_OBJECT_PANE the pane, TYPE_ID_TOOLBAR the buttons, anything
    // else the frame's answer.
    void* cast(unsigned int id) override;

    IMDIPane* frame() { return mdi.get(); }
    IToolbar* buttons() { return toolbar.get(); }
    // Null without a progress text.
    IStatusBar* statusBar() { return status.get(); }
    ObjectPane* objectPane() { return formPane; }
    // The command button: commit, ask when there is a question, send.
    void runPressed();
    // The question's answer: Yes sends, No closes the window.
    void answered(bool yes);
    void close();

    // IObjectWindow: only the button texts apply to a command window.
    void setHeaderView(const char*, IView*, const string&) override {}
    void addStatusText(string*) override {}
    void addStatusField(void*, IConvertor*, bool, uint32_t) override {}
    void addBottom(IWindow*) override {}
    void setButtonText(uint32_t id, const string& text) override;

private:
    void send();
    void onButton(IEvent* event);
    void onResult(IEvent* event);
    void onFrameDestroyed(IEvent* event);
    void enableButtons(bool enabled);

    Reference<IObject> object;
    ObjectPane* formPane; // the base's pane
    Reference<IMDIPane> mdi;
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> status;
    Reference<EventListener> resultListener; // while the command runs
    Reference<EventListener> buttonListener;
    Reference<EventListener> destroyListener;
    Reference<DoitWindow> self; // until the frame is destroyed
    string progress;
    string confirm;
    bool closed;
};

// A new command window, answered as its frame (null without an object).
IWindow* createDoitWindow(IObject* object, const string& buttonText, int mode, const string& progress,
                          const string& confirm);
