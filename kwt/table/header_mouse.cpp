/*
 * Turns presses, moves and releases over the header into column resizes, column moves and clicks.
 * A press starts either a resize or a pressed cell; drag resizes, or turns the pressed cell into a
 * move once the pointer has gone far enough; release finishes and cancel drops everything. The
 * state lives in the table model as column indices, NONE when idle, and this code sets at most one
 * of resize, press and move at a time. Hit tests lay the cells out anew from the model and the
 * band, so no positions are kept between calls.
 */
#include "kwt/table/header_mouse.h"

#include "kwt/table/drag_distance.h"

namespace {

enum : uint32_t { FLAGS = 1, NAMES = 2, VALUES = 3 };
// Window coordinates stay far inside this; differences of two never wrap.
enum : int32_t { LIMIT = 0x3FFFFFFF };

int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

} // namespace

// Adds up the widths in 64 bits, starting left of the window by the scrolled distance. Scrolled by
// 100, columns 40 and 80 wide start at -100 and -60.
void HeaderMouse::cells(const HeaderBand& band, vector<column_drag::Span>& out) const
{
    out.clear();
    bool detail = model.getDetailMode();
    int64_t x = -static_cast<int64_t>(band.scrollLeft);
    for (uint32_t i = 0; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        if (!c->visible || (detail && i >= TableModel::SYSTEM_COLUMNS))
            continue;
        // Columns far outside any window keep their order at the limits.
        int64_t limit = LIMIT;
        int32_t left = static_cast<int32_t>(x > limit ? limit : x < -limit ? -limit : x);
        out.add(column_drag::Span{i, left, c->scaledWidth});
        x += c->scaledWidth;
    }
}

// A later match replaces an earlier one. With edges at 100 and 102, x = 101 is near both and gives
// the second column, so a column dragged down to a sliver can be widened again.
uint32_t HeaderMouse::edgeAt(int32_t x, const HeaderBand& band) const
{
    vector<column_drag::Span> spans;
    cells(band, spans);
    uint32_t found = NONE;
    for (uint32_t i = 0; i < spans.size(); ++i) {
        int64_t edge = static_cast<int64_t>(spans[i].left) + spans[i].width;
        if (x >= edge - 3 && x <= edge + 2)
            found = spans[i].index;
    }
    return found;
}

uint32_t HeaderMouse::columnAt(int32_t x, const HeaderBand& band) const
{
    vector<column_drag::Span> spans;
    cells(band, spans);
    for (uint32_t i = 0; i < spans.size(); ++i) {
        if (x >= spans[i].left && static_cast<int64_t>(x) < static_cast<int64_t>(spans[i].left) + spans[i].width)
            return spans[i].index;
    }
    return NONE;
}

// Edges are tried before cells, because the zone around an edge overlaps the cells on both sides.
// The first step drops any state left by a press whose release never arrived.
uint32_t HeaderMouse::press(const Point& point, const HeaderBand& band)
{
    cancel();
    pressedAt = point;
    uint32_t edge = edgeAt(point.x, band);
    if (edge != NONE) {
        model.resizingColumn = edge;
        model.resizeStartX = point.x;
        return UNCHANGED;
    }
    uint32_t column = columnAt(point.x, band);
    if (column == NONE || column == FLAGS || column == NAMES || column == VALUES)
        return UNCHANGED;
    // Only columns with data sort; the row numbers' cell switches the order.
    if (column >= TableModel::SYSTEM_COLUMNS && !model.column(column)->data)
        return UNCHANGED;
    model.pressedHeader = column;
    return REPAINT;
}

uint32_t HeaderMouse::drag(const Point& point, const HeaderBand& band)
{
    if (resizing()) {
        uint32_t index = model.resizingColumn;
        // The column count may have shrunk since the press.
        if (index >= model.columnCount())
            return UNCHANGED;
        vector<column_drag::Span> spans;
        cells(band, spans);
        int32_t left = 0;
        for (uint32_t i = 0; i < spans.size(); ++i) {
            if (spans[i].index == index)
                left = spans[i].left;
        }
        Column* c = model.column(index);
        int32_t dx = clamp(point.x, -LIMIT, LIMIT) - clamp(model.resizeStartX, -LIMIT, LIMIT);
        uint32_t width = column_drag::resizedWidth(c->scaledWidth, dx, band.bodyWidth, left);
        // The start follows the pointer, so each call adds only its own step: moving from 200 to
        // 207 and then 210 gives dx 7 and then 3.
        model.resizeStartX = point.x;
        if (width == c->scaledWidth)
            return UNCHANGED;
        c->scaledWidth = width;
        c->width = unscale(width);
        return RELAYOUT;
    }
    if (model.pressedHeader == NONE && !moving())
        return UNCHANGED;
    if (!moving()) {
        if (!pastDragDistance(point, pressedAt, band.dragDistance))
            return UNCHANGED;
        // The row numbers' cell stays a press: system columns never move.
        if (model.pressedHeader < TableModel::SYSTEM_COLUMNS)
            return UNCHANGED;
        model.movingColumn = model.pressedHeader;
        model.pressedHeader = NONE;
        // With no insertion point yet, track finds the first real one to be a change. REPAINT is
        // added in any case, as the cell must stop looking pressed.
        model.columnInsertAt = NONE;
        return track(point, band) | REPAINT;
    }
    return track(point, band);
}

uint32_t HeaderMouse::track(const Point& point, const HeaderBand& band)
{
    if (!moving())
        return UNCHANGED;
    vector<column_drag::Span> spans;
    cells(band, spans);
    // A pointer dragged outside still gives an insertion point, the one at the nearer window
    // border. A window without width yields 0.
    int32_t x = clamp(point.x, 0, band.windowWidth > 0 ? band.windowWidth - 1 : 0);
    uint32_t at = column_drag::insertIndex(x, spans, model.columnCount());
    if (at == model.columnInsertAt)
        return UNCHANGED;
    model.columnInsertAt = at;
    return REPAINT;
}

// Judges by the first shown column at or after the insertion point, so hidden columns are passed
// over. In a body 300 wide, a column from 250 to 350 answers 1, one starting at -20 answers -1,
// and one from 0 to 400 answers 0.
int32_t HeaderMouse::scrollTowardsInsertion(const HeaderBand& band) const
{
    uint32_t at = model.columnInsertAt;
    if (!moving() || at == NONE)
        return 0;
    vector<column_drag::Span> spans;
    cells(band, spans);
    if (spans.empty())
        return 0;
    for (uint32_t i = 0; i < spans.size(); ++i) {
        if (spans[i].index < at)
            continue;
        int64_t left = spans[i].left;
        int64_t right = left + spans[i].width;
        if (left < 0)
            return -1;
        // A column wider than the view is shown from its left edge.
        return right > band.bodyWidth && left > 0 ? 1 : 0;
    }
    // At the end: after the last column.
    const column_drag::Span& last = spans.back();
    return static_cast<int64_t>(last.left) + last.width > band.bodyWidth ? 1 : 0;
}

// The state is cleared before the model is called, so whatever the model triggers finds the header
// idle. A resize needs no further work, since drag has already stored each width.
uint32_t HeaderMouse::release(const Point& point, const HeaderBand& band)
{
    if (resizing()) {
        model.resizingColumn = NONE;
        return UNCHANGED;
    }
    if (moving()) {
        uint32_t from = model.movingColumn;
        uint32_t to = model.columnInsertAt;
        model.movingColumn = NONE;
        model.columnInsertAt = NONE;
        // In front of itself or of its right neighbour it stays where it is,
        // and its neighbours keep their places in the saved order.
        if (from >= TableModel::SYSTEM_COLUMNS && from < model.columnCount() && to <= model.columnCount() &&
            to != from && to != from + 1) {
            model.moveColumn(from, to);
            return RELAYOUT | REPAINT;
        }
        return REPAINT;
    }
    uint32_t pressed = model.pressedHeader;
    if (pressed == NONE)
        return UNCHANGED;
    model.pressedHeader = NONE;
    // Leaving the cell before letting go withdraws the click; only the pressed look is then
    // repainted.
    if (band.contains(point) && columnAt(point.x, band) == pressed) {
        model.headerClick(pressed);
        return RELAYOUT | REPAINT;
    }
    return REPAINT;
}

uint32_t HeaderMouse::doubleClick(const Point& point, const HeaderBand& band)
{
    uint32_t column = band.contains(point) ? columnAt(point.x, band) : NONE;
    if (column == NONE)
        return UNCHANGED;
    // Only the primary sort column's cell turns; the model checks that.
    model.headerDoubleClick(column);
    return REPAINT;
}

void HeaderMouse::cancel()
{
    model.resizingColumn = NONE;
    model.pressedHeader = NONE;
    model.movingColumn = NONE;
    model.columnInsertAt = NONE;
}
