#include "kwt/widget/sunken_frame.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/pen.h"

namespace {

// Made once and kept for the life of the program: every framed widget
// repaints with them.
IPen* keptPen(int colourIndex)
{
    IPen* pen = createPen(SysColor(colourIndex));
    if (pen)
        pen->addRef();
    return pen;
}

} // namespace

void drawSunkenFrame(IDC* dc, const Rect& r)
{
    static IPen* highlight = keptPen(COLOR_BTNHIGHLIGHT);
    static IPen* shadow = keptPen(COLOR_BTNSHADOW);
    dc->selectPen(highlight);
    dc->drawBottomRight(r);
    Rect inner = r;
    inner.narrow(Insets(0, 0, 1, 1));
    dc->selectPen(shadow);
    dc->drawRect(inner);
}
