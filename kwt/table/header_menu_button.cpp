/*
 * Draws a small push button with an icon and calls its listener on a left press. The listener runs
 * to its end inside onLButtonDown, between drawing the button pressed and drawing it released, so
 * the pressed flag spans the whole call.
 */
#include "kwt/table/header_menu_button.h"

#include "foundation/event.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/empty_event.h"

namespace {

enum { MENU_ICON = 325 };

void fill(IDC* dc, const Rect& r, const Color& colour)
{
    // In a button two pixels wide or less, the light edges' rectangles come out empty or inverted.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    Reference<IBrush> brush(createSolidBrush(colour));
    dc->fillRect(r, brush);
}

// Loaded once per process.
IIcon* menuIcon()
{
    static Reference<IIcon> icon;
    if (!icon)
        icon = loadIconFromBitmap(programInstance, MENU_ICON, 0);
    return icon;
}

} // namespace

HeaderMenuButton::HeaderMenuButton(EventListener* opener) : opener(opener) {}

void HeaderMenuButton::paint(IDC* dc)
{
    Rect r = getBounds();
    Color face = SysColor(COLOR_BTNFACE);
    if (pressed) {
        fill(dc, r, face.brightness(87));
    } else {
        fill(dc, r, face);
        Color light = SysColor(COLOR_BTNHIGHLIGHT);
        fill(dc, Rect(r.left + 1, r.top + 1, r.right - 1, r.top + 2), light);
        fill(dc, Rect(r.left + 1, r.top + 1, r.left + 2, r.bottom - 1), light);
    }
    Reference<IBrush> shadow(createSolidBrush(SysColor(COLOR_BTNSHADOW)));
    dc->frameRect(r, shadow);
    // Centres the icon: in a button 20 pixels wide, a 16 pixel icon starts 2 pixels from the left.
    int size = scaleToDPI(16);
    if (IIcon* icon = menuIcon())
        dc->drawIcon(r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, icon, size);
}

bool HeaderMenuButton::onLButtonDown(int, const Point&)
{
    // The menu's loop may drop the table and with it this button.
    Reference<HeaderMenuButton> self(this);
    Reference<EventListener> open(opener);
    pressed = true;
    invalidate(false);
    // Paints the pressed look now; invalidate alone would leave it waiting while the listener
    // runs.
    update();
    if (open) {
        Reference<IEvent> event(createEmptyEvent());
        open->onEvent(event.get());
    }
    pressed = false;
    // The listener may have destroyed the window, though the object itself is still held by self.
    if (isRealized())
        invalidate(false);
    return true;
}
