// The slots' text views are the form layer's own.
#include "gen/slots/slot_ui.h"
#include "kwt/graph/graph_window.h"
#include "kwt/panes/grid_pane.h"
#include "kwt/view/bool_edit_view.h"
#include "kwt/view/bool_view.h"
#include "kwt/view/combo_view.h"
#include "kwt/view/convertor_view.h"
#include "kwt/view/enum_view.h"
#include "kwt/view/hyperlink_view.h"
#include "kwt/view/multi_view.h"
#include "kwt/view/hide_passwords_value.h"
#include "kwt/view/ip_address_view.h"
#include "kwt/view/num_bar_view.h"
#include "kwt/view/opt_edit_view.h"
#include "kwt/view/opt_view.h"
#include "kwt/view/password_view.h"
#include "kwt/view/radio_view.h"
#include "kwt/view/script_view.h"
#include "kwt/view/secret_edit_view.h"
#include "kwt/view/small_set_view.h"
#include "kwt/view/secret_view.h"
#include "kwt/view/string_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/view/tristate_view.h"
#include "kwt/view/tuple_view.h"
#include "kwt/view/wrapped_view.h"

IView* slotTextView(const string& label, void* value, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    return textView(label, value, convertor, width, lines);
}

IView* slotWrappedView(const string& label, void* value, IConvertor* convertor, IView* inner)
{
    return wrappedView(label, value, convertor, inner);
}

IView* slotTupleView(const string& label, IView* first, IView* second, const string& separator, bool compact,
                     bool leftAligned)
{
    // Only the compact form passes leftAligned on; the other call leaves tupleView its own default
    // or overload, so a caller that sets leftAligned without compact sees no effect from it.
    return compact ? tupleView(label, first, second, separator, leftAligned)
                   : tupleView(label, first, second, separator);
}

IView* slotConvertorView(const string& label, void* value, IConvertor* convertor, unsigned int width,
                         unsigned int lines, bool unicode)
{
    return convertorView(label, value, convertor, width, lines, unicode);
}

IView* slotComboView(const string& label, void* value, IConvertor* convertor, IEnum* values, bool sorted,
                     unsigned int width, bool strict)
{
    return comboView(label, value, convertor, values, sorted, width, strict);
}

IView* slotOptView(const string& label, unsigned char* state, void* value, IConvertor* convertor)
{
    return optView(label, state, value, convertor);
}

IView* slotStringView(const string& label, void* value, IConvertor* convertor, unsigned int width)
{
    return stringView(label, value, convertor, width);
}

IView* slotSecretView(const string& label, void* value, IConvertor* convertor)
{
    return secretView(label, value, convertor);
}

IView* slotSecretEditView(const string& label, void* value, IConvertor* convertor, bool readOnly)
{
    // The hide-passwords value is fetched for each view as it is made and handed over as the last
    // argument, so callers neither supply it nor need to know where it comes from.
    return secretEditView(label, value, convertor, readOnly, getHidePasswordsValue());
}

IView* slotPasswordView(const string& label, void* value) { return passwordView(label, value); }

IView* slotScriptView(const string& label, void* value, bool readOnly) { return scriptView(label, value, readOnly); }

IView* slotBoolView(const string& label, void* value, bool editable)
{
    // The choice is made once, when the view is created: a slot whose editability changes later
    // needs a new view.
    return editable ? boolEditView(label, value) : boolView(label, value);
}

// The state pointer comes before the label here, while slotOptView takes the label first; keep the
// two apart when changing a call.
IView* slotOptEditView(unsigned char* state, const string& label, IView* inner, const string& postfix,
                       IConvertor* shownDefault)
{
    return optEditView(state, label, inner, postfix, shownDefault);
}

// The two overloads differ in what accompanies the value: this one wraps an inner view and takes
// no label, the next takes a label and no inner view.
IView* slotTristateView(void* value, IView* inner) { return tristateView(value, inner); }
IView* slotTristateView(const string& label, void* value) { return tristateView(label, value); }

IView* slotNumBarView(const string& label, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                      int32_t offset, int32_t maximum, const vector<int32_t>& levels, const vector<string>& labels,
                      const vector<Color>& colours)
{
    // The levels arrive signed but numBarView is given unsigned thresholds, so each is converted
    // in order, keeping its index. A negative level would wrap, -1 becoming 4294967295, so levels
    // should be zero or more. Offset and maximum stay signed.
    vector<unsigned int> thresholds;
    for (uint32_t i = 0; i < levels.size(); ++i)
        thresholds.add(static_cast<unsigned int>(levels[i]));
    return numBarView(label, value, convertor, gapWhenEmpty, width, offset, maximum, thresholds, labels, colours);
}

IView* slotListView(const string& label, void* list, IAccessor* accessor, IElementViewFactory* elements,
                    uint32_t minCount, uint32_t maxCount, bool hideWhenEmpty)
{
    // The last two arguments of setEditorView are fixed at null, so a list made through here
    // cannot supply them.
    return setEditorView(label, list, accessor, elements, minCount, maxCount, hideWhenEmpty, nullptr, nullptr);
}

// No convertor stands between the view and the record here, so value must point at a real 32-bit
// number; a narrower field would be accessed past its end.
IView* slotHyperlinkView(const string& label, uint32_t* value, IEnum* objects)
{
    return hyperlinkView(label, value, objects);
}

IView* slotIpAddressView(const string& label, void* value, IConvertor* convertor)
{
    return ipAddressView(label, value, convertor);
}

IView* slotEnumView(const string& label, uint32_t* value, IEnum* values, bool sorted, bool keepUnlisted)
{
    return enumView(label, value, values, sorted, keepUnlisted);
}

IView* slotRadioView(const string& label, uint32_t* value, IEnum* values, bool framed)
{
    return radioView(label, value, values, framed);
}

IView* slotSmallSetView(const string& label, NumberPair* value, IEnum* values, unsigned int columns, bool band)
{
    // The fourth argument is fixed at true for all slots; only the columns and the band are left
    // to the caller.
    return smallSetView(label, value, values, true, columns, band);
}

IWindow* slotGraphWindow(IGraphModel* model, const vector<string>& labels, const vector<Color>& colours)
{
    GraphWindow* graph = createGraph(model);
    // The labels decide how many series there are. A label without a colour of its own gets a
    // default Color(), and surplus colours are ignored: with three labels and two colours, series
    // 0 and 1 use theirs and series 2 the default.
    for (uint32_t i = 0; i < labels.size(); ++i)
        graph->addSeries(labels[i], i < colours.size() ? colours[i] : Color());
    return graph;
}

IWindow* slotColumnBox(const vector<IWindow*>& windows)
{
    IGridPane* box = createGridPane(6, 6, false);
    // One column makes the windows stack from top to bottom in the order of the vector. An empty
    // vector still yields a box, just without content.
    box->setColumns(1);
    for (IWindow* w : windows)
        box->add(w);
    return box;
}

void slotRepaint(IWindow* window)
{
    // A null window is accepted, and one that is not realized yet is skipped, so callers may ask
    // for a repaint at any point of a form's life.
    if (window && window->isRealized())
        window->invalidate(false);
}

void slotShowWindow(IWindow* window, bool shown)
{
    // Unlike a repaint, visibility is set on a window that is not realized too; only null is
    // skipped.
    if (window)
        window->setVisible(shown);
}

// The conversion to the base class needs the full definition of IWindow, which a plain forward
// declaration does not give. Null stays null.
IBase* slotWindowBase(IWindow* window) { return window; }
