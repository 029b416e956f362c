// Sort codes, header clicks, the row comparison (flat and in tree mode), the
// full sort, where a new or changed row goes, and the category strips.
#include "kwt/table/row_sort.h"
#include "kwt/table/table_model.h"

// Replaces the sort chain but doesn't reorder the rows. Codes below 128 count columns from the
// first one after the system columns; higher ones count down from 255 and flip the key's
// direction. So 2 and 253 name the same column in opposite directions. Codes that name no column
// are skipped.
void TableModel::setSortOrder(const vector<uint32_t>& codes)
{
    if (strictOrdering || columns.size() < 6)
        return;
    deleteSortKeys(chain);
    chain = nullptr;
    vector<uint32_t> picked;
    vector<uint8_t> descending;
    for (uint32_t i = 0; i < codes.size(); ++i) {
        uint32_t code = codes[i];
        if (code > 255)
            continue;
        uint32_t index = code < 128 ? SYSTEM_COLUMNS + code : SYSTEM_COLUMNS + (255 - code);
        if (index >= columns.size())
            continue;
        picked.add(index);
        descending.add(code >= 128);
    }
    // With no usable code the first column after the system columns is sorted on.
    if (picked.empty()) {
        picked.add(SYSTEM_COLUMNS);
        descending.add(0);
    }
    // Each push puts its key at the head of the chain, so the codes are taken from last to first
    // and the first code ends up as the leading key.
    for (uint32_t i = picked.size(); i-- > 0;) {
        Column* c = columns[picked[i]];
        if (!c->data)
            continue;
        // Null stands for a column that reads from the table's main source; categoryOf() relies on
        // this too.
        ITableData* columnSource =
            c->sourceIndex != 0 && c->sourceIndex < sources.size() ? sources[c->sourceIndex].get() : nullptr;
        chain = pushSortKey(chain, c, getSource(), columnSource);
        if (descending[i])
            chain->ascending ^= 1;
    }
}

// Gives the codes setSortOrder() takes, leading key first, and appends them to what the vector
// already holds. A key whose column is no longer in the table is passed over.
void TableModel::getSortOrder(vector<uint32_t>& codes) const
{
    for (const SortKey* key = chain; key; key = key->next) {
        for (uint32_t i = SYSTEM_COLUMNS; i < columns.size(); ++i) {
            if (columns[i].get() == key->column.get()) {
                uint32_t d = i - SYSTEM_COLUMNS;
                codes.add(key->ascending ? d : 255 - d);
                break;
            }
        }
    }
}

void TableModel::headerClick(uint32_t columnIndex)
{
    if (columnIndex >= columns.size())
        return;
    if (columnIndex == 0) {
        // The chain is kept, so a second click on column 0 brings the earlier sort back.
        strictOrdering = !strictOrdering;
    } else {
        Column* c = columns[columnIndex];
        if (columnIndex < SYSTEM_COLUMNS || !c->data)
            return;
        strictOrdering = false;
        // Clicking the leading column turns its direction round; another column becomes the new
        // leading key.
        if (chain && chain->column.get() == c) {
            chain->ascending ^= 1;
        } else {
            ITableData* columnSource =
                c->sourceIndex != 0 && c->sourceIndex < sources.size() ? sources[c->sourceIndex].get() : nullptr;
            chain = pushSortKey(chain, c, getSource(), columnSource);
        }
    }
    reload();
}

// Acts just on the column that already leads the chain.
void TableModel::headerDoubleClick(uint32_t columnIndex)
{
    if (columnIndex < SYSTEM_COLUMNS || columnIndex >= columns.size() || !chain ||
        chain->column.get() != columns[columnIndex].get())
        return;
    chain->ascending ^= 1;
    reload();
    host->invalidate();
}

// The first ancestor-or-self of the node, from the depth down to the node,
// whose id names an existing object; null when none does.
static IObject* firstExisting(ITableData* source, ParentNode* node, uint32_t depth)
{
    // The walk goes upwards and overwrites earlier finds, so the answer is the existing object
    // closest to the root.
    IObject* found = nullptr;
    for (ParentNode* n = node; n && n->depth >= depth; n = n->parent) {
        if (IObject* o = source->getObject(n->id))
            found = o;
        // With a depth of 0 the loop's own test can't fail, so the walk ends at the top node here.
        if (n->depth == 0)
            break;
    }
    return found;
}

// Orders two rows so that a parent comes before the rows below it and a subtree stays together. A
// row's node is its path of parents. Rows that don't share a node are compared through their
// ancestors at the level where the paths part. Nodes are compared by address, so equal paths have
// to share one node.
bool TableModel::treeLess(const Row& x, const Row& y)
{
    ParentNode* m = x.node;
    ParentNode* n = y.node;
    if (m == n || !m || !n)
        return rowLess(chain, x.object, y.object);
    ITableData* primary = getSource();
    uint32_t common = m->depth < n->depth ? m->depth : n->depth;
    ParentNode* a = ParentNodes::ancestorAt(m, common);
    ParentNode* b = ParentNodes::ancestorAt(n, common);
    if (a == b) {
        // One path is a prefix of the other: k is the shorter path's length.
        uint32_t k = common + 1;
        if (a == m) {
            // The longer path goes through x itself, so y lies below x and x comes first.
            // Otherwise x is compared with y's ancestor at x's own level.
            if (ParentNodes::ancestorAt(n, k)->id == primary->indexOf(x.object))
                return true;
            IObject* other = firstExisting(primary, n, k);
            return rowLess(chain, x.object, other ? other : y.object);
        }
        // The mirrored case: x lies below y and so can't come before it.
        if (ParentNodes::ancestorAt(m, k)->id == primary->indexOf(y.object))
            return false;
        IObject* mine = firstExisting(primary, m, k);
        return rowLess(chain, mine ? mine : x.object, y.object);
    }
    // Both nodes stand at the same depth and climb together. For the paths A/B/C and A/D/E they
    // start at C and E and stop at B and D, which share the parent A, so B and D decide the order.
    while (a && b && a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    // a and b are now the first nodes of the two paths that differ.
    uint32_t k = a ? a->depth : 0;
    // Where no ancestor from this level down exists any more, the row's own object is compared.
    IObject* left = firstExisting(primary, m, k);
    IObject* right = firstExisting(primary, n, k);
    return rowLess(chain, left ? left : x.object, right ? right : y.object);
}

bool TableModel::entryLess(const Row& x, const Row& y)
{
    return treeMode ? treeLess(x, y) : rowLess(chain, x.object, y.object);
}

// Without an active sort the request stays noted in needsResort.
void TableModel::sortIfPending()
{
    if (needsResort && isSorted())
        fullSort();
}

void TableModel::fullSort()
{
    needsResort = false;
    // The comparison reads the nodes, so they are regrouped before sorting.
    if (treeMode && needsRegroup) {
        nodes.regroup();
        needsRegroup = false;
    }
    uint32_t n = rows.size();
    // The buffer is made when rows first need merging, not for rows that
    // arrive in order (a reload in the sort's own order).
    auto buffer = [this, n]() {
        // The buffer stays in the model for later sorts and is replaced here when too small for
        // the rows.
        if (sortBuffer.size() < n)
            sortBuffer = vector<Row>(n);
        return sortBuffer.begin();
    };
    sortRows(rows.begin(), n, buffer, [this](const Row& x, const Row& y) { return entryLess(x, y); });
    // The sort has moved the rows, so whatever depends on their positions is renewed: the index,
    // the cached position, which restarts at row 0 and y 0, and the category strips, which depend
    // on the row above.
    rowIndex.renumber(rows);
    cacheY = 0;
    cacheRow = 0;
    recomputeAllCategories();
    host->relayout();
}

// Answers an index that counts the rows without the current one, so it fits after that row has
// been taken out. NONE as current means a new row.
uint32_t TableModel::placement(IObject* object, ParentNode* node, uint32_t current)
{
    uint32_t others = rows.size() - (current != NONE ? 1 : 0);
    if (isSorted()) {
        // The rows are out of order until the pending full sort, so a binary search would mean
        // nothing and any place will do.
        if (needsResort)
            return 0;
        if (treeMode && needsRegroup) {
            nodes.regroup();
            needsRegroup = false;
        }
        Row probe = {object, node, 0, 0, 0, 0};
        uint32_t low = 0;
        uint32_t high = others;
        while (low < high) {
            uint32_t middle = low + (high - low) / 2;
            // Skips the current row: with current 4, a middle of 3 reads row 3, and a middle of 4
            // reads row 5.
            uint32_t k = current != NONE && middle >= current ? middle + 1 : middle;
            // An equal row moves the upper end, so the new row goes before its equals.
            if (entryLess(rows[k], probe))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // Rows follow the source: the next object that has a row marks the place.
    // The walk is bounded by the source's size in case its order loops.
    ITableData* primary = getSource();
    IObject* at = object;
    for (uint32_t steps = primary->count() + 1; steps > 0; --steps) {
        uint32_t next = primary->nextIndex(at);
        if (next == NONE)
            break;
        IObject* following = primary->getObject(next);
        if (!following)
            break;
        uint32_t r = rowIndex.find(rows, next);
        // An object without a row is stepped over. A row found behind the current one moves up
        // when that is taken out: current 2 and row 6 answer 5.
        if (r != NONE && r != current)
            return current != NONE && current < r ? r - 1 : r;
        at = following;
    }
    return others;
}

// Needs a sort chain, which recomputeCategory() checks first. The leading key decides the
// category.
uint32_t TableModel::categoryOf(IObject* object)
{
    if (!object)
        return NONE;
    IObject* related = object;
    if (chain->columnSource)
        related = chain->columnSource->getObject(chain->primary->indexOf(object));
    if (!related)
        return NONE;
    return chain->column->data->getCategory(related);
}

void TableModel::setHeader(uint32_t index, uint32_t height)
{
    Row& r = rows[index];
    // The strip's height is stored in 8 bits. The difference is taken from the capped value, so
    // the total stays in step with what is stored: 300 after 20 reports 235.
    uint8_t h = height > 255 ? 255 : static_cast<uint8_t>(height);
    if (r.header == h)
        return;
    int64_t delta = static_cast<int64_t>(h) - r.header;
    r.header = h;
    heightChanged(index, delta);
}

void TableModel::recomputeCategory(uint32_t index)
{
    if (!showCategories || !chain) {
        setHeader(index, 0);
        return;
    }
    // Row 0 is compared with the last row, so in rows sorted by category a table with a single
    // category shows no strip. A lone row is compared with itself and gets none either.
    uint32_t previous = index > 0 ? index - 1 : rows.size() - 1;
    uint32_t mine = categoryOf(rows[index].object);
    if (mine == categoryOf(rows[previous].object))
        setHeader(index, 0);
    else
        setHeader(index, line + (index == 0 ? 2 : 5));
}

void TableModel::recomputeAllCategories()
{
    for (uint32_t i = 0; i < rows.size(); ++i)
        recomputeCategory(i);
}

// After the row at the index was inserted or changed: it, its successor and,
// when it is the last row, row 0 (which compares with the last row).
void TableModel::categoriesAround(uint32_t index)
{
    // An index past the end is accepted, as after taking out the last row.
    if (index >= rows.size())
        return;
    recomputeCategory(index);
    if (index + 1 < rows.size())
        recomputeCategory(index + 1);
    if (index + 1 == rows.size() && index != 0)
        recomputeCategory(0);
}

void TableModel::setShowCategories(bool on)
{
    if (showCategories == on)
        return;
    showCategories = on;
    // A full sort recomputes the strips at its end, so the direct call is left to the other
    // branch. Turning the strips off sets their heights to 0 there.
    if (on && !strictOrdering && chain) {
        needsResort = true;
        sortIfPending();
    } else {
        recomputeAllCategories();
    }
    host->relayout();
    host->invalidate();
}
