#pragma once
// The table's header under the mouse: a column edge dragged to resize the
// column, a header cell pressed to click it, or dragged past the system drag
// distance to move its column elsewhere. It keeps its state in the model,
// where the painter finds the pressed cell and the insertion point, and
// tells the window what to redraw and which way to scroll.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/table/column_drag.h"
#include "kwt/table/table_model.h"

// Where the header lies in the table's window, in client pixels.
struct HeaderBand {
    int32_t top = 0; // the header's top edge, below the filter bar
    int32_t height = 0;
    int32_t bodyWidth = 0;   // the columns' area, left of the vertical bar
    int32_t windowWidth = 0; // a moving column's pointer is kept inside this
    uint32_t scrollLeft = 0;
    Point dragDistance; // how far a press may wander before it drags

    bool contains(const Point& p) const { return p.y >= top && p.y < top + height && p.x >= 0 && p.x < bodyWidth; }
};

class HeaderMouse {
public:
    enum : uint32_t { NONE = TableModel::NONE };
    // What the window does after a call, as bits.
    enum Effect : uint32_t { UNCHANGED = 0, REPAINT = 1, RELAYOUT = 2 };

    // unscale: a width at the window's DPI back to 96 DPI.
    HeaderMouse(TableModel& model, uint32_t (*unscale)(uint32_t)) : model(model), unscale(unscale) {}

    // The header cells from the left: every visible column, only the system
    // columns in detail mode.
    void cells(const HeaderBand& band, vector<column_drag::Span>& out) const;
    // The column whose right edge x is near: from 3 pixels left of the edge
    // to 2 pixels right of it (the rightmost such edge), NONE when none.
    uint32_t edgeAt(int32_t x, const HeaderBand& band) const;
    uint32_t columnAt(int32_t x, const HeaderBand& band) const;

    // Left button down in the header: a resize from an edge, or a press on a
    // cell that can be clicked (the row numbers' cell and data columns).
    uint32_t press(const Point& point, const HeaderBand& band);
    // The pointer moved with the left button held and the mouse captured.
    uint32_t drag(const Point& point, const HeaderBand& band);
    // The insertion point for the pointer, again after the view scrolled.
    uint32_t track(const Point& point, const HeaderBand& band);
    // Which way one column's scroll brings the insertion point into view:
    // -1 left, 1 right, 0 when it is in view (or no column moves).
    int32_t scrollTowardsInsertion(const HeaderBand& band) const;
    // Button up: a resize ends; a move puts the column at the insertion
    // point; a press released over its own cell changes the sort order.
    uint32_t release(const Point& point, const HeaderBand& band);
    // A double click on the primary sort column's cell turns its direction.
    uint32_t doubleClick(const Point& point, const HeaderBand& band);
    // Ends whatever was going on without its effect.
    void cancel();

    bool resizing() const { return model.resizingColumn != NONE; }
    bool moving() const { return model.movingColumn != NONE; }
    bool active() const { return resizing() || moving() || model.pressedHeader != NONE; }

private:
    HeaderMouse(const HeaderMouse&) = delete;
    HeaderMouse& operator=(const HeaderMouse&) = delete;

    TableModel& model;
    uint32_t (*unscale)(uint32_t);
    Point pressedAt;
};
