/*
 * Leads the user through a device wizard whose position is kept by the setup manager, not by the
 * window. While the type builds its editor, sections become form pages, all of them over the
 * manager's one object. Next commits the shown page and calls the manager, whose answer arrives in
 * onState and moves the page, shows a refusal or closes the window. The window keeps itself alive
 * until its frame is destroyed, and from then on the closed flag turns late calls away.
 */
#include "gen/run_window/setup_window.h"

#include "api/object/object.h"
#include "foundation/stream.h"
#include "gen/form/object_pane.h"
#include "gen/type/descriptor_error.h"
#include "kwt/box/box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/tabs/tab_pane.h"

namespace {

bool refuseOperation(const char* what)
{
    // The line number given is the one here, the same for each refusal; only the text tells them
    // apart.
    return refuseDescriptor(string("a setup wizard cannot ") + what, "gen/run_window", __LINE__);
}

} // namespace

SetupWindow::SetupWindow(ISetupManager* m) : manager(m), shown(NO_PAGE), closed(false), onePage(false)
{
    self = this;
    // The reset precedes the listener, so nothing reported during that call reaches a window that
    // has no toolbar or status bar yet.
    manager->reset();
    stateListener = createListener<SetupWindow>(this, &SetupWindow::onState);
    manager->setStateListener(stateListener.get());

    IObject* object = manager->getObject();
    int gap = getEMSize(0.4f);
    mdi = createMDIPane(object->getName(), object->getIcon(), gap, 0);
    mdi->setAutoExpand(true);
    mdi->setInsets(Insets(0, 0, 0, 0));
    destroyListener = createListener<SetupWindow>(this, &SetupWindow::onFrameDestroyed);
    mdi->addDestroyListener(destroyListener.get());

    Reference<ISurroundedPane> body(createSurroundedPane(0, 0));
    mdi->setCenter(body.get());
    holder = createOneTabPane();
    body->setCenter(holder.get());

    toolbar = createToolbar(false);
    toolbar->setInsets(Insets(gap, 0, gap - 1, gap));
    buttonListener = createListener<SetupWindow>(this, &SetupWindow::onButton);
    toolbar->addTrailingButton(SETUP_BACK, "Back", nullptr, string());
    toolbar->addTrailingButton(SETUP_NEXT, "Next", nullptr, string());
    toolbar->addTrailingSeparator(SETUP_SEPARATOR);
    toolbar->addTrailingButton(SETUP_CANCEL, "Cancel", nullptr, string());
    const uint32_t pressed[] = {SETUP_BACK, SETUP_NEXT, SETUP_CANCEL};
    for (uint32_t id : pressed)
        toolbar->setListener(id, buttonListener.get());
    toolbar->setDefaultButton(SETUP_NEXT);
    body->setBottom(toolbar.get());

    status = createStatusBar();
    status->addField(0);
    mdi->setBottom(status.get());
    // Needs the finished toolbar; on the manager's first page it leaves Back disabled.
    enableButtons(true);
}

SetupWindow::~SetupWindow() {}

void* SetupWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    return mdi ? mdi->cast(id) : nullptr;
}

ObjectPane* SetupWindow::lastPage()
{
    if (pages.empty()) {
        addSection(manager->getObject()->getName(), 0);
        // Set after addSection, which clears the flag for every page it makes.
        onePage = true;
    }
    return pages[pages.size() - 1].get();
}

void SetupWindow::showCurrent()
{
    // A type without sections shows every device page in its one page.
    manager->setPageCount(onePage ? 0 : pages.size());
    // The manager counts pages from 1 and the vector from 0, so page 1 is index 0. A number of 0
    // would wrap to 0xFFFFFFFF, which showPage's range check turns away.
    showPage(manager->getPageNumber() - 1);
    status->setFieldText(0, manager->getPageText());
    enableButtons(true);
}

void SetupWindow::showPage(uint32_t index)
{
    // With a single page for the whole device, page 3 arrives as index 2 and is shown as index 0.
    if (onePage && !pages.empty())
        index = 0;
    if (index >= pages.size()) {
        // The manager refuses such numbers; a page count that changed
        // after the fact must not move the wizard off its page either.
        logStream << "setup window: no page " << index + 1u << ", the page stays" << endl;
        return;
    }
    if (index == shown)
        return;
    shown = index;
    holder->select(static_cast<int>(index));
}

// Cancel is left out on purpose of state: it stays usable while an answer is awaited, so the
// wizard can be left at that point.
void SetupWindow::enableButtons(bool enabled)
{
    toolbar->setButtonEnabled(SETUP_BACK, enabled && !manager->isFirstPage());
    toolbar->setButtonEnabled(SETUP_NEXT, enabled);
}

void SetupWindow::nextPressed()
{
    if (closed || shown == NO_PAGE)
        return;
    ObjectPane* page = pages[shown].get();
    // Read before the commit, which may clear the mark once the edits are written to the object.
    bool modified = page->isModified();
    if (!page->commit(true))
        return;
    // The buttons go off before the manager is called. If it answers within next(), onState turns
    // them on again; in the reverse order they would then stay off.
    enableButtons(false);
    manager->next(!modified);
}

void SetupWindow::backPressed()
{
    // Nothing is committed on the way back, so edits on the shown page are not written to the
    // object by this step.
    if (!closed)
        manager->back();
}

void SetupWindow::close()
{
    if (!closed && mdi)
        mdi->destroy();
}

void SetupWindow::onState(IEvent* event)
{
    if (closed)
        return;
    // close() below can release the window's own reference while this method is still running.
    Reference<SetupWindow> keep(this);
    SetupStateEvent* state = static_cast<SetupStateEvent*>(event);
    string title = manager->getObject()->getName();
    if (state->done()) {
        close();
        showMessageBox(title, state->text().empty() ? string("Setup has completed successfully") : state->text(),
                       nullptr);
        return;
    }
    // A text without the end is a refusal. The page and its views are left untouched, so the
    // user's entries stay for correction and Next works again.
    if (!state->text().empty()) {
        enableButtons(true);
        showMessageBox(title, state->text(), nullptr);
        return;
    }
    showPage(manager->getPageNumber() - 1);
    // Refreshed even when the index did not change: in a one-page wizard each device page lands on
    // index 0, and only the values differ.
    if (shown != NO_PAGE)
        pages[shown]->updateViews();
    status->setFieldText(0, manager->getPageText());
    enableButtons(true);
}

void SetupWindow::onButton(IEvent* event)
{
    Reference<SetupWindow> keep(this);
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case SETUP_BACK: backPressed(); break;
    case SETUP_NEXT: nextPressed(); break;
    case SETUP_CANCEL: close(); break;
    default: break;
    }
}

void SetupWindow::onFrameDestroyed(IEvent*)
{
    if (closed)
        return;
    // Set first, so that a state event or button press arriving during the teardown does nothing.
    // The self reference goes last because no member may be touched after it.
    closed = true;
    manager->clearStateListener(stateListener.get());
    self = nullptr; // may end this window
}

void SetupWindow::addView(const char* name, IView* view, const string& postfix)
{
    lastPage()->addView(name, view, postfix);
}

void SetupWindow::addPersistent(void* persistent) { lastPage()->addPersistent(persistent); }

void SetupWindow::registerView(const char* name, IView* view) { lastPage()->addView(name, view, string()); }

void SetupWindow::addWide(IWindow* window) { lastPage()->addWide(window); }

void SetupWindow::setMargins(const Insets&) { refuseOperation("set margins"); }

void SetupWindow::setToolbar(IBase* bar) { lastPage()->setToolbar(bar); }

IView* SetupWindow::findView(IObject* object, const char* name)
{
    // The test keeps a mere lookup from creating a page, which lastPage() would do. Only the page
    // added last is searched.
    return pages.empty() ? nullptr : lastPage()->findView(object, name);
}

IObject* SetupWindow::setObject(IObject*)
{
    refuseOperation("show another object");
    // The object that stays shown is answered instead of null, so a caller can go on with the
    // result.
    return manager->getObject();
}

IObject* SetupWindow::addSubObject(IObject*, const uint32_t*, uint32_t, uint32_t)
{
    refuseOperation("show a sub-object");
    return manager->getObject();
}

bool SetupWindow::isModified()
{
    for (Reference<ObjectPane>& p : pages)
        if (p->isModified())
            return true;
    return false;
}

void SetupWindow::reloadViews()
{
    for (Reference<ObjectPane>& p : pages)
        p->reloadViews();
}

void SetupWindow::updateViews()
{
    for (Reference<ObjectPane>& p : pages)
        p->updateViews();
}

bool SetupWindow::commit(bool showErrors)
{
    // Stops at the first page that refuses: pages before it are already committed, those after it
    // are not tried. Next does not come through here but commits the shown page alone.
    for (Reference<ObjectPane>& p : pages)
        if (!p->commit(showErrors))
            return false;
    return true;
}

int SetupWindow::addSection(const string& title, uint32_t)
{
    // A section added after the automatic page ends the one-page mode, and both then count as
    // pages of their own.
    onePage = false;
    Reference<ObjectPane> page(new ObjectPane(manager->getObject(), PANE_FORM, true));
    // The order argument is not used. Pages stand in the order of the calls, and that must match
    // the device's page order, since page 2 of the manager shows the second one added.
    pages.add(page);
    holder->addTab(title, page->window(), 0);
    return static_cast<int>(pages.size() - 1);
}

void SetupWindow::useTab(const string&) { refuseOperation("use a tab"); }

void SetupWindow::selectTab(int index)
{
    // A negative index means no tab and is ignored; one too large is logged by showPage and
    // changes nothing.
    if (index >= 0)
        showPage(static_cast<uint32_t>(index));
}

void SetupWindow::addGridColumn() { refuseOperation("add a grid column"); }

void SetupWindow::tab(const string& caption) { addSection(caption, 0); }

void SetupWindow::separator() { lastPage()->separator(); }

SetupWindow* createSetupWindow(ISetupManager* manager) { return manager ? new SetupWindow(manager) : nullptr; }

SetupWindow* createSetupWindow(IObject* object)
{
    // A missing object, owner or manager each gives a null manager, for which the other overload
    // answers null.
    IObjectOwner* owner = object ? object->getOwner() : nullptr;
    ISetupManager* manager = owner ? static_cast<ISetupManager*>(owner->cast(TYPE_ID_SETUP_MANAGER)) : nullptr;
    return createSetupWindow(manager);
}
