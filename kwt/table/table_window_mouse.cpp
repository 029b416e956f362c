// The table under the mouse: presses, drags and releases go to the header's
// and the rows' mouse; the window scrolls while a column or a row is dragged
// out of view and sends the row's move.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "foundation/stream.h"
#include "kwt/drag_drop/dragging.h"
#include "kwt/gdi/cursor.h"
#include "kwt/table/table_event.h"
#include "kwt/timer/timer_manager.h"

using namespace table_geometry;

namespace {

// The cursor while rows are dragged or a column is moved, loaded once.
HCURSOR moveCursor()
{
    static Reference<ICursor> cursor;
    static bool tried = false;
    // The flag is set before the load, so a failed load is not tried again on each cursor request;
    // the arrow is used from then on.
    if (!tried) {
        tried = true;
        cursor = loadCursor(GetModuleHandleA(nullptr), 101);
    }
    return cursor ? cursor->getHandle() : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
}

// Stops a repeating timer; the handle then holds none.
void stopTimer(unsigned int& timer)
{
    if (timer != NO_TIMER)
        removeTimerByID(timer);
    timer = NO_TIMER;
}

// Starts a repeating timer unless it runs already.
void keepRepeating(unsigned int& timer, unsigned int interval, EventListener* listener)
{
    // A running timer is left alone, so steady pointer moves do not keep putting off its next
    // tick.
    if (timer == NO_TIMER)
        timer = addTimer(interval, listener, nullptr, true);
}

} // namespace

uint32_t TableWindow::idAt(const Point& point, bool lowerHalf) { return rowMouse.idAt(point, lowerHalf, rowBand()); }

bool TableWindow::inRowArea(const Point& point)
{
    return point.y >= static_cast<int32_t>(topOffset + headerHeight) && point.x >= 0 &&
           point.x < static_cast<int32_t>(bodyWidth());
}

uint32_t TableWindow::rowAt(const Point& point) { return rowMouse.rowAt(point, rowBand()); }

// Wider than inRowArea: it takes in the header and the space above it, and ends above the
// horizontal bar while that is visible.
bool TableWindow::inBody(const Point& point)
{
    Rect c = getClientAreaBounds();
    int32_t bottom = c.bottom - (horizontal->isVisible() ? horizontal->computeSize(-1, -1).y : 0);
    return point.x >= 0 && point.x < static_cast<int32_t>(bodyWidth()) && point.y >= 0 && point.y < bottom;
}

// Built afresh for each call, because it carries the scroll position and widths of this moment.
// After a scroll or a relayout, callers must ask for a new one.
HeaderBand TableWindow::headerBand()
{
    Rect c = getClientAreaBounds();
    HeaderBand band;
    band.top = static_cast<int32_t>(topOffset);
    band.height = static_cast<int32_t>(headerHeight);
    band.bodyWidth = static_cast<int32_t>(bodyWidth());
    band.windowWidth = c.right - c.left;
    band.scrollLeft = scrollLeft();
    band.dragDistance = Point(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    return band;
}

RowBand TableWindow::rowBand()
{
    Rect c = getClientAreaBounds();
    RowBand band;
    band.top = static_cast<int32_t>(topOffset + headerHeight);
    // Must stay the same bottom edge as in inBody, so that a press accepted there and the rows'
    // own hit test agree on where the rows end.
    band.bottom = c.bottom - (horizontal->isVisible() ? horizontal->computeSize(-1, -1).y : 0);
    band.scrollTop = static_cast<uint64_t>(vertical->getPosition());
    band.maxScrollTop = maxPosition(rows.totalHeight(), viewRows());
    band.dragDistance = Point(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    return band;
}

// The effect is a set of bits. A relayout runs even before the window is realized and comes ahead
// of the painting, which then shows the new ranges; callers add REPAINT to force painting when the
// header reports no change.
void TableWindow::applyHeader(uint32_t effect)
{
    if (effect & HeaderMouse::RELAYOUT)
        rangesChanged();
    if (effect != HeaderMouse::UNCHANGED && isRealized()) {
        invalidate(false);
        update();
    }
}

void TableWindow::logColumnWidths()
{
    for (uint32_t i = 0; i < rows.columnCount(); ++i)
        logStream << rows.column(i)->name << "=" << rows.column(i)->width << endl;
}

bool TableWindow::onLButtonDown(int keys, const Point& point)
{
    requestFocus();
    if (!inBody(point))
        return true;
    clearFind();
    // A press that came without the release of the last one ends it first.
    stopScrollTimers();
    header.cancel();
    rowMouse.cancel();
    press = NO_PRESS;
    // Marks that a press happened; onLButtonUp reads it and puts NO_PRESS_POINT back.
    rows.pressPoint = point;
    bool shift = (keys & MK_SHIFT) != 0;
    bool ctrl = (keys & MK_CONTROL) != 0;
    if (shift && ctrl)
        logColumnWidths();
    int32_t headerTop = static_cast<int32_t>(topOffset);
    // Above the header the press keeps its kind NO_PRESS and takes no capture, so neither a drag
    // nor an activation can follow from it.
    if (point.y < headerTop)
        return true;
    if (point.y < headerTop + static_cast<int32_t>(headerHeight)) {
        press = HEADER_PRESS;
        applyHeader(header.press(point, headerBand()));
    } else {
        press = ROW_PRESS;
        selection.press(rowAt(point), shift, ctrl, rowMouse.onCommentLine(point, rowBand()));
        repaint();
    }
    // The capture keeps moves and the release coming when the pointer leaves the window, and
    // onMouseMove demands it before it moves a column or drags a row.
    captureCursor();
    return true;
}

bool TableWindow::onMouseMove(int keys, const Point& point)
{
    bool held = (keys & MK_LBUTTON) != 0;
    // Stored ahead of all the branches, because the scroll timers repeat their step with this
    // point while the pointer rests.
    lastDragPoint = point;
    if (held && header.resizing()) {
        applyHeader(header.drag(point, headerBand()));
        return true;
    }
    if (held && press == HEADER_PRESS && header.active() && hasCapturedCursor()) {
        applyHeader(header.drag(point, headerBand()));
        if (header.moving())
            columnScrollStep(false);
        return true;
    }
    // A row drag needs a use for it, either strict ordering or copy hooks, and an anchor row that
    // still exists, since rows may have gone since the press.
    if (held && press == ROW_PRESS && (rows.isStrictOrdering() || copyHooks) && hasCapturedCursor() &&
        rows.anchorRow < rows.rowCount()) {
        rowDragMove(point);
        return true;
    }
    return false;
}

// One column's scroll towards a moving column's insertion point, then again
// every 400 ms while it is out of view; a move of the pointer scrolls again
// only 16 pixels away from where the last scroll was.
void TableWindow::columnScrollStep(bool fromTimer)
{
    HeaderBand band = headerBand();
    int32_t direction = header.scrollTowardsInsertion(band);
    if (direction == 0) {
        stopTimer(columnScrollTimer);
        return;
    }
    // If the last scroll was at x = 300 and the timer runs, a move to 310 waits for the next tick,
    // while a move to 316 scrolls at once.
    int32_t moved = lastDragPoint.x - lastColumnScrollX;
    if (!fromTimer && columnScrollTimer != NO_TIMER && moved < 16 && moved > -16)
        return;
    uint32_t before = scrollLeft();
    scrollHorizontally(direction < 0 ? 0 : 1, 0);
    // scrollHorizontally reports nothing, so an unchanged offset is the sign that the end was
    // reached; without this test the timer would go on ticking to no effect.
    if (scrollLeft() == before) {
        stopTimer(columnScrollTimer);
        return;
    }
    lastColumnScrollX = lastDragPoint.x;
    // The pointer may not have moved, but the columns under it have, so the move is tracked again
    // with a band read after the scroll.
    applyHeader(header.track(lastDragPoint, headerBand()) | HeaderMouse::REPAINT);
    if (!columnScrollListener)
        columnScrollListener = createListener(this, &TableWindow::onColumnScrollTimer);
    keepRepeating(columnScrollTimer, 400, columnScrollListener.get());
}

void TableWindow::onColumnScrollTimer(IEvent*)
{
    // A tick can find the move already over, for instance after header.cancel(); it then stops the
    // timers itself.
    if (header.moving())
        columnScrollStep(true);
    else
        stopScrollTimers();
}

void TableWindow::rowDragMove(const Point& point)
{
    switch (rowMouse.start(point, rowBand(), copyHooks.get() != nullptr)) {
    case RowMouse::NOT_YET: return;
    case RowMouse::SYSTEM_DRAG: {
        // The drag runs its own loop until the button is released; the
        // release never reaches the table. The image is grabbed where the
        // pointer is now, so it starts over the rows themselves.
        releaseCursor();
        // With the press cleared, later moves cannot start a second drag until the button goes
        // down again.
        press = NO_PRESS;
        // Other code runs inside the drag's loop and may let go of the table or replace its hooks,
        // so both are held until doDragging returns.
        Reference<ITable> keep(this);
        Reference<ICopyHooks> hooks(copyHooks);
        doDragging(this, hooks, point);
        return;
    }
    case RowMouse::ROW_DRAG: rowDragStep(point); return;
    }
}

// Tracks where the dragged row would go and brings that row into view;
// while that scrolls, the step repeats every 200 ms with the last point.
void TableWindow::rowDragStep(const Point& point)
{
    if (rowMouse.track(point, rowBand()))
        repaint();
    // As with columns, the offset before and after showRow tells whether anything scrolled. An
    // unchanged offset means there is nothing further to bring into view, and the timer stops.
    uint32_t before = scrollTop();
    uint32_t shown = rowMouse.rowToShow();
    if (shown != RowMouse::NONE)
        showRow(rows.row(shown).id);
    if (scrollTop() == before) {
        stopTimer(rowScrollTimer);
        return;
    }
    // The same point now lies over another row.
    rowMouse.track(point, rowBand());
    repaint();
    if (!rowScrollListener)
        rowScrollListener = createListener(this, &TableWindow::onRowScrollTimer);
    keepRepeating(rowScrollTimer, 200, rowScrollListener.get());
}

void TableWindow::onRowScrollTimer(IEvent*)
{
    if (rowMouse.dragging())
        rowDragStep(lastDragPoint);
    else
        stopScrollTimers();
}

void TableWindow::stopScrollTimers()
{
    stopTimer(columnScrollTimer);
    stopTimer(rowScrollTimer);
}

void TableWindow::finishRowDrag(const Point& point)
{
    // The drag ends here even when no listener is set or no row was moved. The rows are not
    // reordered by this method: the listener gets the moved row's object and the target id, and
    // acts on them.
    RowMove move = rowMouse.release();
    if (move.row == RowMouse::NONE || !moveListener)
        return;
    // A local reference keeps the listener alive through its own call, even if it replaces
    // moveListener.
    Reference<EventListener> listener(moveListener);
    Reference<TableEvent> event(
        new TableEvent(this, rows.row(move.row).object, dataColumnAt(point.x), move.targetId, 0));
    listener->onEvent(event.get());
}

bool TableWindow::onLButtonUp(int, const Point& point)
{
    // The press is copied and cleared first, so that listeners called further down find the table
    // already at rest.
    Press was = press;
    press = NO_PRESS;
    // A double click sets neither the press nor its point, so the release that follows it does not
    // activate the row once more.
    bool pressed = rows.pressPoint.x != NO_PRESS_POINT.x;
    rows.pressPoint = NO_PRESS_POINT;
    stopScrollTimers();
    releaseCursor();
    if (header.active()) {
        applyHeader(header.release(point, headerBand()) | HeaderMouse::REPAINT);
        return true;
    }
    // A finished drag sends the move in place of an activation; selection.release() is asked only
    // after a row press that did not become a drag.
    if (rowMouse.dragging()) {
        finishRowDrag(point);
    } else if (pressed && was == ROW_PRESS && selection.release() && activateOnSelect) {
        activate(rows.anchorRow, dataColumnAt(point.x), 0);
    }
    if (isRealized()) {
        invalidate(false);
        update();
    }
    return true;
}

bool TableWindow::onLButtonDblClick(int, const Point& point)
{
    HeaderBand band = headerBand();
    if (band.contains(point)) {
        applyHeader(header.doubleClick(point, band));
        return true;
    }
    if (!inRowArea(point))
        return true;
    uint32_t row = rowAt(point);
    // The flag 1 tells a double click from the activation on release, which passes 0.
    if (row != TableModel::NONE)
        activate(row, dataColumnAt(point.x), 1, rowMouse.onCommentLine(point, rowBand()));
    return true;
}

HCURSOR TableWindow::getCursor(const Point& point)
{
    if (rowMouse.dragging() || header.moving())
        return moveCursor();
    HeaderBand band = headerBand();
    // While resizing, the cursor stays even when the pointer has left the header; otherwise it
    // needs a column edge under the pointer.
    if (header.resizing() || (band.contains(point) && header.edgeAt(point.x, band) != HeaderMouse::NONE))
        return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE));
    return IWindow::getCursor(point);
}

uint32_t TableWindow::dataColumnAt(int32_t x)
{
    if (rows.getDetailMode())
        return TableEvent::NONE;
    // Column edges are laid out from the scroll position. At position 30, visible columns 100 and
    // 80 wide span -30 to 70 and 70 to 150, so x = 70 belongs to the second.
    int64_t left = -static_cast<int64_t>(horizontal->getPosition());
    Column* comment = rows.commentColumn();
    for (uint32_t i = 0; i < rows.columnCount(); ++i) {
        Column* c = rows.column(i);
        // A skipped column does not advance the left edge, so the next one shown starts where the
        // last one shown ended.
        if (!c->visible || (c == comment && !rows.getInlineComments()))
            continue;
        int64_t right = left + c->scaledWidth;
        // Callers count data columns only, so the system columns at the front are subtracted, and
        // a hit on one of those answers NONE.
        if (x >= left && x < right)
            return i >= TableModel::SYSTEM_COLUMNS ? i - TableModel::SYSTEM_COLUMNS : TableEvent::NONE;
        left = right;
    }
    return TableEvent::NONE;
}
