#pragma once
// The table widget's window: one class over the row model, in several files
// by concern: table_window.cpp builds it, lays it out and paints it;
// _scrolling keeps the view on the rows; _mouse takes clicks and drags of the
// header and the rows; _drop takes drops and gives the drag image; _keys
// moves the focus and finds; _menus opens the table menu and the column
// chooser; _selection reports the selection; _filters shows the filter bar.
// The header's and the rows' mouse, the selection, find, the menu and the
// geometry are window-free cores beside it; this class forwards events to
// them and does what they ask of the window.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/clipboard/clipboard.h"
#include "kwt/clipboard/copy_hooks.h"
#include "kwt/clipboard/paste_hooks.h"
#include "kwt/table/column_chooser.h"
#include "kwt/table/filter_bar.h"
#include "kwt/table/header_menu_button.h"
#include "kwt/table/header_mouse.h"
#include "kwt/table/itable.h"
#include "kwt/table/row_mouse.h"
#include "kwt/table/table_find.h"
#include "kwt/table/table_geometry.h"
#include "kwt/table/table_key_bindings.h"
#include "kwt/table/table_menu_hooks.h"
#include "kwt/table/table_painter.h"
#include "kwt/table/table_selection.h"
#include "kwt/status_bar/status_text.h"
#include "foundation/timer_handle.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/text_edit.h"

class TableWindow : public ITable, private ISelectionOwner, public IPasteHooks {
public:
    explicit TableWindow(bool strict);
    ~TableWindow() override;

    void* cast(unsigned int id) override
    {
        if (id == ITable::TYPE_ID)
            return static_cast<ITable*>(this);
        return IWindow::cast(id);
    }

    void realize(IWindow* parent) override
    {
        createCanvas(parent, WS_CHILD | WS_CLIPCHILDREN, 0, true, nullptr);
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

    // A table that is not shown reads its rows when it is shown: reading
    // them now as well would be a second pass over the whole source.
    void setSource(IBase* source) override { rows.setSource(source, showing); }
    void addSource(IBase* source) override { rows.addSource(source); }
    ITableData* getSource() override { return rows.getSource(); }
    void setTopPane(IWindow* pane) override;
    void setFilterBarVisible(bool visible) override;
    bool isFilterBarVisible() override { return filterBar->isVisible(); }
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
    void setVisibleRows(uint32_t count, bool fixed) override
    {
        visibleRows = count;
        fixedHeight = fixed;
    }
    bool hasHardFilterColumns() override { return rows.hasHardFilterColumns(); }
    bool hasSelection() override { return !rows.selection().empty(); }
    uint32_t getSelection(vector<uint32_t>& ids) override { return copyIds(rows.selection(), ids); }
    uint32_t getSelectionCount() override { return rows.selection().size(); }
    bool hasMarked() override { return !rows.markedIds().empty(); }
    uint32_t getMarked(vector<uint32_t>& ids) override { return copyIds(rows.markedIds(), ids); }
    uint32_t idAt(const Point& point, bool lowerHalf) override;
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
    void openMenu(uint32_t row, const Point& point) override { openMenu(row, point, false); }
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
    bool paste(IBase*, IDataObject* data, const Point& where) override { return drop(data, 0, where) != 0; }
    void dragLeft(IBase*, IDataObject* data) override { leaveDrag(data); }

    TableModel& model() override { return rows; }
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
    // onComment: the right click was on the row's comment line.
    void openMenu(uint32_t id, const Point& point, bool onComment);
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
    void activate(uint32_t row, uint32_t column, uint8_t flag, bool commentRow = false);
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
    // The rows' band and the system's drag distance, for the rows' mouse.
    RowBand rowBand();
    void dropAutoScroll(const Point& point);
    void leaveDrag(IDataObject* data);
    // Paints what changed at once.
    void repaintNow();
    void registerDrop();
    void onMenuButton(IEvent* event);
    void openColumnChooser();
    void onChooserDestroyed(IEvent* event);
    void closeColumnChooser();
    // The row index under a point in the row area, NONE elsewhere.
    uint32_t rowAt(const Point& point);
    bool inRowArea(const Point& point);
    static uint32_t scaledWidth(uint32_t width);
    static int32_t clampToInt(uint64_t value) { return value > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(value); }
    static uint32_t unscaledWidth(uint32_t width);

    // The model's calls back into the window.
    class Host : public ITableHost {
    public:
        explicit Host(TableWindow* table) : table(table) {}
        void invalidate() override;
        void relayout() override;
        void selectionChanged() override {}
        void statusChanged() override;
        void emptyMessageChanged(bool shown) override;
        bool lastRowVisible() override;
        void showLastRow() override;

    private:
        TableWindow* table;
    };

    Host host;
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
    table_geometry::Wheel wheel;
    TableSelection selection{rows, this};
    vector<Reference<EventListener>> selectionListeners;
    Reference<IStatusText> statusText;
    TableFind finder{rows};
    Reference<ITextEdit> findEdit;
    Reference<EventListener> findChangeListener;
    Reference<EventListener> findFocusListener;
    Reference<EventListener> activateListener;
    bool activateOnSelect = false;

    // The mouse: what a left press began, the header's side of it, a row
    // drag and the timers that scroll while a column or row is dragged out
    // of view; drops onto the table.
    enum Press { NO_PRESS, ROW_PRESS, HEADER_PRESS };
    Press press = NO_PRESS;
    HeaderMouse header{rows, unscaledWidth};
    RowMouse rowMouse{rows};
    Point lastDragPoint;
    int32_t lastColumnScrollX = 0;
    unsigned int columnScrollTimer = NO_TIMER;
    unsigned int rowScrollTimer = NO_TIMER;
    Reference<EventListener> columnScrollListener;
    Reference<EventListener> rowScrollListener;
    Reference<EventListener> moveListener;
    Reference<ICopyHooks> copyHooks;
    Reference<IPasteHooks> pasteHooks;
    bool dropRegistered = false;
    Reference<ITableMenuHooks> menuHooks;
    Reference<HeaderMenuButton> menuButton;
    Reference<ColumnChooser> chooser;
    Reference<EventListener> chooserListener;
    TableKeyBindings keyBindings;
    uint32_t headerHeight;
    uint32_t topOffset;
    uint32_t visibleRows;
    bool fixedHeight;
    bool showing;
    uint64_t content;
    uint32_t extent;
};
