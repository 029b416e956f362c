/*
 * Shows a caption cut to the available width while keeping the whole text beside it. The window's
 * own text holds the shortened form: layout fills it, setText empties it, and paint fills it again
 * when it finds it empty. The tooltip appears when the two texts differ. Measuring uses the whole
 * text and is cached per DPI.
 */
#include "kwt/widget/label.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/tooltip.h"

Label::Label(const string& text, bool leftAligned)
    : fullText(text), colour(SysColor(COLOR_BTNTEXT)), cachedDpi(0), leftAligned(leftAligned)
{
}

void Label::realize(IWindow* parent) { createLightweight(parent); }

void* Label::cast(unsigned int id)
{
    if (id == TYPE_ID_WINDOW)
        return static_cast<IWindow*>(this);
    if (id == TYPE_ID_STATIC)
        return static_cast<IStatic*>(this);
    return nullptr;
}

void Label::setText(const string& text)
{
    if (text == fullText)
        return;
    fullText = text;
    // Emptying the shown text makes the next paint shorten the new one; otherwise the old caption
    // would stay on screen.
    IWindow::setText(string());
    cachedSize = Point(0, 0);
    invalidate(false);
}

void Label::setForeground(const Color& color)
{
    colour = color;
    invalidate(false);
}

IWindow* Label::getTooltipWindow(const Point&)
{
    if (IWindow::getText() == fullText)
        return nullptr;
    return createTooltip(fullText);
}

Point Label::computeSize(int width, int)
{
    // The font follows the DPI on its own, so the size does too: a label
    // that missed the change notice must not keep the old width and cut
    // its text short.
    if (cachedSize == Point(0, 0) || cachedDpi != getDPI()) {
        cachedDpi = getDPI();
        // An empty label is measured as one letter, so it keeps the height of a line.
        Point text = measureText(this, fullText.empty() ? string("X") : fullText);
        // With a text height of 13 and getEMSize(0.1f) giving 1, the height is 13 + 2 + 4 = 19.
        cachedSize = Point(text.x, text.y + 2 * getEMSize(0.1f) + 4);
    }
    // The extra pixel makes room for the shift paint gives a text starting with W.
    const int w = cachedSize.x + 1;
    return Point(w > width ? w : width, cachedSize.y);
}

// Takes off the same bottom margin that paint uses, so the two must change together: 19 - (1 + 2)
// = 16.
int Label::getBaseline(int) { return computeSize(0, 0).y - (getEMSize(0.1f) + 2); }

void Label::dpiChanged() { cachedSize = Point(0, 0); }

string Label::shortened(IDC* dc, int width) { return dc->shortenText(fullText, width, nullptr); }

void Label::layout()
{
    Reference<IDC> dc(createMeasuringDC(this));
    if (dc)
        IWindow::setText(shortened(dc, getClientAreaBounds().width()));
}

void Label::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(colour);
    string shown = IWindow::getText();
    if (shown.empty() && !fullText.empty()) {
        shown = shortened(dc, c.width());
        IWindow::setText(shown);
    }
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    TEXTMETRICA metrics;
    const int height = dc->getTextMetrics(&metrics) ? metrics.tmHeight : 0;
    const int x = c.left + (!shown.empty() && shown[0] == 'W' ? 1 : 0);
    const int y = c.bottom - height - (getEMSize(0.1f) + 2);
    // A label narrower than the shift gives a negative room, which would turn into a huge width
    // when cast to unsigned.
    const int room = c.right - x;
    dc->drawText(x, y, shown, room > 0 ? (unsigned int)room : 0, false, leftAligned);
}

Label* createLabel(const string& text, bool leftAligned) { return new Label(text, leftAligned); }
