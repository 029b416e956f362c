// Where the table columns and the views are not built (the native trees),
// the slots' columns and text views are recorded like the other stand-ins:
// the factory, its arguments and the convertor they show through.
#include "gen/slots/slot_ui.h"

namespace {

string columnRecipe(const char* factory, const member& m, bool leftAligned)
{
    string text(factory);
    text += " offset=";
    text += string(m.offset);
    text += " left=";
    text += string(leftAligned ? 1u : 0u);
    return text;
}

string withNumber(const char* text, uint32_t n)
{
    string s(text);
    s += string(n);
    return s;
}

} // namespace

IColumnData* slotColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("colText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

IColumnData* slotOptColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("optColText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition*, bool optional, const member&)
{
    recordMade(string(optional ? "conditional opt=1" : "conditional opt=0"), nullptr);
    return recordedColumn(inner);
}

IView* slotTextView(const string& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    string text("textView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    recordMade(text, convertor);
    return recordedView();
}

IView* slotWrappedView(const string& label, void*, IConvertor* convertor, IView* inner)
{
    Reference<IView> held(inner);
    string text("wrappedView label=");
    text += label;
    recordMade(text, convertor);
    return recordedView();
}

IView* slotConvertorView(const string& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines,
                         bool)
{
    string text("convertorView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    recordMade(text, convertor);
    return recordedView();
}
