/*
 * Measures and places the cells of one row from column widths worked out beforehand. With
 * ownWidths each cell gets its column's width; otherwise cells are measured at the widest column
 * and placed in equal shares. Items beyond the known columns are neither measured nor placed.
 */
#include "kwt/panes/grid_row_layout.h"

#include "kwt/panes/size_request.h"

Point gridRowComputeSize(LayoutItems& items, const GridRowParams& p, int width, int height)
{
    const vector<unsigned int>& widths = *p.columnWidths;
    int maxWidth = 0;
    for (unsigned int w : widths)
        maxWidth = largerOf(maxWidth, static_cast<int>(w));
    int rowHeight = 0;
    for (unsigned int i = 0; i < items.count() && i < widths.size(); ++i) {
        Point s = items.computeSize(i, p.ownWidths ? static_cast<int>(widths[i]) : maxWidth, height);
        rowHeight = largerOf(rowHeight, s.y);
    }
    int rowWidth = 0;
    // A gap goes before each column but the first: widths 40 and 55 with gap 5 make 100.
    for (unsigned int i = 0; i < widths.size(); ++i)
        rowWidth += static_cast<int>(widths[i]) + (i ? p.gap : 0);
    return Point(largerOf(rowWidth, width), rowHeight);
}

void gridRowLayout(LayoutItems& items, const GridRowParams& p, const Rect& area)
{
    const vector<unsigned int>& widths = *p.columnWidths;
    unsigned int n = widths.size();
    // A row narrower than its gaps gets empty cells, not wrapped-around widths.
    int room = area.width() + 1 - p.gap * static_cast<int>(n);
    // Width 299 with gap 10 and 3 columns leaves room for 270, so 90 each. The inner test avoids
    // dividing by zero when there are no columns.
    unsigned int share = room > 0 ? static_cast<unsigned int>(room) / (n ? n : 1) : 0;
    int x = area.left;
    for (unsigned int i = 0; i < items.count() && i < n; ++i) {
        int cell = p.ownWidths ? static_cast<int>(widths[i]) : static_cast<int>(share);
        items.setBounds(i, Rect(Point(x, area.top), items.computeSize(i, cell, area.height())));
        // Advances by the cell, not by the child's size, so a narrow child does not shift the
        // columns after it.
        x += p.gap + cell;
    }
}
