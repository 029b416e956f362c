// Where the table columns are not built (the native trees), the slots'
// columns are recorded like the other stand-ins: the factory, the field's
// offset, the alignment and the convertor they show through.
#include "gen/slots/slot_ui.h"

namespace {

string columnRecipe(char const* factory, member const& m, bool leftAligned)
{
    string text(factory);
    text += " offset=";
    text += string(m.offset);
    text += " left=";
    text += string(leftAligned ? 1u : 0u);
    return text;
}

} // namespace

IColumnData* slotColText(member const& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("colText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

IColumnData* slotOptColText(member const& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("optColText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition*, bool optional, member const&)
{
    recordMade(string(optional ? "conditional opt=1" : "conditional opt=0"), nullptr);
    return recordedColumn(inner);
}
