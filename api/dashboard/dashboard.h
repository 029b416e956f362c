#pragma once
// The dashboard: a thin strip of small live read-outs (applets) side by
// side from the right edge. The program registers the applets that may be
// shown, each under a name; the user adds, removes and reorders them by
// dragging, and the choice is kept in the settings store. One dashboard is
// the current one (the last made that still lives).
#include <stdint.h>

#include "api/dashboard/iapplet.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/persist/persistent.h"
#include "kwt/window/iwindow.h"

class IMember;
class IConvertor;
class IMenu;
class IObject;
struct member;

// Context menu ids: the "Add" submenu, "Remove", and one per registered
// applet from the first.
const unsigned int DASHBOARD_MENU_ADD = 10000;
const unsigned int DASHBOARD_MENU_REMOVE = 10001;
const unsigned int DASHBOARD_MENU_FIRST_APPLET = 10002;

class Dashboard : public IWindow, public IPersistent, public IPasteHooks, public ICopyHooks {
public:
    Dashboard();
    ~Dashboard() override;

    void registerApplet(IApplet* applet, const string& name);
    // Shows registered applet `index` at the left end; its window, or null.
    IWindow* showApplet(uint32_t index);
    void removeAll();
    // Adds one item per registered applet (with "Add " before the name when
    // withPrefix); answers their number.
    uint32_t listApplets(IMenu* menu, bool withPrefix);
    // Opens the menu for the applet window (null: empty space) at the screen
    // point; a given menu gets the dashboard's items after its own. Carries
    // out the dashboard's own choice and answers any other chosen id, else
    // 0xFFFFFFFF.
    uint32_t contextMenu(IWindow* applet, IMenu* menu, const Point& screenPoint);
    // The dashboard's menu for the applet window (null: empty space) opened
    // where the user released the right button.
    void openContextMenu(IWindow* applet);
    void startDragging(IWindow* applet, const Point& point);
    // Relays a drop position (the tests' view of a drag).
    uint32_t dropPositionNow() const { return dropPos; }

    uint32_t registeredCount() const { return registered.size(); }
    const string& registeredName(uint32_t i) const { return registered[i].name; }
    uint32_t shownCount() const { return shown.size(); }
    IWindow* shownWindow(uint32_t i) const { return shown[i].window.get(); }
    uint32_t shownIndex(uint32_t i) const { return shown[i].index; }
    // Removes one shown applet window, as "Remove" does.
    void removeApplet(IWindow* applet);

    // IWindow.
    void realize(IWindow* parent) override;
    void destroyed() override;
    Point computeSize(int width, int height) override;
    void layout() override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool onRButtonUp(int keys, const Point& point) override;
    // IPersistent.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;
    // IPasteHooks.
    unsigned int canPaste(IBase* target, IDataObject* data, const Point& where) override;
    bool paste(IBase* target, IDataObject* data, const Point& where) override;
    void dragLeft(IBase* target, IDataObject* data) override;
    // ICopyHooks.
    bool copy(IBase*, IDataObject*) override { return true; }
    bool commit(IDataObject*) override { return true; }
    void dataReleased() override {}

private:
    struct Registered {
        string name;
        Reference<IApplet> applet;
    };
    struct Shown {
        Reference<IWindow> window;
        uint32_t index;
    };
    uint32_t shownAt(IWindow* applet) const;
    void relayoutStrip();
    void paintOn(IDC* dc, const Rect& client);

    vector<Registered> registered;
    vector<Shown> shown;
    uint32_t dragged;
    uint32_t dropPos;
    bool persistentRegistered;
};

// A new dashboard, made the current one.
Dashboard* createDashboard();
// The current dashboard, or null.
Dashboard* currentDashboard();
// Registers the applet with the current dashboard under the name; without
// a dashboard the applet is released and the miss logged.
void addToDashboard(IApplet* applet, const string& name);
// An applet that shows the object's field through the convertor, labelled,
// and follows the object's changes.
IApplet* monitorApplet(const string& label, IObject* object, const member& field, IConvertor* convertor);
