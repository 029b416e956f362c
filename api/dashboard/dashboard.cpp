// Invariants: the shown list holds one counted window per shown applet and
// its index into the registered list; dragged and dropPos are indexes into
// the shown list or DASHBOARD_NONE, cleared whenever the list changes.
#include "api/dashboard/dashboard.h"

#include "api/dashboard/dashboard_layout.h"
#include "api/dashboard/dashboard_settings.h"
#include "foundation/stream.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/dragging.h"
#include "kwt/drag_drop/drop_target.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/menu/menu.h"

namespace {

// Set by the constructor, so the newest dashboard wins. The destructor and destroyed() clear it
// only when it still points at their own object, so the end of an older dashboard does not unset a
// newer one.
Dashboard* current = nullptr;

} // namespace

Dashboard::Dashboard() : dragged(DASHBOARD_NONE), dropPos(DASHBOARD_NONE), persistentRegistered(false)
{
    current = this;
}

Dashboard::~Dashboard()
{
    // Only realize() registers the dashboard for saving, so one that was never realized has
    // nothing to take back.
    if (persistentRegistered)
        unregisterPersistent(this, this);
    if (current == this)
        current = nullptr;
}

Dashboard* createDashboard() { return new Dashboard(); }

Dashboard* currentDashboard() { return current; }

void addToDashboard(IApplet* applet, const string& name)
{
    // Held before the check so that on the error path an applet nobody else references is released
    // on return.
    Reference<IApplet> held(applet);
    if (!current) {
        logStream << "ERROR: addToDashboard <" << name << "> without a dashboard" << endl;
        return;
    }
    current->registerApplet(applet, name);
}

void Dashboard::registerApplet(IApplet* applet, const string& name)
{
    // A null applet is dropped here, which is why showApplet can call createWindow on each entry
    // unchecked. Equal names are accepted; a restore then picks the first of them.
    if (applet)
        registered.add(Registered{name, Reference<IApplet>(applet)});
}

void Dashboard::realize(IWindow* parent)
{
    createPane(parent);
    registerDropTarget(this, this);
    registerPersistent(this, this);
    persistentRegistered = true;
}

void Dashboard::destroyed()
{
    unregisterDropTarget(this);
    // Both lists go together because the shown entries index into the registered one. With
    // registered empty, a later showApplet fails its range check and answers null.
    shown.clear();
    registered.clear();
    dragged = dropPos = DASHBOARD_NONE;
    // A destroyed strip shows nothing more: addToDashboard finds none.
    if (current == this)
        current = nullptr;
    IWindow::destroyed();
}

IWindow* Dashboard::showApplet(uint32_t index)
{
    if (index >= registered.size())
        return nullptr;
    Reference<IWindow> window(registered[index].applet->createWindow(this));
    if (!window)
        return nullptr;
    // Appended last, which is the left end since the layout runs from right to left. The entry
    // must be listed before relayoutStrip(), or the new window would get no place.
    shown.add(Shown{window, index});
    dragged = dropPos = DASHBOARD_NONE;
    add(window.get());
    relayoutStrip();
    return window.get();
}

void Dashboard::removeAll()
{
    // The copy keeps the windows referenced while they are destroyed. The member list is emptied
    // first, so code that runs during a destroy() finds no half-dead entries.
    vector<Shown> gone = shown;
    shown.clear();
    dragged = dropPos = DASHBOARD_NONE;
    for (Shown& s : gone)
        s.window->destroy();
    relayoutStrip();
}

void Dashboard::removeApplet(IWindow* applet)
{
    const uint32_t at = shownAt(applet);
    if (at == DASHBOARD_NONE)
        return;
    // This reference outlives the erase, which drops the list's own; without it the window could
    // be gone before destroy() is called on it.
    Reference<IWindow> gone(shown[at].window);
    shown.erase(shown.begin() + at);
    dragged = dropPos = DASHBOARD_NONE;
    gone->destroy();
    relayoutStrip();
}

void Dashboard::relayoutStrip()
{
    // The strip's height may change with its applets; their places change
    // within it whatever the window above does.
    relayout();
    if (isRealized())
        layout();
}

// Linear search by window pointer. Null is never found, because showApplet lists no null window.
uint32_t Dashboard::shownAt(IWindow* applet) const
{
    for (uint32_t i = 0; i < shown.size(); ++i)
        if (shown[i].window.get() == applet)
            return i;
    return DASHBOARD_NONE;
}

uint32_t Dashboard::listApplets(IMenu* menu, bool withPrefix)
{
    // The id carries the index, and contextMenu subtracts the base again: the third registered
    // applet gets 10002 + 2 = 10004 and comes back as index 2.
    for (uint32_t i = 0; i < registered.size(); ++i)
        menu->addItem(DASHBOARD_MENU_FIRST_APPLET + i,
                      withPrefix ? string("Add ") + registered[i].name : registered[i].name, false);
    return registered.size();
}

uint32_t Dashboard::contextMenu(IWindow* applet, IMenu* menu, const Point& screenPoint)
{
    Reference<IMenu> popup(menu ? menu : createPopupMenu());
    if (!applet) {
        // With nothing registered and no menu given the popup would be empty, so none is opened.
        if (registered.empty() && !menu)
            return DASHBOARD_NONE;
        listApplets(popup.get(), true);
    } else {
        if (!registered.empty()) {
            Reference<IMenu> add(createPopupMenu());
            listApplets(add.get(), false);
            popup->addSubmenu(DASHBOARD_MENU_ADD, string("Add"), add.get());
        }
        popup->addItem(DASHBOARD_MENU_REMOVE, string("Remove"), false);
    }
    const uint32_t id = popup->track(this, screenPoint);
    // Without an applet the dashboard added no Remove item, so this id can then only stem from the
    // caller's menu and is answered like any foreign one.
    if (id == DASHBOARD_MENU_REMOVE && applet) {
        removeApplet(applet);
        return DASHBOARD_NONE;
    }
    // The lower bound is tested first because the subtraction is unsigned: a smaller id would wrap
    // round to a huge index.
    if (id >= DASHBOARD_MENU_FIRST_APPLET && id - DASHBOARD_MENU_FIRST_APPLET < registered.size()) {
        showApplet(id - DASHBOARD_MENU_FIRST_APPLET);
        return DASHBOARD_NONE;
    }
    // An id of 0 counts as no choice and is turned into the same answer as a choice already
    // carried out.
    return id == 0 ? DASHBOARD_NONE : id;
}

void Dashboard::openContextMenu(IWindow* applet)
{
    Rect at = applet ? applet->getBounds() : getClientAreaBounds();
    contextMenu(applet, nullptr, toScreen(Point(at.left, at.bottom)));
}

bool Dashboard::onRButtonUp(int, const Point& point)
{
    // The menu opens at the pointer's x but at the strip's lower edge, wherever in the strip's
    // height the button was released.
    contextMenu(nullptr, nullptr, toScreen(Point(point.x, getClientAreaBounds().bottom)));
    return true;
}

void Dashboard::startDragging(IWindow* applet, const Point& point)
{
    // Has to be set before doDragging, since canPaste and paste refuse while it is DASHBOARD_NONE.
    // It is cleared afterwards whether or not a drop took place.
    dragged = shownAt(applet);
    if (dragged == DASHBOARD_NONE)
        return;
    doDragging(this, this, point);
    dragged = DASHBOARD_NONE;
}

Point Dashboard::computeSize(int width, int height)
{
    vector<Point> sizes;
    for (Shown& s : shown)
        sizes.add(s.window->computeSize(-1, height));
    // A negative width is answered as 0, and the height grows to the tallest applet: asked for
    // (-1, 20) with applets 18 and 24 high, the result is (0, 24).
    return Point(width < 0 ? 0 : width, dashboardHeight(height, sizes));
}

void Dashboard::layout()
{
    const Rect client = getClientAreaBounds().atOrigin();
    vector<Point> sizes;
    // Each applet is offered what the earlier ones left over. In a client area 200 wide the first
    // is offered 194; if it takes 60, the second is offered 134. Below zero the offer is 0, and
    // layoutApplets decides what is shown.
    int32_t free = client.width() - DASHBOARD_LEFT_INSET - DASHBOARD_RIGHT_INSET;
    for (Shown& s : shown) {
        const Point size = s.window->computeSize(free < 0 ? 0 : free, client.height());
        free -= size.x;
        sizes.add(size);
    }
    const vector<AppletPlace> places = layoutApplets(client, sizes);
    // layoutApplets answers one place per size in the same order, hidden ones included, so one
    // index fits both lists.
    for (uint32_t i = 0; i < places.size(); ++i) {
        IWindow* w = shown[i].window.get();
        // A hidden applet has no computed bounds; it keeps its former ones and is only made
        // invisible.
        if (places[i].visible)
            w->setBounds(nullptr, places[i].bounds, 0);
        w->setVisible(places[i].visible);
    }
}

void Dashboard::paintOn(IDC* dc, const Rect& client)
{
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(client, face.get());
    // Without a drop position only the background is drawn, so a repaint after dropPos is cleared
    // also wipes the old drop line.
    if (dropPos == DASHBOARD_NONE)
        return;
    vector<Rect> bounds;
    for (Shown& s : shown)
        bounds.add(s.window->getBounds());
    const int32_t x = dropLineX(dropPos, bounds, client.right);
    Reference<IBrush> black(createSolidBrush(Color(0, 0, 0)));
    dc->fillRect(Rect(x, client.top, x + 2, client.bottom), black.get());
}

bool Dashboard::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != WM_PAINT)
        return IWindow::onMsg(msg, wParam, lParam, result);
    Reference<IDC> dc(createPaintDC(this));
    if (dc)
        paintOn(dc.get(), getClientAreaBounds().atOrigin());
    *result = 0;
    return true;
}

void Dashboard::saveState(IMessage* message, unsigned int level)
{
    vector<SavedApplet> saved;
    // The stored index stays valid because registered entries are only appended, and are cleared
    // only along with the shown ones.
    for (Shown& s : shown)
        saved.add(SavedApplet{registered[s.index].name, getPersistent(s.window.get())});
    saveDashboard(message, level, saved);
}

void Dashboard::restoreState(IMessage* message)
{
    // Built in registered order, so the index savedApplets answers can go straight to showApplet.
    vector<string> names;
    for (Registered& r : registered)
        names.add(r.name);
    const vector<RestoredApplet> back = savedApplets(message, names);
    for (const RestoredApplet& r : back) {
        // Entries come in display order and showApplet appends, which rebuilds the saved order
        // after whatever is already shown. An applet that yields no window, or a window with no
        // persistent, skips its state.
        IWindow* w = showApplet(r.registered);
        if (IPersistent* p = w ? getPersistent(w) : nullptr)
            p->restoreState(r.message);
    }
}

unsigned int Dashboard::canPaste(IBase*, IDataObject* data, const Point& where)
{
    // Only a drag begun by this dashboard's startDragging is taken, as paste needs the index in
    // dragged.
    if (dragged == DASHBOARD_NONE || !isLocalCopy(data))
        return DROPEFFECT_NONE;
    vector<Rect> bounds;
    for (Shown& s : shown)
        bounds.add(s.window->getBounds());
    const uint32_t position = dropPosition(where.x, bounds);
    // Repaints only when the position changes, not for each pointer move within the same one.
    if (position != dropPos) {
        dropPos = position;
        invalidate(false);
        update();
    }
    return DROPEFFECT_MOVE;
}

bool Dashboard::paste(IBase*, IDataObject*, const Point&)
{
    if (dropPos == DASHBOARD_NONE || dragged == DASHBOARD_NONE) {
        dragged = DASHBOARD_NONE;
        return false;
    }
    // For A, B, C with dragged 0 and dropPos 2, A is inserted before C and its old entry erased,
    // giving B, A, C.
    moveEntry(shown, dragged, dropPos);
    dropPos = DASHBOARD_NONE;
    invalidate(false);
    relayoutStrip();
    return true;
}

void Dashboard::dragLeft(IBase*, IDataObject*)
{
    // Only the drop line goes. The dragged index stays, so the pointer may come back into the
    // strip and still drop.
    dropPos = DASHBOARD_NONE;
    invalidate(false);
}
