#pragma once
// The table's rows under the mouse: in strict ordering a row pressed and
// dragged past the system drag distance moves to where it is let go, and a
// local copy dragged over the rows moves its anchor row the same way. It
// keeps its state in the model, where the painter finds the dragged row, the
// insertion point and the drop marks, and tells the window what to redraw;
// the window scrolls, runs the timers and sends the move event.
#include <stdint.h>

#include "foundation/geometry.h"
#include "kwt/table/drag_auto_scroll.h"
#include "kwt/table/table_model.h"

// The model's press point while no press on the rows is held.
const Point NO_PRESS_POINT(static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u));

// Where the rows lie in the table's window, in client pixels.
struct RowBand {
    int32_t top = 0;           // the rows' top edge, below the filter bar, top pane and header
    int32_t bottom = 0;        // the rows' bottom edge, above the horizontal bar
    uint64_t scrollTop = 0;    // the vertical scroll position
    uint64_t maxScrollTop = 0; // the furthest the view scrolls down
    Point dragDistance;        // how far a press may wander before it drags
};

// A row to move and where to: the move event names the row's object and the
// id of the row it goes before.
struct RowMove {
    uint32_t row;      // the row index moved; NONE when nothing moves
    uint32_t targetId; // the id of the row at the insertion point; NONE at the end
};

class RowMouse {
public:
    enum : uint32_t { NONE = TableModel::NONE };
    // The drop effect of a row moved within the table, with the bit that
    // asks for the insertion mark (as paste hooks answer: the low three bits
    // the effect, 0x40 a highlighted row, 0x80 an insertion mark).
    enum : uint32_t { MOVE_EFFECT = 0x82, HIGHLIGHT_MARK = 0x40, INSERTION_MARK = 0x80 };
    // What a move of the pointer with the button held does.
    enum Start { NOT_YET, ROW_DRAG, SYSTEM_DRAG };

    explicit RowMouse(TableModel& model) : model(model) {}

    // The row's id under the point (with lowerHalf, 8 pixels further down),
    // NONE above the rows, on a category strip or below the last row.
    uint32_t idAt(const Point& point, bool lowerHalf, const RowBand& band) const;
    // The row index under the point, NONE where idAt finds no row.
    uint32_t rowAt(const Point& point, const RowBand& band) const;
    // Whether the point lies on the comment line of its row (drawn above
    // the cells while comments are not a column).
    bool onCommentLine(const Point& point, const RowBand& band) const;
    // The row a drag at the point goes before: the row under the point moved
    // 8 pixels down (a category strip counts as its row's), the row count
    // below the last row, 0 above the rows.
    uint32_t insertionAt(const Point& point, const RowBand& band) const;

    // The pointer moved with the button held after a press on the rows, in
    // strict ordering or with copy hooks (systemDrag): nothing until it left
    // the drag distance; then a row drag of the anchor row, or, with copy
    // hooks, a drag through the system (the press ends here).
    Start start(const Point& point, const RowBand& band, bool systemDrag);
    // The insertion point for the pointer, again after the view scrolled;
    // true when it moved.
    bool track(const Point& point, const RowBand& band);
    // The row to bring into view while dragging: the one at the insertion
    // point, the last row below them; NONE without rows.
    uint32_t rowToShow() const;
    // Button up: the dragged row, found again by its id (rows may have come
    // and gone), moves to the insertion point and gets the focus.
    RowMove release();
    // Ends a row drag without its effect.
    void cancel();
    bool dragging() const { return model.draggedRow != NONE; }

    // A local copy dragged over the rows in strict ordering: no effect over
    // a selected row (the point 8 pixels down) or above the rows, else a move
    // with an insertion mark.
    uint32_t moveEffect(const Point& point, const RowBand& band) const;
    // The marks a drag-over's effect asks for; true when they changed.
    bool markDrop(uint32_t effect, const Point& point, const RowBand& band);
    // The drag left or ended: no marks, the auto-scroll stops; true when the
    // marks changed.
    bool leave();
    // Pixels to scroll by at tick now (negative: up) for a drag held near
    // the rows' top or bottom edge, where the view can go that way.
    int32_t autoScroll(const Point& point, const RowBand& band, uint32_t now);
    // A drop at the point: the row under it gets the focus.
    void focusDrop(const Point& point, const RowBand& band);
    // A local copy dropped in strict ordering: the anchor row moves before
    // the row at the insertion point.
    RowMove dropMove(const Point& point, const RowBand& band) const;

private:
    RowMouse(const RowMouse&) = delete;
    RowMouse& operator=(const RowMouse&) = delete;

    bool setMarks(uint32_t highlight, uint32_t insertAt);

    TableModel& model;
    uint32_t draggedId = NONE;
    DragAutoScroll dropScroll;
};
