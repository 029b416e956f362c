#pragma once
// The form pane: rows of a right-aligned label, a value and an optional extra
// window, or full-width rows; label columns line up with enclosing forms
// (type id 103, its label column 109).
#include "foundation/type_ids.h"
#include "kwt/panes/field_table.h"
#include "kwt/window/iwindow.h"

class IFieldPane : public IWindow, public IFieldTable {
public:
    enum { TYPE_ID = TYPE_ID_FIELD_PANE };
    virtual void setInsets(const Insets& insets) = 0;
    virtual void setExpand(bool expand) = 0;
    virtual void insertRowAfter(IWindow* label, IWindow* value, IWindow* extra, IWindow* after) = 0;
    virtual void insertFullRowAfter(IWindow* window, IWindow* after) = 0;
    virtual void insertRowBefore(IWindow* label, IWindow* value, IWindow* extra, IWindow* before) = 0;
    virtual void insertFullRowBefore(IWindow* window, IWindow* before) = 0;
    virtual void setLabel(IWindow* value, IWindow* label) = 0;
    virtual IWindow* getValueAbove(IWindow* value) = 0;
};

IFieldPane* createFieldPane(bool scrollable);

// Passed as a row's label: the row shares the label of the rows above it.
// Not a window; never dereferenced.
IWindow* sharedFieldLabel();
