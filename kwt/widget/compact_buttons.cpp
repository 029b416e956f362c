/*
 * Shows one icon and lays invisible buttons over it as equal bands from top to bottom, each with
 * its own listeners, tooltip and enabled flag. hitIndex() turns a point into a band for the mouse
 * handlers and the tooltip, and bandRect() gives the frame that paint() draws. Two indices carry
 * the state, -1 meaning none: hot is the band under the pointer, pressed the one the button went
 * down on. The mouse is captured while either holds it, because only then is the pointer's leaving
 * seen.
 */
#include "kwt/widget/compact_buttons.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"
#include "kwt/model/event_source.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/widget_event.h"

CompactButtons::CompactButtons(IIcon* image, IIcon* disabledImage, unsigned int count)
    : icon(image), disabledIcon(disabledImage ? disabledImage : image), pressed(-1), hot(-1)
{
    for (unsigned int i = 0; i < count; ++i) {
        Button b;
        b.enabled = true;
        b.listeners = createEventSource();
        buttons.add(b);
    }
}

void CompactButtons::realize(IWindow* parent) { createLightweight(parent); }

void CompactButtons::setIcon(IIcon* image)
{
    icon = image;
    invalidate(false);
}

void CompactButtons::setButtonEnabled(unsigned int index, bool enabled)
{
    if (index < buttons.size())
        buttons[index].enabled = enabled;
}

void CompactButtons::setButtonTooltip(unsigned int index, const string& tip)
{
    if (index < buttons.size())
        buttons[index].tooltip = tip;
}

void CompactButtons::addButtonListener(unsigned int index, EventListener* listener)
{
    if (index < buttons.size())
        buttons[index].listeners->addListener(listener);
}

void CompactButtons::removeButtonListener(unsigned int index, EventListener* listener)
{
    if (index < buttons.size())
        buttons[index].listeners->removeListener(listener);
}

void CompactButtons::setEnabled(bool enabled) { IWindow::setEnabled(enabled); }

Point CompactButtons::size()
{
    // (0, 0) marks the size as not yet computed; dpiChanged() sets it back to that.
    if (cachedSize == Point(0, 0))
        cachedSize = Point(scaleToDPI(16) + getEMSize(0.1f), scaleToDPI(16) + 2);
    return cachedSize;
}

Point CompactButtons::computeSize(int, int) { return size(); }

int CompactButtons::getBaseline(int) { return size().y - (getEMSize(0.1f) + 1); }

void CompactButtons::dpiChanged() { cachedSize = Point(0, 0); }

// Gives the band under p, or -1 outside the strip or over a disabled button. With a height of 18
// and two buttons the step is 9: rows 0 to 8 are band 0, rows 9 to 17 band 1. With four the step
// is 4, and the two rows left over belong to none.
int CompactButtons::hitIndex(const Point& p)
{
    const Rect c = getClientAreaBounds();
    const Point s = size();
    // A strip of no buttons has no bands to divide it into.
    if (buttons.empty() || !Rect(c.origin(), s).includes(p))
        return -1;
    const int step = s.y / (int)buttons.size();
    for (uint32_t i = 0; i < buttons.size(); ++i) {
        if (c.top + ((int)i + 1) * step > p.y)
            return buttons[i].enabled ? (int)i : -1;
    }
    return -1;
}

Rect CompactButtons::bandRect(int index)
{
    const Rect c = getClientAreaBounds();
    const Point s = size();
    if (buttons.size() <= 1)
        return Rect(c.origin(), s);
    // Neighbouring frames overlap a little: for a height of 18 and two buttons, band 0 starts at
    // row 0 and band 1 at row 8, both 10 high.
    const int step = s.y / (int)buttons.size();
    const int top = step * index - 1;
    return Rect(Point(c.left, c.top + (top > 0 ? top : 0)), Point(s.x, step + 1));
}

IWindow* CompactButtons::getTooltipWindow(const Point& p)
{
    const int i = hitIndex(p);
    if (i < 0 || buttons[i].tooltip.empty())
        return nullptr;
    return createTooltip(buttons[i].tooltip);
}

bool CompactButtons::onLButtonDown(int, const Point& point)
{
    pressed = hitIndex(point);
    // If a band was already hot, the capture is held from hovering and is not taken again.
    if (pressed >= 0 && hot < 0) {
        hot = pressed;
        captureCursor();
    }
    invalidate(false);
    return true;
}

bool CompactButtons::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

bool CompactButtons::onMouseMove(int, const Point& point)
{
    const int i = hitIndex(point);
    if (i >= 0) {
        // Captured to see the pointer leave.
        if (pressed < 0 && hot < 0)
            captureCursor();
        if (hot != i) {
            hot = i;
            invalidate(false);
        }
    } else if (hot >= 0) {
        hot = -1;
        invalidate(false);
        // During a press the capture stays, so the button can sink again when the pointer comes
        // back.
        if (pressed < 0)
            releaseCursor();
    }
    return true;
}

bool CompactButtons::onMouseWheel(int, const Point&, int)
{
    // The wheel moves what lies under the pointer: a button held only while
    // hovered lets go of the mouse and of its frame, and takes no wheel.
    if (pressed < 0 && hot >= 0) {
        hot = -1;
        releaseCursor();
        invalidate(false);
    }
    return false;
}

bool CompactButtons::onLButtonUp(int, const Point& point)
{
    // A listener may release the strip, which is still used after the call.
    Reference<IWindow> keep(this);
    if (pressed >= 0) {
        const int i = hitIndex(point);
        if (i == pressed) {
            // Released before the listeners run, so that they can open a menu or window that needs
            // the mouse. It is taken again afterwards for hovering, unless they have hidden or
            // destroyed the strip.
            releaseCursor();
            buttons[i].listeners->fire(createWidgetEvent(static_cast<IWindow*>(this)));
            if (isRealized() && isShown())
                captureCursor();
        } else if (i == -1) {
            releaseCursor();
        }
    }
    pressed = -1;
    invalidate(false);
    return true;
}

void CompactButtons::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    const int s16 = scaleToDPI(16);
    IIcon* image = isEnabled() ? icon.get() : disabledIcon.get();
    if (image)
        dc->drawIcon(c.left, c.top + (c.height() - s16) / 2, image, s16);
    Reference<IPen> shadow(createPen(SysColor(COLOR_BTNSHADOW)));
    Reference<IPen> highlight(createPen(SysColor(COLOR_BTNHIGHLIGHT)));
    const bool sunken = pressed >= 0 && hot == pressed;
    // A pressed band keeps the frame even while the pointer is elsewhere, but looks raised until
    // the pointer returns to it.
    const int framed = pressed >= 0 ? pressed : hot;
    if (framed < 0)
        return;
    const Rect band = bandRect(framed);
    // Swapping the light and dark edges is what makes the band look sunken.
    dc->selectPen(sunken ? shadow : highlight);
    dc->drawTopLeft(band);
    dc->selectPen(sunken ? highlight : shadow);
    dc->drawBottomRight(band);
}

CompactButtons* createCompactButtons(IIcon* icon, IIcon* disabledIcon, unsigned int count)
{
    return new CompactButtons(icon, disabledIcon, count);
}
