/*
 * Measures and places the rows of a form around one shared label column. fieldComputeSize finds
 * that column, adds up the row heights and stores the common extra width in the parameters;
 * fieldLayout reads that width, so the size pass has to run first. Both impose the label column on
 * nested forms before measuring them, since it can change their size. Scroll positions count shown
 * rows, not row indices or distances.
 */
#include "kwt/panes/field_layout.h"

#include "kwt/panes/size_request.h"

namespace {

// Stands for "no row has overflowed yet" and compares above any row count.
const int NO_LIMIT = 0x7FFFFFFF;

bool has(uint32_t item) { return item != FIELD_NO_ITEM; }

// A row that shares a label is not full width, even when it has no value.
bool isFull(const FieldRowItems& row) { return !has(row.label) && !row.sharedLabel && !has(row.value); }

bool shows(LayoutItems& items, uint32_t item) { return has(item) && items.isVisible(item); }

Point sizeOf(LayoutItems& items, uint32_t item, int width, int height)
{
    return has(item) ? items.computeSize(item, width, height) : Point(0, 0);
}

// The label comes separately because a row that shares one may use the label of the row above.
int rowBaseline(LayoutItems& items, const FieldRowItems& row, uint32_t label, int height)
{
    int base = 0;
    if (has(row.value))
        base = largerOf(base, items.getBaseline(row.value, height));
    if (has(label))
        base = largerOf(base, items.getBaseline(label, height));
    if (has(row.extra))
        base = largerOf(base, items.getBaseline(row.extra, height));
    return base;
}

// Uses empty bounds and leaves visibility alone: visibility is what fieldRowShown reads, so a row
// scrolled away must not look like one its owner has hidden.
void hideRow(LayoutItems& items, const FieldRowItems& row)
{
    Rect none(0, 0, 0, 0);
    if (has(row.label))
        items.setBounds(row.label, none);
    if (has(row.value))
        items.setBounds(row.value, none);
    if (has(row.extra))
        items.setBounds(row.extra, none);
}

void passColumnWidth(NestedForms& forms, const vector<FieldRowItems>& rows, unsigned int width)
{
    for (const FieldRowItems& row : rows)
        if (isFull(row) && has(row.extra))
            forms.setColumnWidth(row.extra, width);
}

} // namespace

bool fieldRowShown(LayoutItems& items, const FieldRowItems& row)
{
    // A label without a value counts as shown whatever its visibility; otherwise the value
    // decides, and the extra only where there is no value.
    if (has(row.label) && !has(row.value))
        return true;
    if (has(row.value))
        return items.isVisible(row.value);
    return shows(items, row.extra);
}

unsigned int fieldMinimumColumnWidth(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows,
                                     const FieldParams& p)
{
    int widest = 0;
    for (const FieldRowItems& row : rows) {
        if (has(row.label))
            widest = largerOf(widest, items.computeSize(row.label, 0, 0).x);
        else if (!has(row.value) && shows(items, row.extra))
            widest = largerOf(widest, forms.minimumColumnWidth(row.extra));
    }
    return static_cast<unsigned int>(p.insets.left + widest);
}

int fieldBaseline(LayoutItems& items, const vector<FieldRowItems>& rows, int height)
{
    // The first row with a visible value or full-width window sets the baseline; rows with only a
    // label are passed over.
    for (const FieldRowItems& row : rows) {
        if (shows(items, row.value))
            return rowBaseline(items, row, row.label, height);
        if (isFull(row) && shows(items, row.extra))
            return items.getBaseline(row.extra, height);
    }
    return 0;
}

Point fieldComputeSize(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows, FieldParams& p,
                       int width, int height)
{
    if (rows.size() == 0)
        return Point(0, 0);
    int g = p.gap;
    // Starting from the imposed width keeps the column from getting narrower than the enclosing
    // form wants.
    int labelWidth = static_cast<int>(p.columnWidth);
    Point lastLabel(0, 0);
    vector<int> labelHeights(rows.size(), 0);
    for (uint32_t i = 0; i < rows.size(); ++i) {
        const FieldRowItems& row = rows[i];
        if (has(row.label)) {
            Point s = items.computeSize(row.label, 0, 0);
            labelHeights[i] = s.y;
            lastLabel = s;
            labelWidth = largerOf(labelWidth, s.x);
        } else if (row.sharedLabel) {
            // Reserves the height of the last label above, because that label can move into this
            // row when its own row is hidden.
            labelHeights[i] = lastLabel.y;
        } else if (isFull(row) && shows(items, row.extra)) {
            labelWidth = largerOf(labelWidth, forms.minimumColumnWidth(row.extra));
        }
    }
    int extraWidth = 0;
    // A pass of its own, because the widest extra must be known before the first value is offered
    // its space.
    for (const FieldRowItems& row : rows)
        if (has(row.value) && has(row.extra))
            extraWidth = largerOf(extraWidth, items.computeSize(row.extra, 0, 0).x);
    p.extraWidth = static_cast<unsigned int>(extraWidth);
    passColumnWidth(forms, rows, static_cast<unsigned int>(labelWidth));
    // Must follow passColumnWidth, which hands on the column without the gap. With no labels there
    // is no gap either.
    if (labelWidth > 0)
        labelWidth += g;
    // Zero, negative and unlimited widths are passed on as they are; only a real width is reduced.
    // A width of 300, a label column of 80, a gap of 6 and insets of 4 on both sides leave 206 for
    // values and 292 for full rows.
    int valueSpace = width;
    int fullSpace = width;
    if (width > 0 && width != SIZE_NO_LIMIT) {
        valueSpace = atLeastZero(width - labelWidth - p.insets.left - p.insets.right);
        fullSpace = atLeastZero(width - p.insets.left - p.insets.right);
    }
    // Long forms ask for the height of half their rows and scroll the rest.
    uint32_t counted = rows.size() > 30 ? rows.size() / 2 : rows.size();
    // Hidden rows do not use up the count. Of 30 shown rows all count, of 31 only the first 15.
    uint32_t reached = 0;
    int total = 0;
    int firstRowsHeight = 0;
    int tallRows = 0;
    Point rowMax(0, 0);
    Point fullMax(0, 0);
    for (uint32_t i = 0; i < rows.size(); ++i) {
        const FieldRowItems& row = rows[i];
        if (has(row.value) && !items.isVisible(row.value))
            continue;
        if (isFull(row) && !shows(items, row.extra))
            continue;
        int rowHeight = labelHeights[i];
        if (has(row.value)) {
            Point e(0, 0);
            if (has(row.extra)) {
                e = items.computeSize(row.extra, extraWidth, 0);
                e.x += g / 2;
            }
            int offer = valueSpace > 0 && valueSpace != SIZE_NO_LIMIT ? atLeastZero(valueSpace - e.x) : valueSpace;
            Point v = items.computeSize(row.value, offer, 0);
            rowHeight = largerOf(rowHeight, largerOf(e.y, v.y));
            rowMax = rowMax.max(Point(v.x + e.x, v.y));
        } else if (isFull(row)) {
            Point s = items.computeSize(row.extra, fullSpace, 0);
            rowHeight = s.y;
            fullMax = fullMax.max(s);
        }
        // Only the height stops growing here; the widths above take in every shown row, so
        // scrolling never reveals one that is wider than measured.
        if (reached < counted) {
            ++reached;
            total += rowHeight + g;
            // Records the height down to the fourth row taller than 4, which is the least a
            // scrolling form asks for.
            if (rowHeight > 4 && tallRows < 4) {
                ++tallRows;
                firstRowsHeight = total;
            }
        }
    }
    // Takes off the gap after the last row; with no rows counted the total turns negative and the
    // size becomes empty.
    total -= g;
    Point size(largerOf(labelWidth + rowMax.x, fullMax.x), atLeastZero(total));
    if (total <= 0 || size.x == 0)
        return Point(0, 0);
    bool scrollable = has(p.scrollBar);
    // Room for the bar is kept whether or not it is visible, so the width does not change when it
    // appears.
    if (scrollable)
        size.x += items.computeSize(p.scrollBar, 0, 0).x + g;
    size = size + p.insets.size();
    // Accepts the height on offer but keeps the first rows in view. With firstRowsHeight 106, a
    // gap of 6 and insets of 4 and 4 the floor is 108: an offer of 250 stands, one of 50 becomes
    // 108.
    if (scrollable && height != -1 && height < size.y)
        size.y = largerOf(height, firstRowsHeight - g + p.insets.top + p.insets.bottom);
    if (p.expand)
        size = Point(largerOf(size.x, width), largerOf(size.y, height));
    return size;
}

FieldScroll fieldLayout(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows, const FieldParams& p,
                        const Rect& area, int scrollPosition, bool fromScroll)
{
    int g = p.gap;
    bool scrolling = shows(items, p.scrollBar);
    int startFirst = scrolling ? scrollPosition : 0;
    int first = startFirst;
    // The minimum includes the left inset, which x0 adds again below, so it is taken off here.
    int labelWidth = largerOf(static_cast<int>(p.columnWidth),
                              static_cast<int>(fieldMinimumColumnWidth(items, forms, rows, p)) - p.insets.left);
    passColumnWidth(forms, rows, static_cast<unsigned int>(labelWidth));
    int innerWidth = area.width() - p.insets.left - p.insets.right;
    int innerHeight = area.height() - p.insets.top - p.insets.bottom;
    if (scrolling) {
        // The bar takes its width first, so that the rows are measured against what is left.
        Point s = items.computeSize(p.scrollBar, 0, innerHeight);
        innerWidth -= s.x + g;
        items.setBounds(p.scrollBar, Rect(Point(area.right - s.x - p.insets.right, area.top + p.insets.top), s));
    }
    int x0 = area.left + p.insets.left;
    int labelRight = x0 + labelWidth;
    int valueX = labelRight;
    int valueWidth = innerWidth - labelWidth;
    if (labelWidth != 0) {
        valueX += g;
        valueWidth -= g;
    }
    int extraWidth = static_cast<int>(p.extraWidth);
    int y = area.top + p.insets.top;
    int bottom = y + innerHeight;
    int limit = NO_LIMIT;
    int shown = 0;
    // The label of a hidden row waits here for the next row, which takes it if it shares a label.
    uint32_t pendingLabel = FIELD_NO_ITEM;
    vector<int> heights(rows.size(), 0);
    uint32_t firstRow = 0;
    for (uint32_t r = 0; r < rows.size(); ++r) {
        const FieldRowItems& row = rows[r];
        if (!fieldRowShown(items, row)) {
            pendingLabel = row.label;
            hideRow(items, row);
            continue;
        }
        // Translates the scroll position, which counts shown rows, into a row index for the step
        // back after the loop.
        if (first == shown)
            firstRow = r;
        if (isFull(row)) {
            if (!has(row.extra))
                continue;
            bool last = r + 1 == rows.size();
            // Asks first what the window would like, without a height limit for the last row so
            // that it can fill the rest, and then again for the size it takes within the room
            // left.
            Point s = items.computeSize(row.extra, SIZE_NO_LIMIT, last ? SIZE_NO_LIMIT : 0);
            // No room left below asks for the minimum, never for "no constraint".
            s = Point(smallerOf(s.x, innerWidth), atLeastZero(smallerOf(s.y, bottom - y)));
            s = items.computeSize(row.extra, s.x, s.y);
            s = Point(smallerOf(s.x, innerWidth), smallerOf(s.y, SIZE_NO_LIMIT));
            // Rows lower than 5 are not counted, so they give the scroll bar no step of their own.
            if (s.y >= 5)
                ++shown;
            heights[r] = s.y;
            if (y + s.y > bottom && limit == NO_LIMIT)
                limit = shown - 1;
            if (first < shown && shown <= limit) {
                items.setBounds(row.extra, Rect(Point(x0, y), s));
                y += s.y + g;
            } else {
                hideRow(items, row);
            }
            pendingLabel = FIELD_NO_ITEM;
            continue;
        }
        uint32_t label = row.sharedLabel ? pendingLabel : row.label;
        Point ls = sizeOf(items, label, 0, 0);
        Point vs = sizeOf(items, row.value, 0, 0);
        Point es = sizeOf(items, row.extra, extraWidth, 0);
        int rowHeight = largerOf(ls.y, largerOf(vs.y, es.y));
        heights[r] = rowHeight;
        if (y + rowHeight > bottom && limit == NO_LIMIT)
            limit = shown;
        ++shown;
        pendingLabel = FIELD_NO_ITEM;
        // Rows above the position are measured and counted but do not advance y, so the first
        // placed row starts at the top. With first 2 and limit 5, the third to the fifth shown
        // rows are placed.
        if (!(first < shown && shown <= limit)) {
            hideRow(items, row);
            continue;
        }
        int base = rowBaseline(items, row, label, rowHeight);
        // Right-aligned against the column, and lowered until the baselines meet: in a row with
        // base 16, a label whose own baseline is 12 sits 4 lower.
        if (has(label))
            items.setBounds(label, Rect(Point(labelRight - ls.x, y + base - items.getBaseline(label, ls.y)), ls));
        if (has(row.value)) {
            int offer = atLeastZero(valueWidth - (has(row.extra) ? es.x + g : 0));
            // Measured again at the width really left, keeping the height the row was built on.
            Point v = items.computeSize(row.value, offer, vs.y);
            int placed = smallerOf(v.x, offer);
            items.setBounds(row.value, Rect(Point(valueX, y + base - items.getBaseline(row.value, vs.y)),
                                            Point(placed, smallerOf(v.y, SIZE_NO_LIMIT))));
            // The extra follows the width the value took, not a fixed column.
            if (has(row.extra))
                items.setBounds(
                    row.extra, Rect(Point(valueX + placed + g / 2, y + base - items.getBaseline(row.extra, es.y)), es));
        }
        y += rowHeight + g;
    }
    if (!fromScroll) {
        // Room left below the last row pulls rows above the position back in.
        for (uint32_t r = firstRow; r > 0 && first > 0; --r) {
            // Heights were recorded for rows above the position as well; zero marks hidden ones.
            // With bottom 200, y 130, a gap of 6 and rows of 40, one row fits (170) and moves y to
            // 176, and the next would reach 216. This only moves first: showing the rows takes
            // another pass from there, which settled tells the caller.
            int h = heights[r - 1];
            if (h <= 0)
                continue;
            if (y + h > bottom)
                break;
            --first;
            y += h + g;
        }
    }
    FieldScroll result;
    result.first = first;
    result.shown = shown;
    // With 9 shown rows, limit 5 and a start at 2, the page is 3.
    result.page = smallerOf(shown, limit) - startFirst;
    result.settled = first == startFirst;
    return result;
}
