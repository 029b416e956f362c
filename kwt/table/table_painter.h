#pragma once
// What the table draws on its paint message: the top band, the header with
// its sort icons, the rows in their normal one-line form with the comment
// and note lines, the grid, the focus frame, the insertion markers of a
// drag, the border and an empty table's texts.
// It draws into any context, so that it can be tested on a bitmap.
#include <stdint.h>

#include "foundation/geometry.h"
#include "kwt/table/table_model.h"

class IDC;
class IIcon;
class IBrush;
class IBitmap;
class IWindow;
struct RowInfo;

struct TablePaintArea {
    Rect client;         // the table's client area
    uint32_t top = 0;    // the band above the header (T)
    uint32_t header = 0; // the header's height (H)
    uint64_t scrollTop = 0;
    uint32_t scrollLeft = 0;
    Rect clip; // what needs painting
    bool focused = false;
    uint32_t verticalBar = 0;   // the vertical scroll bar's width, 0 when hidden
    uint32_t horizontalBar = 0; // the horizontal scroll bar's height, 0 when hidden
};

class TablePainter {
public:
    explicit TablePainter(TableModel& model) : model(model) {}

    void paint(IDC* dc, const TablePaintArea& area);
    void paintHeader(IDC* dc, const TablePaintArea& area);
    // Answers the rows painted; a row whose painted height differs from its
    // stored one is noted in changedHeights.
    uint32_t paintRows(IDC* dc, const TablePaintArea& area);
    // One row from its top, the whole width; answers its painted height.
    uint32_t paintRow(IDC* dc, uint32_t index, int32_t top, int32_t left, int32_t width, bool dragImage);
    // An empty table's message (red) or placeholder (black); answers the
    // bottom of the text drawn, or the area's top when none.
    int32_t paintEmptyText(IDC* dc, const Rect& rowArea, bool* offerShowAll);

    // The markers are inverted, so drawing one again takes it away: the
    // mouse side draws the old one and then the new one where it moved.
    // Three upright lines at the left edge of the column the moving column
    // would go before, over the header and two pixels below it.
    void drawColumnMarker(IDC* dc, const TablePaintArea& area, uint32_t insertAt);
    // Three lines across the row area at the top of the row a dragged or
    // dropped row would go before (below the last row at the row count).
    void drawRowMarker(IDC* dc, const TablePaintArea& area, uint32_t insertAt);
    // The markers of the model's drag state, as a paint leaves them.
    void paintMarkers(IDC* dc, const TablePaintArea& area);
    // The line below the top band, the right and bottom edges where no
    // scroll bar stands, and the corner between two bars.
    void paintBorder(IDC* dc, const TablePaintArea& area);

    // The tooltip for a point of the table: the header's texts, a column's
    // cut name, or the cell's own tooltip from its column data; null for none.
    IWindow* tooltipAt(IDC* dc, const TablePaintArea& area, const Point& point);

    // The selected rows among the visible ones, from the first selected to
    // the last, painted as a drag image as wide as the body but at most the
    // grab point's x + 200; null when no visible row is selected. The
    // image's top is the first row's top in the window (at top when asked).
    Reference<IBitmap> createDragImage(IDC* screen, const TablePaintArea& area, const Point& grab,
                                       int32_t* top = nullptr);

    int64_t changedHeights = 0;
    // The find text (lower case), underlaid where the cells and comment
    // lines contain it.
    string findText;

private:
    TablePainter(const TablePainter&) = delete;
    Color commentBackground(const Row& row, const Color& background) const;
    // Detail mode: label and value pairs, P a line; answers the height.
    uint32_t paintDetailRow(IDC* dc, const Row& row, const RowInfo& info, const Color& background, int32_t top,
                            int32_t left, int32_t right);
    TablePainter& operator=(const TablePainter&) = delete;

    TableModel& model;
};

// The selection's background.
Color tableSelectionColor();
