// The slots' columns are the table layer's own.
#include "gen/slots/conditional_column.h"
#include "gen/slots/slot_ui.h"
#include "views/table_columns.h"

IColumnData* slotColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    return colText(m, convertor, leftAligned);
}

IColumnData* slotColNumber(const member& m, uint32_t scale, uint32_t offset, uint32_t maximum)
{
    // The offset arrives unsigned and colRatio gets it signed, so 0xFFFFFFFF is passed on as -1.
    return colRatio(m, scale, static_cast<int32_t>(offset), maximum);
}

IColumnData* slotOptColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    return optColText(m, convertor, leftAligned);
}

IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition* condition, bool optional, const member& m)
{
    // Only an optional column passes the inner column's convertor, so inner must not be null in
    // that case.
    return conditionalColumn(condition, inner, optional ? inner->getConvertor() : nullptr, m);
}

IColumnData* slotColPassword(const member& m, IConvertor* convertor) { return colPassword(m, convertor); }

IColumnData* slotOptCol(const member& state, IColumnData* inner) { return optCol(state, inner); }

IColumnData* slotColPair(IColumnData* first, IColumnData* second, const string& separator)
{
    return colPair(first, second, separator);
}

IColumnData* slotColBar(const member& m, uint32_t offset, uint32_t maximum, const vector<uint32_t>& levels,
                        const vector<Color>& colours)
{
    vector<int32_t> thresholds;
    for (uint32_t i = 0; i < levels.size(); ++i)
        thresholds.add(static_cast<int32_t>(levels[i]));
    // colBar takes one count for both arrays, so the shorter list decides: 3 levels with 2 colours
    // give 2, and the third threshold is left out.
    uint32_t count = levels.size() < colours.size() ? levels.size() : colours.size();
    // With a count of 0 both pointers are null, since an empty list has no element 0 to point at.
    // The thresholds end with this call, so colBar must copy what it keeps.
    return colBar(m, static_cast<int32_t>(offset), static_cast<int32_t>(maximum), count ? &thresholds[0] : nullptr,
                  count ? &colours[0] : nullptr, count);
}
