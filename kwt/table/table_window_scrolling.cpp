// The table's view on its rows: the scroll bars, the wheel, a row brought
// into view, and the top row kept in place when rows change their heights.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/table/inline_comments.h"

using namespace table_geometry;

bool TableWindow::rowVisible(uint32_t index)
{
    if (index >= rows.rowCount())
        return false;
    uint64_t position = static_cast<uint64_t>(vertical->getPosition());
    uint64_t top = rows.rowTop(index);
    const Row& r = rows.row(index);
    // A row partly in view counts. At position 100, a row with its top at 90 is out of view when
    // 10 high, as it ends at 100, and in view when 11 high.
    return top < position + viewRows() && top + r.height + r.header > position;
}

// With auto-scroll, rows appended below a view that showed the end pull the
// view along: the row before the last is in view and the last is not.
void TableWindow::followLastRow(uint32_t view)
{
    uint32_t n = rows.rowCount();
    if (!rows.autoScroll || n < 2)
        return;
    uint64_t position = static_cast<uint64_t>(vertical->getPosition());
    // At position 0 with a view of 100 and rows 20 high, the fifth row ends the view and a sixth
    // starts at 100, so the view follows it.
    if (rowVisible(n - 2) && rows.rowTop(n - 1) >= position + view)
        showRow(rows.row(n - 1).id);
}

void TableWindow::scrollVertically(int kind, int64_t amount)
{
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    // With kind -1 the amount is a signed distance in pixels from the present position; the wheel,
    // showRow and scrollToRowTop all come through here that way.
    uint64_t to = verticalTarget(kind, amount, from, rows.lineHeight(), viewRows(), rows.totalHeight());
    if (to == from)
        return;
    // Row heights add up in 64 bits while the bar holds an int, hence the clamp.
    vertical->setPosition(clampToInt(to));
    if (isRealized()) {
        invalidate(false);
        update();
    }
}

void TableWindow::scrollHorizontally(int kind, uint32_t position)
{
    vector<uint32_t> widths;
    rows.scrollableWidths(widths);
    uint32_t from = static_cast<uint32_t>(horizontal->getPosition());
    uint32_t w = bodyWidth();
    uint32_t to = horizontalTarget(kind, position, from, widths, w, extent);
    if (to == from)
        return;
    horizontal->setPosition(static_cast<int>(to));
    if (!isRealized())
        return;
    int32_t moved = static_cast<int32_t>(from) - static_cast<int32_t>(to);
    // From half the body's width on, everything is repainted: with 600 pixels, a move of 299
    // shifts the bits and one of 300 does not.
    if (static_cast<uint32_t>(moved < 0 ? -moved : moved) >= w / 2) {
        invalidate(false);
    } else {
        // A small move scrolls the body's bits; the header band repaints.
        Rect c = getClientAreaBounds();
        Rect body(c.left + 1, c.top + static_cast<int32_t>(topOffset + headerHeight),
                  c.left + 1 + static_cast<int32_t>(w), c.bottom);
        hScroll(moved, body, 0);
        invalidate(Rect(c.left, c.top, c.right, c.top + static_cast<int32_t>(topOffset + headerHeight)), false);
        vertical->invalidate(false);
    }
    update();
}

void TableWindow::onVerticalBar(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    scrollVertically(e->getCode(), e->getValue());
}

void TableWindow::onHorizontalBar(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    int value = e->getValue();
    // A negative value becomes 0, as the cast to unsigned would turn it into a huge position.
    scrollHorizontally(e->getCode(), value > 0 ? static_cast<uint32_t>(value) : 0);
}

bool TableWindow::onMouseWheel(int, const Point&, int delta)
{
    int32_t pixels = wheel.add(delta, rows.lineHeight());
    if (pixels != 0)
        scrollVertically(-1, pixels);
    return true;
}

void TableWindow::showRow(uint32_t id)
{
    uint32_t r = rows.findRow(id);
    if (r == TableModel::NONE)
        return;
    // A pending sort may move the row, so its index is looked up again afterwards. The first
    // lookup spares the sort when the id is unknown.
    rows.sortIfPending();
    r = rows.findRow(id);
    const Row& row = rows.row(r);
    uint64_t top = rows.rowTop(r);
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    uint64_t to =
        showRowTarget(top, static_cast<uint32_t>(row.height) + row.header, from, viewRows(), rows.totalHeight());
    if (to != from)
        scrollVertically(-1, static_cast<int64_t>(to) - static_cast<int64_t>(from));
}

// The top row is remembered by id because its index and its offset may both change before
// scrollToRowTop uses it. NONE if no row lies at the position.
uint32_t TableWindow::topRowId()
{
    uint32_t r = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
    return r < rows.rowCount() ? rows.row(r).id : TableModel::NONE;
}

void TableWindow::scrollToRowTop(uint32_t id)
{
    uint32_t r = rows.findRow(id);
    if (r == TableModel::NONE)
        return;
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    scrollVertically(-1, static_cast<int64_t>(rows.rowTop(r)) - static_cast<int64_t>(from));
}

void TableWindow::setShowCategories(bool on)
{
    // Returning early also keeps the view still: scrollToRowTop aligns the row's top with the
    // view, which would shift a view that began in the middle of a row.
    if (rows.getShowCategories() == on)
        return;
    uint32_t top = topRowId();
    rows.setShowCategories(on);
    scrollToRowTop(top);
}

void TableWindow::setDetailMode(bool on)
{
    // Read before the switch, while the old heights still hold; it is used only if the mode really
    // changed.
    uint32_t top = topRowId();
    if (rows.setDetailMode(on))
        scrollToRowTop(top);
}

void TableWindow::onGlobalInlineComments(IEvent*)
{
    uint32_t top = topRowId();
    rows.globalInlineCommentsChanged(getInlineComments());
    scrollToRowTop(top);
}
