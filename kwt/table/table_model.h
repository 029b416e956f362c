#pragma once
// Everything the table knows apart from its windows: row sources, columns,
// the sort-key chain, the rows in display order with their heights and
// category strips, tree groups, filters and the selection. It follows its
// sources' events incrementally, so that after each event (and a pending
// sort) the rows equal what a full reload would give. The windowed table
// owns one and answers its host calls.
#include <stdint.h>

#include "foundation/event.h"
#include "foundation/geometry.h"
#include "foundation/maps.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/filter_predicate.h"
#include "kwt/table/column.h"
#include "kwt/table/parent_nodes.h"
#include "kwt/table/row.h"
#include "kwt/table/row_id_index.h"
#include "kwt/table/sort_key.h"
#include "kwt/table/table_data.h"

// What the model asks of the window that shows it.
class IMessage;

class ITableHost {
public:
    virtual ~ITableHost() {}
    virtual void invalidate() = 0;
    // Rows, heights, widths or modes changed: the scroll ranges follow.
    virtual void relayout() = 0;
    virtual void selectionChanged() = 0;
    virtual void statusChanged() = 0;
    // Whether the primary source shows an empty-list message now.
    virtual void emptyMessageChanged(bool shown) = 0;
    // Whether the last row is at least partly in view, and bringing it in:
    // a reload keeps the last row in view for auto-scroll.
    virtual bool lastRowVisible() { return false; }
    virtual void showLastRow() {}
};

typedef bool (*RowFilter)(IObject* object, uintptr_t first, uintptr_t second);

// One of the model's filters: a predicate over one source's rows. Named
// apart from the descriptor engine's table filter: one program holds both.
struct ModelFilter {
    Reference<FilterPredicate> predicate;
    uint32_t source;
};

class TableModel {
public:
    enum : uint32_t { SYSTEM_COLUMNS = 4, NONE = 0xFFFFFFFFu };

    // The row number, flags and comment column data come from the windowed
    // side, which draws them; the comment data reads this model's sources.
    TableModel(bool strictOrdering, ITableHost* host);
    ~TableModel();
    void setSystemColumnData(IColumnData* rowNumbers, IColumnData* flags, IColumnData* comment);

    // Sources.
    // readNow false leaves the rows empty until the next reload (a table
    // that is not shown reads them when it is shown).
    void setSource(IBase* source, bool readNow = true);
    void addSource(IBase* source);
    ITableData* getSource() const { return sources.empty() ? nullptr : sources[0].get(); }
    const vector<Reference<ITableData>>& getSources() const { return sources; }
    void attach();
    void detach();
    bool isListening() const { return listening; }

    // Columns.
    void addColumn(IColumnData* data, const string& name, uint32_t width, const string& title, bool visible,
                   FilterFactory* filter, bool pinned);
    void addFilterColumn(const string& name, FilterFactory* filter);
    void setColumnVisible(uint32_t dataIndex, bool visible);
    void setColumnVisibleByName(const string& name, bool visible);
    // What the user shows or hides from the menu or the column chooser: the
    // default visibility stays, so the saved layout records the change.
    // Only data columns with column data other than "Comment" change.
    bool showColumn(uint32_t index, bool visible);
    uint32_t columnCount() const { return columns.size(); }
    Column* column(uint32_t index) const { return columns[index].get(); }
    Column* commentColumn() const { return columns.back().get(); }
    bool hasHardFilterColumns();
    // The column data's change notifier, asked for once (when the column is
    // first drawn); while the table listens, a change repaints the table.
    IListener* columnNotifier(Column* column);
    // The width at the window's DPI follows the stored width through this.
    void setScale(uint32_t (*scale)(uint32_t)) { scaleWidth = scale; }
    // The width of a text in the default font at 96 DPI, for detail mode's
    // name column.
    void setTextMeasure(uint32_t (*measure)(const string&)) { measureText = measure; }
    void rescaleColumns();

    // Modes.
    void setStrictOrdering(bool on);
    bool isStrictOrdering() const { return strictOrdering; }
    // The mode alone; the "#" column keeps its visibility (a move listener).
    void setStrictOrderingFlag(bool on) { strictOrdering = on; }
    void showFlags(bool on);
    void setTreeMode(bool on);
    bool getTreeMode() const { return treeMode; }
    void setShowCategories(bool on);
    bool getShowCategories() const { return showCategories; }
    bool setDetailMode(bool on);
    bool getDetailMode() const { return detailMode; }
    void setDetailModeAllowed(bool allowed) { detailModeAllowed = allowed; }
    bool isDetailModeAllowed() const { return detailModeAllowed; }
    void enableComments(bool on);
    bool commentsEnabled() const { return comments; }
    bool setInlineComments(bool on);
    bool getInlineComments() const { return inlineComments; }
    // The flag the comment column data reads; the table starts it from the
    // session's default.
    const bool& inlineCommentsFlag() const { return inlineComments; }
    void startInlineComments(bool on);
    // The session-wide option changed: follows it unless the user chose.
    void globalInlineCommentsChanged(bool globalDefault);
    bool inlineCommentsChosen() const { return inlineChosen; }
    void chooseInlineComments(bool on, bool globalDefault);

    // Layout persistence: the "cols", "order" and "mode" values hold what
    // differs from the defaults the columns were added with. Restoring
    // answers whether "cols" was there (only then do the filters follow).
    void saveLayout(IMessage* settings);
    bool restoreLayout(IMessage* settings);
    void writeLayout(string& cols, string& order, string& mode);
    void readLayoutMode(const string& mode);
    void readLayoutColumns(const string& cols, const string* order);
    // The first column in current order whose name hashes so, or -1.
    int32_t findColumnByHash(uint16_t hash) const;
    // Moves the column at from in front of the column at to (to the end when
    // to is the column count), keeping the anchors of its neighbours.
    void moveColumn(uint32_t from, uint32_t to);

    // Sorting.
    void setSortOrder(const vector<uint32_t>& codes);
    void getSortOrder(vector<uint32_t>& codes) const;
    const SortKey* sortKeys() const { return chain; }
    bool isSorted() const { return chain && !strictOrdering; }
    void headerClick(uint32_t columnIndex);
    void headerDoubleClick(uint32_t columnIndex);
    // Runs a pending full sort (before painting and comparing).
    void sortIfPending();
    bool sortPending() const { return needsResort; }

    // Rows.
    void reload();
    uint32_t rowCount() const { return rows.size(); }
    const Row& row(uint32_t index) const { return rows[index]; }
    uint64_t totalHeight() const { return total; }
    uint32_t findRow(uint32_t id) { return rowIndex.find(rows, id); }
    uint32_t nodeCount() const { return nodes.size(); }
    ParentNode* findNode(uint32_t id) const { return nodes.find(id); }
    void setRowFilter(RowFilter filter, uintptr_t first, uintptr_t second);
    void setFilters(const vector<ModelFilter>& filters);
    const vector<ModelFilter>& getFilters() const { return filters; }
    bool passes(IObject* object);
    // The object of source sourceIndex that belongs to a primary row object.
    IObject* relatedObject(uint32_t sourceIndex, IObject* object);
    // The primary source appended these objects at the end of its order and
    // changed nothing else: their rows join without re-reading the others.
    void appendRows(const vector<uint32_t>& ids);
    void onPrimaryEvent(IEvent* event);
    void onSecondaryEvent(IEvent* event);
    void onColumnChanged(IEvent* event);

    // Heights and positions.
    void setLineHeight(uint32_t pixels);
    uint32_t lineHeight() const { return line; }
    // Pairs per detail line, as the horizontal layout found them.
    void setDetailPairs(uint32_t pairs);
    uint32_t detailPairs() const { return pairs; }
    uint32_t firstAlignedColumn() const { return alignedFrom; }
    // The scaled widths of the visible columns that scroll sideways: the
    // system columns in detail mode, all but the last ("Comment") while
    // comments are not inline.
    void scrollableWidths(vector<uint32_t>& widths) const;
    // The row whose span holds content y (rowCount() below the last) and the
    // offset of y inside it; the cache moves only when asked.
    uint32_t rowAtY(uint64_t y, uint32_t* offset, bool keepCache);
    // The main height a paint found for a row (its notes can change without
    // an event); the total and the positions below follow.
    void setPaintedHeight(uint32_t index, uint32_t height) { setHeight(index, height); }
    uint64_t rowTop(uint32_t index);

    // Selection.
    void select(uint32_t id);
    void deselect(uint32_t id);
    void clearSelection();
    // A row's comment line, chosen apart from its cells: Remove and Comment
    // act on the comment of a marked row.
    void mark(uint32_t id);
    void unmark(uint32_t id);
    const U32Set& selection() const { return selected; }
    const U32Set& markedIds() const { return marked; }
    uint32_t focusedRow = NONE;
    uint32_t anchorRow = NONE;
    uint32_t dragInsertRow = NONE;

    // Interaction state kept for the painting and input sides.
    uint32_t pressedHeader = NONE;
    uint32_t resizingColumn = NONE;
    int32_t resizeStartX = 0;
    uint32_t movingColumn = NONE;
    uint32_t columnInsertAt = NONE;
    uint32_t draggedRow = NONE;
    uint32_t dropRow = NONE;
    // Where a row dragged in from outside would be inserted (the row count
    // for the end); NONE when no insertion marker shows.
    uint32_t dropInsertRow = NONE;
    Point pressPoint = Point(static_cast<int32_t>(0x80000000u), static_cast<int32_t>(0x80000000u));
    bool autoScroll = false;
    bool paused = false;

private:
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    Column* makeColumn(const string& name, IColumnData* data, uint32_t width, bool visible);
    bool treeLess(const Row& x, const Row& y);
    bool entryLess(const Row& x, const Row& y);
    void fullSort();
    uint32_t placement(IObject* object, ParentNode* node, uint32_t current);
    uint32_t categoryOf(IObject* object);
    void setHeader(uint32_t index, uint32_t height);
    void recomputeCategory(uint32_t index);
    void recomputeAllCategories();
    void categoriesAround(uint32_t index);
    uint32_t computeHeight(IObject* object);
    uint32_t heightOf(IObject* object, const RowShape& shape);
    // Keeps the objects of the block that pass the filters, in order; how many.
    uint32_t keepPassing(IObject** block, uint32_t count);
    void setHeight(uint32_t index, uint32_t height);
    void recomputeHeights();
    void findAlignedColumn();
    void heightChanged(uint32_t index, int64_t delta);
    void insertRow(uint32_t at, const Row& entry);
    Row eraseRow(uint32_t at);
    void clampIndexes();
    void updateRow(uint32_t index);
    void removeRow(uint32_t id);
    void moveRow(uint32_t index);
    void replaceRow(uint32_t from, IObject* object, ParentNode* node);
    void linkObjectNode(IObject* object, uint32_t id);
    void regroupRow(Row& entry);
    void releaseRowNodes();
    void forgetSelected(uint32_t id);
    void linkPending();
    static const vector<uint32_t>* appendedIds(IEvent* event);

    ITableHost* host;
    vector<Reference<ITableData>> sources;
    vector<Reference<Column>> columns;
    Reference<IColumnData> rowNumberData;
    Reference<IColumnData> flagsData;
    vector<Row> rows;
    vector<Row> sortBuffer;
    RowIdIndex rowIndex;
    ParentNodes nodes;
    uint64_t total;
    uint64_t cacheY;
    uint32_t cacheRow;
    SortKey* chain;
    U32Set selected;
    U32Set marked;
    vector<ModelFilter> filters;
    RowFilter rowFilter;
    uintptr_t rowFilterFirst;
    uintptr_t rowFilterSecond;
    Reference<EventListener> primaryListener;
    Reference<EventListener> secondaryListener;
    Reference<EventListener> invalidateListener;
    uint32_t (*scaleWidth)(uint32_t);
    uint32_t (*measureText)(const string&);

    bool strictOrdering;
    bool treeMode;
    bool showCategories;
    bool detailMode;
    bool detailModeAllowed;
    bool inlineComments;
    bool comments;
    bool inlineChosen;
    bool listening;
    bool needsRegroup;
    bool needsResort;
    // The rows were read from the primary source (a source set without
    // reading waits for its reload).
    bool rowsRead;

    uint32_t line;
    uint32_t pairs;
    uint32_t alignedFrom;
};
