// The main window's placement in settings message 0.
#include <windows.h>

#include "foundation/stream.h"
#include "kwt/app/application.h"
#include "kwt/app/placement_scale.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/system_rect.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "kwt/window/iwindow.h"

namespace {

// Three 32-bit values, two points and a rectangle: 12 + 16 + 16 bytes.
const unsigned int PLACEMENT_SIZE = 44;

// Moves the rectangle without resizing it; width and height are read before r is overwritten.
void moveTopLeft(Rect& r, const Point& p)
{
    int w = r.width();
    int h = r.height();
    r = Rect(p.x, p.y, p.x + w, p.y + h);
}

// The stored placement, read field by field: the stored bytes are the
// 44-byte Windows layout whatever this build's structure size.
bool readPlacement(IMessage* message, WINDOWPLACEMENT& wp)
{
    string* stored = message->get(string("winsize"));
    // A missing entry or one of another length counts as no placement, and wp stays untouched.
    if (!stored || stored->length() != PLACEMENT_SIZE)
        return false;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(stored->c_str());
    // Builds each value from its lowest byte up, so neither alignment nor the machine's byte order
    // matters: 44, 0, 0, 0 reads as 44.
    auto u32 = [b](unsigned int at) {
        return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
               (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
    };
    // The first field repeats the length of the record and must agree with it.
    if (u32(0) != PLACEMENT_SIZE)
        return false;
    wp = WINDOWPLACEMENT();
    // The length given to Windows is this build's structure size, not the stored one.
    wp.length = sizeof(WINDOWPLACEMENT);
    wp.flags = u32(4);
    wp.showCmd = u32(8);
    // Coordinates can be negative on a monitor left of or above the primary one; the cast turns
    // 0xFFFFFF9C back into -100.
    wp.ptMinPosition.x = static_cast<int32_t>(u32(12));
    wp.ptMinPosition.y = static_cast<int32_t>(u32(16));
    wp.ptMaxPosition.x = static_cast<int32_t>(u32(20));
    wp.ptMaxPosition.y = static_cast<int32_t>(u32(24));
    wp.rcNormalPosition.left = static_cast<int32_t>(u32(28));
    wp.rcNormalPosition.top = static_cast<int32_t>(u32(32));
    wp.rcNormalPosition.right = static_cast<int32_t>(u32(36));
    wp.rcNormalPosition.bottom = static_cast<int32_t>(u32(40));
    // A window is never restored minimized.
    if (wp.showCmd == SW_SHOWMINIMIZED)
        wp.showCmd = SW_SHOWNORMAL;
    return true;
}

// The normal rectangle at the window's DPI, at the given position, inside
// its monitor.
Rect normalBounds(IWindow* main, const WINDOWPLACEMENT& wp, const Point& position)
{
    // Stored coordinates are at 96 DPI, so at 144 DPI a left edge of 100 becomes 100 * 144 / 96 =
    // 150.
    Rect normal = scalePlacement(fromRECT(wp.rcNormalPosition), 96, getWindowDPI(main));
    // (0, 0) stands for no requested position, so the stored corner is kept then.
    if (position.x != 0 || position.y != 0)
        moveTopLeft(normal, position);
    // The fit comes after the move, so that a requested position is brought inside the monitor
    // too.
    fitWindowInMonitor(normal, main->computeSize(0, 0));
    return normal;
}

// Answers false only when there is no readable placement, which tells loadAllSettings to centre
// the window instead.
bool restorePlacement(IWindow* main, IMessage* message, const Point& position)
{
    WINDOWPLACEMENT wp;
    if (!readPlacement(message, wp))
        return false;
    const bool moved = position.x != 0 || position.y != 0;
    // A hidden window that the placement shows takes its bounds from the
    // placement itself: setting them here first would only lay it out once
    // more.
    if (main->isShown() || (wp.showCmd != SW_SHOWNORMAL && wp.showCmd != SW_SHOWMAXIMIZED)) {
        Rect r = fromRECT(wp.rcNormalPosition);
        Rect bounds;
        if (unpackRect(message->get(string("bounds")), bounds))
            r = bounds;
        if (moved)
            moveTopLeft(r, position);
        main->setBounds(nullptr, r, 0);
    }

    // The scaled and fitted rectangle replaces the stored one before the monitor is looked up, so
    // the monitor found is the one the window will really be on.
    wp.rcNormalPosition = toRECT(normalBounds(main, wp, position));
    RECT nr = wp.rcNormalPosition;
    MONITORINFO info;
    // GetMonitorInfoA fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromRect(&nr, MONITOR_DEFAULTTONEAREST), &info)) {
        // The maximized corner is taken from that monitor's work area, since the stored one may
        // belong to another arrangement of screens. If the query fails, the stored corner stays.
        wp.ptMaxPosition.x = info.rcWork.left;
        wp.ptMaxPosition.y = info.rcWork.top;
    }
    main->setWindowPlacement(&wp);
    return true;
}

// Takes the preferred size and centres it unless a position other than (0, 0) is given. Both cases
// go through the same fit as a restored placement.
Rect centredBounds(IWindow* main, const Point& position)
{
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Point preferred = main->computeSize(-1, -1);
    Point topLeft((work.right - work.left - preferred.x) / 2, (work.bottom - work.top - preferred.y) / 2);
    if (position.x != 0 || position.y != 0)
        topLeft = position;
    Rect r(topLeft, preferred);
    fitWindowInMonitor(r, main->computeSize(0, 0));
    return r;
}

// Shows the window explicitly, because no placement with a show command does it on this path.
void centre(IWindow* main, const Point& position)
{
    main->setBounds(nullptr, centredBounds(main, position), 0);
    main->setVisible(true);
}

// Writes the lowest byte first, the reverse of u32 in readPlacement.
void put32(unsigned char* b, unsigned int at, uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
    b[at + 2] = static_cast<unsigned char>(v >> 16);
    b[at + 3] = static_cast<unsigned char>(v >> 24);
}

} // namespace

void loadAllSettings(const Point& position)
{
    IWindow* main = getMainWindow();
    if (!main)
        return;
    // Placing the window and restoring its state run code of the window itself, so a reference
    // keeps it alive throughout.
    Reference<IWindow> hold(main);
    IMessage* message = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
    if (!message || !restorePlacement(main, message, position))
        centre(main, position);
    // State is restored after the placement, so it meets a window that already has its bounds.
    // Without a settings message this step is left out.
    IPersistent* persistent = getPersistent(main);
    if (persistent && message)
        persistent->restoreState(message);
}

// Acts only on a normal placement, which includes a minimized one because readPlacement has turned
// it into normal. Others are left for loadAllSettings.
void placeBeforeCreate(IWindow* main, const Point& position)
{
    IMessage* message = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
    WINDOWPLACEMENT wp;
    if (!message || !readPlacement(message, wp) || wp.showCmd != SW_SHOWNORMAL)
        return;
    main->setBounds(nullptr, normalBounds(main, wp, position), 0);
}

// The counterpart for a window without a readable placement. Unlike centre, it sets the bounds
// without showing the window.
void centreUnplaced(IWindow* main, const Point& position)
{
    IMessage* message = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
    WINDOWPLACEMENT wp;
    if (message && readPlacement(message, wp))
        return;
    main->setBounds(nullptr, centredBounds(main, position), 0);
}

void storeAllSettings()
{
    logStream << "App::saveAllSettings" << endl;
    IWindow* main = getMainWindow();
    IMessage* message = getSettings(0, nullptr, 0);
    if (main && message) {
        Reference<IWindow> hold(main);
        IPersistent* persistent = getPersistent(main);
        if (persistent)
            persistent->saveState(message, 0);
        WINDOWPLACEMENT wp;
        if (main->getWindowPlacement(&wp)) {
            // Brings the rectangle back to 96 DPI, the unit normalBounds expects: 150 at 144 DPI
            // is stored as 100.
            wp.rcNormalPosition = toRECT(scalePlacement(fromRECT(wp.rcNormalPosition), getWindowDPI(main), 96));
            unsigned char b[PLACEMENT_SIZE];
            // The offsets must match those in readPlacement; a change to one side needs the same
            // change on the other.
            put32(b, 0, PLACEMENT_SIZE);
            put32(b, 4, wp.flags);
            put32(b, 8, wp.showCmd);
            put32(b, 12, static_cast<uint32_t>(wp.ptMinPosition.x));
            put32(b, 16, static_cast<uint32_t>(wp.ptMinPosition.y));
            put32(b, 20, static_cast<uint32_t>(wp.ptMaxPosition.x));
            put32(b, 24, static_cast<uint32_t>(wp.ptMaxPosition.y));
            put32(b, 28, static_cast<uint32_t>(wp.rcNormalPosition.left));
            put32(b, 32, static_cast<uint32_t>(wp.rcNormalPosition.top));
            put32(b, 36, static_cast<uint32_t>(wp.rcNormalPosition.right));
            put32(b, 40, static_cast<uint32_t>(wp.rcNormalPosition.bottom));
            // The length is passed explicitly because the record contains zero bytes, which would
            // otherwise end the string early.
            message->set(string("winsize"), string(reinterpret_cast<const char*>(b), PLACEMENT_SIZE));
            message->set(string("pos"), packRect(main->getBounds()));
        }
    }
    logStream << "App::saveAllSettings done" << endl;
}
