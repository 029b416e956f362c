#pragma once
// What slots use of the views, columns, filters, value lists and skins of the
// table and view layers: the interfaces and factory names those layers give.
// Until they are built, slot_ui_standins.cpp answers every factory with an
// object that records what it was made with; the real layers replace that
// file, and the slots do not change.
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

class SlotCondition;
struct JSNode;

// Edits or shows one value.
class IView : public virtual IBase {
public:
    virtual ~IView() {}
};

// What the stand-in views and columns were made with, in making order: the
// factory and its arguments as text, and the convertor they show through.
struct MadeWith {
    string recipe;
    Reference<IConvertor> convertor;
};
vector<MadeWith>& standInLog();

// The user's layout customisation: one entry per name.
class Skin {
public:
    Skin();
    ~Skin();
    // The entry of a name below this one; a default entry when missing.
    Skin* lookup(string const& name);
    Skin* addChild(string const& name);

    string name;     // replaces the slot's label when not empty
    bool readOnly;   // "ro"
    bool show;       // shows a slot with "hidebydefault"
    bool hidden;     // the slot adds nothing

private:
    Skin(Skin const&) = delete;
    Skin& operator=(Skin const&) = delete;
    struct Child {
        string name;
        Skin* entry;
    };
    vector<Child> children;
};

Skin* getSkin();

// The form an object's views are laid out in.
class IObjectPane {
public:
    virtual ~IObjectPane() {}
    virtual void add(char const* name, IView* view, string const& postfix) = 0;
    // A view that keeps settings of its own (class id 108) is handed over too.
    virtual void addPersistent(void* persistent) = 0;
};

// The table pane that slots add their columns to.
class ITablePane {
public:
    virtual ~ITablePane() {}
    virtual void addColumn(IColumnData* column, string const& label, uint32_t width, string const& postfix,
                           bool visible, FilterFactory* filter, bool lastColumn) = 0;
};

// View factories.
IView* textView(string const& label, void* value, IConvertor* convertor, unsigned int width, unsigned int lines);
IView* comboView(string const& label, void* value, IConvertor* convertor, IEnum* values, bool sorted,
                 unsigned int width, bool strict);
IView* wrappedView(string const& label, void* value, IConvertor* convertor, IView* inner);
IView* convertorView(string const& label, void* value, IConvertor* convertor, unsigned int width,
                     unsigned int lines, bool unicode);
IView* optView(string const& label, void* state, void* value, IConvertor* convertor);

// Column factories.
IColumnData* colText(member const& m, IConvertor* convertor, bool leftAligned);
IColumnData* optColText(member const& m, IConvertor* convertor, bool leftAligned);
// Shows nothing for rows whose record the condition hides the slot in (and,
// with optional, rows whose value is unset).
IColumnData* conditionalColumn(IColumnData* inner, SlotCondition* condition, bool optional, member const& m);
