#pragma once
// What slots use of the views, columns, filters, value lists and skins of the
// table and view layers: the interfaces and factory names those layers give.
// Where the table and form layers are built (the Windows trees) the columns
// and views are theirs; the native trees record what each was made with
// instead (slot_native_standins.cpp), so the slots' choices are tested there.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/member.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/filter_factory.h"
#include "kwt/model/ienum.h"
#include "kwt/table/column_data.h"
#include "views/cenum.h"
#include "views/composite_convertors.h"
#include "views/convertor.h"
#include "kwt/view/iview.h"
#include "gen/form/iobject_pane.h"
#include "views/skin.h"

class IAccessor;
class IMapProvider;
class IObject;
class IValueFilter;
class IElementViewFactory;
class INoticeLineHost;
class EventListener;
class SlotCondition;
struct JSNode;

// What the stand-in views and columns were made with, in making order: the
// factory and its arguments as text, and the convertor they show through.
struct MadeWith {
    string recipe;
    Reference<IConvertor> convertor;
};
vector<MadeWith>& standInLog();
void recordMade(const string& recipe, IConvertor* convertor);
// A column that shows nothing and holds the object it was made over.
IColumnData* recordedColumn(IBase* held);
// A view without a window: it keeps nothing and is always valid.
IView* recordedView();

class Predicate;

// Shows, hides or locks the views one condition governs while the views
// its terms test change value; one per dynamic condition of a form.
class IConditionController {
public:
    virtual ~IConditionController() {}
    // A view the condition governs.
    virtual void govern(IView* view) = 0;
    // A view whose live value a term tests with the predicate.
    virtual void watch(IView* view, Predicate* predicate) = 0;
    // The controller of the next condition of the "oron" chain.
    virtual IConditionController* next(bool hidedynamicly) = 0;
};

class ISlotButtons;
class ISlotRows;
class IValueFilter;

// The table pane that slots add their columns to. The rows' menu entries,
// the toolbar and the selection are optional: a pane without them (a
// recording pane, a compact table) ignores them.
class ITablePane {
public:
    virtual ~ITablePane() {}
    // Hands the activation of the pane's rows and cells (a TableEvent) to
    // the listener instead of opening the row; false for a pane without a
    // table of its own.
    virtual bool takeActivation(EventListener* listener)
    {
        (void)listener;
        return false;
    }
    virtual void addColumn(IColumnData* column, const string& label, uint32_t width, const string& postfix,
                           bool visible, FilterFactory* filter, bool lastColumn) = 0;
    // A column without data that the table offers as a filter category.
    virtual void addNamedColumn(const string& name, FilterFactory* filter) = 0;
    // A combo box of values above the table: rows show when the filter
    // passes them for the chosen value; new objects get it applied.
    virtual void setValueSelector(IValueFilter* filter, IEnum* values) = 0;
    // A combo box of keys above the table: the chosen key's map (and the
    // further providers' maps for it) become the table's sources.
    virtual void setMapSelector(IMapProvider* provider, IEnum* keys) = 0;
    virtual void addMapProvider(IMapProvider* provider) = 0;
    // A further source whose objects show as rows too (null: none).
    virtual void addMap(IBase* source) = 0;
    // A field of the status bar below the table that shows a value of the
    // object and follows its changes; answers the field's number.
    virtual uint32_t addStatusField(IObject* object, const member& field, IConvertor* convertor, bool blankWhenUnset,
                                    int width) = 0;
    // An entry of the rows' context menu (needsObject: only over a row).
    virtual void addMenuEntry(const string& text, EventListener* handler, bool needsObject)
    {
        (void)text;
        (void)handler;
        (void)needsObject;
    }
    // The buttons of the table window's toolbar; null without one. Count 0.
    virtual ISlotButtons* slotButtons() { return nullptr; }
    // The rows the user selected; null when the pane has no table. Count 0.
    virtual ISlotRows* selectedRows() { return nullptr; }
};

class CType;
class EventListener;
class IGenericMap;

// The table window of an embedded table: a compact table pane over the rows
// with the list type's columns, single selection, and the selection
// listener told of every change. Answers the table pane to its type id
// (TYPE_ID_TABLE_PANE) where windows are built.
class IEmbeddedTable : public IBase {
public:
    virtual IWindow* window() = 0;
    // The id of the first selected row; false when no row is selected.
    virtual bool firstSelected(uint32_t& id) = 0;
    // The selection listener leaves the table.
    virtual void stop() = 0;
};
// Null where windows are not built.
IEmbeddedTable* slotEmbeddedTable(CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows,
                                  EventListener* selection);
// The same table without selection, in a framed pane with the title.
IEmbeddedTable* slotFramedTable(const string& title, CType* list, Skin* entry, IGenericMap* rows, uint32_t visibleRows);

class IGraphModel;

// The graph window of a form's graph: a series per label, in its colour.
IWindow* slotGraphWindow(IGraphModel* model, const vector<string>& labels, const vector<Color>& colours);
// The windows of a graph box, stacked in one column.
IWindow* slotColumnBox(const vector<IWindow*>& windows);
// A view's window repainted, shown or hidden; nothing for a null window.
void slotRepaint(IWindow* window);
void slotShowWindow(IWindow* window, bool shown);
// The window as a counted base, so views can hold it where windows are not
// built (null there).
IBase* slotWindowBase(IWindow* window);
// The latest samples of a u32 array as bars from the offset to the maximum,
// coloured by the first level a sample lies below.
IColumnData* slotColBar(const member& m, uint32_t offset, uint32_t maximum, const vector<uint32_t>& levels,
                        const vector<Color>& colours);

// The view and column factories that slots use; the names are the slots'
// own so that they never clash with the layers' factories they forward to.
IView* slotTextView(const string& label, void* value, IConvertor* convertor, unsigned int width, unsigned int lines);
IView* slotComboView(const string& label, void* value, IConvertor* convertor, IEnum* values, bool sorted,
                     unsigned int width, bool strict);
IView* slotWrappedView(const string& label, void* value, IConvertor* convertor, IView* inner);
// Two views side by side around a separator, as one labelled field; compact
// keeps them together at the left (or right) of the field.
IView* slotTupleView(const string& label, IView* first, IView* second, const string& separator, bool compact,
                     bool leftAligned);
IView* slotConvertorView(const string& label, void* value, IConvertor* convertor, unsigned int width,
                         unsigned int lines, bool unicode);
// The read-only view of a value with a presence byte of its own (0 absent,
// 1 set, any other byte the default).
IView* slotOptView(const string& label, unsigned char* state, void* value, IConvertor* convertor);

// Tells the listener when an edit in the view's editable text box ends: the
// user leaves the box or presses Enter in it (not when the box goes with its
// form). False, and nothing listens, when the view has no such box.
bool slotOnEditEnd(IView* view, EventListener* ended);

// A view that shows nothing and holds only the value's address, for values
// a form keeps without showing (nonpublic, hidden by the skin).
IView* slotPlaceholderView(void* value);
IView* slotStringView(const string& label, void* value, IConvertor* convertor, unsigned int width);
IView* slotSecretView(const string& label, void* value, IConvertor* convertor);
// Shows every character as '*' while the user hides passwords.
IView* slotSecretEditView(const string& label, void* value, IConvertor* convertor, bool readOnly);
IView* slotPasswordView(const string& label, void* value);
IView* slotScriptView(const string& label, void* value, bool readOnly);
IView* slotBoolView(const string& label, void* value, bool editable);
// The QR picture of a text (qrDisplayText) in a read-only box of its own.
IView* slotQrView(const string& label, void* value, IConvertor* convertor, unsigned int lines);
// A packet dump: a caption above a wide read-only box in the fixed font.
IView* slotPacketView(const string& label, void* value, IConvertor* convertor);

// One value of an enumeration: a list box, or radio buttons (framed or not).
IView* slotEnumView(const string& label, uint32_t* value, IEnum* values, bool sorted, bool keepUnlisted);
IView* slotRadioView(const string& label, uint32_t* value, IEnum* values, bool framed);
// The bits of a set as check boxes in columns.
IView* slotSmallSetView(const string& label, NumberPair* value, IEnum* values, unsigned int columns, bool band);
// The IPv4 address editor: four number boxes.
// The list editor of a multi-value slot: a maximum of 0 offers no add and
// remove buttons (the read-only form), a minimum of 0xFFFFFFFF none.
IView* slotListView(const string& label, void* list, IAccessor* accessor, IElementViewFactory* elements,
                    uint32_t minCount, uint32_t maxCount, bool hideWhenEmpty);
// The name of the object a u32 id names in the enumeration, as a link that
// opens it.
IView* slotHyperlinkView(const string& label, uint32_t* value, IEnum* objects);
IView* slotIpAddressView(const string& label, void* value, IConvertor* convertor);
// A number as the caption of a bar whose colour and label follow the first
// level the value reaches.
IView* slotNumBarView(const string& label, void* value, IConvertor* convertor, bool gapWhenEmpty, unsigned int width,
                      int32_t offset, int32_t maximum, const vector<int32_t>& levels, const vector<string>& labels,
                      const vector<Color>& colours);

// The editor of a value with a presence byte; shownDefault (or null) shows
// the default while no value is given.
IView* slotOptEditView(unsigned char* state, const string& label, IView* inner, const string& postfix,
                       IConvertor* shownDefault);
// A check box before an inner view, or alone.
IView* slotTristateView(void* value, IView* inner);
IView* slotTristateView(const string& label, void* value);

IColumnData* slotOptCol(const member& state, IColumnData* inner);
IColumnData* slotColPair(IColumnData* first, IColumnData* second, const string& separator);
IColumnData* slotColPassword(const member& m, IConvertor* convertor);
IColumnData* slotColText(const member& m, IConvertor* convertor, bool leftAligned);
// A u32 as a number (an integer at scale 1, else fixed point of the scale)
// and a bar from the offset to the maximum.
IColumnData* slotColNumber(const member& m, uint32_t scale, uint32_t offset, uint32_t maximum);
IColumnData* slotOptColText(const member& m, IConvertor* convertor, bool leftAligned);
// Shows nothing for rows whose record the condition hides the slot in (and,
// with optional, rows whose value is unset).
IColumnData* slotConditionalColumn(IColumnData* inner, SlotCondition* condition, bool optional, const member& m);

// The views of the layout slots. A page view has no window: the form's show
// and hide requests show and hide the tab page at the position of the tab
// pane (class id 11); the others are a row across the form: a header with
// the tab's title, a separator line, a label. Every one keeps a count, so
// a view hidden by two causes shows again only when both release it.
IView* slotTabPageView(void* tabPane, int position);
IView* slotTabHeaderView(const string& title);
IView* slotSeparatorView();
IView* slotLabelView(const string& text);
// The row of a form's toolbar (its window, class id 1, across the form) and
// the number of its children.
IView* slotToolbarView(ISlotButtons* toolbar, uint32_t buttons);
// A header with the title across the pane's current field pane.
void slotAddHeader(IObjectPane* pane, const string& title);
