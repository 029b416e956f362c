#pragma once
// The window of a device wizard: one form page per section the setup type
// adds, one shown at a time, "Back", "Next" and "Cancel" below the page and
// the page's text in a status bar. "Next" commits the shown page and lets
// the setup manager send it; the manager's answer shows the next page, a
// refusal (the page stays) or the end. Closing the window sends nothing.
#include <stdint.h>

#include "api/container/setup_manager.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/vector.h"
#include "gen/form/iobject_pane.h"

class IMDIPane;
class IStatusBar;
class ITabPane;
class IToolbar;
class ObjectPane;

enum SetupButton : uint32_t {
    SETUP_BACK = 0,
    SETUP_NEXT = 1,
    SETUP_SEPARATOR = 2,
    SETUP_CANCEL = 3,
};

class SetupWindow : public IObjectPane {
public:
    explicit SetupWindow(ISetupManager* manager);
    ~SetupWindow() override;

    // TYPE_ID_OBJECT_PANE the wizard, TYPE_ID_TOOLBAR the buttons,
    // anything else the frame's answer.
    void* cast(unsigned int id) override;

    IMDIPane* frame() { return mdi.get(); }
    IToolbar* buttons() { return toolbar.get(); }
    IStatusBar* statusBar() { return status.get(); }
    uint32_t pageCount() const { return pages.size(); }
    // NO_PAGE before a page is shown.
    uint32_t shownPage() const { return shown; }
    ObjectPane* page(uint32_t i) { return pages[i].get(); }
    enum : uint32_t { NO_PAGE = 0xFFFFFFFFu };

    // Shows the manager's current page (once the setup type added them).
    void showCurrent();
    void nextPressed();
    void backPressed();
    void close();

    // IObjectPane: views go to the page added last (a first page is made
    // for views that come before any section; a type without sections
    // shows every device page in that one); sections add pages; the
    // form-wide operations run over every page. What a wizard cannot do
    // (margins, other objects, tabs, grid columns) is refused with a line.
    void addView(const char* name, IView* view, const string& postfix) override;
    void addPersistent(void* persistent) override;
    void registerView(const char* name, IView* view) override;
    void addWide(IWindow* window) override;
    void setMargins(const Insets& margins) override;
    void setToolbar(IBase* toolbar) override;
    IView* findView(IObject* object, const char* name) override;
    IObject* setObject(IObject* object) override;
    IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t pollMs) override;
    bool isModified() override;
    void reloadViews() override;
    void updateViews() override;
    bool commit(bool showErrors) override;
    bool waitForChecks(EventListener*) override { return false; }
    void cancelChecks() override {}
    int addSection(const string& title, uint32_t order) override;
    void useTab(const string& title) override;
    void selectTab(int index) override;
    void addGridColumn() override;
    void tab(const string& caption) override;
    void separator() override;

private:
    ObjectPane* lastPage();
    void showPage(uint32_t index);
    void enableButtons(bool enabled);
    void onState(IEvent* event);
    void onButton(IEvent* event);
    void onFrameDestroyed(IEvent* event);

    Reference<ISetupManager> manager;
    Reference<IMDIPane> mdi;
    Reference<ITabPane> holder;
    Reference<IToolbar> toolbar;
    Reference<IStatusBar> status;
    Reference<EventListener> stateListener;
    vector<Reference<ObjectPane>> pages;
    uint32_t shown;
    Reference<EventListener> buttonListener;
    Reference<EventListener> destroyListener;
    Reference<SetupWindow> self; // until the frame is destroyed
    bool closed;
    bool onePage; // the page made for a type without sections
};

// A new wizard for the manager, answered as itself (its frame()).
SetupWindow* createSetupWindow(ISetupManager* manager);
// The wizard of the object's setup manager; null when the object's owner is
// none.
SetupWindow* createSetupWindow(IObject* object);
