#include "kwt/table/row_drag.h"

RowDrop rowDropAt(TableModel& model, uint32_t insertAt, uint32_t draggedRow)
{
    uint32_t count = model.rowCount();
    if (insertAt > count)
        insertAt = count;
    RowDrop drop;
    drop.targetId = insertAt < count ? model.row(insertAt).id : TableModel::NONE;
    // Removing the dragged row first shifts the rows after it up by one.
    uint32_t focus = insertAt > draggedRow && insertAt > 0 ? insertAt - 1 : insertAt;
    if (count == 0)
        focus = TableModel::NONE;
    else if (focus >= count)
        focus = count - 1;
    drop.focus = focus;
    return drop;
}
