/*
 * Paints an applet's label and value, works out the room they need and passes drags and right
 * clicks to the dashboard. When a new value outgrows the room, setValue clears the cached size and
 * has the parent lay out again, and computeSize then measures afresh. dragStart holds the point of
 * the press until the button is released or the drag is handed over.
 */
#include "api/dashboard/applet_window.h"

#include "api/dashboard/dashboard.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/widget/text_measure.h"

namespace {

// Mouse messages carry 16-bit coordinates, so no real press can have this value.
const int32_t NO_POINT = static_cast<int32_t>(0x80000000u);

} // namespace

AppletWindow::AppletWindow(Dashboard* dashboard, const string& label)
    : dashboard(dashboard), label(label), value("100%"), valueWidth(16), cached(0, 0), dragStart(NO_POINT, NO_POINT)
{
}

void AppletWindow::realize(IWindow* parent) { createCanvas(parent, WS_CHILD, 0, false, nullptr); }

Point AppletWindow::measure(const string& text)
{
    Reference<IDC> dc(createMeasuringDC(this));
    if (!dc)
        return Point(0, 0);
    dc->selectFont(getDefaultGUIFont());
    return dc->getTextSize(text);
}

Point AppletWindow::computeSize(int, int)
{
    if (cached.x == 0 && cached.y == 0) {
        const Point l = measure(label);
        const Point v = measure(value);
        // A label of 40 by 13 and a value 13 high, with 16 kept for the value, give 40 + 16 + 5 =
        // 61 by 13 + 4 = 17. The added 4 also keeps a measured size from looking like the
        // unmeasured 0, 0.
        cached = Point((l.x < 0 ? 0 : l.x) + valueWidth + 5, (l.y > v.y ? l.y : v.y) + 4);
    }
    return cached;
}

void AppletWindow::setValue(const string& text)
{
    value = text;
    invalidate(false);
    const Point v = measure(text);
    const bool wider = v.x > valueWidth;
    // The 4 is the same margin as in computeSize. A height not yet measured is 0 and passes this
    // test, so the parent is laid out then too.
    if (wider || v.y + 4 > cached.y) {
        // Taller text measures the height again; the room for the value
        // never shrinks.
        if (wider)
            valueWidth = v.x;
        cached = Point(0, 0);
        if (IWindow* parent = getParent()) {
            parent->relayout();
            parent->layout();
        }
    }
}

void AppletWindow::dpiChanged()
{
    // A width measured at the old resolution no longer holds, so this is the one place where the
    // room may shrink. The zero height makes setValue lay out the parent even for an empty value.
    valueWidth = 0;
    cached = Point(0, 0);
    // setValue assigns to the member, so it is given a copy instead of a reference to that same
    // member.
    setValue(string(value));
}

void AppletWindow::paintOn(IDC* dc, const Rect& client)
{
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(client, face.get());
    dc->selectFont(getDefaultGUIFont());
    dc->setBkColor(SysColor(COLOR_BTNFACE));
    dc->setTextColor(Color(0, 0, 0));
    const Point l = dc->getTextSize(label);
    const Point v = dc->getTextSize(value);
    dc->textOut(0, (client.height() - l.y) / 2, label);
    // The gap of 2 comes out of the 5 that computeSize adds to the width.
    dc->textOut(l.x + 2, (client.height() - v.y) / 2, value);
    Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
    dc->selectPen(shadow.get());
    dc->drawTopLeft(client);
    Reference<IPen> light(createPen(SysColor(COLOR_BTNHIGHLIGHT)));
    dc->selectPen(light.get());
    dc->drawBottomRight(client);
}

bool AppletWindow::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg != WM_PAINT)
        return IWindow::onMsg(msg, wParam, lParam, result);
    Reference<IDC> dc(createPaintDC(this));
    if (dc)
        paintOn(dc.get(), getClientAreaBounds().atOrigin());
    *result = 0;
    return true;
}

bool AppletWindow::onLButtonDown(int, const Point& point)
{
    dragStart = point;
    captureCursor();
    return true;
}

bool AppletWindow::onLButtonUp(int, const Point&)
{
    dragStart = Point(NO_POINT, NO_POINT);
    releaseCursor();
    return true;
}

bool AppletWindow::onMouseMove(int keys, const Point& point)
{
    if (!(keys & MK_LBUTTON) || dragStart.x == NO_POINT)
        return false;
    const int dx = point.x > dragStart.x ? point.x - dragStart.x : dragStart.x - point.x;
    const int dy = point.y > dragStart.y ? point.y - dragStart.y : dragStart.y - point.y;
    // Half the system's drag distance on either axis is enough: with a distance of 4, a move of 1
    // is still a click and a move of 2 starts the drag.
    if (dx < GetSystemMetrics(SM_CXDRAG) / 2 && dy < GetSystemMetrics(SM_CYDRAG) / 2)
        return true;
    // The capture and the press are given up before the dashboard takes over, so further moves
    // that arrive here do not start a second drag.
    releaseCursor();
    dragStart = Point(NO_POINT, NO_POINT);
    // The dashboard may drop this window while it drags.
    Reference<IWindow> self(this);
    Reference<Dashboard> held(dashboard);
    held->startDragging(this, point);
    return true;
}

bool AppletWindow::onRButtonUp(int, const Point&)
{
    // As with a drag, the window and the dashboard stay alive until the call returns, even if the
    // menu's choice drops them.
    Reference<IWindow> self(this);
    Reference<Dashboard> held(dashboard);
    held->openContextMenu(this);
    return true;
}
