// Where the table columns and the views are not built (the native trees),
// the slots' columns and text views are recorded like the other stand-ins:
// the factory, its arguments and the convertor they show through.
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_ui.h"

namespace {

// Identifies the column's member by its offset alone; neither the member nor its record type is
// named. A left-aligned member at offset 8 under colText gives "colText offset=8 left=1", and
// callers with more arguments append their keys after that.
string columnRecipe(const char* factory, const member& m, bool leftAligned)
{
    string text(factory);
    text += " offset=";
    text += string(m.offset);
    text += " left=";
    text += string(leftAligned ? 1u : 0u);
    return text;
}

// The number follows the text directly, so the caller's text must bring the leading space and the
// equals sign: " width=" with 20 gives " width=20".
string withNumber(const char* text, uint32_t n)
{
    string s(text);
    s += string(n);
    return s;
}

} // namespace

// The log entry and the returned column each hold the convertor, so it lives as long as either of
// them does.
IColumnData* slotColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("colText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

// Differs from slotColText in the factory name alone, which is how the log tells an optional
// column from a plain one.
IColumnData* slotOptColText(const member& m, IConvertor* convertor, bool leftAligned)
{
    recordMade(columnRecipe("optColText", m, leftAligned), convertor);
    return recordedColumn(convertor);
}

// An inner column from these factories is already in the log, so the conditional entry comes after
// it. The condition and the member are left out of the recipe; the optional flag is what shows.
IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition*, bool optional, const member&)
{
    recordMade(string(optional ? "conditional opt=1" : "conditional opt=0"), nullptr);
    // The column returned holds the inner one, which keeps an inner column without any other
    // reference alive as long as its wrapper.
    return recordedColumn(inner);
}

// The value's address is dropped, since a recorded view reads no value. The keys come in a fixed
// order, as in "textView label=Name width=20 lines=1".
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
    // The recorded view does not keep the inner view. Holding it for the length of this call
    // releases one that nobody else references, so a caller who needs it afterwards must have a
    // reference of its own.
    Reference<IView> held(inner);
    string text("wrappedView label=");
    text += label;
    recordMade(text, convertor);
    return recordedView();
}

IView* slotTupleView(const string& label, IView* first, IView* second, const string& separator, bool compact,
                     bool leftAligned)
{
    // Both parts are released when the call ends, as in slotWrappedView; their own recipes stay in
    // the log.
    Reference<IView> heldFirst(first), heldSecond(second);
    string text("tupleView label=");
    text += label;
    // The separator goes in unquoted, so an empty one leaves " sep=" directly before " compact=".
    text += " sep=" + separator;
    text += withNumber(" compact=", compact ? 1 : 0);
    text += withNumber(" left=", leftAligned ? 1 : 0);
    recordMade(text, nullptr);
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

IView* slotComboView(const string& label, void*, IConvertor* convertor, IEnum* values, bool sorted, unsigned int width,
                     bool strict)
{
    string text("comboView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" sorted=", sorted ? 1 : 0);
    text += withNumber(" strict=", strict ? 1 : 0);
    // Tells whether an enumeration was given, not what it contains.
    text += values ? " values" : " novalues";
    recordMade(text, convertor);
    return recordedView();
}

IView* slotOptView(const string& label, unsigned char*, void*, IConvertor* convertor)
{
    string text("optView label=");
    text += label;
    recordMade(text, convertor);
    return recordedView();
}

namespace {

// Shared by the views whose recipe is a factory, a label and an optional tail. The tail is
// appended as it stands, so it must start with its own space. The pointer is read during the call
// and not kept.
IView* recordedLabelled(const char* factory, const string& label, IConvertor* convertor, const char* more = "")
{
    string text(factory);
    text += " label=";
    text += label;
    text += more;
    recordMade(text, convertor);
    return recordedView();
}

} // namespace

IView* slotStringView(const string& label, void*, IConvertor* convertor, unsigned int width)
{
    // The temporary string from withNumber lives until the end of this full expression, so its
    // c_str() stays valid throughout the call.
    return recordedLabelled("stringView", label, convertor, withNumber(" width=", width).c_str());
}

IView* slotSecretView(const string& label, void*, IConvertor* convertor)
{
    return recordedLabelled("secretView", label, convertor);
}

IView* slotSecretEditView(const string& label, void*, IConvertor* convertor, bool readOnly)
{
    return recordedLabelled("secretEditView", label, convertor, readOnly ? " ro=1" : " ro=0");
}

IView* slotPasswordView(const string& label, void*) { return recordedLabelled("passwordView", label, nullptr); }

IView* slotScriptView(const string& label, void*, bool readOnly)
{
    return recordedLabelled("scriptView", label, nullptr, readOnly ? " ro=1" : " ro=0");
}

IView* slotBoolView(const string& label, void*, bool editable)
{
    // Editable selects another factory name instead of adding a flag, so the log has either
    // "boolEditView" or "boolView".
    return recordedLabelled(editable ? "boolEditView" : "boolView", label, nullptr);
}

IColumnData* slotColPassword(const member& m, IConvertor* convertor)
{
    // Takes no alignment from the caller: the recipe carries left=1 in every case.
    recordMade(columnRecipe("colPassword", m, true), convertor);
    return recordedColumn(convertor);
}

// The default's convertor serves twice: whether it is null decides showdef, and it becomes the
// convertor of the log entry. The inner view is released at the end of the call.
IView* slotOptEditView(unsigned char*, const string& label, IView* inner, const string& postfix,
                       IConvertor* shownDefault)
{
    Reference<IView> held(inner);
    string more(" postfix=");
    more += postfix;
    more += shownDefault ? " showdef=1" : " showdef=0";
    return recordedLabelled("optEditView", label, shownDefault, more.c_str());
}

IView* slotTristateView(void*, IView* inner)
{
    Reference<IView> held(inner);
    // The inner view brings no label here, so the fixed "(inner)" tells this form from the
    // stand-alone check box, which records its real label under the same factory name.
    return recordedLabelled("tristateView", string("(inner)"), nullptr);
}

IView* slotTristateView(const string& label, void*) { return recordedLabelled("tristateView", label, nullptr); }

IColumnData* slotOptCol(const member& state, IColumnData* inner)
{
    // The offset recorded is that of the state member. The value's own offset is in the inner
    // column's entry, if that column was made by a factory that records one.
    recordMade(columnRecipe("optCol", state, false), nullptr);
    return recordedColumn(inner);
}

IColumnData* slotColPair(IColumnData* first, IColumnData* second, const string&)
{
    // Neither column is kept by the pair, unlike in slotOptCol: both references end with the call,
    // and the recorded column holds nothing. The separator is not recorded either.
    Reference<IColumnData> a(first), b(second);
    recordMade(string("colPair"), nullptr);
    return recordedColumn(nullptr);
}

IView* slotQrView(const string& label, void*, IConvertor* convertor, unsigned int lines)
{
    return recordedLabelled("qrView", label, convertor, withNumber(" lines=", lines).c_str());
}

IView* slotPacketView(const string& label, void*, IConvertor* convertor)
{
    return recordedLabelled("packetView", label, convertor);
}

IColumnData* slotColNumber(const member& m, uint32_t scale, uint32_t offset, uint32_t maximum)
{
    string text = columnRecipe("colNumber", m, false);
    text += withNumber(" scale=", scale);
    text += withNumber(" from=", offset);
    text += withNumber(" to=", maximum);
    recordMade(text, nullptr);
    return recordedColumn(nullptr);
}

// Of the levels only their number is recorded, and the labels and colours are left out, so two
// bars that differ just in those give the same recipe.
IView* slotNumBarView(const string& label, void*, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                      int32_t offset, int32_t maximum, const vector<int32_t>& levels, const vector<string>&,
                      const vector<Color>&)
{
    string more = withNumber(" width=", width);
    more += gapWhenEmpty ? " opt=1" : " opt=0";
    // Signed bounds are written as unsigned numbers: an offset of -5 appears as from=4294967291.
    more += withNumber(" from=", static_cast<uint32_t>(offset));
    more += withNumber(" to=", static_cast<uint32_t>(maximum));
    more += withNumber(" levels=", levels.size());
    return recordedLabelled("numBarView", label, convertor, more.c_str());
}

IView* slotListView(const string& label, void*, IAccessor*, IElementViewFactory*, uint32_t minCount, uint32_t maxCount,
                    bool hideWhenEmpty)
{
    // The minimum that stands for none, 0xFFFFFFFF, is written like any other number, as
    // min=4294967295.
    string more(withNumber(" min=", minCount));
    more += withNumber(" max=", maxCount);
    more += hideWhenEmpty ? " hideonempty=1" : " hideonempty=0";
    return recordedLabelled("listView", label, nullptr, more.c_str());
}

IView* slotHyperlinkView(const string& label, uint32_t*, IEnum* objects)
{
    return recordedLabelled("hyperlinkView", label, nullptr, objects ? " objects" : " noobjects");
}

IView* slotIpAddressView(const string& label, void*, IConvertor* convertor)
{
    return recordedLabelled("ipAddressView", label, convertor);
}

IView* slotEnumView(const string& label, uint32_t*, IEnum*, bool sorted, bool keepUnlisted)
{
    string more(sorted ? " sorted=1" : " sorted=0");
    more += keepUnlisted ? " keep=1" : " keep=0";
    return recordedLabelled("enumView", label, nullptr, more.c_str());
}

IView* slotRadioView(const string& label, uint32_t*, IEnum*, bool framed)
{
    return recordedLabelled("radioView", label, nullptr, framed ? " framed=1" : " framed=0");
}

IView* slotSmallSetView(const string& label, NumberPair*, IEnum*, unsigned int columns, bool band)
{
    string more = withNumber(" columns=", columns);
    more += band ? " band=1" : " band=0";
    return recordedLabelled("smallSetView", label, nullptr, more.c_str());
}

IWindow* slotGraphWindow(IGraphModel*, const vector<string>& labels, const vector<Color>& colours)
{
    string text("graphWindow");
    // The labels decide how many series are written. Each colour value follows its label without a
    // space, and a label beyond the last colour gets "-": labels in and out with the single colour
    // value 255 give "graphWindow in255 out-".
    for (uint32_t i = 0; i < labels.size(); ++i) {
        text += " ";
        text += labels[i];
        text += i < colours.size() ? string(colours[i].value) : string("-");
    }
    recordMade(text, nullptr);
    return nullptr;
}

IWindow* slotColumnBox(const vector<IWindow*>& windows)
{
    // Counts the entries without touching them, so the null windows that slotGraphWindow returns
    // count too.
    recordMade(withNumber("columnBox windows=", windows.size()), nullptr);
    return nullptr;
}

void slotRepaint(IWindow*) {}

void slotShowWindow(IWindow*, bool) {}

IColumnData* slotColBar(const member& m, uint32_t offset, uint32_t maximum, const vector<uint32_t>& levels,
                        const vector<Color>&)
{
    string text = columnRecipe("colBar", m, false);
    text += withNumber(" from=", offset);
    // The upper bound's key is max= here, but to= in slotColNumber and slotNumBarView; text
    // compared with the log must follow that.
    text += withNumber(" max=", maximum);
    text += withNumber(" levels=", levels.size());
    recordMade(text, nullptr);
    return recordedColumn(nullptr);
}

IBase* slotWindowBase(IWindow*) { return nullptr; }

// The selection listener is neither stored nor told anything, and callers must cope with the null
// result.
IEmbeddedTable* slotEmbeddedTable(CType*, Skin*, IGenericMap*, uint32_t visibleRows, EventListener*)
{
    recordMade(withNumber("embeddedTable rows=", visibleRows), nullptr);
    return nullptr;
}

IEmbeddedTable* slotFramedTable(const string& title, CType*, Skin*, IGenericMap*, uint32_t visibleRows)
{
    // The title follows the factory name without a label= key: "framedTable Peers rows=5".
    recordMade(string("framedTable ") + title + withNumber(" rows=", visibleRows), nullptr);
    return nullptr;
}

// No toolbar window is built here: only a holder that answers the buttons
// itself (a test's recording toolbar) has any.
ISlotButtons* slotButtonsOf(IBase* holder)
{
    // The cast answers an untyped pointer, so the type asked for by id and the type in the
    // static_cast must be the same.
    return holder ? static_cast<ISlotButtons*>(holder->cast(ISlotButtons::TYPE_ID)) : nullptr;
}

namespace {

// A toolbar that records its buttons and separators in making order.
class RecordedToolbar : public ISlotButtons {
public:
    RecordedToolbar() : next(16384) {}
    uint32_t addButton(uint32_t id, const string& text, int32_t, EventListener*) override
    {
        // Automatic ids count up from 16384 and are shared by buttons and separators; an id given
        // by the caller is returned unchanged and does not move the counter. Automatic, automatic,
        // 7, automatic gives 16384, 16385, 7, 16386.
        uint32_t given = id == SLOT_BUTTON_AUTOMATIC_ID ? next++ : id;
        string line("toolbarButton ");
        line += text;
        recordMade(line, nullptr);
        return given;
    }
    uint32_t addSeparator(uint32_t id) override
    {
        uint32_t given = id == SLOT_BUTTON_AUTOMATIC_ID ? next++ : id;
        // A separator has no text, so its id is recorded, whereas a button's entry shows its text
        // and not its id.
        recordMade(withNumber("toolbarSeparator id=", given), nullptr);
        return given;
    }
    // Enabling and hiding leave no entry, so the log shows which buttons were made but not their
    // later state.
    void setButtonEnabled(uint32_t, bool) override {}
    void setButtonVisible(uint32_t, bool) override {}

private:
    uint32_t next;
};

} // namespace

ISlotButtons* slotNewToolbar()
{
    recordMade(string("toolbar"), nullptr);
    return new RecordedToolbar;
}

// The child count comes from the caller and is not checked against the toolbar, which is ignored.
IView* slotToolbarView(ISlotButtons*, uint32_t buttons)
{
    recordMade(withNumber("toolbarView buttons=", buttons), nullptr);
    return recordedView();
}

IView* slotTabPageView(void*, int position)
{
    // The position is written as an unsigned number, so -1 would appear as page=4294967295.
    recordMade(withNumber("tabPageView page=", static_cast<uint32_t>(position)), nullptr);
    return recordedView();
}

IView* slotTabHeaderView(const string& title) { return recordedLabelled("tabHeaderView", title, nullptr); }

IView* slotSeparatorView()
{
    recordMade(string("separatorView"), nullptr);
    return recordedView();
}

IView* slotLabelView(const string& text) { return recordedLabelled("labelView", text, nullptr); }

// Logs the header without making a view, and leaves the pane untouched.
void slotAddHeader(IObjectPane*, const string& title) { recordMade(string("header label=") + title, nullptr); }

// The recorded views have no text box.
bool slotOnEditEnd(IView*, EventListener*) { return false; }
