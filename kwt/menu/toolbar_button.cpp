/*
 * Draws one toolbar button and turns mouse and keyboard input into ToolbarEvents for its listener.
 * A plain button fires when the mouse is released over it, a button with a menu as soon as it is
 * pressed; Return and Space go through press(). Both kinds end in send(), with -1 for a plain
 * click or the id of the chosen menu item. The flags carry the pressed, checked and default states
 * from the input methods and the toolbar to paint().
 */
#include "kwt/menu/toolbar_button.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/widget/tooltip.h"

namespace {

int padding() { return getEMSize(0.1f) + 4; }
// Toolbar::getBaseline() repeats this formula; change both together.
int bottomPadding() { return getEMSize(0.1f) + 5; }

void fill(IDC* dc, const Rect& r, const Color& color)
{
    Reference<IBrush> brush(createSolidBrush(color));
    dc->fillRect(r, brush);
}

} // namespace

ToolbarButton::ToolbarButton(unsigned int id, const string& text, const string& tooltip, IIcon* icon,
                             unsigned int flags)
    : id(id), icon(icon), text(text), tooltip(tooltip), flags(flags), textWidth(0)
{
    // Separators do not become tab stops.
    if (icon || !text.empty())
        set(TAB_STOP, true);
}

void ToolbarButton::realize(IWindow* parent) { createLightweight(parent); }

void* ToolbarButton::cast(unsigned int typeId)
{
    // IDefaultButton is the second base, so the pointer has to be converted before it becomes a
    // void*; a plain this would point at the wrong part of the object.
    if (typeId == IDefaultButton::TYPE_ID)
        return static_cast<IDefaultButton*>(this);
    return IWindow::cast(typeId);
}

IToolbar* ToolbarButton::toolbar()
{
    IWindow* parent = getParent();
    return parent ? static_cast<IToolbar*>(parent->cast(IToolbar::TYPE_ID)) : nullptr;
}

// Adds up only the parts the button has. If 0.1, 0.6 and 1 em come to 1, 7 and 12 pixels, an icon
// with a text of 50 takes 10 + 12 + 57 = 79.
int ToolbarButton::width()
{
    if (!isVisible())
        return 0;
    if (isSeparator())
        return getEMSize(0.2f);
    int w = 2 * padding();
    if (icon)
        w += getEMSize(1.0f);
    if (menu)
        w += getEMSize(0.7f);
    if (!text.empty() && textWidth != 0)
        w += static_cast<int>(textWidth) + getEMSize(0.6f);
    return w;
}

int ToolbarButton::height()
{
    if (!isVisible())
        return 0;
    if (isSeparator())
        return getEMSize(0.2f);
    return getEMSize(1.0f) + padding() + bottomPadding();
}

Point ToolbarButton::computeSize(int, int) { return Point(width(), height()); }

void ToolbarButton::send(int command)
{
    // A reference of its own keeps the listener alive even if its handler removes or replaces it
    // on this button.
    Reference<EventListener> target(listener);
    if (!target)
        return;
    Reference<IEvent> event(new ToolbarEvent(toolbar(), id, command));
    target->onEvent(event);
}

void ToolbarButton::click(const Point& point)
{
    // Without a menu the click is reported at once; with one, nothing is sent when the menu closes
    // without a choice.
    if (!menu) {
        send(-1);
        return;
    }
    Rect r = getBounds();
    // Far to the right of a wide button the menu opens near the cursor, otherwise at the left
    // edge. With left at 10, a click at 200 opens it at 180 and one at 60 opens it at 10.
    int x = point.x > r.left + 100 ? point.x - 20 : r.left;
    // Toolbar::layout() or setButtonMenu() may replace the menu while it is running.
    Reference<IMenu> keep(menu);
    unsigned int chosen = keep->track(this, isRealized() ? toScreen(Point(x, r.bottom)) : Point(x, r.bottom));
    if (chosen)
        send(static_cast<int>(chosen));
}

void ToolbarButton::press()
{
    Rect r = getBounds();
    // The left corner makes click() open a menu at the button's left edge.
    click(Point(r.left, r.bottom));
}

bool ToolbarButton::onLButtonDown(int, const Point& point)
{
    if (isSeparator())
        return false;
    set(PRESSED, true);
    invalidate(false);
    if (menu) {
        // Returns only after the menu has ended, so the button looks pressed while the menu is
        // open.
        click(point);
        set(PRESSED, false);
        invalidate(false);
    } else {
        // With the cursor captured, the release also arrives when it happens outside the button.
        captureCursor();
    }
    return true;
}

// The second press of a double click counts as an ordinary press, so quick clicks are not lost.
bool ToolbarButton::onLButtonDblClick(int keys, const Point& point) { return onLButtonDown(keys, point); }

bool ToolbarButton::onLButtonUp(int, const Point& point)
{
    if (isSeparator())
        return false;
    bool wasPressed = has(PRESSED);
    if (wasPressed && isRealized())
        releaseCursor();
    // The listener may remove this button from its toolbar, yet the lines after send() still use
    // it.
    Reference<IWindow> keep(this);
    // Releasing the mouse outside the button cancels the click.
    if (wasPressed && getBounds().includes(point)) {
        if (has(TAB_STOP))
            requestFocus();
        // Flipped before send(), so the listener already reads the new state from isChecked().
        if (has(TOGGLE))
            set(CHECKED, !has(CHECKED));
        send(-1);
    }
    set(PRESSED, false);
    invalidate(false);
    return true;
}

void ToolbarButton::onFocus()
{
    IWindow::onFocus();
    invalidate(false);
}

void ToolbarButton::onFocusLost() { invalidate(false); }

bool ToolbarButton::onKeyDown(int key, int)
{
    if (key != VK_RETURN && key != VK_SPACE)
        return false;
    press();
    return true;
}

IWindow* ToolbarButton::getTooltipWindow(const Point&) { return tooltip.empty() ? nullptr : createTooltip(tooltip); }

void ToolbarButton::paint(IDC* dc)
{
    if (isSeparator())
        return;
    Rect r = getBounds();
    Color face = SysColor(COLOR_BTNFACE);
    bool sunk = has(PRESSED) || has(CHECKED);
    Rect edge = r;
    if (sunk) {
        fill(dc, r, face.brightness(90));
        dc->drawEdge(edge, BDR_SUNKENOUTER, BF_RECT);
    } else {
        fill(dc, r, face);
        dc->drawEdge(edge, EDGE_ETCHED, BF_RECT);
    }
    Rect frame(r.left, r.top, r.right - 1, r.bottom - 1);
    // The black frame of the default button takes precedence over the grey one used in vertical
    // toolbars.
    if (isDefault()) {
        Reference<IPen> black(createPen(Color(0, 0, 0)));
        dc->selectPen(black);
        dc->drawRect(frame);
    } else if (has(IN_VERTICAL_TOOLBAR) && !sunk) {
        Reference<IPen> pen(createPen(SysColor(COLOR_BTNSHADOW).brightness(75)));
        dc->selectPen(pen);
        dc->drawRect(frame);
    }
    if (!sunk) {
        Rect inner = r;
        inner.narrow(Insets(2, 2, 2, 2));
        Reference<IPen> light(createPen(face.brightness(105)));
        Reference<IPen> dark(createPen(face.brightness(95)));
        dc->selectPen(light);
        dc->drawTopLeft(inner);
        dc->selectPen(dark);
        dc->drawBottomRight(inner);
    }
    Rect content = r;
    content.narrow(Insets(padding(), padding(), padding(), bottomPadding()));
    if (icon) {
        int s = scaleToDPI(16);
        // The icon reaches into the padding by an eighth of its size. With s = 16 it starts 2
        // pixels left of the content, and the text area then begins 12 pixels further right.
        int x = content.left - s / 8;
        int y = content.top + (content.height() - s) / 2;
        if (isEnabled())
            dc->drawIcon(x, y, icon, s);
        else
            dc->drawDisabledIcon(x, y, icon, s);
        content.left += s - 2 * (s / 8);
    }
    if (!text.empty()) {
        dc->setBkMode(TRANSPARENT);
        dc->selectFont(getDefaultGUIFont());
        dc->setTextColor(SysColor(isEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        Point size = dc->getTextSize(text);
        dc->textOut(content.left + (content.width() - size.x) / 2, r.top + (r.height() - size.y) / 2, text);
    } else if (menu) {
        // A small drop-down arrow drawn with the text colour.
        int s = scaleToDPI(16);
        int cx = content.left + s / 2;
        int cy = r.top + r.height() / 2;
        Reference<IPen> pen(createPen(SysColor(COLOR_BTNTEXT)));
        dc->selectPen(pen);
        // Three lines, each one pixel lower and shorter at both ends, spanning 7, 5 and 3 pixels.
        for (int i = 0; i < 3; ++i)
            dc->drawLine(cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i);
    }
    if (hasFocus()) {
        Rect focus(r.left + 2, r.top + 2, r.right - 3, r.bottom - 3);
        dc->drawFocusRect(focus);
    }
}
