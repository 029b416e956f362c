// The table widget's window: it owns the row model and places the scroll
// bars, the top pane and the link under the filter bar and the header, keeps
// the scroll ranges in step with the rows and scrolls. What it shows of the
// rows is drawn by the painting side through model().
#include "kwt/table/itable.h"

#include <windows.h>

#include "foundation/stream.h"
#include "kwt/clipboard/clipboard.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/clipboard/window_handles.h"
#include "kwt/drag_drop/drag_context.h"
#include "kwt/drag_drop/dragging.h"
#include "kwt/drag_drop/drop_target.h"
#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/cursor.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/model/empty_event.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/menu.h"
#include "kwt/menu/toolbar.h"
#include "kwt/table/column_chooser.h"
#include "kwt/table/drag_auto_scroll.h"
#include "kwt/table/filter_bar.h"
#include "kwt/table/header_menu_button.h"
#include "kwt/table/header_mouse.h"
#include "kwt/table/row_drag.h"
#include "kwt/table/table_ticks.h"
#include "kwt/table/system_column_data.h"
#include "kwt/table/inline_comments.h"
#include "kwt/table/table_geometry.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/table/row_count_text.h"
#include "kwt/table/table_event.h"
#include "kwt/table/table_find.h"
#include "kwt/table/table_key_bindings.h"
#include "kwt/table/table_menu.h"
#include "kwt/table/table_menu_hooks.h"
#include "kwt/table/table_popup_menu.h"
#include "kwt/table/table_painter.h"
#include "kwt/table/table_selection.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/tooltip.h"
#include "kwt/widget/tooltip_tracker.h"
#include "kwt/winmgr/window_manager.h"

namespace {

using namespace table_geometry;

// The constructor hands this to the model through rows.setScale(). Stored column widths are in 96
// DPI units and the painted ones in device pixels, so at 144 DPI a stored width of 100 becomes
// 150.
uint32_t scaledWidth(uint32_t width) { return static_cast<uint32_t>(scaleToDPI(static_cast<int>(width))); }

// The way back from device pixels to stored units. The header's mouse side gets it at
// construction, because pointer positions arrive in device pixels while Column::width is kept
// unscaled.
uint32_t unscaledWidth(uint32_t width) { return static_cast<uint32_t>(unscaleFromDPI(static_cast<int>(width))); }

// The cursor while rows are dragged or a column is moved, loaded once.
HCURSOR moveCursor()
{
    static Reference<ICursor> cursor;
    static bool tried = false;
    // The flag, not the reference, decides whether to load, so a failed load is not repeated at
    // each mouse move; the system arrow then serves for the rest of the run.
    if (!tried) {
        tried = true;
        cursor = loadCursor(GetModuleHandleA(nullptr), 101);
    }
    return cursor ? cursor->getHandle() : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
}

// Stands for "no press" in rows.pressPoint. Tests compare x alone, which is enough because
// INT32_MIN is not a coordinate the pointer reaches.
const Point NO_POINT(static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u));

// Whether the pointer left the system's drag distance around the press.
bool pastDragDistance(const Point& point, const Point& press)
{
    // The difference is taken in 64 bits because two 32-bit coordinates can lie further apart than
    // an int32_t holds. The comparison below is strict: with a drag distance of 4, a move of 4
    // pixels is still a click and a move of 5 is a drag.
    int64_t dx = static_cast<int64_t>(point.x) - press.x;
    int64_t dy = static_cast<int64_t>(point.y) - press.y;
    int64_t cx = GetSystemMetrics(SM_CXDRAG);
    int64_t cy = GetSystemMetrics(SM_CYDRAG);
    return dx > cx || -dx > cx || dy > cy || -dy > cy;
}

// Measures without a window and returns 96 DPI units, so that the model can compare the result
// with its stored widths directly.
uint32_t unscaledTextWidth(const string& text)
{
    return static_cast<uint32_t>(unscaleFromDPI(measureText(nullptr, text).x));
}

// Row heights add up in 64 bits but the scroll bar takes an int. A total of 3,000,000,000 pixels
// is handed on as 2,147,483,647 instead of wrapping to a negative position.
int32_t clampToInt(uint64_t value) { return value > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(value); }

class Table;

// The model's calls back into the window.
class TableHost : public ITableHost {
public:
    // The pointer is raw because the host is a member of the very table it points to and ends with
    // it; a counted reference here would keep the table alive through itself.
    explicit TableHost(Table* table) : table(table) {}
    void invalidate() override;
    void relayout() override;
    // Nothing to do here: selection listeners and the status text are served by
    // Table::selectionNotified(), which TableSelection reaches through ISelectionOwner.
    void selectionChanged() override {}
    void statusChanged() override;
    void emptyMessageChanged(bool shown) override;
    bool lastRowVisible() override;
    void showLastRow() override;

private:
    Table* table;
};

// Mouse, keyboard and source changes go into the model, the model answers through TableHost, and
// rangesChanged() then brings the scroll bars in line. The scroll position has no field of its
// own: the two scroll bars hold it, and scrollTop() and scrollLeft() read it from there. The table
// is also its own drop target, passing drops on to the owner's paste hooks or turning them into
// row moves.
class Table : public ITable, private ISelectionOwner, public IPasteHooks {
public:
    explicit Table(bool strict);
    ~Table() override;

    void* cast(unsigned int id) override
    {
        if (id == ITable::TYPE_ID)
            return static_cast<ITable*>(this);
        return IWindow::cast(id);
    }

    void realize(IWindow* parent) override
    {
        createCanvas(parent, WS_CHILD | WS_CLIPCHILDREN, 0, true, nullptr);
        // Registering a drop target needs the window, so hooks or a move listener set earlier take
        // effect here. destroyed() clears dropRegistered, which lets a table that is realized
        // again register again.
        if (moveListener || pasteHooks)
            registerDrop();
    }
    void destroyed() override;
    void paint(IDC* dc) override;
    IWindow* getTooltipWindow(const Point& point) override;
    void showingWindow(bool shown) override;
    bool onMouseWheel(int keys, const Point& point, int delta) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;

    void setSource(IBase* source) override { rows.setSource(source); }
    void addSource(IBase* source) override { rows.addSource(source); }
    ITableData* getSource() override { return rows.getSource(); }
    void setTopPane(IWindow* pane) override;
    void setFilterBarVisible(bool visible) override;
    bool isFilterBarVisible() override { return filterBar->isVisible(); }
    // Asking is not free of effects: with the bar visible, applyIfPending() runs as part of the
    // answer. A hidden bar answers false without touching its filter rows.
    bool isFilterActive() override { return filterBar->isVisible() && filterBar->filterRows().applyIfPending(); }
    FilterBar* getFilterBar() { return filterBar; }
    void setTreeMode(bool on) override { rows.setTreeMode(on); }
    void setStrictOrdering(bool on) override { rows.setStrictOrdering(on); }
    void showFlags(bool on) override { rows.showFlags(on); }
    void setShowCategories(bool on) override;
    bool getShowCategories() override { return rows.getShowCategories(); }
    void setDetailMode(bool on) override;
    bool getDetailMode() override { return rows.getDetailMode(); }
    void enableComments(bool on) override { rows.enableComments(on); }
    void setDetailModeAllowed(bool allowed) override { rows.setDetailModeAllowed(allowed); }
    void setSortOrder(const vector<uint32_t>& codes) override { rows.setSortOrder(codes); }
    void getSortOrder(vector<uint32_t>& codes) override { rows.getSortOrder(codes); }
    void setRowFilter(RowFilter filter, uintptr_t first, uintptr_t second) override
    {
        rows.setRowFilter(filter, first, second);
    }
    void reload() override { rows.reload(); }
    void saveLayout(IMessage* settings, uint32_t depth) override
    {
        rows.saveLayout(settings);
        filterBar->filterRows().saveFilters(settings, depth);
    }
    void restoreLayout(IMessage* settings) override;
    void setPaused(bool paused) override;
    void addColumn(IColumnData* data, const string& name, uint32_t width, const string& title, bool visible,
                   FilterFactory* filter, bool pinned) override
    {
        rows.addColumn(data, name, width, title, visible, filter, pinned);
    }
    void addFilterColumn(const string& name, FilterFactory* filter) override { rows.addFilterColumn(name, filter); }
    void setColumnVisible(uint32_t dataIndex, bool visible) override { rows.setColumnVisible(dataIndex, visible); }
    void setColumnVisibleByName(const string& name, bool visible) override
    {
        rows.setColumnVisibleByName(name, visible);
    }
    void showRow(uint32_t id) override;
    void setAutoScroll(bool on) override { rows.autoScroll = on; }
    // Both values are read in computeSize() alone and nothing is laid out here. With fixed set,
    // the row count is added even when the caller asks for a definite height.
    void setVisibleRows(uint32_t count, bool fixed) override
    {
        visibleRows = count;
        fixedHeight = fixed;
    }
    bool hasHardFilterColumns() override { return rows.hasHardFilterColumns(); }
    bool hasSelection() override { return !rows.selection().empty(); }
    uint32_t getSelection(vector<uint32_t>& ids) override { return copyIds(rows.selection(), ids); }
    bool hasMarked() override { return !rows.markedIds().empty(); }
    uint32_t getMarked(vector<uint32_t>& ids) override { return copyIds(rows.markedIds(), ids); }
    uint32_t idAt(const Point& point, bool lowerHalf) override;
    // Unlike getSelection(), which copies the selection set in the set's own order, this walks the
    // rows and so returns ids in the order shown, leaving out selected ids that have no row at the
    // moment.
    uint32_t getSelectedIds(vector<uint32_t>& ids) override;
    void setSingleSelection(bool on) override { selection.setSingleSelection(on); }
    void selectAll() override;
    void addSelectionListener(EventListener* listener) override { selectionListeners.add(listener); }
    void removeSelectionListener(EventListener* listener) override;
    void setStatusText(IStatusText* text) override
    {
        statusText = text;
        updateStatus();
    }
    void updateStatus();
    void setFindEdit(ITextEdit* edit) override;
    void setActivateListener(EventListener* listener, bool alsoOnSelect) override
    {
        activateListener = listener;
        activateOnSelect = alsoOnSelect;
    }
    void removeActivateListener() override { activateListener = nullptr; }
    void setMenuHooks(ITableMenuHooks* hooks) override { menuHooks = hooks; }
    // The first argument is a row id, not an index: it goes straight to findRow(). NONE opens the
    // menu without an object.
    void openMenu(uint32_t row, const Point& point) override;
    void addKeyBinding(uint32_t key, EventListener* listener, uint32_t command) override
    {
        keyBindings.add(key, listener, command);
    }
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onChar(char c, int flags) override;
    unsigned int getDialogCode(MSG* msg) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onRButtonUp(int keys, const Point& point) override;
    bool onKeyDown(int key, int flags) override;
    bool onMouseMove(int keys, const Point& point) override;
    HCURSOR getCursor(const Point& point) override;
    bool createDragImage(IDragContext* context, const Point& point) override;

    void setMoveListener(EventListener* listener) override;
    void removeMoveListener(EventListener* listener) override;
    void setCopyHooks(ICopyHooks* hooks) override { copyHooks = hooks; }
    void setPasteHooks(IPasteHooks* hooks) override;
    bool copy() override { return copyHooks && copyToClipboard(this, copyHooks); }
    bool paste() override { return pasteHooks && pasteFromClipboard(this, pasteHooks); }
    unsigned int dragOver(IDataObject* data, unsigned int keys, const Point& point) override;
    unsigned int drop(IDataObject* data, unsigned int keys, const Point& point) override;
    void dragLeave() override { leaveDrag(nullptr); }

    // The drop target's calls, as the table's own paste hooks.
    unsigned int canPaste(IBase*, IDataObject* data, const Point& where) override { return dragOver(data, 0, where); }
    // drop() answers with a drop effect, and any effect but zero counts as pasted.
    bool paste(IBase*, IDataObject* data, const Point& where) override { return drop(data, 0, where) != 0; }
    void dragLeft(IBase*, IDataObject* data) override { leaveDrag(data); }

    TableModel& model() override { return rows; }
    // The bar's position is an int and not negative, as clampToInt() and the ranges starting at 0
    // keep it, so the cast loses nothing.
    uint32_t scrollTop() override { return static_cast<uint32_t>(vertical->getPosition()); }
    uint32_t scrollLeft() override { return static_cast<uint32_t>(horizontal->getPosition()); }
    void scrollVertically(int kind, int64_t amount) override;
    void scrollHorizontally(int kind, uint32_t position) override;

    void rangesChanged();
    // Whether any of the row lies in the view.
    bool rowVisible(uint32_t index);
    void setFlagsWidth(uint32_t flags) override;
    void repaint()
    {
        if (isRealized())
            invalidate(false);
    }

private:
    static uint32_t copyIds(const U32Set& set, vector<uint32_t>& ids);
    void onVerticalBar(IEvent* event);
    void onHorizontalBar(IEvent* event);
    void onGlobalInlineComments(IEvent* event);
    void onShowAll(IEvent* event);
    void onFilterButton(IEvent* event);
    void placeChildren();
    // Where the painter draws now: geometry, scroll positions and bars;
    // also what the mouse side draws its markers with between paints.
    TablePaintArea paintArea();
    void followLastRow(uint32_t view);
    void measure();
    uint32_t bodyWidth();
    uint32_t viewRows();
    uint32_t topRowId();
    void scrollToRowTop(uint32_t id);
    void selectionNotified() override;
    void onFindChanged(IEvent* event);
    // The data column under window x (outside detail mode), NONE elsewhere.
    uint32_t dataColumnAt(int32_t x);
    void activate(uint32_t row, uint32_t column, uint8_t flag);
    void onFindFocus(IEvent* event);
    void findText(bool next);
    void clearFind();
    bool findHasFocus();
    // The header band's place and the system's drag distance, for the
    // header's mouse.
    HeaderBand headerBand();
    void applyHeader(uint32_t effect);
    bool inBody(const Point& point);
    void logColumnWidths();
    void columnScrollStep(bool fromTimer);
    void onColumnScrollTimer(IEvent* event);
    void rowDragMove(const Point& point);
    void rowDragStep(const Point& point);
    void onRowScrollTimer(IEvent* event);
    void finishRowDrag(const Point& point);
    void stopScrollTimers();
    // The row a drag at the point goes before: the row under the point moved
    // 8 pixels down (a category strip counts as its row's), the row count
    // below the last row, 0 above the rows.
    uint32_t insertionRowAt(const Point& point);
    void dropAutoScroll(const Point& point);
    void setDropMarks(uint32_t highlight, uint32_t insertAt);
    void leaveDrag(IDataObject* data);
    void registerDrop();
    void onMenuButton(IEvent* event);
    void openColumnChooser();
    void onChooserDestroyed(IEvent* event);
    void closeColumnChooser();
    // The row index under a point in the row area, NONE elsewhere.
    uint32_t rowAt(const Point& point);
    bool inRowArea(const Point& point);

    // Declared before rows on purpose: members are built in this order and torn down in reverse,
    // so the host whose address the model receives exists for the model's whole life. The painter,
    // selection, finder and header below take the model by reference and must stay after it.
    TableHost host;
    TableModel rows;
    TablePainter painter{rows};
    Reference<ScrollBar> vertical;
    Reference<ScrollBar> horizontal;
    Reference<HyperlinkLabel> link;
    Reference<IWindow> topPane;
    Reference<FilterBar> filterBar;
    Reference<EventListener> filterListener;
    Reference<EventListener> verticalListener;
    Reference<EventListener> horizontalListener;
    Reference<EventListener> inlineListener;
    Reference<EventListener> showAllListener;
    Wheel wheel;
    TableSelection selection{rows, this};
    vector<Reference<EventListener>> selectionListeners;
    Reference<IStatusText> statusText;
    TableFind finder{rows};
    Reference<ITextEdit> findEdit;
    Reference<EventListener> findChangeListener;
    Reference<EventListener> findFocusListener;
    Reference<EventListener> activateListener;
    // When set, a plain click and keyboard navigation activate the row as well, not only Enter and
    // a double click.
    bool activateOnSelect = false;

    // The mouse: what a left press began, the header's side of it, a row
    // drag and the timers that scroll while a column or row is dragged out
    // of view; drops onto the table.
    enum Press { NO_PRESS, ROW_PRESS, HEADER_PRESS };
    // Set by onLButtonDown() and put back by the release, by the start of a clipboard drag or by
    // the next press. onMouseMove() uses it to tell a header drag from a row drag.
    Press press = NO_PRESS;
    HeaderMouse header{rows, unscaledWidth};
    // The scroll timers fire without a pointer position, so they replay the last one onMouseMove()
    // stored here.
    Point lastDragPoint;
    int32_t lastColumnScrollX = 0;
    unsigned int columnScrollTimer = NO_TIMER;
    unsigned int rowScrollTimer = NO_TIMER;
    Reference<EventListener> columnScrollListener;
    Reference<EventListener> rowScrollListener;
    // Rows can be added, removed or sorted during a drag, which shifts indexes; finishRowDrag()
    // finds the row again by this id.
    uint32_t draggedId = TableModel::NONE;
    Reference<EventListener> moveListener;
    Reference<ICopyHooks> copyHooks;
    Reference<IPasteHooks> pasteHooks;
    // Holds what registerDropTarget() returned, so that registering twice is a no-op and
    // destroyed() unregisters only what was registered.
    bool dropRegistered = false;
    DragAutoScroll dropScroll;
    Reference<ITableMenuHooks> menuHooks;
    Reference<HeaderMenuButton> menuButton;
    Reference<ColumnChooser> chooser;
    Reference<EventListener> chooserListener;
    TableKeyBindings keyBindings;
    uint32_t headerHeight;
    // Height of the filter bar and the top pane together, as layout() found it. The header band
    // starts here and the rows start at topOffset + headerHeight, which is what every hit test
    // subtracts.
    uint32_t topOffset;
    uint32_t visibleRows;
    bool fixedHeight;
    // Remembered even while paused, so that setPaused(false) knows whether to attach to the
    // sources at once or leave it to showingWindow().
    bool showing;
    uint64_t content;
    // Total width of the scrollable columns from the last rangesChanged(). scrollHorizontally()
    // limits its target with it, so a column change must go through rangesChanged() before the
    // next scroll.
    uint32_t extent;
};

void TableHost::invalidate() { table->repaint(); }

void TableHost::statusChanged() { table->updateStatus(); }

void TableHost::emptyMessageChanged(bool shown)
{
    static_cast<Table*>(table)->getFilterBar()->filterRows().setHardFiltersOnly(shown);
}

// Changes in the rows leave the filter bar and the top pane where they are, so recomputing the
// ranges is enough and a full layout() is not needed.
void TableHost::relayout() { table->rangesChanged(); }

// With no rows the subtraction wraps to 0xFFFFFFFF, which rowVisible() rejects as out of range, so
// an empty table answers false.
bool TableHost::lastRowVisible() { return table->rowVisible(table->model().rowCount() - 1); }

void TableHost::showLastRow()
{
    TableModel& rows = table->model();
    if (rows.rowCount() > 0)
        table->showRow(rows.row(rows.rowCount() - 1).id);
}

Table::Table(bool strict)
    : host(this), rows(strict, &host), headerHeight(0), topOffset(0), visibleRows(15), fixedHeight(false),
      showing(false), content(0), extent(0)
{
    rows.setScale(scaledWidth);
    rows.setTextMeasure(unscaledTextWidth);
    // Gives the model its line height before anything asks for row heights, and sets headerHeight,
    // which the initializer list left at 0.
    measure();
    rows.setSystemColumnData(createRowNumberColumnData(rows.getSources()), createFlagsColumnData(rows.getSources()),
                             createCommentColumnData(rows.getSources(), rows.inlineCommentsFlag()));
    setTabStop(true);
    vertical = createScrollBar(true);
    horizontal = createScrollBar(false);
    verticalListener = createListener(this, &Table::onVerticalBar);
    horizontalListener = createListener(this, &Table::onHorizontalBar);
    vertical->addListener(verticalListener);
    horizontal->addListener(horizontalListener);
    // An empty range also hides the bar: rangesChanged() sets ranges first and then reads
    // isVisible() to see what came of it.
    vertical->setRange(0, 0, 0, true);
    horizontal->setRange(0, 0, 0, true);
    link = new HyperlinkLabel("Or click here to see them all.");
    link->setVisible(false);
    showAllListener = createListener(this, &Table::onShowAll);
    link->setClickListener(showAllListener);
    Reference<IToolbar> filterToolbar(createToolbar(false));
    filterListener = createListener(this, &Table::onFilterButton);
    filterToolbar->addTextButton(0, "Filter", filterListener);
    filterToolbar->setDefaultButton(0);
    filterBar = new FilterBar(rows, filterToolbar);
    filterBar->setVisible(false);
    add(filterBar);
    add(vertical);
    add(horizontal);
    add(link);
    menuButton = new HeaderMenuButton(createListener(this, &Table::onMenuButton));
    add(menuButton);
    // The model starts from the global setting as it is now; the listener added below carries
    // later changes to onGlobalInlineComments(). The notifier may be null, in which case the table
    // just keeps the starting value.
    rows.startInlineComments(getInlineComments());
    inlineListener = createListener(this, &Table::onGlobalInlineComments);
    if (IListener* notifier = getInlineCommentsNotifier())
        notifier->addListener(inlineListener);
}

// A table that was never realized gets no destroyed() call, so the cleanup is repeated here.
// stopScrollTimers() and closeColumnChooser() do nothing when they have already run.
Table::~Table()
{
    stopScrollTimers();
    closeColumnChooser();
    rows.detach();
    setFindEdit(nullptr);
}

// Everything that could still call into the window is cut off before IWindow::destroyed() runs:
// timers, a header drag, the drop target, the chooser, the sources and the listeners on the bars
// and the global setting.
void Table::destroyed()
{
    stopScrollTimers();
    header.cancel();
    // Drops the marks of a row drag that was under way, so a timer event or a repaint finds no
    // dragged row.
    rows.draggedRow = rows.dragInsertRow = TableModel::NONE;
    if (dropRegistered)
        unregisterDropTarget(this);
    dropRegistered = false;
    closeColumnChooser();
    rows.detach();
    if (IListener* notifier = getInlineCommentsNotifier())
        notifier->removeListener(inlineListener);
    vertical->removeListener(verticalListener);
    horizontal->removeListener(horizontalListener);
    IWindow::destroyed();
}

// Header and line heights follow the font's em size in device pixels, so they go stale when the
// DPI changes; dpiChanged() calls this again.
void Table::measure()
{
    headerHeight = static_cast<uint32_t>(getEMSize(1.3f));
    rows.setLineHeight(static_cast<uint32_t>(getEMSize(1.15f)));
}

// The order matters: rangesChanged() works from the line height and the scaled column widths, so
// both are renewed before it.
void Table::dpiChanged()
{
    measure();
    rows.rescaleColumns();
    IWindow::dpiChanged();
    rangesChanged();
}

// A hidden table is detached from its sources and does not follow them. Showing it attaches again
// and reloads, which picks up what changed in between. While paused, only the showing flag is
// stored and setPaused() does the rest later.
void Table::showingWindow(bool shown)
{
    showing = shown;
    if (!shown) {
        rows.detach();
        return;
    }
    if (rows.paused)
        return;
    rows.attach();
    rows.reload();
    if (rows.autoScroll)
        scrollVertically(7, 0);
}

// The early return keeps attach and detach from running twice in a row. Unpausing a hidden table
// changes just the flag; the next showingWindow(true) attaches it.
void Table::setPaused(bool paused)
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

// The old pane is removed before the new one is added, and null leaves the table without one. The
// relayout is needed because the pane's height is part of topOffset, which moves the header and
// the rows.
void Table::setTopPane(IWindow* pane)
{
    if (topPane)
        remove(topPane);
    topPane = pane;
    if (pane)
        add(pane);
    relayout();
}

// Width left for columns: the client width less one pixel on each side, less the vertical bar when
// it shows. The bar covers the border pixel on its side, hence the - 1. A client width of 400 with
// a bar of 17 gives 400 - 2 - 16 = 382. A window too narrow gives 0, so callers can use the result
// unsigned.
uint32_t Table::bodyWidth()
{
    Rect c = getClientAreaBounds();
    int32_t w = c.right - c.left - 2;
    if (vertical->isVisible())
        w -= vertical->computeSize(-1, -1).x - 1;
    return w > 0 ? static_cast<uint32_t>(w) : 0;
}

// Despite the name the result is a height in pixels, not a number of rows; callers compare it with
// totalHeight(). It depends on topOffset and on whether the horizontal bar shows, so it changes in
// the middle of rangesChanged(). The height passed on may be negative in a very small window and
// is signed for that reason.
uint32_t Table::viewRows()
{
    Rect c = getClientAreaBounds();
    int32_t h = c.bottom - c.top - static_cast<int32_t>(topOffset) - 2;
    if (horizontal->isVisible())
        h -= horizontal->computeSize(-1, -1).y;
    return viewHeight(h, headerHeight, rows.lineHeight());
}

// To be called after any change to row heights, column widths, window size or topOffset. Before
// the window is realized it does nothing, and the first layout() catches up.
void Table::rangesChanged()
{
    if (!isRealized())
        return;
    bool verticalShown = vertical->isVisible();
    bool horizontalShown = horizontal->isVisible();
    // Each bar takes room from the other. Say the view is 300 high and the rows 295, so no
    // vertical bar is needed; the columns are too wide, and a horizontal bar of 17 appears. The
    // second pass sees a view of about 283, shows the vertical bar and narrows the body width. Two
    // passes are the limit, so bars that keep changing each other cannot loop forever.
    for (int pass = 0; pass < 2; ++pass) {
        // The vertical bar first, the horizontal one, then the vertical one
        // again when the horizontal one came or went.
        uint32_t view = viewRows();
        content = rows.totalHeight();
        if (content > view) {
            // The range ends at the last pixel, not one past it, and the view is the page size.
            // With 1000 pixels of rows and a view of 300 the range is 0 to 999 and the furthest
            // position is 700.
            vertical->setRange(0, clampToInt(content - 1), static_cast<int>(view), true);
        } else {
            vertical->setRange(0, 0, 0, true);
        }
        // Comes after the new vertical range is set, since the scroll it may cause has to land
        // inside that range.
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
        // The pairs depend on this pass's body width and extent and on the scaled widths of
        // columns 2 and 3, so they are worked out again whenever the width available changes.
        if (rows.getDetailMode())
            rows.setDetailPairs(detailPairs(w, extent, rows.column(2)->scaledWidth, rows.column(3)->scaledWidth));
        if (hadHorizontal == horizontal->isVisible())
            break;
    }
    // The bars' places depend on each other's visibility only, so the children are moved just when
    // one came or went. A change of size reaches placeChildren() through layout().
    if (verticalShown != vertical->isVisible() || horizontalShown != horizontal->isVisible())
        placeChildren();
}

bool Table::rowVisible(uint32_t index)
{
    if (index >= rows.rowCount())
        return false;
    uint64_t position = static_cast<uint64_t>(vertical->getPosition());
    uint64_t top = rows.rowTop(index);
    const Row& r = rows.row(index);
    // The row's category strip counts as part of it, and touching edges do not overlap. At
    // position 100 with a view of 50, a row starting at 149 is visible and one starting at 150 is
    // not; a row ending exactly at 100 is not visible either.
    return top < position + viewRows() && top + r.height + r.header > position;
}

// With auto-scroll, rows appended below a view that showed the end pull the
// view along: the row before the last is in view and the last is not.
void Table::followLastRow(uint32_t view)
{
    uint32_t n = rows.rowCount();
    if (!rows.autoScroll || n < 2)
        return;
    uint64_t position = static_cast<uint64_t>(vertical->getPosition());
    // With 20-pixel rows and a view of 100 at position 0, five rows fill the view. A sixth starts
    // at 100, just past it, while the fifth at 80 is still in view, so the table scrolls. A reader
    // who has scrolled up fails the first test and is left in place.
    if (rowVisible(n - 2) && rows.rowTop(n - 1) >= position + view)
        showRow(rows.row(n - 1).id);
}

// Makes column 1 wide enough for the given number of flag letters, measured as "X", plus 6 scaled
// pixels. Three flags at 8 pixels each at 96 DPI give 30. Zero hides the column and keeps its old
// widths.
void Table::setFlagsWidth(uint32_t flags)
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

// Stacks the filter bar and the top pane from the top and adds their heights into topOffset: a bar
// of 28 and a pane of 40 put the header at 68. That sum has to be complete before rangesChanged(),
// which measures the view from it.
void Table::layout()
{
    if (!isRealized())
        return;
    Rect c = getClientAreaBounds();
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
    // rangesChanged() places the children only when a bar came or went, but here the size or
    // topOffset may have changed too, so they are placed in any case.
    placeChildren();
}

void Table::placeChildren()
{
    Rect c = getClientAreaBounds();
    int32_t top = c.top + static_cast<int32_t>(topOffset + headerHeight);
    Point v = vertical->computeSize(-1, c.bottom - top);
    Point h = horizontal->computeSize(c.right - c.left, -1);
    int32_t vw = vertical->isVisible() ? v.x : 0;
    int32_t hh = horizontal->isVisible() ? h.y : 0;
    // The bar starts below the header band, and the menu button fills the corner above it with the
    // same width, even when the bar is hidden. Hidden bars get bounds as well; they just take
    // nothing from the other bar, as vw and hh are 0 then.
    vertical->setBounds(nullptr, Rect(c.right - v.x, top, c.right, c.bottom - hh), 0);
    int32_t headerTop = c.top + static_cast<int32_t>(topOffset);
    menuButton->setBounds(
        nullptr, Rect(c.right - v.x, headerTop, c.right, headerTop + static_cast<int32_t>(headerHeight) + 1), 0);
    horizontal->setBounds(nullptr, Rect(c.left, c.bottom - h.y, c.right - vw, c.bottom), 0);
}

// A width or height of -1 asks for the natural size. The system columns count towards the smallest
// width in every case, the data columns only for the natural one. The result is not smaller than a
// definite size that was asked for.
Point Table::computeSize(int width, int height)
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
    // The least height is the header, three lines and 2 pixels. With a header of 20 and lines of
    // 16 that is 70; at the natural height the default 15 visible rows add 14 * 16 = 224, giving
    // 294.
    h += static_cast<int32_t>(headerHeight) + 3 * line + 2;
    if (height == -1 || fixedHeight)
        h += (static_cast<int32_t>(visibleRows) - 1) * line;
    return Point(w > width ? w : width, h > height ? h : height);
}

// verticalTarget() turns the kind and amount into a new position from the heights as they are now.
// Callers in this class use kind -1 for a relative move in pixels. An unchanged position returns
// early and paints nothing.
void Table::scrollVertically(int kind, int64_t amount)
{
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    uint64_t to = verticalTarget(kind, amount, from, rows.lineHeight(), viewRows(), rows.totalHeight());
    if (to == from)
        return;
    vertical->setPosition(clampToInt(to));
    if (isRealized()) {
        invalidate(false);
        // Paints before returning, so paint() runs inside this call and may ask for a new layout
        // when rows change height. Callers should not hold row references across a scroll.
        update();
    }
}

void Table::scrollHorizontally(int kind, uint32_t position)
{
    vector<uint32_t> widths;
    rows.scrollableWidths(widths);
    uint32_t from = static_cast<uint32_t>(horizontal->getPosition());
    uint32_t w = bodyWidth();
    // The column widths go along so that the step kinds can stop at column edges; extent is the
    // one stored by the last rangesChanged().
    uint32_t to = horizontalTarget(kind, position, from, widths, w, extent);
    if (to == from)
        return;
    horizontal->setPosition(static_cast<int>(to));
    if (!isRealized())
        return;
    // Positive when the contents shift right: scrolling from 0 to 80 gives -80, so the pixels move
    // left.
    int32_t moved = static_cast<int32_t>(from) - static_cast<int32_t>(to);
    // From half the body's width on, little would be left to reuse. With a body of 600, a move of
    // 300 repaints everything and one of 299 shifts the pixels.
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

void Table::onVerticalBar(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    scrollVertically(e->getCode(), e->getValue());
}

void Table::onHorizontalBar(IEvent* event)
{
    ScrollEvent* e = static_cast<ScrollEvent*>(event);
    int value = e->getValue();
    // The target position is unsigned, so a negative value from the event is taken as 0 rather
    // than wrapping to a huge one.
    scrollHorizontally(e->getCode(), value > 0 ? static_cast<uint32_t>(value) : 0);
}

bool Table::onMouseWheel(int, const Point&, int delta)
{
    // The wheel object is kept between messages and may answer 0 pixels for a small turn; the
    // message counts as handled all the same.
    int32_t pixels = wheel.add(delta, rows.lineHeight());
    if (pixels != 0)
        scrollVertically(-1, pixels);
    return true;
}

void Table::showRow(uint32_t id)
{
    uint32_t r = rows.findRow(id);
    if (r == TableModel::NONE)
        return;
    // A pending sort would move the row right after it was brought into view. It is done first,
    // and the row is looked up a second time since its index may have changed; the reference below
    // is valid only from here on.
    rows.sortIfPending();
    r = rows.findRow(id);
    const Row& row = rows.row(r);
    uint64_t top = rows.rowTop(r);
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    // The row's height includes its category strip, so a row that starts a category is shown
    // together with its heading.
    uint64_t to =
        showRowTarget(top, static_cast<uint32_t>(row.height) + row.header, from, viewRows(), rows.totalHeight());
    if (to != from)
        scrollVertically(-1, static_cast<int64_t>(to) - static_cast<int64_t>(from));
}

// Taken before a change that moves rows and given to scrollToRowTop() afterwards, which keeps the
// reader's place. It is an id because the index may not survive the change. An empty table gives
// NONE, and scrollToRowTop() ignores that.
uint32_t Table::topRowId()
{
    uint32_t r = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
    return r < rows.rowCount() ? rows.row(r).id : TableModel::NONE;
}

void Table::scrollToRowTop(uint32_t id)
{
    uint32_t r = rows.findRow(id);
    if (r == TableModel::NONE)
        return;
    uint64_t from = static_cast<uint64_t>(vertical->getPosition());
    scrollVertically(-1, static_cast<int64_t>(rows.rowTop(r)) - static_cast<int64_t>(from));
}

void Table::setShowCategories(bool on)
{
    if (rows.getShowCategories() == on)
        return;
    uint32_t top = topRowId();
    rows.setShowCategories(on);
    scrollToRowTop(top);
}

// The view is put back only when the model reports that the mode really changed.
void Table::setDetailMode(bool on)
{
    uint32_t top = topRowId();
    if (rows.setDetailMode(on))
        scrollToRowTop(top);
}

// Turns a window point into content coordinates. With the rows starting at 100 and a scroll
// position of 200, y = 150 is content pixel 250. The header band and above, the space below the
// last row and a category strip give NONE. The x coordinate is not looked at, so callers check it
// with inRowArea() where it matters.
uint32_t Table::idAt(const Point& point, bool lowerHalf)
{
    int64_t y = static_cast<int64_t>(point.y) + (lowerHalf ? 8 : 0) - static_cast<int64_t>(topOffset + headerHeight);
    int64_t at = static_cast<int64_t>(vertical->getPosition()) + y;
    if (y < 0 || at < 0)
        return TableModel::NONE;
    uint32_t offset = 0;
    uint32_t r = rows.rowAtY(static_cast<uint64_t>(at), &offset, false);
    // rowAtY() reports how far into the row the point lies; less than the strip's height means the
    // point is on the category heading, not on the row.
    if (r >= rows.rowCount() || offset < rows.row(r).header)
        return TableModel::NONE;
    return rows.row(r).id;
}

// Called by TableSelection after the selection changed. The status text is brought up to date
// last, after the listeners have had their say, and also when there are none.
void Table::selectionNotified()
{
    if (!selectionListeners.empty()) {
        Reference<IEvent> event(createEmptyEvent());
        // A listener may remove itself (or others) while it runs.
        vector<Reference<EventListener>> listeners(selectionListeners);
        for (uint32_t i = 0; i < listeners.size(); ++i)
            listeners[i]->onEvent(event.get());
    }
    updateStatus();
}

void Table::updateStatus()
{
    if (!statusText)
        return;
    ITableData* source = rows.getSource();
    // Passes the rows shown, the rows the primary source holds and the rows selected, so the text
    // can tell a filtered table from a full one. Without a source the total is 0.
    statusText->setText(rowCountText(rows.rowCount(), source ? source->count() : 0, rows.selection().size()));
}

void Table::removeSelectionListener(EventListener* listener)
{
    for (uint32_t i = 0; i < selectionListeners.size(); ++i) {
        if (selectionListeners[i].get() == listener) {
            selectionListeners.erase(selectionListeners.begin() + i);
            return;
        }
    }
}

void Table::selectAll()
{
    if (selection.selectAll())
        repaint();
}

bool Table::inRowArea(const Point& point)
{
    return point.y >= static_cast<int32_t>(topOffset + headerHeight) && point.x >= 0 &&
           point.x < static_cast<int32_t>(bodyWidth());
}

// Goes through idAt() so that both agree on what counts as a row; a point on a category strip is
// no row here either.
uint32_t Table::rowAt(const Point& point)
{
    uint32_t id = idAt(point, false);
    return id == TableModel::NONE ? TableModel::NONE : rows.findRow(id);
}

// Covers the filter bar, top pane and header as well as the rows, but neither scroll bar.
// inRowArea() is the narrower test, for the rows only.
bool Table::inBody(const Point& point)
{
    Rect c = getClientAreaBounds();
    int32_t bottom = c.bottom - (horizontal->isVisible() ? horizontal->computeSize(-1, -1).y : 0);
    return point.x >= 0 && point.x < static_cast<int32_t>(bodyWidth()) && point.y >= 0 && point.y < bottom;
}

// A snapshot that includes the scroll position, so it is built anew for each event and again after
// a scroll; one kept from before would put the column edges in the wrong place.
HeaderBand Table::headerBand()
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

// The effect is a set of bits and several can be joined. The ranges are renewed before painting,
// so the repaint already uses the new widths.
void Table::applyHeader(uint32_t effect)
{
    if (effect & HeaderMouse::RELAYOUT)
        rangesChanged();
    if (effect != HeaderMouse::UNCHANGED && isRealized()) {
        invalidate(false);
        update();
    }
}

void Table::logColumnWidths()
{
    for (uint32_t i = 0; i < rows.columnCount(); ++i)
        logStream << rows.column(i)->name << "=" << rows.column(i)->width << endl;
}

bool Table::onLButtonDown(int keys, const Point& point)
{
    requestFocus();
    if (!inBody(point))
        return true;
    clearFind();
    // A press that came without the release of the last one ends it first.
    stopScrollTimers();
    header.cancel();
    rows.draggedRow = rows.dragInsertRow = TableModel::NONE;
    press = NO_PRESS;
    rows.pressPoint = point;
    bool shift = (keys & MK_SHIFT) != 0;
    bool ctrl = (keys & MK_CONTROL) != 0;
    // Ctrl+Shift with a click writes the stored, unscaled widths to the log; the press then goes
    // on as usual.
    if (shift && ctrl)
        logColumnWidths();
    int32_t headerTop = static_cast<int32_t>(topOffset);
    // A press on the filter bar's or top pane's area begins nothing: press stays NO_PRESS and the
    // cursor is not captured.
    if (point.y < headerTop)
        return true;
    if (point.y < headerTop + static_cast<int32_t>(headerHeight)) {
        press = HEADER_PRESS;
        applyHeader(header.press(point, headerBand()));
    } else {
        press = ROW_PRESS;
        selection.press(rowAt(point), shift, ctrl);
        repaint();
    }
    // With the capture, moves and the release reach the table even outside its window.
    // onMouseMove() checks for it, so a drag stops tracking once another window takes the capture.
    captureCursor();
    return true;
}

bool Table::onMouseMove(int keys, const Point& point)
{
    bool held = (keys & MK_LBUTTON) != 0;
    // Stored before any branch returns, since a scroll timer may need it whatever kind of drag is
    // under way.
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
    // Rows can be dragged when their order is the user's to change or when copy hooks can supply
    // data for a drag. The anchor test rules out a press below the last row or one whose row is
    // gone.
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
void Table::columnScrollStep(bool fromTimer)
{
    HeaderBand band = headerBand();
    int32_t direction = header.scrollTowardsInsertion(band);
    // The insertion point is in view, so no further scrolling is due and the repeating timer ends.
    if (direction == 0) {
        if (columnScrollTimer != NO_TIMER)
            removeTimerByID(columnScrollTimer);
        columnScrollTimer = NO_TIMER;
        return;
    }
    int32_t moved = lastDragPoint.x - lastColumnScrollX;
    // With the last scroll at x = 300 and the timer running, a move to 315 waits for the timer
    // while one to 316 scrolls at once. This keeps small pointer movements from racing through the
    // columns.
    if (!fromTimer && columnScrollTimer != NO_TIMER && moved < 16 && moved > -16)
        return;
    uint32_t before = scrollLeft();
    scrollHorizontally(direction < 0 ? 0 : 1, 0);
    // The position did not move, so the end is reached; the timer would only tick without effect.
    if (scrollLeft() == before) {
        if (columnScrollTimer != NO_TIMER)
            removeTimerByID(columnScrollTimer);
        columnScrollTimer = NO_TIMER;
        return;
    }
    lastColumnScrollX = lastDragPoint.x;
    // The columns have moved under a pointer that stands still, so the insertion point is worked
    // out again with a fresh header band. The repaint is forced even when that point stays the
    // same.
    applyHeader(header.track(lastDragPoint, headerBand()) | HeaderMouse::REPAINT);
    if (columnScrollTimer == NO_TIMER) {
        if (!columnScrollListener)
            columnScrollListener = createListener(this, &Table::onColumnScrollTimer);
        columnScrollTimer = addTimer(400, columnScrollListener, nullptr, true);
    }
}

void Table::onColumnScrollTimer(IEvent*)
{
    if (header.moving())
        columnScrollStep(true);
    else
        stopScrollTimers();
}

// Does nothing until the pointer has left the drag distance around the press. Then it either hands
// over to a clipboard drag, when copy hooks are set, or starts moving the row inside the table.
void Table::rowDragMove(const Point& point)
{
    if (rows.draggedRow == TableModel::NONE) {
        if (rows.pressPoint.x == NO_POINT.x || !pastDragDistance(point, rows.pressPoint))
            return;
        if (copyHooks) {
            // The drag runs its own loop until the button is released; the
            // release never reaches the table. The image is grabbed where
            // the pointer is now, so it starts over the rows themselves.
            releaseCursor();
            rows.pressPoint = NO_POINT;
            press = NO_PRESS;
            // The drag's loop dispatches messages, so the owner could release the table or replace
            // its hooks meanwhile; these references keep both alive until doDragging() returns.
            Reference<ITable> keep(this);
            Reference<ICopyHooks> hooks(copyHooks);
            doDragging(this, hooks, point);
            return;
        }
        rows.draggedRow = rows.anchorRow;
        draggedId = rows.row(rows.anchorRow).id;
    }
    rowDragStep(point);
}

// Tracks where the dragged row would go and brings that row into view;
// while that scrolls, the step repeats every 200 ms with the last point.
void Table::rowDragStep(const Point& point)
{
    uint32_t at = insertionRowAt(point);
    if (at != rows.dragInsertRow) {
        rows.dragInsertRow = at;
        repaint();
    }
    uint32_t count = rows.rowCount();
    uint32_t before = scrollTop();
    // An insertion index equal to the row count means "after the last row", which has no row to
    // show, so the last one is shown instead.
    if (count > 0)
        showRow(rows.row(at < count ? at : count - 1).id);
    // Comparing positions tells whether showRow() had to scroll. If not, the target is in full
    // view and the timer can stop.
    if (scrollTop() == before) {
        if (rowScrollTimer != NO_TIMER)
            removeTimerByID(rowScrollTimer);
        rowScrollTimer = NO_TIMER;
        return;
    }
    // The same point now lies over another row.
    rows.dragInsertRow = insertionRowAt(point);
    repaint();
    if (rowScrollTimer == NO_TIMER) {
        if (!rowScrollListener)
            rowScrollListener = createListener(this, &Table::onRowScrollTimer);
        rowScrollTimer = addTimer(200, rowScrollListener, nullptr, true);
    }
}

void Table::onRowScrollTimer(IEvent*)
{
    if (rows.draggedRow != TableModel::NONE)
        rowDragStep(lastDragPoint);
    else
        stopScrollTimers();
}

// May be called at any time, since the ids go back to NO_TIMER. Every end of a drag comes through
// here, and a new press does too.
void Table::stopScrollTimers()
{
    if (columnScrollTimer != NO_TIMER)
        removeTimerByID(columnScrollTimer);
    if (rowScrollTimer != NO_TIMER)
        removeTimerByID(rowScrollTimer);
    columnScrollTimer = rowScrollTimer = NO_TIMER;
}

uint32_t Table::insertionRowAt(const Point& point)
{
    // The shift of 8 moves the switch point up into the row. With rows of 20 pixels starting at
    // 100 and no scrolling, y = 111 gives offset 19 and means before row 0, while y = 112 gives 20
    // and means before row 1.
    int64_t y = static_cast<int64_t>(point.y) + 8 - static_cast<int64_t>(topOffset + headerHeight);
    if (y < 0)
        return 0;
    return rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()) + static_cast<uint64_t>(y), nullptr, false);
}

void Table::finishRowDrag(const Point& point)
{
    // The marks are copied and cleared before the listener runs, so a repaint or a new drag it
    // causes starts from a clean state.
    uint32_t insertAt = rows.dragInsertRow;
    rows.draggedRow = rows.dragInsertRow = TableModel::NONE;
    // Rows may have come and gone meanwhile: the dragged row is found again.
    uint32_t dragged = rows.findRow(draggedId);
    draggedId = TableModel::NONE;
    if (dragged == TableModel::NONE || insertAt == TableModel::NONE)
        return;
    // The table does not move the row itself: it focuses the landing place and tells the move
    // listener which object goes before which row id. The owner changes the order, and the rows
    // follow from the source.
    RowDrop landing = rowDropAt(rows, insertAt, dragged);
    rows.focusedRow = landing.focus;
    if (!moveListener)
        return;
    Reference<EventListener> listener(moveListener);
    Reference<TableEvent> event(
        new TableEvent(this, rows.row(dragged).object, dataColumnAt(point.x), landing.targetId, 0));
    listener->onEvent(event.get());
}

bool Table::onLButtonUp(int, const Point& point)
{
    // All press state is taken over and cleared before anything that calls out, so listeners
    // already see a finished click. pressPoint is NO_POINT when a clipboard drag consumed the
    // press.
    Press was = press;
    press = NO_PRESS;
    bool pressed = rows.pressPoint.x != NO_POINT.x;
    rows.pressPoint = NO_POINT;
    stopScrollTimers();
    releaseCursor();
    if (header.active()) {
        applyHeader(header.release(point, headerBand()) | HeaderMouse::REPAINT);
        return true;
    }
    if (rows.draggedRow != TableModel::NONE) {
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

HCURSOR Table::getCursor(const Point& point)
{
    if (rows.draggedRow != TableModel::NONE || header.moving())
        return moveCursor();
    HeaderBand band = headerBand();
    // While a column is being resized the sizing cursor stays even when the pointer leaves the
    // header; otherwise it shows only over a column edge inside the band.
    if (header.resizing() || (band.contains(point) && header.edgeAt(point.x, band) != HeaderMouse::NONE))
        return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE));
    return IWindow::getCursor(point);
}

void Table::setMoveListener(EventListener* listener)
{
    moveListener = listener;
    rows.setStrictOrderingFlag(true);
    if (isRealized() && !pasteHooks)
        registerDrop();
}

void Table::removeMoveListener(EventListener* listener)
{
    if (moveListener.get() == listener)
        moveListener = nullptr;
    rows.setStrictOrderingFlag(false);
}

void Table::setPasteHooks(IPasteHooks* hooks)
{
    pasteHooks = hooks;
    if (hooks && isRealized() && !rows.isStrictOrdering())
        registerDrop();
}

// Registers the table itself, so the drop target's canPaste(), paste() and dragLeft() calls come
// in as dragOver(), drop() and leaveDrag(), which pass them on to the owner's hooks. A
// registration that fails leaves the flag false, and a later call tries again.
void Table::registerDrop()
{
    if (!dropRegistered)
        dropRegistered = registerDropTarget(this, static_cast<IPasteHooks*>(this));
}

void Table::dropAutoScroll(const Point& point)
{
    int32_t top = static_cast<int32_t>(topOffset + headerHeight);
    Rect c = getClientAreaBounds();
    int32_t bottom = c.bottom - (horizontal->isVisible() ? horizontal->computeSize(-1, -1).y : 0);
    uint64_t position = static_cast<uint64_t>(vertical->getPosition());
    DragAutoScroll::Zone zone = DragAutoScroll::OUTSIDE;
    // The zones are the first and last 30 pixels of the row area and count only while there is
    // something to scroll to. With rows from 50 to 400, y = 79 scrolls up and y = 370 scrolls
    // down.
    if (point.y >= top && point.y < top + 30 && position > 0)
        zone = DragAutoScroll::UP;
    else if (point.y >= bottom - 30 && point.y < bottom && position < maxPosition(rows.totalHeight(), viewRows()))
        zone = DragAutoScroll::DOWN;
    // Called for points outside the zones too, with the tick count, as the helper decides by place
    // and time when the next scroll is due.
    int32_t pixels = dropScroll.over(point, zone, tableTickCount());
    if (pixels != 0)
        scrollVertically(-1, pixels);
}

void Table::setDropMarks(uint32_t highlight, uint32_t insertAt)
{
    // Drag messages keep coming while the pointer rests; without this test each would repaint the
    // table at once.
    if (highlight == rows.dropRow && insertAt == rows.dropInsertRow)
        return;
    rows.dropRow = highlight;
    rows.dropInsertRow = insertAt;
    if (isRealized()) {
        invalidate(false);
        update();
    }
}

unsigned int Table::dragOver(IDataObject* data, unsigned int, const Point& point)
{
    // Scrolling goes first, so the row and the insertion point below are found at the position the
    // user will see.
    dropAutoScroll(point);
    unsigned int effect = 0;
    if (point.y >= static_cast<int32_t>(topOffset + headerHeight)) {
        if (pasteHooks) {
            effect = pasteHooks->canPaste(this, data, point);
        } else if (rows.isStrictOrdering() && data && isLocalCopy(data)) {
            uint32_t under = rowAt(Point(point.x, point.y + 8));
            // Dropping a row onto the selection it belongs to is refused. Otherwise 0x82 joins
            // DROPEFFECT_MOVE (2) with 0x80, which asks for the insertion mark. The row is looked
            // up 8 pixels lower, the same shift insertionRowAt() uses.
            effect = under != TableModel::NONE && rows.selection().contains(rows.row(under).id) ? 0 : 0x82;
        }
    }
    // Two bits above the drop effect choose the mark: 0x40 highlights the row under the pointer,
    // 0x80 draws an insertion line. Hooks can return them too; neither leaves this method, as the
    // mask below keeps just the copy, move and link bits.
    setDropMarks(effect & 0x40 ? rowAt(point) : TableModel::NONE,
                 effect & 0x80 ? insertionRowAt(point) : TableModel::NONE);
    return effect & 7;
}

unsigned int Table::drop(IDataObject* data, unsigned int, const Point& point)
{
    dropScroll.reset();
    setDropMarks(TableModel::NONE, TableModel::NONE);
    uint32_t row = rowAt(point);
    if (row != TableModel::NONE)
        rows.focusedRow = row;
    if (pasteHooks) {
        // The paste may make the owner replace or drop its hooks, so a local reference holds them
        // for the call.
        Reference<IPasteHooks> hooks(pasteHooks);
        return hooks->paste(this, data, point) ? 1 : 0;
    }
    if (!rows.isStrictOrdering() || !data || !isLocalCopy(data))
        return 0;
    uint32_t at = insertionRowAt(point);
    uint32_t anchor = rows.anchorRow;
    // The anchor row's object is the one reported as moved. A drop below the last row has no row
    // id to go before, so the event carries NONE as its target.
    if (moveListener && anchor < rows.rowCount()) {
        Reference<EventListener> listener(moveListener);
        uint32_t target = at < rows.rowCount() ? rows.row(at).id : TableEvent::NONE;
        Reference<TableEvent> event(new TableEvent(this, rows.row(anchor).object, dataColumnAt(point.x), target, 0));
        listener->onEvent(event.get());
    }
    return DROPEFFECT_MOVE;
}

void Table::leaveDrag(IDataObject* data)
{
    dropScroll.reset();
    setDropMarks(TableModel::NONE, TableModel::NONE);
    if (pasteHooks) {
        Reference<IPasteHooks> hooks(pasteHooks);
        hooks->dragLeft(this, data);
    }
}

bool Table::createDragImage(IDragContext* context, const Point& point)
{
    if (!isRealized() || !context)
        return false;
    TablePaintArea area = paintArea();
    HDC handle = GetDC(getHandle());
    Reference<IDC> screen(new IDC(getHandle(), handle));
    int32_t top = 0;
    Reference<IBitmap> image(painter.createDragImage(screen, area, point, &top));
    bool made = false;
    BITMAP size;
    if (image && GetObjectA(image->getHandle(), sizeof size, &size)) {
        Rect placed(0, top, size.bmWidth, top + size.bmHeight);
        // The painter reports how far down its image starts, and the pointer's spot within the
        // image is measured from there. With the image at y = 60 and the pointer at 75, the spot
        // is 15; x needs no change because the image starts at 0.
        Reference<IDC> target(context->beginImage(placed, Point(point.x, point.y - top), SysColor(5)));
        if (target) {
            Reference<IDC> source(createCompatibleDC(screen));
            source->selectBitmap(image);
            made = target->bitBlt(placed, source, SRCCOPY, Point(0, 0));
        }
    }
    // The wrapper has to let go of the device context before the handle is given back to Windows,
    // so the order of these two lines must stay.
    screen = nullptr;
    ReleaseDC(getHandle(), handle);
    return made;
}

bool Table::onRButtonUp(int, const Point& point)
{
    if (!inRowArea(point) || !menuHooks)
        return false;
    uint32_t row = rowAt(point);
    // The selection is settled before the menu opens, so its commands act on the row that was
    // clicked.
    selection.contextClick(row);
    repaint();
    openMenu(row < rows.rowCount() ? rows.row(row).id : TableModel::NONE, point);
    return true;
}

void Table::openMenu(uint32_t id, const Point& point)
{
    // The menu's loop dispatches messages: the owner may destroy the table,
    // and the source may drop the row's object, before the choice returns.
    Reference<ITable> self(this);
    Reference<ITableMenuHooks> hooks(menuHooks);
    TableMenuState state{isWindowManagerActive(), findEdit.get() != nullptr, getInlineComments()};
    vector<TableMenuItem> items;
    TableMenu::items(rows, state, items);
    Reference<IMenu> menu(createTableMenu(items));
    uint32_t column = dataColumnAt(point.x);
    uint32_t r = rows.findRow(id);
    // Valid only up to track(): the source may drop the object while the menu is open, so it is
    // fetched again before the choice is reported.
    IObject* object = r == TableModel::NONE ? nullptr : rows.row(r).object;
    if (hooks) {
        Reference<TableEvent> event(new TableEvent(this, object, column, TableEvent::NONE, 0));
        hooks->fill(event.get(), menu.get());
    }
    uint32_t chosen = menu->track(this, toScreen(point));
    // The first use of the table after the menu closed. A destroyed table must not be touched
    // beyond this flag, and 0 means that nothing was chosen.
    if (hasFlag(FLAG_DESTROYED) || chosen == 0)
        return;
    // Ids from here up belong to the items the hooks filled in and go back to them; the lower ones
    // are the table's own.
    if (chosen >= TableMenu::FIRST_HOOK_ITEM) {
        if (!hooks)
            return;
        // The object as the row shows it now; none when the row went away.
        r = rows.findRow(id);
        object = r == TableModel::NONE ? nullptr : rows.row(r).object;
        Reference<TableEvent> event(new TableEvent(this, object, column, TableEvent::NONE, 0));
        hooks->chosen(event.get(), chosen);
        return;
    }
    // Noted before choose() changes the rows, so that the same row is on top again once the new
    // ranges are set.
    uint32_t top = topRowId();
    switch (TableMenu::choose(rows, chosen, getInlineComments())) {
    case TableMenu::CHANGED:
        rangesChanged();
        scrollToRowTop(top);
        repaint();
        break;
    case TableMenu::OPEN_CHOOSER: openColumnChooser(); break;
    case TableMenu::FOCUS_FIND:
        if (findEdit)
            findEdit->requestFocus();
        break;
    case TableMenu::CONTINUE_FIND: findText(true); break;
    default: break;
    }
}

void Table::onMenuButton(IEvent*)
{
    Rect b = menuButton->getBounds();
    openMenu(TableModel::NONE, Point(b.left, b.bottom));
}

void Table::openColumnChooser()
{
    if (!chooser) {
        chooser = new ColumnChooser(this);
        if (!chooserListener)
            chooserListener = createListener(this, &Table::onChooserDestroyed);
        // The listener clears the reference when the user closes the chooser, so the next call
        // builds a new one instead of reopening a destroyed window.
        chooser->getWindow()->addDestroyListener(chooserListener);
    }
    // An open chooser comes to the front.
    openWindow(chooser.get(), nullptr);
}

void Table::onChooserDestroyed(IEvent*) { chooser = nullptr; }

void Table::closeColumnChooser()
{
    if (!chooser)
        return;
    // The local reference keeps the chooser alive through destroy(). The member is cleared and the
    // listener removed first, so onChooserDestroyed() does not run in the middle of this.
    Reference<ColumnChooser> closing(chooser);
    chooser = nullptr;
    IMDIPane* window = closing->getWindow();
    window->removeDestroyListener(chooserListener);
    if (window->isRealized())
        window->destroy();
}

bool Table::onKeyDown(int key, int)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // The find edit has the table as its key target, so keys typed there can arrive here too.
    // Escape then empties the search and brings the focus back to the table.
    if (key == VK_ESCAPE && findHasFocus()) {
        clearFind();
        requestFocus();
        return true;
    }
    if (findEdit && ((key == 'F' && ctrl) || (key == 'G' && ctrl) || (key == VK_F3 && !finder.text().empty()))) {
        if (key == 'F')
            findEdit->requestFocus();
        else
            findText(true);
        return true;
    }
    // Row indexes are used from here on; sorting first makes them match what the next paint shows.
    rows.sortIfPending();
    if (key == VK_RETURN) {
        // focusedRow may point to no row at all; activate() checks the range and ignores it then.
        activate(rows.focusedRow, TableEvent::NONE, 0);
        return true;
    }
    // Without rows only key bindings are left to try. They need the table itself to have the
    // focus, so typing in the find edit does not set them off.
    if (rows.rowCount() == 0)
        return hasFocus() && keyBindings.dispatch(static_cast<uint32_t>(key), ctrl, shift);
    if (key == 'A' && ctrl) {
        selectAll();
        if (activateOnSelect && rows.focusedRow < rows.rowCount())
            activate(rows.focusedRow, TableEvent::NONE, 0);
        return true;
    }
    if (key == VK_SPACE) {
        selection.space(shift, ctrl);
    } else {
        uint32_t top = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
        uint32_t view = viewRows();
        uint32_t bottom = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()) + view, nullptr, false);
        uint32_t line = rows.lineHeight() ? rows.lineHeight() : 1;
        // A page is the whole lines that fit, with at least one so that Page Up and Page Down
        // always move: a view of 300 with lines of 18 gives 16. The line height above is kept from
        // being 0 for the division.
        RowView rowView{top, bottom, view / line ? view / line : 1};
        uint32_t target = selection.navigationTarget(static_cast<uint32_t>(key), rowView);
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_UP:
        case VK_DOWN: break;
        // The target worked out above means nothing for other keys, so they leave before
        // focusRow() and go to the bindings.
        default: return hasFocus() && keyBindings.dispatch(static_cast<uint32_t>(key), ctrl, shift);
        }
        selection.focusRow(target, shift, ctrl);
    }
    if (rows.focusedRow < rows.rowCount()) {
        showRow(rows.row(rows.focusedRow).id);
        if (activateOnSelect)
            activate(rows.focusedRow, TableEvent::NONE, 0);
    }
    repaint();
    return true;
}

bool Table::onLButtonDblClick(int, const Point& point)
{
    HeaderBand band = headerBand();
    if (band.contains(point)) {
        applyHeader(header.doubleClick(point, band));
        return true;
    }
    if (!inRowArea(point))
        return true;
    uint32_t row = rowAt(point);
    // The 1 in the event's flag is how a listener tells a double click from Enter or a selecting
    // click, which pass 0.
    if (row != TableModel::NONE)
        activate(row, dataColumnAt(point.x), 1);
    return true;
}

uint32_t Table::dataColumnAt(int32_t x)
{
    if (rows.getDetailMode())
        return TableEvent::NONE;
    // Starts left of the window by the scroll position. Scrolled by 50 with columns of 40 and 100,
    // the first covers -50 to -10 and the second -10 to 90, so x = 0 lies in the second.
    int64_t left = -static_cast<int64_t>(horizontal->getPosition());
    Column* comment = rows.commentColumn();
    for (uint32_t i = 0; i < rows.columnCount(); ++i) {
        Column* c = rows.column(i);
        // The comment column takes up no width when comments are not inline, so counting it would
        // shift every column after it.
        if (!c->visible || (c == comment && !rows.getInlineComments()))
            continue;
        int64_t right = left + c->scaledWidth;
        // System columns take part in the walk because they take up width, but they have no data
        // index and give NONE.
        if (x >= left && x < right)
            return i >= TableModel::SYSTEM_COLUMNS ? i - TableModel::SYSTEM_COLUMNS : TableEvent::NONE;
        left = right;
    }
    return TableEvent::NONE;
}

void Table::activate(uint32_t row, uint32_t column, uint8_t flag)
{
    if (!activateListener || row >= rows.rowCount())
        return;
    // The listener may drop itself while it runs.
    Reference<EventListener> listener(activateListener);
    Reference<TableEvent> event(new TableEvent(this, rows.row(row).object, column, TableEvent::NONE, flag));
    listener->onEvent(event.get());
}

void Table::setFindEdit(ITextEdit* edit)
{
    // The edit may outlive the table: it keeps neither the table nor its
    // listeners.
    if (findEdit) {
        findEdit->removeChangeListener(findChangeListener);
        findEdit->removeFocusListener(findFocusListener);
        findEdit->setKeyTarget(nullptr);
    }
    findEdit = edit;
    if (!edit)
        return;
    // The listeners are made once and reused for later edits, which is also what lets the lines
    // above remove the very objects that were added.
    if (!findChangeListener) {
        findChangeListener = createListener(this, &Table::onFindChanged);
        findFocusListener = createListener(this, &Table::onFindFocus);
    }
    edit->addChangeListener(findChangeListener);
    edit->addFocusListener(findFocusListener);
    edit->setKeyTarget(this);
    edit->setHint("Find");
}

void Table::onFindChanged(IEvent*) { findText(false); }

void Table::onFindFocus(IEvent*)
{
    if (findEdit && findEdit->isRealized())
        showTooltipBelow(findEdit, new Tooltip("F3 - Find Next"));
}

void Table::findText(bool next)
{
    if (!findEdit)
        return;
    // The finder returns a row index, so the order must be final before the search and before
    // row(found) is read. The top row in view is passed as the place to search from.
    rows.sortIfPending();
    uint32_t top = rows.rowAtY(static_cast<uint64_t>(vertical->getPosition()), nullptr, false);
    uint32_t found = finder.find(findEdit->getText(), next, top);
    if (found != TableFind::NONE)
        showRow(rows.row(found).id);
    // Needed even when nothing was found, as paint() hands the find text to the painter and marks
    // from the last text must go.
    repaint();
}

void Table::clearFind()
{
    // Runs on every press in the body, so it leaves early when there is nothing to clear.
    if (!findEdit || (finder.text().empty() && findEdit->getText().empty()))
        return;
    // Emptying the edit runs the empty find through its change listener.
    findEdit->setText(string());
    finder.clear();
    repaint();
}

bool Table::findHasFocus() { return findEdit && findEdit->hasFocus(); }

bool Table::onChar(char c, int)
{
    // Moves to the find edit like a shortcut; once the edit has the focus, the slash is an
    // ordinary character and is left to it.
    if (c == '/' && findEdit && !findHasFocus()) {
        findEdit->requestFocus();
        return true;
    }
    return false;
}

unsigned int Table::getDialogCode(MSG* msg)
{
    if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        // In a dialog, the dialog manager would otherwise use the arrows to change the focus.
        // Escape is claimed only while the find edit has the focus, so that at other times it can
        // still close the dialog.
        if (msg->wParam == VK_UP || msg->wParam == VK_DOWN || (msg->wParam == VK_ESCAPE && findHasFocus()))
            return DLGC_WANTALLKEYS;
    }
    return IWindow::getDialogCode(msg);
}

uint32_t Table::copyIds(const U32Set& set, vector<uint32_t>& ids)
{
    ids.clear();
    for (U32Set::iterator i = set.begin(); i != set.end(); ++i)
        ids.add(i->key);
    return ids.size();
}

uint32_t Table::getSelectedIds(vector<uint32_t>& ids)
{
    ids.clear();
    for (uint32_t i = 0; i < rows.rowCount(); ++i) {
        if (rows.selection().contains(rows.row(i).id))
            ids.add(rows.row(i).id);
    }
    return ids.size();
}

void Table::onGlobalInlineComments(IEvent*)
{
    uint32_t top = topRowId();
    rows.globalInlineCommentsChanged(getInlineComments());
    scrollToRowTop(top);
}

void Table::setFilterBarVisible(bool visible)
{
    if (filterBar->isVisible() == visible)
        return;
    FilterRows& bar = filterBar->filterRows();
    if (visible) {
        // The bar gets its first filter row before it is shown, so the relayout below measures it
        // at its real height.
        bar.addRow();
        filterBar->setVisible(true);
    } else {
        filterBar->setVisible(false);
        bar.removeAllRows();
        // Closing the bar also drops the filters, in the model and in the primary source, and
        // reloads. The test spares a reload when no filter was set.
        if (!rows.getFilters().empty()) {
            rows.setFilters(vector<TableFilter>());
            if (ITableData* primary = rows.getSource())
                primary->setFilters(vector<FilterPredicate*>());
            rows.reload();
        }
    }
    relayout();
    if (visible)
        filterBar->focusFirstRow();
    else
        requestFocus();
}

// The clip starts as the whole client area, which suits the drag image and tooltips; paint()
// narrows it to the part that needs drawing. Bar sizes are filled in only for bars that show.
TablePaintArea Table::paintArea()
{
    TablePaintArea area;
    area.client = getClientAreaBounds();
    area.top = topOffset;
    area.header = headerHeight;
    area.scrollTop = scrollTop();
    area.scrollLeft = scrollLeft();
    area.clip = area.client;
    if (vertical->isVisible())
        area.verticalBar = static_cast<uint32_t>(vertical->computeSize(-1, -1).x);
    if (horizontal->isVisible())
        area.horizontalBar = static_cast<uint32_t>(horizontal->computeSize(-1, -1).y);
    return area;
}

void Table::paint(IDC* dc)
{
    RECT clip;
    if (GetClipBox(dc->getHandle(), &clip) == NULLREGION)
        return;
    TablePaintArea area = paintArea();
    area.clip = Rect(clip.left, clip.top, clip.right, clip.bottom);
    area.focused = GetFocus() == getHandle();
    painter.findText = finder.text();
    painter.paint(dc, area);
    // The empty table's texts, and the link below the message when offered.
    bool offered = false;
    Rect body(area.client.left, area.client.top + static_cast<int32_t>(topOffset + headerHeight), area.client.right,
              area.client.bottom);
    int32_t below = painter.paintEmptyText(dc, body, &offered);
    if (offered) {
        Point size = link->computeSize(-1, -1);
        int32_t left = body.left + (body.right - body.left - size.x) / 2;
        link->setBounds(nullptr, Rect(left, below + 1, left + size.x, below + 1 + size.y), 0);
    }
    // Changing a child's visibility can itself cause painting, so it is set only when it differs
    // from what is wanted.
    if (link->isVisible() != offered)
        link->setVisible(offered);
    // Rows that grew while painting push the rest down: lay out and paint
    // again with the stored heights.
    if (painter.changedHeights > 0) {
        relayout();
        repaint();
    }
}

IWindow* Table::getTooltipWindow(const Point& point)
{
    if (!isRealized())
        return nullptr;
    TablePaintArea area = paintArea();
    HDC handle = GetDC(getHandle());
    Reference<IDC> dc(new IDC(getHandle(), handle));
    IWindow* tip = painter.tooltipAt(dc, area, point);
    // As in createDragImage(), the wrapper is released before the handle it was given.
    dc = nullptr;
    ReleaseDC(getHandle(), handle);
    return tip;
}

void Table::restoreLayout(IMessage* settings)
{
    if (!rows.restoreLayout(settings))
        return;
    FilterRows& bar = filterBar->filterRows();
    if (!bar.restoreFilters(settings))
        return;
    filterBar->setVisible(true);
    relayout();
    repaint();
    // Comes last, once the restored bar is visible and laid out. A layout without stored filters
    // returns above and leaves the bar as it was.
    bar.applyFilters();
}

void Table::onFilterButton(IEvent*) { filterBar->filterRows().applyFilters(); }

void Table::onShowAll(IEvent*)
{
    // Acts on the primary source only; the rows come back through the source's own change calls.
    if (ITableData* primary = rows.getSource())
        primary->showAll();
}

} // namespace

// The class is hidden in the unnamed namespace, so this is the way to get a table. The new object
// comes back with no reference held on it here; the caller takes it over.
ITable* createTable(bool strictOrdering) { return new Table(strictOrdering); }
