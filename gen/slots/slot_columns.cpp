// The slots' columns are the table layer's own.
#include "gen/slots/conditional_column.h"
#include "gen/slots/slot_ui.h"
#include "views/table_columns.h"

IColumnData* slotColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    return colText(m, convertor, leftAligned);
}

IColumnData* slotOptColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    return optColText(m, convertor, leftAligned);
}

IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition* condition, bool optional, const member& m)
{
    return conditionalColumn(condition, inner, optional ? inner->getConvertor() : nullptr, m);
}
