/*
 * Paints the drop-down button and repaints it when its pressed state changes. The face is filled
 * first, then the frame, one highlighted edge that depends on pressed, and last the arrow.
 */
#include "kwt/widget/drop_button.h"

#include "kwt/app/program_instance.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"
#include "kwt/widget/sunken_frame.h"

namespace {

const int COMBO_ARROW = 323;

// Loaded once and kept for the program's lifetime.
IIcon* arrowIcon()
{
    // A failed load leaves the pointer null, so the next paint tries again; until one succeeds the
    // button shows no arrow.
    static IIcon* icon = nullptr;
    if (!icon) {
        icon = loadIconFromBitmap(programInstance, COMBO_ARROW, 0);
        if (icon)
            icon->addRef();
    }
    return icon;
}

} // namespace

int dropButtonWidth() { return scaleToDPI(16) + 2; }

void DropButton::setPressed(bool on)
{
    // An unchanged state causes no repaint, so callers may set it repeatedly.
    if (pressed == on)
        return;
    pressed = on;
    invalidate(false);
}

void DropButton::paint(IDC* dc)
{
    Rect r = getClientAreaBounds();
    Rect inner = r;
    inner.narrow(Insets(1, 1, 1, 1));
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(inner, face.get());
    drawSunkenFrame(dc, r);
    Reference<IPen> light(createPen(SysColor(COLOR_BTNHIGHLIGHT)));
    dc->selectPen(light.get());
    if (pressed) {
        Rect edge = r;
        edge.extend(Insets(1, 0, 0, 0));
        dc->drawBottomRight(edge);
    } else {
        Rect edge = r;
        edge.narrow(Insets(0, 0, 0, 1));
        dc->drawTopLeft(edge);
    }
    IIcon* icon = arrowIcon();
    if (!icon)
        return;
    // The arrow is centred: in a button 18 wide, an icon of 16 starts one pixel from the left.
    int s = scaleToDPI(16);
    int x = r.left + (r.width() - s) / 2;
    int y = r.top + (r.height() - s) / 2;
    if (isEnabled())
        dc->drawIcon(x, y, icon, s);
    else
        dc->drawDisabledIcon(x, y, icon, s);
}
