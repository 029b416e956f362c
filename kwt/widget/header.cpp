/*
 * Draws a titled separator, with an optional icon, above a single child window, and reports clicks
 * on the heading. The measured heading size is cached and feeds computeSize(), layout() and the
 * clickable band alike, so these agree on where the child begins. A click is a press and a release
 * that both fall inside the band, with the mouse captured in between. Column widths are handed to
 * the child unchanged when it offers a field table.
 */
#include "kwt/widget/header.h"

#include "foundation/assertion.h"
#include "foundation/type_ids.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/panes/size_request.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/widget_event.h"

namespace {

int clampLength(int v) { return v < 0 ? 0 : smallerOf(v, SIZE_NO_LIMIT); }

} // namespace

Header::Header(const string& t) : text(t), pressed(false) {}

void Header::realize(IWindow* parent) { createLightweight(parent); }

void* Header::cast(unsigned int id)
{
    if (id == TYPE_ID_WINDOW)
        return static_cast<IWindow*>(this);
    // The heading answers as a field table only if its child is one. Ids not listed here give
    // null, without asking the base class.
    if (id == TYPE_ID_FIELD_TABLE && childTable)
        return static_cast<IFieldTable*>(this);
    return nullptr;
}

void Header::add(IWindow* w)
{
    // The newest child replaces the former one for layout and size, and its table is looked up
    // again with it.
    child = w;
    childTable = fieldTableOf(w);
    IWindow::add(w);
}

unsigned int Header::minimumColumnWidth() { return childTable ? childTable->minimumColumnWidth() : 0; }

void Header::setColumnWidth(unsigned int width)
{
    if (childTable)
        childTable->setColumnWidth(width);
}

void Header::setIcon(IIcon* i)
{
    icon = i;
    invalidate(false);
}

void Header::setClickListener(EventListener* listener)
{
    // Only one owner listens to a heading; a second one is a bookkeeping
    // fault. The stop names the line the program has always reported.
    ZV_ASSERT_LINE("kwt/widget", 5393, !clickListener);
    clickListener = listener;
}

void Header::removeClickListener(EventListener* listener)
{
    // A listener that is not the current one is ignored, so it cannot remove another owner's.
    if (clickListener.get() == listener)
        clickListener = nullptr;
}

Point Header::headingSize()
{
    // A size of (0, 0) means not yet measured, and dpiChanged() returns to it. A heading without
    // text takes no height, so the child begins at the top.
    if (!text.empty() && cachedHeading == Point(0, 0)) {
        const Point t = measureText(this, string(" ") + text + string(" "));
        cachedHeading = Point(t.x + 8, getEMSize(1.1f));
    }
    return text.empty() ? Point(0, 0) : cachedHeading;
}

Rect Header::headingBand()
{
    const Rect c = getClientAreaBounds();
    return Rect(c.left, c.top, c.right, c.top + headingSize().y);
}

int Header::getBaseline(int) { return computeSize(-1, -1).y - getEMSize(0.1f) - 2; }

void Header::dpiChanged() { cachedHeading = Point(0, 0); }

Point Header::computeSize(int w, int h)
{
    const Point hd = headingSize();
    // The child is offered what the heading leaves: 100 with a heading of 14 gives 86, and 10
    // gives 0. Values that are no constraint, such as -1, pass unchanged.
    const int h2 = h >= 1 && h < SIZE_NO_LIMIT ? (h - hd.y > 0 ? h - hd.y : 0) : h;
    if (child && child->isVisible()) {
        const Point cs = child->computeSize(w, h2);
        if (cs.y != 0) {
            int width = hd.x > cs.x ? hd.x : cs.x;
            width = smallerOf(width, SIZE_NO_LIMIT);
            // The half em is the gap that layout() leaves below the child; the two must agree. A
            // child of 40, a heading of 14 and a gap of 6 give 60.
            const int below = cs.y + hd.y + getEMSize(0.5f);
            return Point(width > w ? width : w, clampLength(hd.y > below ? hd.y : below));
        }
    }
    return Point(hd.x + 8 > w ? hd.x + 8 : w, hd.y > h2 ? hd.y : h2);
}

void Header::layout()
{
    if (!child)
        return;
    Rect r = getClientAreaBounds();
    r.narrow(Insets(0, headingSize().y, 0, getEMSize(0.5f)));
    child->setBounds(nullptr, r, 0);
}

void Header::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    dc->setBkMode(OPAQUE);
    dc->selectFont(getDefaultGUIFont());
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    Rect line = c;
    if (!text.empty()) {
        TEXTMETRICA m;
        if (dc->getTextMetrics(&m))
            line.top += m.tmInternalLeading + (m.tmAscent - m.tmInternalLeading) / 2 - 1;
    }
    // The edge is drawn from a copy, so line.top stays available for placing the icon.
    Rect edge = line;
    dc->drawEdge(edge, EDGE_ETCHED, BF_TOP);
    int x = c.left + 6;
    if (icon) {
        const int s16 = scaleToDPI(16), s12 = scaleToDPI(12), s13 = scaleToDPI(13);
        const int cx = x + s12 / 2;
        // Clears the line behind the icon. Unscaled, the gap covers 13 pixels from x and the icon
        // 16 from x - 2, both around the same centre.
        dc->fillRect(Rect(Point(cx - s13 / 2, line.top), Point(s13, 2)), face);
        if (isEnabled())
            dc->drawIcon(cx - s16 / 2, line.top - s16 / 2, icon, s16);
        else
            dc->drawDisabledIcon(cx - s16 / 2, line.top - s16 / 2, icon, s16);
        x += s16;
    }
    if (!text.empty()) {
        dc->setBkColor(SysColor(COLOR_BTNFACE));
        dc->setTextColor(Color(0, 0, 0));
        dc->textOut(x, c.top, string(" ") + text + string(" "));
    }
}

bool Header::onLButtonDown(int, const Point& point)
{
    if (headingBand().includes(point)) {
        // Remembered so that a release counts as a click only after a press on the heading;
        // presses elsewhere are still reported as handled.
        pressed = true;
        captureCursor();
    }
    return true;
}

bool Header::onLButtonUp(int, const Point& point)
{
    if (!pressed)
        return true;
    pressed = false;
    releaseCursor();
    // Releasing outside the band cancels the click.
    if (headingBand().includes(point) && clickListener) {
        // The listener may remove itself while it runs; this reference keeps it alive until it
        // returns.
        Reference<EventListener> listener(clickListener);
        listener->onEvent(Reference<IEvent>(createWidgetEvent(static_cast<IWindow*>(this))));
    }
    return true;
}

Header* createHeader(const string& text) { return new Header(text); }
