/*
 * Draws a light line with a dark line beside it between two margins, which reads as a groove.
 * computeSize and insets must agree: both take the margin from getEMSize(0.1f), so paint finds
 * room for exactly two lines.
 */
#include "kwt/widget/separator.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/pen.h"

void Separator::realize(IWindow* parent) { createLightweight(parent); }

Insets Separator::insets()
{
    const int e = getEMSize(0.1f);
    return vertical ? Insets(e, 1, e, 1) : Insets(1, e, 1, e);
}

Point Separator::computeSize(int width, int height)
{
    // Two margins plus one pixel for each line: with a margin of 1 the thickness is 4, the light
    // line falls on pixel 1 and the dark one on pixel 2.
    const int thick = 2 * getEMSize(0.1f) + 2;
    if (vertical)
        return Point(thick, height > 0 ? height : 0);
    return Point(width > 0 ? width : 0, thick);
}

void Separator::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    const Color face = SysColor(COLOR_BTNFACE);
    Reference<IBrush> faceBrush(createSolidBrush(face));
    dc->fillRect(c, faceBrush);
    Rect r = c;
    r.narrow(insets());
    Reference<IPen> light(createPen(face.brightness(150)));
    Reference<IPen> dark(createPen(face.brightness(80)));
    dc->selectPen(light);
    if (vertical)
        dc->drawLine(r.left, r.top, r.left, r.bottom);
    else
        dc->drawLine(r.left, r.top, r.right, r.top);
    dc->selectPen(dark);
    if (vertical)
        dc->drawLine(r.left + 1, r.top, r.left + 1, r.bottom);
    else
        dc->drawLine(r.left, r.top + 1, r.right, r.top + 1);
}

Separator* createSeparator(bool vertical) { return new Separator(vertical); }
