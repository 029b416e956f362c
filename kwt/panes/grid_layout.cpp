/*
 * Sizes and fills a grid of equal cells. Measuring finds the largest item and multiplies it by the
 * rows and columns, while placing divides the area the other way round. Items of size zero get no
 * cell, and when just one item has a size it gets the whole area; both functions must agree on
 * that case.
 */
#include "kwt/panes/grid_layout.h"

#include "kwt/panes/size_request.h"

namespace {

// A grid set to no columns lays its children out as one column rather than
// dividing by zero.
int columnsOf(const GridParams& p) { return p.columns ? static_cast<int>(p.columns) : 1; }

// Rounds up, so a last row that is only partly filled counts: 7 items in 3 columns give (3 + 7 -
// 1) / 3 = 3 rows.
int rowsOf(unsigned int n, const GridParams& p)
{
    unsigned int columns = static_cast<unsigned int>(columnsOf(p));
    return static_cast<int>((columns + n - 1) / columns);
}

} // namespace

Point gridComputeSize(LayoutItems& items, const GridParams& p, int width, int height)
{
    unsigned int n = items.count();
    if (n == 0)
        return Point(0, 0);
    int columns = columnsOf(p);
    int rows = rowsOf(n, p);
    // One hgap is added before dividing because n columns have n - 1 gaps. Width 290 with gap 10
    // and 3 columns gives 300 / 3 - 10 = 90, and 3 * 90 + 2 * 10 is 290 again.
    int cw = p.compact ? 0 : inRange(width) ? atLeastZero((p.hgap + width) / columns - p.hgap) : width;
    int ch = inRange(height) ? atLeastZero((p.vgap + height) / rows - p.vgap) : height;
    Point m(0, 0);
    int filled = 0;
    for (unsigned int i = 0; i < n; ++i) {
        Point s = items.computeSize(i, cw, ch);
        m = m.max(s);
        if (s != Point(0, 0))
            ++filled;
    }
    if (filled == 1)
        return Point(largerOf(m.x, cw), atLeastZero(m.y));
    return Point(largerOf((m.x + p.hgap) * columns - p.hgap, cw), atLeastZero((m.y + p.vgap) * rows - p.vgap));
}

// Looks at no more than the first columnsOf(p) visible items, which stand for the top row.
int gridBaseline(LayoutItems& items, const GridParams& p, int height)
{
    int best = 0;
    int seen = 0;
    for (unsigned int i = 0; i < items.count() && seen < columnsOf(p); ++i) {
        if (!items.isVisible(i))
            continue;
        best = largerOf(best, items.getBaseline(i, height));
        ++seen;
    }
    return best;
}

void gridLayout(LayoutItems& items, const GridParams& p, const Rect& area)
{
    unsigned int n = items.count();
    if (n == 0)
        return;
    int columns = columnsOf(p);
    int rows = rowsOf(n, p);
    // The division rounds down, so leftover pixels stay unused at the right edge: 100 across 3
    // columns without gaps gives 33 each.
    int cellWidth = (area.width() - (columns * p.hgap - p.hgap)) / columns;
    int cellHeight = (area.height() - (rows * p.vgap - p.vgap)) / rows;
    int filled = 0;
    for (unsigned int i = 0; i < n; ++i)
        if (items.computeSize(i, 0, 0) != Point(0, 0))
            ++filled;
    Point cell = filled == 1 ? area.size() : Point(cellWidth, cellHeight);
    int x = area.left;
    int y = area.top;
    int placed = 0;
    for (unsigned int i = 0; i < n; ++i) {
        if (items.computeSize(i, 0, 0) == Point(0, 0))
            continue;
        // The item gets its unlimited size cut down to the cell, so a small item is not stretched.
        items.setBounds(i, Rect(Point(x, y), cell.min(items.computeSize(i, SIZE_NO_LIMIT, SIZE_NO_LIMIT))));
        ++placed;
        // Counts placed items rather than i, so skipped ones leave no hole in the grid.
        if (placed % columns == 0) {
            x = area.left;
            y += cellHeight + p.vgap;
        } else {
            x += cellWidth + p.hgap;
        }
    }
}
