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

class FormPane;
class IMDIPane;
class IObject;
class IObjectViews;
class IStatusBar;
class IToolbar;
class Skin;
class IWindow;

class ObjectWindow : public IBase, public IFormHost {
public:
    // Builds the form of the object's type with the skin's entry of the
    // type (null for none; a readOnly window edits nothing) and loads it;
    // the window holds itself until its frame goes.
    ObjectWindow(IObject* object, bool readOnly, Skin* skin = nullptr);
    ~ObjectWindow() override;

    // TYPE_ID_WINDOW answers the frame.
    void* cast(unsigned int id) override;

    IMDIPane* frame() { return frameWindow.get(); }
    IToolbar* buttons() { return toolbar.get(); }
    IStatusBar* statusBar() { return status.get(); }
    FormPane* pane() { return formPane; }
    IObjectViews* views() { return viewSet.get(); }
    FormCommands& commands() { return core; }
    IObject* object() { return shown.get(); }

    // Shows the object's flags, title and Enable/Disable again.
    void refresh();
    // The frame is gone (or was never shown): stops listening, hears
    // nothing more, and lets the window go.
    void ended();

    // IFormHost
    FormFacts facts() override;
    string objectName() override;
    bool paneModified() override;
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
    void onFrameDestroyed(IEvent* event);
    void onAnswer(IEvent* event);
    void onChecksEnded(IEvent* event);
    void onCloseResult(IEvent* event);
    void onReloadResult(IEvent* event);
    void showFlags();

    Reference<IObject> shown;
    bool readOnly;
    Reference<IObjectViews> viewSet;
    FormPane* formPane;
    Reference<IMDIPane> frameWindow;
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> status;
    Reference<EventListener> buttonListener;
    Reference<EventListener> objectListener;
    Reference<EventListener> destroyListener;
    Reference<ObjectWindow> self; // until the frame is destroyed
    uint32_t flagFields;
    FormCommands core;
};
