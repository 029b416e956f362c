/*
 * Sets up the table's sources and columns and switches its modes and selection, telling the host
 * when layout, painting or selection must follow. The constructor puts four system columns first
 * and the comment column last, addColumn inserts between them, and the fixed indexes used here
 * rest on that. Listeners are registered while the listening flag is set: attach and detach walk
 * the same lists, so a source must not leave the list before detach has run. Selected and marked
 * ids are kept in two separate sets.
 */
#include "kwt/table/table_model.h"

#include "kwt/table/comment_filter.h"
#include "kwt/table/spare_rows.h"
#include "kwt/table/table_assert.h"

namespace {

// Stands in until setScale is called; the constructor's makeColumn calls already go through
// scaleWidth, so it must not be null.
uint32_t unscaled(uint32_t width) { return width; }

} // namespace

TableModel::TableModel(bool strict, ITableHost* tableHost)
    : host(tableHost), total(0), cacheY(0), cacheRow(0), chain(nullptr), rowFilter(nullptr), rowFilterFirst(0),
      rowFilterSecond(0), scaleWidth(unscaled), measureText(nullptr), strictOrdering(strict), treeMode(false),
      showCategories(false), detailMode(false), detailModeAllowed(true), inlineComments(false), comments(false),
      inlineChosen(false), listening(false), needsRegroup(false), needsResort(false), rowsRead(false), line(15),
      pairs(0), alignedFrom(NONE)
{
    // Created once here and registered in attach, so that detach can remove the very same objects.
    primaryListener = createListener(this, &TableModel::onPrimaryEvent);
    secondaryListener = createListener(this, &TableModel::onSecondaryEvent);
    invalidateListener = createListener(this, &TableModel::onColumnChanged);
    columns.add(makeColumn("#", nullptr, 24, true));
    columns.add(makeColumn("", nullptr, 24, true));
    columns.add(makeColumn("_name", nullptr, 0, true));
    columns.add(makeColumn("_value", nullptr, 120, true));
    columns.add(makeColumn("Comment", nullptr, 100, true));
    // Visible by default, shown only once their mode asks for them.
    columns[0]->visible = 0;
    columns[2]->visible = 0;
    columns[3]->visible = 0;
    columns[4]->visible = 0;
}

TableModel::~TableModel()
{
    // Detaching comes first, so that no source or notifier goes on calling a destroyed model. The
    // sort-key chain is a plain pointer and has to be deleted by hand.
    detach();
    releaseRowNodes();
    rows.clear();
    keepSpareRows(rows);
    deleteSortKeys(chain);
}

Column* TableModel::makeColumn(const string& name, IColumnData* data, uint32_t width, bool visible)
{
    Column* c = new Column();
    // A column belongs to the source added last, so a source must be added before its columns:
    // after three sources the index is 2.
    c->sourceIndex = sources.empty() ? 0 : sources.size() - 1;
    c->data = data;
    c->name = name;
    c->defaultWidth = width;
    c->width = width;
    c->scaledWidth = scaleWidth(width);
    c->defaultVisible = visible;
    c->visible = visible;
    return c;
}

void TableModel::setSystemColumnData(IColumnData* rowNumbers, IColumnData* flags, IColumnData* comment)
{
    columns[0]->data = rowNumbers;
    columns[1]->data = flags;
    for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
        // Searched by name because added columns push it to the right; a data column that is also
        // called "Comment" is passed over since it has data already.
        if (columns[i]->name == "Comment" && !columns[i]->data) {
            columns[i]->data = comment;
            break;
        }
    }
}

void TableModel::rescaleColumns()
{
    for (uint32_t i = 0; i < columns.size(); ++i)
        columns[i]->scaledWidth = scaleWidth(columns[i]->width);
}

void TableModel::setSource(IBase* source, bool readNow)
{
    vector<uint32_t> order;
    // The order is saved as codes before the sources go, because the sort keys refer to them.
    if (!sources.empty())
        getSortOrder(order);
    bool wasListening = listening;
    detach();
    releaseRowNodes();
    rows.clear();
    rowIndex.rebuild(rows);
    total = 0;
    rowsRead = false;
    // Added sources go as well, while columns keep their sourceIndex, so they must be added again
    // in the same order.
    sources.clear();
    if (source) {
        if (ITableData* data = static_cast<ITableData*>(source->cast(ITableData::TYPE_ID)))
            sources.add(Reference<ITableData>(data));
    }
    // Keys hold the old source: the saved codes make new keys for the new one.
    if (!order.empty())
        setSortOrder(order);
    if (wasListening)
        attach();
    if (readNow || wasListening)
        reload();
}

void TableModel::addSource(IBase* source)
{
    ITableData* data = nullptr;
    if (!source)
        data = getSource();
    else
        data = static_cast<ITableData*>(source->cast(ITableData::TYPE_ID));
    if (!data)
        return;
    sources.add(Reference<ITableData>(data));
    // A repeat of the primary source gets no second listener, as its events already reach
    // primaryListener.
    if (listening && data != getSource())
        data->addListener(secondaryListener);
}

void TableModel::attach()
{
    if (listening)
        return;
    listening = true;
    for (uint32_t i = 0; i < sources.size(); ++i) {
        if (i == 0)
            sources[0]->addListener(primaryListener);
        else if (sources[i].get() != sources[0].get())
            sources[i]->addListener(secondaryListener);
    }
    // Covers the notifiers fetched so far; columnNotifier registers those fetched later.
    for (uint32_t i = 0; i < columns.size(); ++i) {
        if (columns[i]->notifier)
            columns[i]->notifier->addListener(invalidateListener);
    }
}

void TableModel::detach()
{
    if (!listening)
        return;
    listening = false;
    for (uint32_t i = 0; i < sources.size(); ++i) {
        if (i == 0)
            sources[0]->removeListener(primaryListener);
        else if (sources[i].get() != sources[0].get())
            sources[i]->removeListener(secondaryListener);
    }
    for (uint32_t i = 0; i < columns.size(); ++i) {
        if (columns[i]->notifier)
            columns[i]->notifier->removeListener(invalidateListener);
    }
}

IListener* TableModel::columnNotifier(Column* column)
{
    // The flag, not the pointer, records the question, so a null answer is not asked for again.
    if (!column->notifierAsked) {
        column->notifierAsked = 1;
        column->notifier = column->data ? column->data->notifier() : nullptr;
        if (column->notifier && listening)
            column->notifier->addListener(invalidateListener);
    }
    return column->notifier;
}

void TableModel::onColumnChanged(IEvent*) { host->invalidate(); }

void TableModel::addColumn(IColumnData* data, const string& name, uint32_t width, const string& title, bool visible,
                           FilterFactory* filter, bool pinned)
{
    Reference<Column> c(makeColumn(name, data, width, visible));
    c->title = title;
    c->filter = filter;
    c->pinned = pinned;
    uint32_t at = columns.size() - 1;
    if (!pinned) {
        // Pinned columns stay behind the others: with A and pinned P present, a new B goes between
        // them. The bound keeps the system columns in front.
        while (at > SYSTEM_COLUMNS && columns[at - 1]->pinned)
            --at;
    }
    // An anchor names the left neighbour. Both are set before the insertion, while at still
    // indexes the column that will be pushed right.
    c->anchor = columns[at - 1]->name;
    columns[at]->anchor = name;
    columns.insert(columns.begin() + at, c);
    // The first column with data becomes the initial sort key.
    if (columns.size() >= 6 && !chain && data) {
        ITableData* columnSource = sources.size() > 1 ? sources.back().get() : nullptr;
        chain = pushSortKey(nullptr, c, getSource(), columnSource);
    }
}

void TableModel::addFilterColumn(const string& name, FilterFactory* filter)
{
    // Without data the column cannot be shown, as the visibility setters refuse it; it just
    // carries the filter.
    addColumn(nullptr, name, 0, string(), false, filter, true);
}

void TableModel::setColumnVisible(uint32_t dataIndex, bool visible)
{
    uint32_t i = dataIndex + SYSTEM_COLUMNS;
    // The first test catches an index so large that adding SYSTEM_COLUMNS wraps: 0xFFFFFFFC would
    // become 0.
    if (dataIndex >= columns.size() || i >= columns.size())
        return;
    Column* c = columns[i];
    if (!c->data || c == commentColumn())
        return;
    c->visible = visible;
    c->defaultVisible = visible;
    host->relayout();
}

bool TableModel::showColumn(uint32_t index, bool visible)
{
    if (index < SYSTEM_COLUMNS || index >= columns.size())
        return false;
    Column* c = columns[index];
    if (!c->data || c == commentColumn() || c->visible == visible)
        return false;
    c->visible = visible;
    host->relayout();
    return true;
}

void TableModel::setColumnVisibleByName(const string& name, bool visible)
{
    for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
        Column* c = columns[i];
        if (c->data && c != commentColumn() && c->name == name) {
            // setColumnVisible adds SYSTEM_COLUMNS back, hence the subtraction. Just the first
            // column of that name changes.
            setColumnVisible(i - SYSTEM_COLUMNS, visible);
            return;
        }
    }
}

bool TableModel::hasHardFilterColumns()
{
    for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
        if (columns[i]->filter && columns[i]->filter->hasHardFilter())
            return true;
    }
    return false;
}

void TableModel::setStrictOrdering(bool on)
{
    strictOrdering = on;
    columns[0]->visible = on;
    host->relayout();
}

void TableModel::showFlags(bool on)
{
    columns[1]->visible = on;
    host->relayout();
}

void TableModel::setTreeMode(bool on)
{
    if (treeMode == on)
        return;
    // Rows give up their groups at once, so that no node outlives the mode;
    // the next reload groups them again.
    if (treeMode)
        releaseRowNodes();
    treeMode = on;
}

bool TableModel::setDetailMode(bool on)
{
    if (!detailModeAllowed || detailMode == on)
        return false;
    detailMode = on;
    columns[2]->visible = on;
    columns[3]->visible = on;
    Column* name = columns[2];
    // Measured while the width is still 0, so a width set earlier survives switching the mode. A
    // widest label of 60 gives 70.
    if (on && name->width == 0 && measureText) {
        uint32_t widest = 0;
        for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
            Column* c = columns[i];
            if (c == commentColumn() && !inlineComments)
                continue;
            string label = c->name;
            label += ":";
            // The first data column leaves room for the row's icon.
            uint32_t w = measureText(label) + (i == SYSTEM_COLUMNS ? 16 : 0);
            if (w > widest)
                widest = w;
        }
        name->defaultWidth = name->width = 10 + widest;
        name->scaledWidth = scaleWidth(name->width);
    }
    if (!on)
        pairs = 0;
    // Heights must be up to date before the host lays out its scroll ranges from them.
    recomputeHeights();
    host->relayout();
    host->invalidate();
    return true;
}

void TableModel::enableComments(bool on)
{
    if (comments == on)
        return;
    comments = on;
    // A new filter each time comments come on, none while they are off.
    commentColumn()->filter = on ? createCommentFilterFactory(sources) : nullptr;
    // inlineComments outlives switching comments off, so switching them on again can show the
    // column at once.
    commentColumn()->visible = comments && inlineComments;
}

bool TableModel::setInlineComments(bool on)
{
    // While comments are off the flag stays as it is; startInlineComments can set it even then,
    // without a reload or a host call.
    if (!comments || inlineComments == on)
        return false;
    inlineComments = on;
    commentColumn()->visible = on;
    reload();
    host->relayout();
    return true;
}

void TableModel::startInlineComments(bool on)
{
    inlineComments = on;
    commentColumn()->visible = comments && on;
}

void TableModel::globalInlineCommentsChanged(bool globalDefault)
{
    if (!inlineChosen)
        setInlineComments(globalDefault);
}

void TableModel::chooseInlineComments(bool on, bool globalDefault)
{
    // Choosing the default again clears the mark, so the table follows later changes of the
    // session's option. The mark is set even when setInlineComments refuses.
    inlineChosen = on != globalDefault;
    setInlineComments(on);
}

void TableModel::select(uint32_t id)
{
    if (selected.insert(id))
        host->selectionChanged();
}

void TableModel::deselect(uint32_t id)
{
    if (selected.erase(id))
        host->selectionChanged();
}

void TableModel::mark(uint32_t id)
{
    if (marked.insert(id))
        host->selectionChanged();
}

void TableModel::unmark(uint32_t id)
{
    if (marked.erase(id))
        host->selectionChanged();
}

void TableModel::clearSelection()
{
    if (selected.empty() && marked.empty())
        return;
    selected.clear();
    marked.clear();
    host->selectionChanged();
}

void TableModel::forgetSelected(uint32_t id)
{
    // Both erasures run before the test, since || would skip the second one, and the host is told
    // once for both.
    bool wasSelected = selected.erase(id);
    bool wasMarked = marked.erase(id);
    if (wasSelected || wasMarked)
        host->selectionChanged();
}
