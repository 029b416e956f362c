/*
 * Draws a text with an underline and turns a press and its release into one listener call. The
 * press sets the flag that picks the colour in paint and that the release checks before notifying.
 * A cached size of (0, 0) means not measured yet; a new text or DPI puts it back to that.
 */
#include "kwt/widget/hyperlink_label.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/widget_event.h"

HyperlinkLabel::HyperlinkLabel(const string& t) : text(t), pressed(false) {}

void HyperlinkLabel::realize(IWindow* parent) { createLightweight(parent); }

void HyperlinkLabel::setText(const string& t)
{
    if (t == text)
        return;
    text = t;
    IWindow::setText(string());
    cachedSize = Point(0, 0);
    invalidate(false);
}

void HyperlinkLabel::setClickListener(EventListener* listener) { clickListener = listener; }

Point HyperlinkLabel::computeSize(int, int)
{
    if (cachedSize == Point(0, 0))
        cachedSize = measureText(this, text);
    return cachedSize;
}

void HyperlinkLabel::dpiChanged() { cachedSize = Point(0, 0); }

HCURSOR HyperlinkLabel::getCursor(const Point&)
{
    static HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    return hand;
}

void HyperlinkLabel::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    const Color link = pressed ? Color(255, 0, 255) : Color(0, 0, 255);
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(link);
    dc->textOut(c.left, c.top, text);
    Reference<IPen> pen(createPen(link));
    dc->selectPen(pen);
    // The bottom edge is exclusive: with bottom at 16 the line runs on row 15, across the client
    // width and not just the text's.
    dc->drawLine(c.left, c.bottom - 1, c.right, c.bottom - 1);
}

bool HyperlinkLabel::onLButtonDown(int, const Point&)
{
    pressed = true;
    invalidate(false);
    // Without the capture a release outside the label would not arrive here, and pressed would
    // stay set.
    captureCursor();
    return true;
}

bool HyperlinkLabel::onLButtonUp(int, const Point&)
{
    const bool wasPressed = pressed;
    pressed = false;
    invalidate(false);
    releaseCursor();
    if (wasPressed && clickListener) {
        // This reference keeps the listener alive through the call even if it replaces itself
        // through setClickListener.
        Reference<EventListener> listener(clickListener);
        listener->onEvent(Reference<IEvent>(createWidgetEvent(static_cast<IWindow*>(this))));
    }
    return true;
}
