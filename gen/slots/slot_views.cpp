// The slots' text views are the form layer's own.
#include "gen/slots/slot_ui.h"
#include "kwt/view/convertor_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/view/wrapped_view.h"

IView* slotTextView(const string& label, void* value, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    return textView(label, value, convertor, width, lines);
}

IView* slotWrappedView(const string& label, void* value, IConvertor* convertor, IView* inner)
{
    return wrappedView(label, value, convertor, inner);
}

IView* slotConvertorView(const string& label, void* value, IConvertor* convertor, unsigned int width,
                         unsigned int lines, bool unicode)
{
    return convertorView(label, value, convertor, width, lines, unicode);
}
