/*
 * Shows a caption and, to its right, a rolling history of values as coloured columns. addValue
 * feeds the history and requests a repaint; paint and tooltipText both add the offset to a value
 * and look up its band with numberBarBand, so a column's colour and the tooltip's label come from
 * the same thresholds. The measured size is cached, with (0, 0) meaning not measured yet, and
 * setText resets it.
 */
#include "kwt/widget/number_bar.h"

#include "foundation/type_ids.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/number_bar_scale.h"
#include "kwt/widget/sunken_frame.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/tooltip.h"

NumberBar::NumberBar(const string& t, unsigned int width, int valueOffset, int valueMaximum,
                     const vector<unsigned int>& limits, const vector<string>& names, const vector<Color>& colours)
    : colour(SysColor(COLOR_BTNTEXT)), text(t), widthInChars(width), offset(valueOffset), maximum(valueMaximum),
      thresholds(limits), labels(names)
{
    for (const Color& c : colours)
        brushes.add(Reference<IBrush>(createSolidBrush(c)));
    // paint indexes this list, so it must hold at least one brush; without colours every band gets
    // this single default.
    if (brushes.empty())
        brushes.add(Reference<IBrush>(createSolidBrush(Color(63, 187, 239))));
}

void NumberBar::realize(IWindow* parent) { createLightweight(parent); }

// The two bases sit at different addresses inside the object, so the pointer must be converted to
// the requested base before it becomes a void*.
void* NumberBar::cast(unsigned int id)
{
    if (id == TYPE_ID_STATIC)
        return static_cast<IStatic*>(this);
    if (id == TYPE_ID_WINDOW)
        return static_cast<IWindow*>(this);
    return nullptr;
}

void NumberBar::setText(const string& t)
{
    if (t == text)
        return;
    text = t;
    cachedSize = Point(0, 0);
    invalidate(false);
}

void NumberBar::setForeground(const Color& color)
{
    colour = color;
    invalidate(false);
}

void NumberBar::addValue(unsigned int value)
{
    values.add(value);
    // Adding first and then dropping the oldest keeps at most 100 values: the 101st pushes out the
    // first.
    if (values.size() > NUMBER_BAR_MAX_VALUES)
        values.erase(values.begin());
    invalidate(false);
}

Point NumberBar::computeSize(int width, int)
{
    if (cachedSize == Point(0, 0)) {
        Point size;
        if (widthInChars != 0) {
            Reference<IDC> dc(createMeasuringDC(this));
            TEXTMETRICA m;
            const int height = dc && dc->getTextMetrics(&m) ? m.tmHeight : 0;
            size = Point((int)widthInChars * (dc ? dc->getTextSize(string("W")).x : 0), height);
        } else {
            size = measureText(this, text.empty() ? string("X") : text);
        }
        cachedSize = size + Point(4, 6);
    }
    return Point(cachedSize.x > width ? cachedSize.x : width, cachedSize.y);
}

string NumberBar::tooltipText()
{
    string tip = text;
    if (!values.empty()) {
        const uint32_t band = numberBarBand((int32_t)(offset + values.back()), thresholds);
        tip = tip + string(" (");
        // The last band has no threshold and there may be fewer labels than thresholds, so both
        // counts are checked before indexing.
        if (band < thresholds.size() && band < labels.size())
            tip = tip + labels[band];
        tip = tip + string(")");
    }
    return tip;
}

IWindow* NumberBar::getTooltipWindow(const Point&) { return createTooltip(tooltipText()); }

void NumberBar::paint(IDC* dc)
{
    const Rect c = getClientAreaBounds();
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(colour);
    Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
    dc->fillRect(c, face);
    drawSunkenFrame(dc, c);

    Rect r = c;
    r.narrow(Insets(3, 3, 3, 3));
    const Point t = dc->getTextSize(text);
    const int y = r.top + (r.height() - t.y) / 2;
    const int x = r.left + (!text.empty() && text[0] == 'W' ? 1 : 0);
    dc->drawText(x, y, text, r.width() > 0 ? (unsigned int)r.width() : 0, true, true);
    r.narrow(Insets(t.x + 3, 0, 0, 0));
    int column = r.right - getEMSize(0.3f);
    for (uint32_t i = values.size(); i > 0 && column >= r.left; --i) {
        const unsigned int v = values[i - 1];
        if (v != NUMBER_BAR_GAP) {
            // Adding as unsigned wraps instead of overflowing, and the cast then restores the
            // sign: 0xFFFFFFFB (-5) with an offset of 10 gives 5.
            const int32_t sum = (int32_t)(v + (unsigned int)offset);
            IBrush* brush = brushes[numberBarBrush(numberBarBand(sum, thresholds), brushes.size())];
            const int height = numberBarColumn(sum, maximum, r.height());
            dc->fillRect(Rect(Point(column, r.bottom - height - 1), Point(3, height)), brush);
        }
        // A gap moves on too, so a missing value leaves an empty slot; 3-pixel columns at a step
        // of 4 stay one pixel apart.
        column -= 4;
    }
}

NumberBar* createNumberBar(const string& text, unsigned int widthInChars, int offset, int maximum,
                           const vector<unsigned int>& thresholds, const vector<string>& labels,
                           const vector<Color>& colours)
{
    return new NumberBar(text, widthInChars, offset, maximum, thresholds, labels, colours);
}
