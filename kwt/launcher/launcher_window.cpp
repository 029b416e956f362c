/*
 * Draws a column of menu rows and its cascading submenus, and turns mouse, timer and Escape input
 * into opening, closing and choosing entries. One class plays both parts: the column is a child
 * window that receives the mouse messages, and each submenu is a topmost popup that is handed
 * points by its parent. Input goes down the chain of open submenus first; the window that takes it
 * asks its cascade object for a set of effect bits, and carryOut performs them. Sizes come from
 * measure, and computeSize also fixes the number of rows per column, so it has to run before a
 * submenu is painted or hit tested. Painting and hit testing share the same grid, which keeps the
 * drawn rows and the clickable rows in step.
 */
#include "kwt/launcher/launcher_window.h"

#include "foundation/debug_trace.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"
#include "kwt/gdi/system_rect.h"
#include "kwt/panes/size_request.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/widget/text_measure.h"

namespace {

const int ARROW_BITMAP = 400;
const int BANNER_BITMAP = 404;

// Loaded with the first launcher window and again when the system colours
// change (the icon loader recolours it for the scheme); kept for the process.
Reference<IIcon>& arrowIcon()
{
    // The holder is never deleted, so no static destructor lets go of the icon while the process
    // shuts down.
    static Reference<IIcon>* one = new Reference<IIcon>();
    return *one;
}

// Paint asks arrowIcon() anew each time, so replacing the reference is enough for the next repaint
// to show the new icon.
void loadArrowIcon() { arrowIcon() = loadIconFromBitmap(programInstance, ARROW_BITMAP, 0); }

// Loaded at the column's first paint; kept for the process.
IBitmap* bannerBitmap()
{
    // A failed load leaves this null, so the next paint tries again.
    static IBitmap* banner = nullptr;
    if (!banner) {
        banner = loadBitmap(programInstance, BANNER_BITMAP);
        // The static is a plain pointer and holds nothing by itself; this reference keeps the
        // bitmap alive between paints.
        if (banner)
            banner->addRef();
    }
    return banner;
}

// Does not own the column: the pointer is cleared in destroyed() and again in the destructor, so
// it cannot outlive the window.
LauncherWindow*& theLauncher()
{
    static LauncherWindow* one = nullptr;
    return one;
}

void launcherChanged(void* context) { static_cast<LauncherWindow*>(context)->entriesChanged(); }

LauncherEms currentEms()
{
    LauncherEms em;
    em.em03 = static_cast<uint32_t>(getEMSize(0.3f));
    em.em05 = static_cast<uint32_t>(getEMSize(0.5f));
    em.em06 = static_cast<uint32_t>(getEMSize(0.6f));
    em.em12 = static_cast<uint32_t>(getEMSize(1.2f));
    em.em14 = static_cast<uint32_t>(getEMSize(1.4f));
    em.em17 = static_cast<uint32_t>(getEMSize(1.7f));
    return em;
}

bool sameEms(const LauncherEms& a, const LauncherEms& b)
{
    return a.em03 == b.em03 && a.em05 == b.em05 && a.em06 == b.em06 && a.em12 == b.em12 && a.em14 == b.em14 &&
           a.em17 == b.em17;
}

// The halves are signed: while the mouse is captured a point may lie left of or above the window.
// A low word of 0xFFFB must become -5, not 65531, or the point would seem far to the right.
Point clientPoint(LPARAM lParam)
{
    return Point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

bool isPress(unsigned int msg) { return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN; }
bool isRelease(unsigned int msg) { return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP; }

} // namespace

// A null `more` is what makes the window a submenu; the window style, the sizing and the message
// handling all follow from that one flag.
LauncherWindow::LauncherWindow(IMenuEntry* root, IMenuEntry* more, LauncherWindow* parentMenu)
    : popup(more == nullptr), root(root), more(more), parentMenu(parentMenu), cascade(root, more == nullptr),
      itemHeight(0), width(0), heightLimit(LAUNCHER_NO_LIMIT), perColumn(LAUNCHER_NO_LIMIT), measured(false),
      measuredCount(0)
{
    timerListener = createListener(this, &LauncherWindow::onTimer);
    if (!arrowIcon())
        loadArrowIcon();
}

LauncherWindow::~LauncherWindow()
{
    removeTimer(timerListener.get(), this);
    if (theLauncher() == this)
        theLauncher() = nullptr;
}

void LauncherWindow::realize(IWindow* parent)
{
    if (popup)
        createCanvas(parent, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, nullptr);
    else
        createCanvas(parent, WS_CHILD | WS_CLIPSIBLINGS, 0, false, nullptr);
}

// Submenus and timers go first, while this window still exists to be their parent and target. Only
// the registered column resets the launcher view; otherwise a later change of the entries would
// call back into a window that is gone.
void LauncherWindow::destroyed()
{
    closeSubmenu();
    stopTimers();
    if (!popup) {
        releaseCursor();
        if (theLauncher() == this) {
            LauncherView none;
            setLauncherView(none);
            theLauncher() = nullptr;
        }
    }
    IWindow::destroyed();
}

void LauncherWindow::sysColorsChanged()
{
    // The system's fonts may have changed with its colours.
    measured = false;
    loadArrowIcon();
    invalidate(false);
    IWindow::sysColorsChanged();
}

// Sizes

void LauncherWindow::measure()
{
    const LauncherEms em = currentEms();
    Reference<IDC> dc(createMeasuringDC(this));
    uint32_t maxWidth = 0, maxHeight = 0;
    for (uint32_t i = 0; i < root->count(); ++i) {
        IMenuEntry* entry = root->entryAt(i);
        // Without a DC or an entry the row counts as 0 by 0 and leaves the maxima alone.
        const Point size = dc && entry ? dc->getTextSize(entry->getText()) : Point(0, 0);
        if (size.x > 0 && static_cast<uint32_t>(size.x) > maxWidth)
            maxWidth = static_cast<uint32_t>(size.x);
        if (size.y > 0 && static_cast<uint32_t>(size.y) > maxHeight)
            maxHeight = static_cast<uint32_t>(size.y);
    }
    // All rows share one height, taken from the tallest text, which is why a row can be found from
    // a point by arithmetic alone.
    itemHeight = launcherItemHeight(em, maxHeight);
    // A font that measures nothing still leaves rows to hit.
    if (itemHeight == 0)
        itemHeight = 1;
    width = static_cast<int32_t>(launcherWidth(em, maxWidth));
    measured = true;
    // These are the values measureIfChanged compares. A text that changes while the count stays
    // the same is not noticed there; entriesChanged measures unconditionally for that case.
    measuredEms = em;
    measuredCount = root->count();
}

void LauncherWindow::measureIfChanged()
{
    // The column hears of every change of its entries (entriesChanged); a
    // submenu's group changes unheard, so a submenu measures every time.
    if (popup || !measured || measuredCount != root->count() || !sameEms(measuredEms, currentEms()))
        measure();
}

// The offered width is ignored. A submenu ignores the height too and goes by heightLimit, so
// setHeightLimit must come before this call. With 25 visible rows and 10 per column, a submenu
// gets 3 columns and is three row widths wide and 10 rows high.
Point LauncherWindow::computeSize(int, int height)
{
    measureIfChanged();
    const LauncherEms em = currentEms();
    uint32_t rows;
    uint32_t columns = 1;
    if (popup) {
        // The cast relies on openSubmenu, which builds submenus only over entries that answer
        // isGroup().
        LauncherGroup* group = static_cast<LauncherGroup*>(root.get());
        rows = 0;
        for (uint32_t i = 0; i < group->count(); ++i)
            rows += group->isVisible(i) ? 1 : 0;
        // Kept in the member because grid() hands it to painting and hit testing later.
        perColumn = launcherRowsPerColumn(rows, itemHeight, em, heightLimit);
        columns = launcherColumns(rows, perColumn);
        // With several columns the height is that of a full one; the last column may be shorter.
        if (columns > 1)
            rows = perColumn;
    } else {
        // Zero has to reach launcherColumnRows as a real limit of 0, so it is let through apart
        // from inRange. A height such as -1 is neither and means no limit.
        const uint32_t offered = height == 0 || inRange(height) ? static_cast<uint32_t>(height) : LAUNCHER_NO_LIMIT;
        rows = launcherColumnRows(root->count(), more->count(), itemHeight, em, offered);
    }
    return clientAreaToFrame(
        Point(width * static_cast<int32_t>(columns), static_cast<int32_t>(launcherHeight(rows, itemHeight, em))));
}

// Submenus have nothing to distribute: they break into columns instead of moving entries into
// "More".
void LauncherWindow::layout()
{
    if (popup)
        return;
    // The window may be placed before anyone asked for its size: the rows
    // need their height first.
    if (itemHeight == 0)
        measure();
    distributeIntoMore(root.get(), more.get(), getClientAreaBounds().height(), itemHeight);
    invalidate(false);
}

// Measuring comes first because layout decides by itemHeight how many entries fit.
void LauncherWindow::entriesChanged()
{
    measure();
    layout();
    invalidate(false);
}

// For the column the defaults stay in place: one column without a row limit, and a columnWidth of
// 0.
LauncherGrid LauncherWindow::grid() const
{
    LauncherGrid g;
    g.itemHeight = itemHeight;
    if (popup) {
        g.perColumn = perColumn;
        g.columnWidth = width;
    }
    return g;
}

uint32_t LauncherWindow::getColumns() const
{
    if (!popup)
        return 1;
    uint32_t rows = 0;
    for (uint32_t i = 0; i < root->count(); ++i)
        rows += root->isVisible(i) ? 1 : 0;
    return launcherColumns(rows, perColumn);
}

uint32_t LauncherWindow::rowAt(const Point& point)
{
    return launcherRowAt(root.get(), point, getClientAreaBounds().size(), grid());
}

Rect LauncherWindow::rowRect(uint32_t index)
{
    return launcherRowRect(root.get(), index, getClientAreaBounds().width(), grid());
}

// Painting

void LauncherWindow::paint(IDC* dc)
{
    // A paint may arrive before any size was computed, and with a height of 0 no row could be laid
    // out.
    if (itemHeight == 0)
        measure();
    const LauncherEms em = currentEms();
    const Rect client = getClientAreaBounds();
    dc->selectFont(getDefaultGUIFont());
    dc->setTextColor(SysColor(COLOR_BTNTEXT));
    dc->setBkMode(TRANSPARENT);
    const Color face = SysColor(COLOR_BTNFACE);
    Reference<IBrush> faceBrush(createSolidBrush(face));
    dc->fillRect(client, faceBrush.get());
    Reference<IPen> dark(createPen(face.brightness(73))), light(createPen(face.brightness(112))),
        below(createPen(face.brightness(92))), above(createPen(face.brightness(115)));

    int32_t textStart = 4;
    if (!popup) {
        IBitmap* banner = bannerBitmap();
        if (banner) {
            BITMAP info;
            // If the bitmap cannot be queried, no banner is drawn and the text keeps its start at
            // 4.
            if (GetObjectA(banner->getHandle(), sizeof info, &info)) {
                // The banner stands on the bottom edge. With a client height of 500 and a bitmap
                // 300 high, top is 200 and the strip below fills 2 to 200. A bitmap taller than
                // the window gets a negative top, loses its upper part and needs no strip.
                const int32_t top = client.height() - info.bmHeight;
                dc->drawBitmap(Rect(2, top, 2 + info.bmWidth, top + info.bmHeight), banner);
                if (top > 2) {
                    vector<Point> corner;
                    // The bitmap's top left pixel gives the colour of the strip, so the banner
                    // seems to continue up to the top of the column.
                    corner.push_back(Point(0, 0));
                    vector<Color> colors;
                    if (dc->getPixels(banner, corner, colors) && colors.size() == 1) {
                        Reference<IBrush> strip(createSolidBrush(colors[0]));
                        dc->fillRect(Rect(2, 2, info.bmWidth + 2, top), strip.get());
                    }
                }
                textStart = info.bmWidth + 4;
            }
        }
    }
    const int32_t iconSize = scaleToDPI(16);
    const uint32_t highlighted = cascade.highlighted();
    const LauncherGrid rows = grid();
    for (uint32_t n = 0;; ++n) {
        // The default visibleToIndex returns n unchanged, past the last entry as well, so the loop
        // also has to end on a null entry and not just on NONE.
        const uint32_t index = root->visibleToIndex(n);
        IMenuEntry* entry = index == IMenuEntry::NONE ? nullptr : root->entryAt(index);
        if (!entry)
            break;
        // The row's own column: the whole client width, or one of a
        // submenu's columns.
        const Rect row = launcherRowRect(root.get(), index, client.width(), rows);
        const int32_t top = row.top;
        const int32_t bottom = top + static_cast<int32_t>(itemHeight);
        if (top > client.bottom)
            break;
        const int32_t start = row.left + textStart;
        const int32_t right = row.right - (popup ? 4 : 2);
        IIcon* icon = entry->getIcon();
        int32_t textX = start + static_cast<int32_t>(em.em06);
        if (icon) {
            // Centres the icon in the row: a height of 24 and an icon of 16 leave 4 pixels above
            // it.
            dc->drawIcon(start + 2, top + (static_cast<int32_t>(itemHeight) - iconSize) / 2, icon, iconSize);
            textX += static_cast<int32_t>(em.em12) - 2;
        }
        const string text = entry->getText();
        if (!text.empty())
            dc->textOut(textX, bottom - dc->getTextSize(text).y - 4, text);
        if (entry->isGroup() && arrowIcon())
            dc->drawIcon(row.right - iconSize - 3, top + (static_cast<int32_t>(itemHeight) - iconSize) / 2 - 1,
                         arrowIcon().get(), iconSize);
        // The separator is two lines, one on the last pixel line of the row and one just below it,
        // at `bottom`.
        dc->selectPen(above.get());
        dc->drawLine(start, bottom - 1, right, bottom - 1);
        dc->selectPen(below.get());
        dc->drawLine(start, bottom, right, bottom);
        // Drawn after the separator so that the frame lies over it. At rest the frame is raised;
        // otherwise it is sunken and one pixel taller, covering the lower separator line too.
        if (index == highlighted) {
            Rect edge(start - 1, top, right + 1, cascade.atRest() ? bottom : bottom + 1);
            if (cascade.atRest())
                dc->drawEdge(edge, BDR_RAISEDINNER, BF_RECT);
            else
                dc->drawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
        }
    }
    if (popup) {
        Rect edge = client;
        dc->drawEdge(edge, EDGE_RAISED, BF_RECT);
    } else {
        dc->selectPen(dark.get());
        dc->drawLine(0, 0, client.right, 0);
        dc->selectPen(light.get());
        dc->drawLine(0, 1, client.right, 1);
    }
}

// Mouse and keys

bool LauncherWindow::inside(const Point& point) { return getClientAreaBounds().includes(point); }

// Goes through screen coordinates, since the submenu is a window of its own with its own origin.
// Call it only while a submenu is open.
Point LauncherWindow::toSubmenu(const Point& point) { return submenu->fromScreen(toScreen(point)); }

LauncherWindow* LauncherWindow::column()
{
    LauncherWindow* w = this;
    while (w->parentMenu)
        w = w->parentMenu;
    return w;
}

// The recursion reaches the innermost submenu first. A submenu refuses points outside itself, so
// its parent gets to try them; the column takes whatever is left, even points outside its own
// area.
bool LauncherWindow::mouseMove(const Point& point)
{
    // The effects may close and destroy this very window, so a reference is held until the method
    // returns.
    Reference<LauncherWindow> keep(this);
    if (submenu && submenu->mouseMove(toSubmenu(point))) {
        carryOut(cascade.submenuTookMove(), nullptr);
        return true;
    }
    const bool here = inside(point);
    if (popup && !here)
        return false;
    // The open submenu lies above the column and took its own points first:
    // a point here is a point over this window.
    carryOut(cascade.move(here ? rowAt(point) : IMenuEntry::NONE, here), nullptr);
    return true;
}

bool LauncherWindow::mousePress(unsigned int msg, WPARAM wParam, const Point& point)
{
    Reference<LauncherWindow> keep(this);
    if (submenu && submenu->mousePress(msg, wParam, toSubmenu(point)))
        return true;
    const bool here = inside(point);
    if (popup && !here)
        return false;
    const bool debugToggle = msg == WM_LBUTTONDOWN && (wParam & MK_CONTROL) && (wParam & MK_SHIFT);
    // Effects are carried out before the press is passed on, so that a submenu they close is
    // already hidden when WindowFromPoint looks for the window beneath.
    const uint32_t effects = cascade.press(here ? rowAt(point) : IMenuEntry::NONE, debugToggle);
    carryOut(effects, nullptr);
    if (effects & LauncherCascade::PASS_ON)
        passPressOn(msg, wParam, point);
    return true;
}

bool LauncherWindow::mouseRelease(const Point& point)
{
    Reference<LauncherWindow> keep(this);
    if (submenu && submenu->mouseRelease(toSubmenu(point)))
        return true;
    const bool here = inside(point);
    if (popup && !here)
        return false;
    const uint32_t index = here ? rowAt(point) : IMenuEntry::NONE;
    // Fetched and held before the effects run, because closing the cascade comes before the
    // activation.
    Reference<IMenuEntry> pressed(index == IMenuEntry::NONE ? nullptr : root->entryAt(index));
    carryOut(cascade.release(index), pressed.get());
    return true;
}

// The order of the steps matters. Stopping precedes starting, so both bits together restart the
// timer; closing precedes opening, so a new submenu is not closed at once; activation comes last.
// ACTIVATE without a pressed entry does nothing.
void LauncherWindow::carryOut(uint32_t effects, IMenuEntry* pressed)
{
    if (effects & LauncherCascade::TOGGLE_DEBUG)
        enableDebug(!isDebugging());
    if (effects & LauncherCascade::STOP_TIMER)
        stopTimers();
    if (effects & LauncherCascade::CLOSE_SUBMENU)
        closeSubmenu();
    if (effects & LauncherCascade::OPEN_SUBMENU)
        openSubmenu(cascade.submenuIndex());
    if (effects & LauncherCascade::START_TIMER)
        startTimer();
    // Only the column holds the mouse; submenus see it through the column.
    if (!popup && (effects & LauncherCascade::CAPTURE) && !hasCapturedCursor())
        captureCursor();
    if (!popup && (effects & LauncherCascade::RELEASE_CAPTURE))
        releaseCursor();
    if (effects & LauncherCascade::REPAINT)
        invalidate(false);
    if (effects & LauncherCascade::CLOSE_CASCADE) {
        // The whole cascade closes before the entry runs, so that a window
        // or dialog it opens finds the mouse free.
        LauncherWindow* top = column();
        // From a submenu, the column's own carryOut does the closing and may destroy this window
        // on the way; the reference held by the calling mouse or timer method keeps it valid until
        // then.
        if (top != this)
            top->carryOut(top->cascade.closeCascade(), nullptr);
        else
            invalidate(false);
    }
    if ((effects & LauncherCascade::ACTIVATE) && pressed) {
        // The entry's action may change the menu, so the entry is kept alive until its activate()
        // returns.
        Reference<IMenuEntry> keep(pressed);
        keep->activate();
    }
}

void LauncherWindow::passPressOn(unsigned int msg, WPARAM wParam, const Point& point)
{
    const Point screen = toScreen(point);
    POINT at = {screen.x, screen.y};
    HWND target = WindowFromPoint(at);
    if (!target)
        return;
    const LPARAM screenPoint = MAKELPARAM(screen.x, screen.y);
    // The hit test decides the form of the message: a client area gets the button message with
    // client coordinates, while a caption or border gets the non-client one with the hit code and
    // screen coordinates.
    const LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, screenPoint);
    if (hit == HTCLIENT) {
        POINT client = at;
        ScreenToClient(target, &client);
        PostMessageA(target, msg, wParam, MAKELPARAM(client.x, client.y));
        return;
    }
    const unsigned int nc = msg == WM_LBUTTONDOWN   ? WM_NCLBUTTONDOWN
                            : msg == WM_RBUTTONDOWN ? WM_NCRBUTTONDOWN
                                                    : WM_NCMBUTTONDOWN;
    PostMessageA(target, nc, static_cast<WPARAM>(hit), screenPoint);
}

void LauncherWindow::onFocusLost()
{
    // CLOSE_CASCADE is masked out so that carryOut does not go on to the column's closeCascade();
    // the other effects are carried out as usual.
    carryOut(cascade.focusLost() & ~static_cast<uint32_t>(LauncherCascade::CLOSE_CASCADE), nullptr);
    invalidate(false);
}

unsigned int LauncherWindow::getDialogCode(MSG*) { return 0x100; }

bool LauncherWindow::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_PAINT) {
        // Painted off-screen, then copied: rows do not flicker as the
        // highlight moves.
        Reference<IDC> target(createPaintDC(this));
        if (target) {
            Reference<IDC> dc(createBitmapDC(target, getClientAreaBounds().atOrigin()));
            if (dc)
                paint(dc.get());
        }
        *result = 0;
        return true;
    }
    // A submenu handles painting only; its mouse input arrives through the column's calls.
    if (popup)
        return false;
    const Point point = clientPoint(lParam);
    if (msg == WM_MOUSEMOVE) {
        mouseMove(point);
    } else if (isPress(msg)) {
        mousePress(msg, wParam, point);
    } else if (isRelease(msg)) {
        mouseRelease(point);
    } else if (msg == WM_GETDLGCODE) {
        // For this message lParam is a pointer to the queried message and may be null. Only Escape
        // is claimed, so the dialog keeps its handling of the other keys, such as Tab.
        const MSG* queried = reinterpret_cast<const MSG*>(lParam);
        *result = queried && queried->message == WM_KEYDOWN && queried->wParam == VK_ESCAPE ? DLGC_WANTALLKEYS : 0;
        return true;
    } else if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        carryOut(cascade.escape(), nullptr);
    } else {
        return false;
    }
    *result = 0;
    return true;
}

// The cascade

void LauncherWindow::openSubmenu(uint32_t index)
{
    closeSubmenu();
    IMenuEntry* entry = index == IMenuEntry::NONE ? nullptr : root->entryAt(index);
    if (!entry || !entry->isGroup() || !isRealized()) {
        // Tells the cascade that nothing opened, so its state matches the null submenu.
        cascade.submenuClosed();
        return;
    }
    Reference<LauncherWindow> opened(new LauncherWindow(entry, nullptr, this));
    add(opened.get());
    const Rect row = rowRect(index);
    const Point corner = toScreen(Point(row.right, row.top));
    // A group longer than the screen is high breaks into columns instead of
    // running off its foot, where no entry could be reached.
    POINT at = {corner.x, corner.y};
    MONITORINFO info;
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info)) {
        // The work area is a limit for the whole window, whereas heightLimit counts client pixels,
        // so the frame is taken off first.
        const Point work = opened->frameToClientArea(fromRECT(info.rcWork).size());
        // A negative height cast to unsigned would become a huge limit, hence the 0. If the
        // monitor query fails, the limit stays at LAUNCHER_NO_LIMIT and the submenu keeps one
        // column.
        opened->setHeightLimit(work.y > 0 ? static_cast<uint32_t>(work.y) : 0);
    }
    const Point size = opened->computeSize(-1, -1);
    Rect bounds(corner, size);
    fitWindowInMonitor(bounds, size);
    opened->setBounds(nullptr, bounds, 0);
    opened->setVisible(true);
    submenu = opened;
}

void LauncherWindow::closeSubmenu()
{
    if (!submenu)
        return;
    Reference<LauncherWindow> closing(submenu);
    // Cleared before the teardown, so that a nested call during destroy() finds nothing left to
    // close; the local reference keeps the window alive meanwhile.
    submenu = nullptr;
    closing->stopTimers();
    // Deeper submenus go first, since each holds a plain pointer to its parent.
    closing->closeSubmenu();
    closing->setVisible(false);
    closing->destroy();
}

void LauncherWindow::startTimer()
{
    // Removing the earlier timer starts the delay afresh and leaves no second one pending.
    removeTimer(timerListener.get(), this);
    addTimer(LAUNCHER_SUBMENU_DELAY_MS, timerListener.get(), this, false);
}

void LauncherWindow::stopTimers()
{
    removeTimer(timerListener.get(), this);
    if (submenu)
        submenu->stopTimers();
}

void LauncherWindow::onTimer(IEvent*)
{
    Reference<LauncherWindow> keep(this);
    carryOut(cascade.timerFired(), nullptr);
}

// The column

LauncherWindow* createLauncher()
{
    if (!theLauncher()) {
        LauncherWindow* column = new LauncherWindow(getLauncherRoot(), getLauncherMore(), nullptr);
        // No reference is taken here, so whoever adds the column to a window has to keep it alive.
        // After its destruction the pointer is null again and the next call builds a new column.
        theLauncher() = column;
        LauncherView view;
        view.changed = launcherChanged;
        view.context = column;
        setLauncherView(view);
    }
    return theLauncher();
}

// Also null again once the column has been destroyed.
LauncherWindow* getLauncher() { return theLauncher(); }
