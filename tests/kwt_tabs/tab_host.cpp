/*
 * Gives the tests a real window to work on and ways to drive and read it. showHost returns the
 * window shown, laid out and with its pending messages handled; sendMouse then delivers input, and
 * Capture takes a picture of the window as it is at that moment. Destroying the host is left to
 * the caller.
 */
#include "tests/kwt_tabs/tab_host.h"

#include <stdlib.h>

#include "kwt/app/application.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

void Host::realize(IWindow*) { createCanvas(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, true, nullptr); }

void Host::paint(IDC* dc)
{
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(getClientAreaBounds(), face);
}

void Host::layout()
{
    Rect area = getClientAreaBounds();
    IWindow* first = getChild(nullptr);
    if (!first)
        return;
    int bottom = area.bottom;
    std::vector<IWindow*> rest;
    for (IWindow* c = getChild(first); c; c = getChild(c))
        rest.push_back(c);
    // Goes from the last child upwards, so the last one added ends up lowest and what remains goes
    // to the first.
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
        int h = (*it)->computeSize(area.width(), -1).y;
        (*it)->setBounds(nullptr, Rect(area.left, bottom - h, area.right, bottom), 0);
        bottom -= h;
    }
    first->setBounds(nullptr, Rect(area.left, area.top, area.right, bottom), 0);
}

Reference<Host> showHost(const Rect& bounds, const std::vector<IWindow*>& children)
{
    Reference<Host> host(new Host());
    for (IWindow* c : children)
        host->add(c);
    host->create(nullptr);
    host->setBounds(nullptr, bounds, 0);
    host->setVisible(true);
    SetForegroundWindow(host->getHandle());
    host->layout();
    pumpPending();
    return host;
}

Point Page::computeSize(int w, int h)
{
    // Only 0 on both axes asks for the minimum; other pairs, such as the host's (width, -1), get
    // the double size.
    if (w == 0 && h == 0)
        return minimum;
    return Point(minimum.x * 2, minimum.y * 2);
}

void Page::paint(IDC* dc)
{
    Reference<IBrush> brush(createSolidBrush(color));
    dc->fillRect(getBounds(), brush);
}

void sendMouse(IWindow* window, unsigned int message, const Point& at)
{
    // On a button up the left button is no longer held, so its flag is left out.
    WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    PostMessageA(window->getHandle(), message, keys, MAKELPARAM(at.x, at.y));
    // Handled before returning, so a caller can test the effect at once.
    pumpPending();
}

Capture::Capture(IWindow* window)
    : DibCanvas(window->getClientAreaBounds().width(), window->getClientAreaBounds().height())
{
    Reference<IDC> target(wrapDC(window, dc()));
    window->paintAll(target);
}

int Capture::count(const Rect& r, const Color& c) const
{
    // The right and bottom edges are left out, so an empty rectangle counts 0.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (at(x, y) == c)
                ++n;
    return n;
}

Point guiTextSize(const char* text)
{
    Reference<IDC> dc(createScreenDC());
    dc->selectFont(getDefaultGUIFont());
    return dc->getTextSize(string(text));
}
