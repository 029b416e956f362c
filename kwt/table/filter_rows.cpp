/*
 * Keeps one widget view per filter row and turns the rows into the table's filters. A widget
 * change marks its part of the row and may set the pending flag; applyFilters then reads all rows
 * anew through buildFilters and makeFilter, hands the result to the table model and its primary
 * source, and reloads. The place of a view in the vector is its row number, and views are made and
 * destroyed by the host. Saving and restoring use one settings sub-message per row, whose ids
 * stand under "filters" in row order.
 */
#include "kwt/table/filter_rows.h"

#include "foundation/member_type.h"
#include "kwt/model/filter_factory.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"

namespace {

// "filters" holds the rows' settings ids, four bytes each, little-endian.
void readIds(IMessage* settings, vector<uint32_t>& ids)
{
    // Without a "filters" entry the ids stay empty, which the callers treat as no saved rows.
    if (string* bytes = settings->get("filters"))
        mbr_type_Array.fromBytes(&mbr_type_Array, &ids, *bytes);
}

} // namespace

FilterRows::FilterRows(TableModel& model, IFilterBarHost* barHost)
    : table(model), host(barHost), pending(false), hardOnly(false)
{
}

FilterRows::~FilterRows() {}

// The view is made for the place it is about to take, the current end. No relayout is asked for
// here.
void FilterRows::addRow() { views.add(host->createRowView(views.size())); }

void FilterRows::insertRowAfter(uint32_t row)
{
    // The test comes before the addition, so NONE or any other row past the end appends instead of
    // wrapping to 0.
    uint32_t at = row < views.size() ? row + 1 : views.size();
    IFilterRowView* view = host->createRowView(at);
    views.insert(views.begin() + at, view);
    host->relayout();
    view->focusOperand();
}

// Takes one row out but leaves the bar with at least one: when the last row goes, an empty one
// replaces it. The operand must be read before the view is destroyed, as a row without text gave
// no filter and its removal leaves nothing to apply.
void FilterRows::removeRow(uint32_t row)
{
    if (row >= views.size())
        return;
    if (hasOperand(row))
        markPending();
    IFilterRowView* view = views[row];
    views.erase(views.begin() + row);
    // The focus goes to the row that moved up, or to the new last one. Of rows 0 to 2, removing 0
    // focuses the new row 0, removing 2 focuses row 1.
    if (!views.empty())
        views[row < views.size() ? row : views.size() - 1]->focusOperand();
    host->destroyRowView(view);
    if (views.empty())
        addRow();
    host->relayout();
}

// Unlike removeRow this leaves the bar without rows and asks for no relayout. Each operand is read
// before its view is destroyed, and the vector is cleared before markPending calls the host, so
// the host never meets a destroyed view there.
void FilterRows::removeAllRows()
{
    bool hadText = false;
    for (uint32_t i = 0; i < views.size(); ++i) {
        if (hasOperand(i))
            hadText = true;
        host->destroyRowView(views[i]);
    }
    views.clear();
    if (hadText)
        markPending();
}

void FilterRows::columnList(vector<uint32_t>& columns)
{
    for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < table.columnCount(); ++i) {
        FilterFactory* f = table.column(i)->filter;
        if (f && (!hardOnly || f->hasHardFilter()))
            columns.add(i);
    }
}

void FilterRows::setHardFiltersOnly(bool on)
{
    if (hardOnly == on)
        return;
    hardOnly = on;
    host->columnsChanged();
}

// Repeats the conditions of columnList, because a box may still hold a column that is no longer
// offered, for instance after setHardFiltersOnly switched on. Such a row counts as having no
// column.
Column* FilterRows::currentColumn(uint32_t row)
{
    uint32_t index = views[row]->columnValue();
    if (index == NONE || index < TableModel::SYSTEM_COLUMNS || index >= table.columnCount())
        return nullptr;
    Column* c = table.column(index);
    if (!c->filter || (hardOnly && !c->filter->hasHardFilter()))
        return nullptr;
    return c;
}

void FilterRows::columnChanged(uint32_t row)
{
    IFilterRowView* view = views[row];
    view->reloadOperators();
    if (Column* c = currentColumn(row)) {
        if (IEnum* names = c->filter->operandEnum())
            view->showOperandNames(names);
        else
            view->showOperandEdit();
    }
    view->mark(IFilterRowView::COLUMN, IFilterRowView::CHANGED);
    host->relayout();
    if (hasOperand(row))
        markPending();
}

void FilterRows::operatorChanged(uint32_t row)
{
    views[row]->mark(IFilterRowView::OPERATOR, IFilterRowView::CHANGED);
    if (hasOperand(row))
        markPending();
}

void FilterRows::operandChanged(uint32_t row)
{
    views[row]->mark(IFilterRowView::OPERAND, IFilterRowView::CHANGED);
    markPending();
}

// The flag stays set until buildFilters gets through all rows without a refusal.
void FilterRows::markPending()
{
    pending = true;
    host->setFilterButtonEnabled(true);
}

// The entry is written only when the answer is 1. A missing operator is refused even with an empty
// operand, since it is tested first; an empty operand with a valid operator simply gives no
// filter.
int FilterRows::makeFilter(uint32_t row, ModelFilter& entry)
{
    Column* c = currentColumn(row);
    if (!c)
        return 0;
    IFilterRowView* view = views[row];
    string operand = view->operandText();
    uint32_t op = 0;
    if (!view->operatorValue(&op)) {
        view->mark(IFilterRowView::OPERATOR, IFilterRowView::REFUSED);
        return -1;
    }
    if (operand.empty())
        return 0;
    Reference<FilterPredicate> predicate(c->filter->makePredicate(op, operand));
    if (!predicate) {
        view->mark(IFilterRowView::OPERAND, IFilterRowView::REFUSED);
        return -1;
    }
    entry.predicate = predicate;
    entry.source = c->sourceIndex;
    return 1;
}

// Clears old marks first, so that the refusals left afterwards come from this build. A refused row
// does not stop the others: if rows 1 and 3 of four are refused, the filters of rows 0 and 2 are
// still returned, the focus goes to row 3, the last refused, and pending stays as it was.
void FilterRows::buildFilters(vector<ModelFilter>& filters)
{
    for (uint32_t i = 0; i < views.size(); ++i) {
        views[i]->mark(IFilterRowView::COLUMN, IFilterRowView::PLAIN);
        views[i]->mark(IFilterRowView::OPERATOR, IFilterRowView::PLAIN);
        views[i]->mark(IFilterRowView::OPERAND, IFilterRowView::PLAIN);
    }
    filters.clear();
    uint32_t refused = NONE;
    for (uint32_t i = 0; i < views.size(); ++i) {
        ModelFilter entry;
        int made = makeFilter(i, entry);
        if (made > 0)
            filters.add(entry);
        else if (made < 0)
            refused = i;
    }
    if (refused == NONE) {
        host->setFilterButtonEnabled(false);
        pending = false;
    } else {
        views[refused]->focusOperand();
    }
}

void FilterRows::applyFilters()
{
    // Read before setFilters replaces the list: when the last filter was just removed, the new
    // list is empty and only this flag causes the reload.
    bool wasActive = !table.getFilters().empty();
    vector<ModelFilter> filters;
    buildFilters(filters);
    table.setFilters(filters);
    if (ITableData* primary = table.getSource()) {
        vector<FilterPredicate*> own;
        for (uint32_t i = 0; i < filters.size(); ++i) {
            if (filters[i].source == 0)
                own.add(filters[i].predicate);
        }
        // Called with an empty list too, so that the source learns when its last filter is gone.
        primary->setFilters(own);
    }
    if (wasActive || !filters.empty())
        table.reload();
}

// True says that a build ran, not that every row was accepted; after a refusal the rows are still
// pending.
bool FilterRows::applyIfPending()
{
    if (!pending)
        return false;
    applyFilters();
    return true;
}

void FilterRows::saveRow(uint32_t row, IMessage* message)
{
    Column* c = currentColumn(row);
    if (!c)
        return;
    uint32_t op = 0;
    if (!views[row]->operatorValue(&op))
        op = 0;
    message->set("col", c->name);
    message->set("op", packData(op));
    message->set("val", views[row]->operandText());
}

// Lines the stored ids up with the rows, so that id i belongs to row i. With ids 7, 9, 12 and two
// rows, the sub-message of 12 is removed and 7 and 9 are written again.
void FilterRows::saveFilters(IMessage* settings, uint32_t depth)
{
    vector<uint32_t> ids;
    readIds(settings, ids);
    // Sub-messages of rows that are gone leave the store with their ids, so
    // that the settings file does not grow with every removed row.
    while (ids.size() > views.size()) {
        if (ids.back() != NONE)
            removeSettings(ids.back());
        ids.pop_back();
    }
    // NONE stands for a row without a sub-message; an id that getSettings reports through made
    // takes its place. The list is therefore stored only after the loop.
    while (ids.size() < views.size())
        ids.add(NONE);
    for (uint32_t i = 0; i < views.size(); ++i) {
        uint32_t made = NONE;
        IMessage* message = getSettings(ids[i], &made, depth + 1);
        if (made != NONE)
            ids[i] = made;
        if (message)
            saveRow(i, message);
    }
    settings->set("filters", mbr_type_Array.toBytes(&mbr_type_Array, &ids));
}

// Finds the column by name, not by index, so a saved filter still fits after columns have moved. A
// name that columnList does not offer now leaves the row untouched.
void FilterRows::restoreRow(uint32_t row, IMessage* message)
{
    string* name = message->get("col");
    if (!name)
        return;
    vector<uint32_t> columns;
    columnList(columns);
    for (uint32_t i = 0; i < columns.size(); ++i) {
        if (table.column(columns[i])->name == *name) {
            IFilterRowView* view = views[row];
            view->selectColumn(columns[i]);
            string* op = message->get("op");
            unsigned int code = 0;
            if (op && op->size() == 4 && getU32(op, &code))
                view->selectOperator(code);
            columnChanged(row);
            // Must follow columnChanged, which empties the operand when it shows the names or the
            // edit.
            if (string* value = message->get("val"))
                view->setOperandText(*value);
            return;
        }
    }
}

// Counts restored rows apart from ids: with ids 7, 8, 9 and 8 lost, 7 fills row 0 and 9 fills row
// 1. Rows already there are filled before new ones are added.
bool FilterRows::restoreFilters(IMessage* settings)
{
    vector<uint32_t> ids;
    readIds(settings, ids);
    // Only ids whose sub-message exists make rows: a lost sub-message
    // leaves no empty row behind.
    uint32_t restored = 0;
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IMessage* message = getSettings(ids[i], nullptr, SETTINGS_READ_LEVEL);
        if (!message)
            continue;
        if (restored >= views.size())
            addRow();
        restoreRow(restored, message);
        ++restored;
    }
    return restored > 0;
}
