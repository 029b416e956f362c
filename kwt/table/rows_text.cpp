/*
 * Walks the model's rows and tests each against a set of the wanted ids, so an id given twice
 * still yields one line.
 */
#include "kwt/table/rows_text.h"

#include "foundation/maps.h"
#include "kwt/table/table_model.h"

string rowsText(const TableModel& model, const vector<uint32_t>& ids)
{
    string text;
    if (ids.empty())
        return text;
    U32Set wanted;
    for (uint32_t id : ids)
        wanted.insert(id);
    for (uint32_t r = 0; r < model.rowCount(); ++r) {
        const Row& row = model.row(r);
        if (!wanted.contains(row.id))
            continue;
        bool first = true;
        for (uint32_t c = TableModel::SYSTEM_COLUMNS; c < model.columnCount(); ++c) {
            Column* column = model.column(c);
            if (!column->visible || !column->data)
                continue;
            // The tab depends on the column's place, not its text, so an empty cell keeps its
            // field: "A", "" and "C" give "A\t\tC".
            if (!first)
                text += "\t";
            first = false;
            text += column->data->getText(row.object);
        }
        text += "\r\n";
    }
    return text;
}
