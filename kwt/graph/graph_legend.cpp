/*
 * Paints one row per entry into an off-screen bitmap and fits the window to its texts. The entries
 * are filled from outside, and their value texts may change between paints. computeSize estimates
 * the width from the names, while paintOn measures the real texts; when one is wider, it raises
 * textWidth and resizes the window through computeSize.
 */
#include "kwt/graph/graph_legend.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/widget/text_measure.h"

void GraphLegend::realize(IWindow* parent) { createCanvas(parent, WS_CHILD | WS_BORDER, 0, false, nullptr); }

Point GraphLegend::computeSize(int, int)
{
    Reference<IDC> dc(createMeasuringDC(this));
    int width = textWidth, height = 16;
    for (const Entry& e : entries) {
        // The suffix reserves room for a short value before the real ones are known.
        Point s = dc ? dc->getTextSize(e.name + " 99") : Point(0, 0);
        width = s.x > width ? s.x : width;
        height = s.y > height ? s.y : height;
    }
    // Only the first measurement is stored here; later growth comes from paintOn.
    if (textWidth == 0)
        textWidth = width;
    // Of the 24 pixels, 16 are the swatch with its gap and 4 the side margins; the 4 added to the
    // height are the margins above and below.
    return clientAreaToFrame(Point(width + 24, height * static_cast<int>(entries.size()) + 4));
}

void GraphLegend::paintOn(IDC* dc, const Rect& client)
{
    dc->selectFont(getDefaultGUIFont());
    dc->setTextColor(SysColor(COLOR_WINDOWTEXT));
    dc->setBkMode(TRANSPARENT);
    Reference<IPen> pen(createPen(SysColor(COLOR_WINDOWTEXT)));
    dc->selectPen(pen);
    Reference<IBrush> back(createSolidBrush(SysColor(COLOR_WINDOW)));
    dc->fillRect(client, back);
    // Without entries there is nothing to lay out (and no row height).
    if (entries.empty())
        return;
    Rect r = client;
    r.narrow(Insets(2, 2, 2, 2));
    int rowHeight = r.height() / static_cast<int>(entries.size());
    int th = dc->getTextSize(entries[0].name).y;
    int y = r.top + (rowHeight - th) / 2;
    bool widened = false;
    for (const Entry& e : entries) {
        Rect swatch(Point(r.left, y), Point(14, th));
        dc->drawRect(swatch);
        Rect inside = swatch;
        inside.narrow(Insets(1, 1, 1, 1));
        Reference<IBrush> fill(createSolidBrush(e.colour));
        dc->fillRect(inside, fill);
        string text = e.name + " " + e.valueText;
        int w = dc->getTextSize(text).x;
        if (w > textWidth) {
            textWidth = w;
            widened = true;
        }
        dc->textOut(r.left + 16, y, text);
        y += rowHeight;
    }
    // Resizing waits for the last row, so one call covers the widest text. textWidth has grown by
    // then, so painting the same texts again does not resize again.
    if (widened) {
        Point size = computeSize(-1, -1);
        SetWindowPos(getHandle(), nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

bool GraphLegend::onMsg(unsigned int msg, WPARAM, LPARAM, LRESULT* result)
{
    if (msg != WM_PAINT)
        return false;
    Reference<IDC> target(createPaintDC(this));
    Rect client = getClientAreaBounds().atOrigin();
    if (target) {
        Reference<IDC> dc(createBitmapDC(target, client));
        if (dc)
            paintOn(dc, client);
    }
    *result = 0;
    return true;
}
