// The table widget's window: it owns the row model and places the scroll
// bars, the top pane and the link under the filter bar and the header, keeps
// the scroll ranges in step with the rows, and paints through the painter.
#include "kwt/table/table_window.h"

#include <windows.h>

#include "kwt/drag_drop/drop_target.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/menu/toolbar.h"
#include "kwt/table/inline_comments.h"
#include "kwt/table/system_column_data.h"
#include "kwt/widget/text_measure.h"

using namespace table_geometry;

namespace {

// Text is measured in device pixels, but the model keeps widths at 96 DPI and scales them itself.
// At 144 DPI, 90 pixels become 60.
uint32_t unscaledTextWidth(const string& text)
{
    return static_cast<uint32_t>(unscaleFromDPI(measureText(nullptr, text).x));
}

} // namespace

uint32_t TableWindow::scaledWidth(uint32_t width) { return static_cast<uint32_t>(scaleToDPI(static_cast<int>(width))); }

uint32_t TableWindow::unscaledWidth(uint32_t width)
{
    return static_cast<uint32_t>(unscaleFromDPI(static_cast<int>(width)));
}

void TableWindow::Host::invalidate() { table->repaint(); }

void TableWindow::Host::statusChanged() { table->updateStatus(); }

// While the empty message shows, the filter rows are told to use hard filters only.
void TableWindow::Host::emptyMessageChanged(bool shown)
{
    table->getFilterBar()->filterRows().setHardFiltersOnly(shown);
}

// Changed rows affect the scroll ranges but not the panes above the header, so the full layout()
// isn't needed.
void TableWindow::Host::relayout() { table->rangesChanged(); }

bool TableWindow::Host::lastRowVisible() { return table->rowVisible(table->model().rowCount() - 1); }

void TableWindow::Host::showLastRow()
{
    TableModel& rows = table->model();
    if (rows.rowCount() > 0)
        table->showRow(rows.row(rows.rowCount() - 1).id);
}

TableWindow::TableWindow(bool strict)
    : host(this), rows(strict, &host), headerHeight(0), topOffset(0), visibleRows(15), fixedHeight(false),
      showing(false), content(0), extent(0)
{
    // The model gets its scale, text measure and line height before the system columns' data.
    rows.setScale(scaledWidth);
    rows.setTextMeasure(unscaledTextWidth);
    measure();
    rows.setSystemColumnData(createRowNumberColumnData(rows.getSources()), createFlagsColumnData(rows.getSources()),
                             createCommentColumnData(rows.getSources(), rows.inlineCommentsFlag()));
    setTabStop(true);
    vertical = createScrollBar(true);
    horizontal = createScrollBar(false);
    verticalListener = createListener(this, &TableWindow::onVerticalBar);
    horizontalListener = createListener(this, &TableWindow::onHorizontalBar);
    vertical->addListener(verticalListener);
    horizontal->addListener(horizontalListener);
    // An empty range hides a bar; rangesChanged() shows it once there is something to scroll.
    vertical->setRange(0, 0, 0, true);
    horizontal->setRange(0, 0, 0, true);
    link = new HyperlinkLabel("Or click here to see them all.");
    // paint() shows and places the link when the painter offers it.
    link->setVisible(false);
    showAllListener = createListener(this, &TableWindow::onShowAll);
    link->setClickListener(showAllListener);
    Reference<IToolbar> filterToolbar(createToolbar(false));
    filterListener = createListener(this, &TableWindow::onFilterButton);
    filterToolbar->addTextButton(0, "Filter", filterListener);
    filterToolbar->setDefaultButton(0);
    filterBar = new FilterBar(rows, filterToolbar);
    filterBar->setVisible(false);
    add(filterBar);
    add(vertical);
    add(horizontal);
    add(link);
    menuButton = new HeaderMenuButton(createListener(this, &TableWindow::onMenuButton));
    add(menuButton);
    // Takes the shared setting as it is now; the listener below follows later changes.
    rows.startInlineComments(getInlineComments());
    inlineListener = createListener(this, &TableWindow::onGlobalInlineComments);
    if (IListener* notifier = getInlineCommentsNotifier())
        notifier->addListener(inlineListener);
}

// Repeats some steps of destroyed(), so these have to stand being run twice.
TableWindow::~TableWindow()
{
    stopScrollTimers();
    closeColumnChooser();
    rows.detach();
    setFindEdit(nullptr);
}

void TableWindow::destroyed()
{
    stopScrollTimers();
    // Ends a header or row action that the mouse has begun and that would otherwise go on without
    // its window.
    header.cancel();
    rowMouse.cancel();
    if (dropRegistered)
        unregisterDropTarget(this);
    dropRegistered = false;
    closeColumnChooser();
    rows.detach();
    // The notifier isn't owned by this table, so a listener left on it would still be called after
    // the table has gone.
    if (IListener* notifier = getInlineCommentsNotifier())
        notifier->removeListener(inlineListener);
    vertical->removeListener(verticalListener);
    horizontal->removeListener(horizontalListener);
    IWindow::destroyed();
}

void TableWindow::measure()
{
    headerHeight = static_cast<uint32_t>(getEMSize(1.3f));
    rows.setLineHeight(static_cast<uint32_t>(getEMSize(1.15f)));
}

// The ranges come last, since they depend on the new line height and column widths.
void TableWindow::dpiChanged()
{
    measure();
    rows.rescaleColumns();
    IWindow::dpiChanged();
    rangesChanged();
}

void TableWindow::showingWindow(bool shown)
{
    // Noted even while paused, so that setPaused(false) knows whether to attach.
    showing = shown;
    if (!shown) {
        rows.detach();
        return;
    }
    if (rows.paused)
        return;
    // A hidden table is detached and misses changes in its sources, so showing it takes a full
    // reload after attaching.
    rows.attach();
    rows.reload();
    if (rows.autoScroll)
        scrollVertically(7, 0);
}

// Ending a pause on a hidden table just clears the flag; showingWindow() attaches later.
void TableWindow::setPaused(bool paused)
{
    if (rows.paused == paused)
        return;
    rows.paused = paused;
    if (paused) {
        rows.detach();
    } else if (showing) {
        rows.attach();
        rows.reload();
        if (rows.autoScroll)
            scrollVertically(7, 0);
    }
}

void TableWindow::setTopPane(IWindow* pane)
{
    if (topPane)
        remove(topPane);
    topPane = pane;
    if (pane)
        add(pane);
    relayout();
}

// The width left for the columns, which depends on whether the vertical bar shows. A client width
// of 400 with a bar of 17 gives 400 - 2 - 16 = 382. A window too narrow gives 0.
uint32_t TableWindow::bodyWidth()
{
    Rect c = getClientAreaBounds();
    int32_t w = c.right - c.left - 2;
    if (vertical->isVisible())
        w -= vertical->computeSize(-1, -1).x - 1;
    return w > 0 ? static_cast<uint32_t>(w) : 0;
}

// The result is a height in pixels, compared with totalHeight(), and not a number of rows. It
// needs topOffset to be up to date.
uint32_t TableWindow::viewRows()
{
    Rect c = getClientAreaBounds();
    int32_t h = c.bottom - c.top - static_cast<int32_t>(topOffset) - 2;
    if (horizontal->isVisible())
        h -= horizontal->computeSize(-1, -1).y;
    return viewHeight(h, headerHeight, rows.lineHeight());
}

void TableWindow::rangesChanged()
{
    if (!isRealized())
        return;
    // Kept from before the loop, so that a change in either pass is noticed at the end.
    bool verticalShown = vertical->isVisible();
    bool horizontalShown = horizontal->isVisible();
    // The bars depend on each other: the vertical one narrows the body, and the horizontal one
    // lowers the view. The fixed limit of two passes keeps them from switching each other on and
    // off without end.
    for (int pass = 0; pass < 2; ++pass) {
        // The vertical bar first, the horizontal one, then the vertical one
        // again when the horizontal one came or went.
        uint32_t view = viewRows();
        content = rows.totalHeight();
        if (content > view) {
            // The range's end is inclusive and the view is the page size. Content 500 in a view of
            // 200 gives the range 0 to 499, so the furthest scroll position is 300. The total has
            // 64 bits and is clamped for the bar.
            vertical->setRange(0, clampToInt(content - 1), static_cast<int>(view), true);
        } else {
            vertical->setRange(0, 0, 0, true);
        }
        // Comes after the range is set, since scrolling to the last row needs the new range.
        followLastRow(view);
        uint32_t w = bodyWidth();
        vector<uint32_t> widths;
        rows.scrollableWidths(widths);
        extent = horizontalExtent(widths, w);
        bool hadHorizontal = horizontal->isVisible();
        if (w < extent)
            horizontal->setRange(0, static_cast<int>(extent - 1), static_cast<int>(w), true);
        else
            horizontal->setRange(0, 0, 0, true);
        // The number of pairs on a line depends on the body's width, so it is worked out anew in
        // each pass.
        if (rows.getDetailMode())
            rows.setDetailPairs(detailPairs(w, extent, rows.column(2)->scaledWidth, rows.column(3)->scaledWidth));
        if (hadHorizontal == horizontal->isVisible())
            break;
    }
    if (verticalShown != vertical->isVisible() || horizontalShown != horizontal->isVisible())
        placeChildren();
}

void TableWindow::setFlagsWidth(uint32_t flags)
{
    Column* c = rows.column(1);
    if (flags == 0) {
        c->visible = 0;
    } else {
        // The stored widths stay at 96 DPI; the scaled one is measured now.
        int scaled = flags * measureText(this, "X").x + scaleToDPI(6);
        c->scaledWidth = static_cast<uint32_t>(scaled);
        c->width = c->defaultWidth = static_cast<uint32_t>(unscaleFromDPI(scaled));
    }
    rangesChanged();
}

void TableWindow::layout()
{
    if (!isRealized())
        return;
    Rect c = getClientAreaBounds();
    // Built up from the top: a filter bar of 30 and a pane of 50 put the header at 80. It has to
    // be complete before rangesChanged(), which takes it off the view's height.
    topOffset = 0;
    if (filterBar->isVisible()) {
        int32_t h = filterBar->computeSize(c.right - c.left, -1).y;
        filterBar->setBounds(nullptr, Rect(c.left, c.top, c.right, c.top + h), 0);
        topOffset = static_cast<uint32_t>(h);
    }
    if (topPane && topPane->isVisible()) {
        int32_t h = topPane->computeSize(c.right - c.left, -1).y;
        int32_t top = c.top + static_cast<int32_t>(topOffset);
        topPane->setBounds(nullptr, Rect(c.left, top, c.right, top + h), 0);
        topOffset += static_cast<uint32_t>(h);
    }
    rangesChanged();
    // Called even if no bar came or went, because the header may have moved.
    placeChildren();
}

void TableWindow::placeChildren()
{
    Rect c = getClientAreaBounds();
    int32_t top = c.top + static_cast<int32_t>(topOffset + headerHeight);
    Point v = vertical->computeSize(-1, c.bottom - top);
    Point h = horizontal->computeSize(c.right - c.left, -1);
    // A hidden bar takes no room, and with both shown each stops short of the corner they share.
    int32_t vw = vertical->isVisible() ? v.x : 0;
    int32_t hh = horizontal->isVisible() ? h.y : 0;
    vertical->setBounds(nullptr, Rect(c.right - v.x, top, c.right, c.bottom - hh), 0);
    int32_t headerTop = c.top + static_cast<int32_t>(topOffset);
    // The button fills the header's right end above the vertical bar, and has the bar's width even
    // when that is hidden.
    menuButton->setBounds(
        nullptr, Rect(c.right - v.x, headerTop, c.right, headerTop + static_cast<int32_t>(headerHeight) + 1), 0);
    horizontal->setBounds(nullptr, Rect(c.left, c.bottom - h.y, c.right - vw, c.bottom), 0);
}

// Answers at least the size asked for, and more when the contents need it. A width of -1 asks for
// the preferred width, which adds the visible columns after the system ones.
Point TableWindow::computeSize(int width, int height)
{
    int32_t w = 20;
    for (uint32_t i = 0; i < TableModel::SYSTEM_COLUMNS; ++i) {
        if (rows.column(i)->visible)
            w += static_cast<int32_t>(rows.column(i)->scaledWidth);
    }
    if (width > w)
        w = width;
    if (width == -1) {
        for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < rows.columnCount(); ++i) {
            if (rows.column(i)->visible)
                w += static_cast<int32_t>(rows.column(i)->scaledWidth);
        }
    }
    int32_t line = static_cast<int32_t>(rows.lineHeight());
    int32_t h = 0;
    if (filterBar->isVisible()) {
        Point p = filterBar->computeSize(-1, -1);
        h += p.y;
        if (p.x > w)
            w = p.x;
    }
    if (topPane && topPane->isVisible()) {
        Point p = topPane->computeSize(-1, -1);
        h += p.y;
        if (p.x > w)
            w = p.x;
    }
    // The least height is the header, three lines and 2 pixels. The preferred one adds visibleRows
    // - 1 lines: with a header of 26, a line of 20 and 15 rows, 26 + 60 + 2 + 280 = 368, plus any
    // panes.
    h += static_cast<int32_t>(headerHeight) + 3 * line + 2;
    if (height == -1 || fixedHeight)
        h += (static_cast<int32_t>(visibleRows) - 1) * line;
    return Point(w > width ? w : width, h > height ? h : height);
}

TablePaintArea TableWindow::paintArea()
{
    TablePaintArea area;
    area.client = getClientAreaBounds();
    area.top = topOffset;
    area.header = headerHeight;
    area.scrollTop = scrollTop();
    area.scrollLeft = scrollLeft();
    // The whole client area stands in for the clip; paint() narrows it and fills in the focus.
    area.clip = area.client;
    if (vertical->isVisible())
        area.verticalBar = static_cast<uint32_t>(vertical->computeSize(-1, -1).x);
    if (horizontal->isVisible())
        area.horizontalBar = static_cast<uint32_t>(horizontal->computeSize(-1, -1).y);
    return area;
}

void TableWindow::paint(IDC* dc)
{
    RECT clip;
    if (GetClipBox(dc->getHandle(), &clip) == NULLREGION)
        return;
    TablePaintArea area = paintArea();
    area.clip = Rect(clip.left, clip.top, clip.right, clip.bottom);
    area.focused = GetFocus() == getHandle();
    // Handed over before each paint, so the painter underlays the current find text.
    painter.findText = finder.text();
    painter.paint(dc, area);
    // The empty table's texts, and the link below the message when offered.
    bool offered = false;
    Rect body(area.client.left, area.client.top + static_cast<int32_t>(topOffset + headerHeight), area.client.right,
              area.client.bottom);
    int32_t below = painter.paintEmptyText(dc, body, &offered);
    if (offered) {
        Point size = link->computeSize(-1, -1);
        // Centred in the body, one pixel below the message.
        int32_t left = body.left + (body.right - body.left - size.x) / 2;
        link->setBounds(nullptr, Rect(left, below + 1, left + size.x, below + 1 + size.y), 0);
    }
    if (link->isVisible() != offered)
        link->setVisible(offered);
    // Rows that grew while painting push the rest down: lay out and paint
    // again with the stored heights.
    if (painter.changedHeights > 0) {
        relayout();
        repaint();
    }
}

IWindow* TableWindow::getTooltipWindow(const Point& point)
{
    if (!isRealized())
        return nullptr;
    TablePaintArea area = paintArea();
    HDC handle = GetDC(getHandle());
    Reference<IDC> dc(new IDC(getHandle(), handle));
    IWindow* tip = painter.tooltipAt(dc, area, point);
    // The wrapper is let go before the handle it was made from is released.
    dc = nullptr;
    ReleaseDC(getHandle(), handle);
    return tip;
}

void TableWindow::repaintNow()
{
    if (isRealized()) {
        // Marks the window as needing paint first, since update() would otherwise find nothing to
        // draw.
        invalidate(false);
        update();
    }
}

ITable* createTable(bool strictOrdering) { return new TableWindow(strictOrdering); }
