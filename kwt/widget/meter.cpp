/*
 * Draws a level as a stack of lit and unlit segments inside a one-pixel edge. setLevel stores the
 * percentage as given and asks for a repaint; paint gets the segment counts from the
 * meter_segments functions, which cap a level above 100.
 */
#include "kwt/widget/meter.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/pen.h"
#include "kwt/widget/meter_segments.h"
#include "kwt/widget/tooltip.h"

void Meter::realize(IWindow* parent) { createLightweight(parent); }

void Meter::setLevel(unsigned int percent)
{
    if (percent == level)
        return;
    level = percent;
    invalidate(false);
}

IWindow* Meter::getTooltipWindow(const Point&) { return tooltip.empty() ? nullptr : createTooltip(tooltip); }

// With an em of 13 this is 12 by 14; less the edge, 12 rows remain, which is 4 whole segments.
Point Meter::computeSize(int, int) { return Point(getEMSize(1.0f) - 1, getEMSize(1.0f) + 1); }

void Meter::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    const Color face = SysColor(COLOR_BTNFACE);
    Reference<IPen> dark(createPen(face.brightness(92)));
    Reference<IPen> light(createPen(face.brightness(110)));
    dc->selectPen(dark);
    dc->drawTopLeft(c);
    dc->selectPen(light);
    dc->drawBottomRight(c);
    Rect r = c;
    r.narrow(Insets(1, 1, 1, 1));
    Reference<IBrush> unlit(createSolidBrush(Color(49, 109, 25)));
    dc->fillRect(r, unlit);
    const unsigned int n = meterSegments(r.height());
    const unsigned int lit = meterLitSegments(level, n);
    Reference<IBrush> green(createSolidBrush(Color(66, 223, 66)));
    // Green starts below the unlit segments: with 4 segments at level 50, 2 are lit and the fill
    // begins 6 rows down.
    dc->fillRect(Rect(r.left, r.top + (int)(n - lit) * 3, r.right, r.bottom), green);
    Reference<IPen> gap(createPen(Color(49, 81, 25)));
    // Drawn last, over both fills: each line takes the top row of a segment and leaves two
    // coloured rows.
    dc->selectPen(gap);
    for (int y = r.top; y < r.bottom; y += 3)
        dc->drawLine(r.left, y, r.right, y);
}

Meter* createMeter() { return new Meter(); }
