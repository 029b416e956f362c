/*
 * Searches the rows' column texts for the typed text, ignoring case, and makes the first hit the
 * model's focused row. A search visits each row at most once, from a start that depends on earlier
 * hits. Those are kept as a stack of text and row, so extending the text searches on from the last
 * hit, and shortening it returns to an earlier one.
 */
#include "kwt/table/table_find.h"

#include "kwt/table/lower_cased.h"

TableFind::TableFind(TableModel& model) : model(model) {}

bool TableFind::rowContains(uint32_t row, const string& lowerText)
{
    IObject* object = model.row(row).object;
    uint32_t count = model.columnCount();
    bool detail = model.getDetailMode();
    for (uint32_t i = 0; i < count; ++i) {
        Column* column = model.column(i);
        if (!column->data || column->name == "_name" || column->name == "_value")
            continue;
        // The last column (normally "Comment") is searched even when hidden.
        if (!detail && !column->visible && i + 1 != count)
            continue;
        IObject* related = model.relatedObject(column->sourceIndex, object);
        if (!related)
            continue;
        if (containsLowered(column->data->getText(related), lowerText))
            return true;
    }
    return false;
}

uint32_t TableFind::startRow(bool next, uint32_t topVisible)
{
    uint32_t count = model.rowCount();
    uint32_t fallback = model.focusedRow < count ? model.focusedRow : topVisible < count ? topVisible : 0;
    if (next) {
        if (matches.empty())
            return fallback;
        // Events and sorts may have moved the rows since: a remembered row
        // past the end wraps to the first.
        uint32_t after = matches.back().row + 1;
        return after < count ? after : 0;
    }
    // Hits whose text doesn't begin the new text are dropped: after "a" hit row 5 and "ab" row 8,
    // going back to "a" pops row 8 and starts at 5.
    while (!matches.empty()) {
        const Match& last = matches.back();
        if (findText.find(last.text) == 0)
            return last.row < count ? last.row : 0;
        matches.pop_back();
    }
    return fallback;
}

uint32_t TableFind::find(const string& text, bool next, uint32_t topVisible)
{
    string lower = lowerCased(text);
    if (lower != findText) {
        findText = lower;
        // Changed text may still match the current row, so that row isn't stepped over.
        next = false;
    }
    uint32_t count = model.rowCount();
    if (count == 0 || findText.empty()) {
        matches.clear();
        return NONE;
    }
    uint32_t start = startRow(next, topVisible);
    for (uint32_t i = 0; i < count; ++i) {
        // With 5 rows and start 3 this visits 3, 4, 0, 1, 2.
        uint32_t row = start + i < count ? start + i : start + i - count;
        if (rowContains(row, findText)) {
            matches.add(Match{findText, row});
            model.focusedRow = row;
            return row;
        }
    }
    return NONE;
}
