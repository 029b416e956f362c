// How the rows follow the sources: the full reload, the filters, the
// incremental handling of each source event, row heights and the walk
// between y coordinates and rows.
#include <stddef.h>
#include <string.h>

#include <type_traits>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define ZV_PLAIN_ROW_SSE2 1
#else
#define ZV_PLAIN_ROW_SSE2 0
#endif

#include "kwt/model/enum_event.h"
#include "kwt/table/table_assert.h"
#include "kwt/table/spare_rows.h"
#include "kwt/table/table_model.h"

namespace {

uint32_t span(const Row& r) { return static_cast<uint32_t>(r.height) + r.header; }

// A row of one line with an id and no group, written as few wide stores
// (padding and all) as the layout allows: with SSE2 on 64-bit builds, the
// object with the empty node as one 16-byte store, and the id beside a
// constant (no slot, the height, header 0) as another; elsewhere the id
// with the slot as one word, and the height, the header and the padding as
// another. A block of rows is bound by its stores: two or four a row
// instead of six.
class PlainRowWords {
public:
    explicit PlainRowWords(uint32_t lineHeight)
        : height(static_cast<uint16_t>(lineHeight))
#if ZV_PLAIN_ROW_SSE2
          ,
          rest(_mm_set_epi32(0, static_cast<int>(height), static_cast<int>(TableModel::NONE), 0))
#endif
    {
    }
    void write(Row& r, IObject* object, uint32_t id) const
    {
#if ZV_PLAIN_ROW_SSE2
        unsigned char* at = reinterpret_cast<unsigned char*>(&r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                         _mm_cvtsi64_si128(static_cast<long long>(reinterpret_cast<uintptr_t>(object))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + offsetof(Row, id)),
                         _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(id)), rest));
#else
        r.object = object;
        r.node = nullptr;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        const uint64_t idSlot = id | static_cast<uint64_t>(TableModel::NONE) << 32;
        memcpy(&r.id, &idSlot, sizeof idSlot);
        const Tail tail = height;
        memcpy(&r.height, &tail, sizeof tail);
#else
        r.id = id;
        r.slot = TableModel::NONE;
        r.height = height;
        r.header = 0;
#endif
#endif
    }

private:
    static_assert(offsetof(Row, slot) == offsetof(Row, id) + 4 && offsetof(Row, height) == offsetof(Row, slot) + 4 &&
                      offsetof(Row, header) == offsetof(Row, height) + 2 && sizeof(Row) - offsetof(Row, height) >= 4,
                  "a row's id, slot, height and header lie side by side up to its end");
#if ZV_PLAIN_ROW_SSE2
    static_assert(offsetof(Row, node) == 8 && offsetof(Row, id) == 16 && sizeof(Row) == 32,
                  "a row is two 16-byte halves: object and node, then id to its end");
#endif
    // The height, the header (0) and the padding up to the row's end.
    typedef std::conditional<sizeof(Row) - offsetof(Row, height) >= 8, uint64_t, uint32_t>::type Tail;
    uint16_t height;
#if ZV_PLAIN_ROW_SSE2
    __m128i rest;
#endif
};

// Writes a block of rows as if each had an id and one line alone, which
// most blocks hold, without a branch per row; answers whether they all
// did. Otherwise the order seen is left as it was, and the caller writes
// the block again row by row. The ids' order is kept here, so that the
// reload needs no pass of its own for the index.
bool plainRows(IObject* const* objects, const RowShape* shapes, uint32_t count, Row* out, uint32_t lineHeight,
               uint64_t& least, bool& ascending)
{
    if (count == 0)
        return true;
    uint32_t lines = 0;
    uint64_t next = least;
    // Ids are below 2^32 and next at most 2^32: id - next wraps to a number
    // with its top bit set exactly when an id falls below the one before it
    // plus one.
    uint64_t fallen = 0;
    const PlainRowWords words(lineHeight);
#pragma GCC unroll 4
    for (uint32_t i = 0; i < count; ++i) {
        const RowShape& shape = shapes[i];
        const uint32_t id = shape.id;
        lines |= shape.commentLines | shape.noteLines;
        fallen |= static_cast<uint64_t>(id) - next;
        next = static_cast<uint64_t>(id) + 1;
        words.write(out[i], objects[i], id);
    }
    const bool inOrder = (fallen >> 63) == 0;
    if (lines != 0)
        return false;
    // Ids that ascend strictly can hold the missing id (the largest) only
    // last; otherwise each is looked at.
    if (shapes[count - 1].id == TableModel::NONE)
        return false;
    if (!inOrder) {
        uint32_t none = 0;
        for (uint32_t i = 0; i < count; ++i)
            none |= shapes[i].id == TableModel::NONE;
        if (none)
            return false;
    }
    least = next;
    ascending = ascending && inOrder;
    return true;
}

} // namespace

void TableModel::setRowFilter(RowFilter filter, uintptr_t first, uintptr_t second)
{
    rowFilter = filter;
    rowFilterFirst = first;
    rowFilterSecond = second;
}

void TableModel::setFilters(const vector<ModelFilter>& list) { filters = list; }

bool TableModel::passes(IObject* object)
{
    if (rowFilter && !rowFilter(object, rowFilterFirst, rowFilterSecond))
        return false;
    const ModelFilter* f = filters.begin();
    const ModelFilter* end = filters.end();
    for (; f != end; ++f) {
        IObject* target = f->source == 0 ? object : relatedObject(f->source, object);
        if (!target || !f->predicate.get()->test(target))
            return false;
    }
    return true;
}

uint32_t TableModel::keepPassing(IObject** block, uint32_t count)
{
    uint32_t kept = 0;
    bool primaryOnly = !rowFilter;
    for (uint32_t f = 0; f < filters.size(); ++f)
        primaryOnly = primaryOnly && filters[f].source == 0;
    if (primaryOnly && filters.size() == 1) {
        // The common case in a loop of its own: one call per object.
        // Every object is written where the next kept one goes, and the
        // place moves on only when it passed: no branch on the answer, which
        // is as often yes as no under a filter that keeps half.
        FilterPredicate* predicate = filters[0].predicate.get();
        IObject** place = block;
#pragma GCC unroll 4
        for (IObject* const* o = block; o != block + count; ++o) {
            IObject* object = *o;
            *place = object;
            place += predicate->test(object) ? 1 : 0;
        }
        return static_cast<uint32_t>(place - block);
    }
    if (primaryOnly && filters.empty())
        return count;
    for (uint32_t i = 0; i < count; ++i) {
        if (passes(block[i]))
            block[kept++] = block[i];
    }
    return kept;
}

IObject* TableModel::relatedObject(uint32_t sourceIndex, IObject* object)
{
    if (sourceIndex == 0)
        return object;
    if (sourceIndex >= sources.size())
        return nullptr;
    return sources[sourceIndex]->getObject(sources[0]->indexOf(object));
}

uint32_t TableModel::computeHeight(IObject* object)
{
    RowShape shape = {NONE, 0, 0};
    ITableData* primary = getSource();
    if (primary && object)
        primary->shapeRows(&object, 1, !inlineComments, &shape);
    return heightOf(object, shape);
}

uint32_t TableModel::heightOf(IObject* object, const RowShape& shape)
{
    uint64_t h =
        line + static_cast<uint64_t>(line) * shape.commentLines + static_cast<uint64_t>(line) * shape.noteLines;
    if (detailMode && object) {
        uint32_t k = 0;
        for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
            Column* c = columns[i];
            IObject* related = relatedObject(c->sourceIndex, object);
            if (related && c->hasValue(related))
                ++k;
        }
        // Before the first horizontal layout there are no pairs yet: one per
        // line until the layout says more (it recomputes every height then).
        uint32_t perLine = pairs ? pairs : 1;
        if (perLine < k)
            h += static_cast<uint64_t>((k - 1) / perLine) * line;
    }
    // A row with very many note lines stays as high as a row can be.
    return h > 0xFFFF ? 0xFFFF : static_cast<uint32_t>(h);
}

void TableModel::heightChanged(uint32_t index, int64_t delta)
{
    total += delta;
    // The cached row keeps its place: only a change above it moves its top.
    if (index < cacheRow)
        cacheY += delta;
}

void TableModel::setHeight(uint32_t index, uint32_t height)
{
    Row& r = rows[index];
    if (r.height == height)
        return;
    int64_t delta = static_cast<int64_t>(height) - r.height;
    r.height = static_cast<uint16_t>(height);
    heightChanged(index, delta);
}

void TableModel::recomputeHeights()
{
    for (uint32_t i = 0; i < rows.size(); ++i)
        setHeight(i, computeHeight(rows[i].object));
}

void TableModel::setLineHeight(uint32_t pixels)
{
    line = pixels ? pixels : 1;
    recomputeHeights();
    recomputeAllCategories();
    host->relayout();
}

void TableModel::findAlignedColumn()
{
    alignedFrom = NONE;
    for (uint32_t i = columns.size(); i-- > SYSTEM_COLUMNS;) {
        // Filter-only columns have no data and never show a value.
        IColumnData* data = columns[i]->data;
        if (!data)
            continue;
        if (!data->alwaysHasValue()) {
            alignedFrom = i + 1;
            return;
        }
    }
}

void TableModel::setDetailPairs(uint32_t count)
{
    if (pairs == count)
        return;
    pairs = count;
    recomputeHeights();
    findAlignedColumn();
}

void TableModel::scrollableWidths(vector<uint32_t>& widths) const
{
    uint32_t end = detailMode ? SYSTEM_COLUMNS : columns.size() - (inlineComments ? 0 : 1);
    for (uint32_t i = 0; i < end; ++i) {
        if (columns[i]->visible)
            widths.add(columns[i]->scaledWidth);
    }
}

uint32_t TableModel::rowAtY(uint64_t y, uint32_t* offset, bool keepCache)
{
    uint32_t n = rows.size();
    uint32_t r = cacheRow <= n ? cacheRow : 0;
    uint64_t top = cacheRow <= n ? cacheY : 0;
    uint64_t fromCache = y > top ? y - top : top - y;
    if (y < fromCache) {
        r = 0;
        top = 0;
    } else if (y < total && total - y < fromCache) {
        r = n;
        top = total;
    }
    while (r > 0 && top > y) {
        --r;
        top -= span(rows[r]);
    }
    const Row* p = rows.begin();
    while (r < n && top + span(p[r]) <= y) {
        top += span(p[r]);
        ++r;
    }
    if (offset)
        *offset = static_cast<uint32_t>(y - top);
    if (keepCache) {
        cacheRow = r;
        cacheY = top;
    }
    return r;
}

uint64_t TableModel::rowTop(uint32_t index)
{
    uint32_t n = rows.size();
    if (index > n)
        index = n;
    // Walks from the nearest known top: the cached row, the first row, or
    // the end of the rows (where the total is the top of the row count).
    uint32_t r = cacheRow <= n ? cacheRow : 0;
    uint64_t top = cacheRow <= n ? cacheY : 0;
    uint32_t fromCache = index > r ? index - r : r - index;
    if (index < fromCache) {
        r = 0;
        top = 0;
    } else if (n - index < fromCache) {
        r = n;
        top = total;
    }
    while (r > index) {
        --r;
        top -= span(rows[r]);
    }
    while (r < index) {
        top += span(rows[r]);
        ++r;
    }
    return top;
}

void TableModel::insertRow(uint32_t at, const Row& entry)
{
    rows.insert(rows.begin() + at, entry);
    rowIndex.inserted(rows, at);
    total += span(entry);
    // A row inserted at the cached index starts where the cached row did, so
    // the pair stays true; one above it moves the cached row down.
    if (at < cacheRow) {
        ++cacheRow;
        cacheY += span(entry);
    }
}

Row TableModel::eraseRow(uint32_t at)
{
    Row gone = rows[at];
    rowIndex.erasing(rows, at);
    rows.erase(rows.begin() + at);
    total -= span(gone);
    if (at < cacheRow) {
        --cacheRow;
        cacheY -= span(gone);
    }
    return gone;
}

void TableModel::clampIndexes()
{
    uint32_t n = rows.size();
    if (focusedRow != NONE && focusedRow >= n)
        focusedRow = NONE;
    if (anchorRow != NONE && anchorRow >= n)
        anchorRow = n ? n - 1 : NONE;
    if (dragInsertRow != NONE && dragInsertRow > n)
        dragInsertRow = n;
    if (dropInsertRow != NONE && dropInsertRow > n)
        dropInsertRow = n;
    if (dropRow != NONE && dropRow >= n)
        dropRow = NONE;
}

void TableModel::releaseRowNodes()
{
    if (nodes.size() == 0)
        return;
    bool any = false;
    for (uint32_t i = 0; i < rows.size(); ++i) {
        if (rows[i].node) {
            nodes.release(rows[i].node);
            rows[i].node = nullptr;
            any = true;
        }
    }
    if (any)
        TABLE_ASSERT(nodes.size() == 0);
}

void TableModel::reload()
{
    bool followLast = autoScroll && !rows.empty() && host->lastRowVisible();
    releaseRowNodes();
    rows.clear();
    total = 0;
    cacheY = 0;
    cacheRow = 0;
    ITableData* primary = getSource();
    rowsRead = true;
    bool indexed = false;
    if (primary) {
        // The rows' block stays from one reload to the next, so a reload
        // of a large table touches no fresh pages; an iterator that gives
        // more objects than the count grows it as appends do. A table's
        // first block is the one a closed table left, when it is large
        // enough.
        const uint32_t expected = primary->count();
        if (rows.capacity() < expected)
            takeSpareRows(rows, expected);
        rows.reserve(expected);
        // A block at a time: the source's calls (next object, id, comment,
        // notes) come once per block, the filter's once per object.
        const uint32_t BLOCK = 256;
        IObject* block[BLOCK];
        RowShape shapes[BLOCK];
        // Without detail pairs a row's height is its lines alone, unless
        // they overflow the row's 16 bits; a row of one line (no comment
        // and no notes: most rows) is one line high.
        const bool byLines = !detailMode;
        const uint32_t lineHeight = line;
        const uint64_t maxLines = lineHeight ? 0xFFFF / lineHeight : ~static_cast<uint64_t>(0);
        const bool oneLineFits = byLines && maxLines >= 1;
        uint64_t sum = 0;
        // Whether the ids ascend strictly, learnt while the rows are made,
        // spares the index a pass of its own.
        uint64_t least = 0;
        bool ascending = true;
        Reference<IObjectIterator> objects(primary->iterate());
        for (uint32_t n; objects && (n = objects->nextBlock(block, BLOCK)) != 0;) {
            uint32_t kept = keepPassing(block, n);
            primary->shapeRows(block, kept, !inlineComments, shapes);
            // The rows are written where they stay: room for every kept
            // object is opened unwritten, and what a skipped object left
            // is given back. Past the count the block doubles, as single
            // appends would grow it.
            if (rows.size() + kept > rows.capacity())
                rows.reserve(rows.size() + kept > 2 * rows.size() ? rows.size() + kept : 2 * rows.size());
            Row* out = rows.extend(kept);
            if (oneLineFits && plainRows(block, shapes, kept, out, lineHeight, least, ascending)) {
                sum += static_cast<uint64_t>(kept) * lineHeight;
                continue;
            }
            uint32_t made = 0;
            for (uint32_t i = 0; i < kept; ++i) {
                const RowShape& shape = shapes[i];
                if (shape.id == NONE)
                    continue;
                uint32_t height;
                if (oneLineFits && (shape.commentLines | shape.noteLines) == 0) {
                    height = lineHeight;
                } else {
                    uint64_t lines = 1 + static_cast<uint64_t>(shape.commentLines) + shape.noteLines;
                    height = byLines && lines <= maxLines ? static_cast<uint32_t>(lines) * lineHeight
                                                          : heightOf(block[i], shape);
                }
                ascending &= shape.id >= least;
                least = static_cast<uint64_t>(shape.id) + 1;
                Row& r = out[made++];
                r.object = block[i];
                r.node = nullptr;
                r.id = shape.id;
                r.slot = NONE;
                r.height = static_cast<uint16_t>(height);
                r.header = 0;
                sum += static_cast<uint16_t>(height);
            }
            if (made != kept)
                rows.erase(out + made, out + kept);
        }
        total = sum;
        indexed = ascending;
        if (indexed)
            rowIndex.rebuildAscending(rows);
    }
    if (!indexed && rowIndex.rebuild(rows) != 0) {
        // A source that answers one id for two objects shows the first only.
        uint32_t kept = 0;
        total = 0;
        for (uint32_t i = 0; i < rows.size(); ++i) {
            if (rows[i].slot != NONE) {
                total += rows[i].height;
                rows[kept++] = rows[i];
            }
        }
        while (rows.size() > kept)
            rows.pop_back();
        rowIndex.rebuild(rows);
    }
    if (treeMode) {
        for (Row* r = rows.begin(); r != rows.end(); ++r)
            r->node = nodes.acquire(primary, r->object);
        needsRegroup = true;
    }
    if (isSorted()) {
        needsResort = true;
        fullSort();
    } else if (showCategories && chain) {
        // New rows have no strips; only shown categories give them any.
        recomputeAllCategories();
    }
    clampIndexes();
    // Ids whose rows are not shown leave the selection, so that nothing acts
    // on rows the user cannot see.
    vector<uint32_t> hidden;
    for (U32Set::iterator i = selected.begin(); i != selected.end(); ++i) {
        if (!rowIndex.contains(rows, i->key))
            hidden.add(i->key);
    }
    for (U32Set::iterator i = marked.begin(); i != marked.end(); ++i) {
        if (!rowIndex.contains(rows, i->key))
            hidden.add(i->key);
    }
    for (uint32_t i = 0; i < hidden.size(); ++i) {
        selected.erase(hidden[i]);
        marked.erase(hidden[i]);
    }
    if (!hidden.empty())
        host->selectionChanged();
    host->invalidate();
    host->relayout();
    if (followLast && !rows.empty())
        host->showLastRow();
    host->statusChanged();
}

const vector<uint32_t>* TableModel::appendedIds(IEvent* event)
{
    IAppendedRows* appended = static_cast<IAppendedRows*>(event->cast(IAppendedRows::TYPE_ID));
    return appended ? &appended->appendedIndexes() : nullptr;
}

void TableModel::appendRows(const vector<uint32_t>& ids)
{
    // Tree groups may hang existing rows under a newcomer: those read again.
    if (treeMode || !rowsRead) {
        reload();
        return;
    }
    ITableData* primary = getSource();
    bool followLast = autoScroll && !rows.empty() && host->lastRowVisible();
    uint32_t first = rows.size();
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* o = primary->getObject(ids[i]);
        if (!o || !passes(o))
            continue;
        Row r = {o, nullptr, ids[i], NONE, static_cast<uint16_t>(computeHeight(o)), 0};
        rows.add(r);
        // A source that names an id twice shows the first row only, as a
        // reload would.
        if (!rowIndex.inserted(rows, rows.size() - 1)) {
            rows.pop_back();
            continue;
        }
        total += r.height;
    }
    if (rows.size() == first)
        return;
    if (isSorted()) {
        // The rows before are in order: the sort merges the new run in.
        needsResort = true;
        fullSort();
    } else if (showCategories && chain) {
        for (uint32_t i = first == 0 ? 0 : first - 1; i < rows.size(); ++i)
            recomputeCategory(i);
        recomputeCategory(0);
    }
    clampIndexes();
    host->invalidate();
    host->relayout();
    if (followLast)
        host->showLastRow();
}

// Keeps the group node of the object's own id (the group of its children)
// linked to the object's group, as a reload would build it.
void TableModel::linkObjectNode(IObject* object, uint32_t id)
{
    ParentNode* own = nodes.find(id);
    if (!own)
        return;
    // Rows below the object are ordered by the object itself: any change of
    // it (its key, its existence, its place) may reorder all of them.
    linkPending();
    if (!object || getSource()->parentIndexOf(object) == id) {
        nodes.unlink(own);
    } else {
        ParentNode* group = nodes.acquire(getSource(), object);
        nodes.relink(own, group);
        nodes.release(group);
    }
}

void TableModel::linkPending()
{
    needsRegroup = true;
    if (isSorted())
        needsResort = true;
}

// A row whose object names another parent now joins that parent's group.
void TableModel::regroupRow(Row& entry)
{
    if (!treeMode)
        return;
    ITableData* primary = getSource();
    if (entry.node && entry.node->id == primary->parentIndexOf(entry.object))
        return;
    ParentNode* old = entry.node;
    entry.node = nodes.acquire(primary, entry.object);
    nodes.release(old);
}

void TableModel::updateRow(uint32_t index)
{
    ITableData* primary = getSource();
    IObject* object = primary->getObject(index);
    if (!object)
        return;
    if (treeMode)
        linkObjectNode(object, index);
    uint32_t r = rowIndex.find(rows, index);
    if (r == NONE) {
        if (!passes(object))
            return;
        ParentNode* node = treeMode ? nodes.acquire(primary, object) : nullptr;
        Row entry = {object, node, index, NONE, static_cast<uint16_t>(computeHeight(object)), 0};
        uint32_t at = placement(object, node, NONE);
        insertRow(at, entry);
        categoriesAround(at);
        clampIndexes();
        host->invalidate();
        host->relayout();
        return;
    }
    if (!passes(object)) {
        removeRow(index);
        return;
    }
    Row& entry = rows[r];
    entry.object = object;
    regroupRow(entry);
    uint32_t at = placement(object, entry.node, r);
    if (at != r && !needsResort) {
        replaceRow(r, object, entry.node);
        return;
    }
    setHeight(r, computeHeight(object));
    categoriesAround(r);
    host->invalidate();
}

// Takes the row out and puts it where the placement says, keeping its node.
void TableModel::replaceRow(uint32_t from, IObject* object, ParentNode* node)
{
    Row gone = eraseRow(from);
    uint32_t at = placement(object, node, NONE);
    Row entry = {object, node, gone.id, NONE, static_cast<uint16_t>(computeHeight(object)), 0};
    insertRow(at, entry);
    // Strips depend on the row before (row 0 on the last row): recompute
    // every row whose predecessor changed at either place.
    categoriesAround(at);
    uint32_t n = rows.size();
    uint32_t around[] = {from == 0 ? 0 : from - 1, from, from + 1, 0, n - 1};
    for (uint32_t i : around) {
        if (i < n)
            recomputeCategory(i);
    }
    host->invalidate();
}

void TableModel::moveRow(uint32_t index)
{
    ITableData* primary = getSource();
    IObject* object = primary->getObject(index);
    if (!object)
        return;
    // The object orders the rows below it, whether or not it has a row.
    if (treeMode)
        linkObjectNode(object, index);
    if (!passes(object)) {
        // A row whose object no longer passes goes, as after a change.
        if (rowIndex.contains(rows, index))
            removeRow(index);
        return;
    }
    uint32_t r = rowIndex.find(rows, index);
    if (r == NONE) {
        updateRow(index);
        return;
    }
    Row& entry = rows[r];
    entry.object = object;
    regroupRow(entry);
    if (isSorted() && needsResort) {
        setHeight(r, computeHeight(object));
        host->invalidate();
        return;
    }
    replaceRow(r, object, entry.node);
}

void TableModel::removeRow(uint32_t id)
{
    uint32_t r = rowIndex.find(rows, id);
    if (r != NONE) {
        Row gone = eraseRow(r);
        if (gone.node)
            nodes.release(gone.node);
        if (r < rows.size())
            recomputeCategory(r);
        else if (!rows.empty())
            recomputeCategory(0);
        clampIndexes();
        host->invalidate();
        host->relayout();
    }
    forgetSelected(id);
}

void TableModel::onPrimaryEvent(IEvent* event)
{
    ITableData* primary = getSource();
    if (!primary)
        return;
    bool offer = false;
    host->emptyMessageChanged(!primary->getEmptyMessage(&offer).empty());
    IEnumEvent* e = static_cast<IEnumEvent*>(event);
    uint32_t index = e->getValue();
    switch (e->getType()) {
    case 0:
    case 1: updateRow(index); break;
    case 2:
        // The object is gone: the group of its children hangs nowhere now.
        if (treeMode)
            linkObjectNode(nullptr, index);
        removeRow(index);
        break;
    case 3: moveRow(index); break;
    case 4:
        if (const vector<uint32_t>* appended = appendedIds(event))
            appendRows(*appended);
        else
            reload();
        break;
    case 5: reload(); break;
    default: break;
    }
    host->statusChanged();
}

void TableModel::onSecondaryEvent(IEvent* event)
{
    if (!getSource())
        return;
    IEnumEvent* e = static_cast<IEnumEvent*>(event);
    uint32_t type = e->getType();
    // Related objects decide filters, heights and sort keys of the primary
    // row with the same index, sorted or not.
    const vector<uint32_t>* appended = type == 4 ? appendedIds(event) : nullptr;
    if (type <= 3) {
        updateRow(e->getValue());
    } else if (appended) {
        // Only these related objects are new: their rows decide again.
        for (uint32_t i = 0; i < appended->size(); ++i)
            updateRow((*appended)[i]);
    } else if (type <= 5) {
        reload();
    }
    host->invalidate();
}
