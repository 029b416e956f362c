#pragma once
// The form window of one device object: its views in the middle, the button
// column at the right (the buttons the object gets) and the object's flags
// in a status bar. What the buttons do is decided by FormCommands; this
// window carries it out through the object's owner, its boxes and its
// frame, and follows the object's changes on the device.
#include "api/form/form_commands.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "gen/form/iobject_window.h"

class IGridPane;
class ObjectPane;
class IMDIPane;
class ISurroundedPane;
class IObject;
class IObjectViews;
class IStatusBar;
class IToolbar;
class Skin;
class IWindow;

class ObjectWindow : public ObjectWindowBase, public IFormHost {
public:
    // Builds the form of the object's type with the skin's entry of the
    // type (null for none; a readOnly window edits nothing) in a pane of
    // the mode (PANE_FORM, PANE_TABS or grid columns) and loads it; the
    // window holds itself until its frame goes. Its frame is a document
    // window of the workspace, or, embedded, a pane that another window
    // (a paged window) places.
    ObjectWindow(IObject* object, bool readOnly, Skin* skin = nullptr, int mode = PANE_FORM, bool embedded = false);
    ~ObjectWindow() override;

    // TYPE_ID_OBJECT_WINDOW and TYPE_ID_OBJECT_PANE the window,
    // TYPE_ID_TOOLBAR the buttons; anything else the frame's answer (so
    // TYPE_ID_WINDOW the frame).
    void* cast(unsigned int id) override;

    // The document window; null for an embedded window.
    IMDIPane* frame() { return documentFrame.get(); }
    // The frame as either kind makes it: it answers TYPE_ID_OBJECT_WINDOW
    // with this window while the window lives.
    IWindow* frameWindow() { return framed.get(); }
    IToolbar* buttons() { return toolbar.get(); }
    IStatusBar* statusBar() { return status.get(); }
    IGridPane* bottom() { return bottomPane.get(); }
    ObjectPane* objectPane() { return formPane; }
    // The status bar's fields so far (the flags' and those added).
    uint32_t statusFieldCount() const { return nextStatusField; }
    // The main object's view set.
    IObjectViews* views();
    FormCommands& commands() { return core; }
    IObject* object() { return shown.get(); }

    // Shows the object's flags, title and Enable/Disable again.
    void refresh();
    // The frame is gone (or was never shown): stops listening, hears
    // nothing more, and lets the window go.
    void ended();

    // IObjectWindow
    void setHeaderView(const char* name, IView* view, const string& title) override;
    void addStatusText(string* text) override;
    void addStatusField(void* value, IConvertor* convertor, bool blankWhenUnset, uint32_t weight) override;
    void addBottom(IWindow* window) override;
    void setButtonText(uint32_t id, const string& text) override;

    // IFormHost
    FormFacts facts() override;
    string objectName() override;
    bool paneModified() override;
    // The pane's edits, or an object its owner cannot read back.
    bool isModified() override;
    bool alwaysSend() override;
    bool commit(bool showErrors) override;
    bool checksRunning() override;
    void sendChanges(FormFollowUp followUp) override;
    void sendRemove() override;
    void setEnabledFlag(bool enabled) override;
    void openCopy() override;
    void makeNew() override;
    void ask(const string& title, const string& text) override;
    void tell(const string& title, const string& text) override;
    void reload() override;
    void close() override;

private:
    void onButton(IEvent* event);
    void onObjectEvent(IEvent* event);
    void onPolicies(IEvent* event);
    void listenForPolicies(bool on);
    void onFrameDestroyed(IEvent* event);
    void onAnswer(IEvent* event);
    void onChecksEnded(IEvent* event);
    void onCloseResult(IEvent* event);
    void onReloadResult(IEvent* event);
    void showFlags();

    Reference<IObject> shown;
    bool readOnly;
    ObjectPane* formPane; // the base's pane
    Reference<IWindow> framed;
    Reference<IMDIPane> documentFrame; // null when embedded
    ISurroundedPane* layout;           // the frame's pane operations; the frame holds it
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> status;
    Reference<IGridPane> bottomPane;
    Reference<IWindow> header;
    Reference<EventListener> buttonListener;
    Reference<EventListener> objectListener;
    Reference<EventListener> policyListener; // until the owner's policies are known
    Reference<EventListener> destroyListener;
    Reference<ObjectWindow> self; // until the frame is destroyed
    uint32_t flagFields;
    uint32_t nextStatusField;
    bool titleFixed;
    FormCommands core;
};
