/*
 * Maps client points to rows by adding the scroll position to the distance from the band's top and
 * asking the model which row lies at that height. A held press goes through start, then track as
 * the pointer moves, and ends in release or cancel; release moves nothing while dragInsertRow is
 * NONE, so track has to run first. A drag over the rows goes through moveEffect, markDrop and
 * autoScroll, and ends in leave. The two paths keep separate insertion points in the model,
 * dragInsertRow and dropInsertRow.
 */
#include "kwt/table/row_mouse.h"

#include "kwt/table/drag_distance.h"
#include "kwt/table/row_drag.h"
#include "kwt/table/table_data.h"

namespace {

// How far below the pointer a drag looks for its row, so that the insertion
// point changes halfway through a row rather than at its top.
enum : int32_t { LOWER_HALF = 8 };
// The bands at the rows' top and bottom edges where a held drag scrolls.
enum : int32_t { SCROLL_BAND = 30 };

} // namespace

uint32_t RowMouse::idAt(const Point& point, bool lowerHalf, const RowBand& band) const
{
    // Signed 64-bit arithmetic keeps a point above the rows negative instead of wrapping. With top
    // 100 and y 95 the result is -5, so NONE, but with lowerHalf it is 3, which still finds a row.
    int64_t y = static_cast<int64_t>(point.y) + (lowerHalf ? LOWER_HALF : 0) - band.top;
    if (y < 0)
        return NONE;
    uint32_t offset = 0;
    uint32_t r = model.rowAtY(band.scrollTop + static_cast<uint64_t>(y), &offset, false);
    if (r >= model.rowCount() || offset < model.row(r).header)
        return NONE;
    return model.row(r).id;
}

bool RowMouse::onCommentLine(const Point& point, const RowBand& band) const
{
    int64_t y = static_cast<int64_t>(point.y) - band.top;
    ITableData* source = model.getSource();
    if (y < 0 || !source || model.getInlineComments())
        return false;
    uint32_t offset = 0;
    uint32_t r = model.rowAtY(band.scrollTop + static_cast<uint64_t>(y), &offset, false);
    if (r >= model.rowCount() || offset < model.row(r).header)
        return false;
    const Row& row = model.row(r);
    // The check above guarantees offset is at least the header, so the unsigned subtraction cannot
    // wrap. With a header of 20 and a line height of 16, offsets 20 to 35 are the comment line.
    return offset - row.header < model.lineHeight() && !source->getComment(row.object).empty();
}

uint32_t RowMouse::rowAt(const Point& point, const RowBand& band) const
{
    uint32_t id = idAt(point, false, band);
    return id == NONE ? NONE : model.findRow(id);
}

uint32_t RowMouse::insertionAt(const Point& point, const RowBand& band) const
{
    // For a first row 20 pixels high at scroll position 0, distances 0 to 11 from the top insert
    // before it and 12 to 19 before the next row.
    int64_t y = static_cast<int64_t>(point.y) + LOWER_HALF - band.top;
    if (y < 0)
        return 0;
    return model.rowAtY(band.scrollTop + static_cast<uint64_t>(y), nullptr, false);
}

RowMouse::Start RowMouse::start(const Point& point, const RowBand& band, bool systemDrag)
{
    // Once a row drag runs, the distance no longer counts, so returning to the press point does
    // not end it.
    if (dragging())
        return ROW_DRAG;
    if (model.pressPoint.x == NO_PRESS_POINT.x || !pastDragDistance(point, model.pressPoint, band.dragDistance))
        return NOT_YET;
    if (model.anchorRow >= model.rowCount())
        return NOT_YET;
    if (systemDrag) {
        // Clearing the press point makes later moves answer NOT_YET, so one press starts one
        // system drag at most.
        model.pressPoint = NO_PRESS_POINT;
        return SYSTEM_DRAG;
    }
    model.draggedRow = model.anchorRow;
    draggedId = model.row(model.anchorRow).id;
    return ROW_DRAG;
}

bool RowMouse::track(const Point& point, const RowBand& band)
{
    uint32_t at = insertionAt(point, band);
    if (at == model.dragInsertRow)
        return false;
    model.dragInsertRow = at;
    return true;
}

uint32_t RowMouse::rowToShow() const
{
    uint32_t count = model.rowCount();
    if (count == 0)
        return NONE;
    uint32_t at = model.dragInsertRow;
    return at < count ? at : count - 1;
}

RowMove RowMouse::release()
{
    // Read before the next line clears it; the drag state is reset even when nothing moves.
    uint32_t insertAt = model.dragInsertRow;
    model.draggedRow = model.dragInsertRow = NONE;
    uint32_t dragged = model.findRow(draggedId);
    draggedId = NONE;
    if (dragged == NONE || insertAt == NONE)
        return RowMove{NONE, NONE};
    RowDrop landing = rowDropAt(model, insertAt, dragged);
    model.focusedRow = landing.focus;
    return RowMove{dragged, landing.targetId};
}

void RowMouse::cancel()
{
    model.draggedRow = model.dragInsertRow = NONE;
    draggedId = NONE;
}

uint32_t RowMouse::moveEffect(const Point& point, const RowBand& band) const
{
    if (point.y < band.top)
        return 0;
    uint32_t under = idAt(point, true, band);
    return under != NONE && model.selection().contains(under) ? 0u : static_cast<uint32_t>(MOVE_EFFECT);
}

bool RowMouse::markDrop(uint32_t effect, const Point& point, const RowBand& band)
{
    // The highlight uses the exact point, the insertion mark one 8 pixels lower, so they can name
    // different rows.
    return setMarks(effect & HIGHLIGHT_MARK ? rowAt(point, band) : NONE,
                    effect & INSERTION_MARK ? insertionAt(point, band) : NONE);
}

bool RowMouse::leave()
{
    dropScroll.reset();
    return setMarks(NONE, NONE);
}

int32_t RowMouse::autoScroll(const Point& point, const RowBand& band, uint32_t now)
{
    DragAutoScroll::Zone zone = DragAutoScroll::OUTSIDE;
    // With top 100 and bottom 400, y 100 to 129 scrolls up and 370 to 399 down. In a band too
    // short for both, up wins until the view reaches its top.
    if (point.y >= band.top && point.y < band.top + SCROLL_BAND && band.scrollTop > 0)
        zone = DragAutoScroll::UP;
    else if (point.y >= band.bottom - SCROLL_BAND && point.y < band.bottom && band.scrollTop < band.maxScrollTop)
        zone = DragAutoScroll::DOWN;
    return dropScroll.over(point, zone, now);
}

void RowMouse::focusDrop(const Point& point, const RowBand& band)
{
    uint32_t row = rowAt(point, band);
    if (row != NONE)
        model.focusedRow = row;
}

RowMove RowMouse::dropMove(const Point& point, const RowBand& band) const
{
    uint32_t count = model.rowCount();
    uint32_t anchor = model.anchorRow;
    if (anchor >= count)
        return RowMove{NONE, NONE};
    uint32_t at = insertionAt(point, band);
    return RowMove{anchor, at < count ? model.row(at).id : NONE};
}

bool RowMouse::setMarks(uint32_t highlight, uint32_t insertAt)
{
    if (highlight == model.dropRow && insertAt == model.dropInsertRow)
        return false;
    model.dropRow = highlight;
    model.dropInsertRow = insertAt;
    return true;
}
