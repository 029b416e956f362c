#pragma once
// A pane that shows one of its children at a time (type id 105, its label
// column 109).
#include "foundation/type_ids.h"
#include "kwt/panes/field_table.h"
#include "kwt/window/iwindow.h"

class IDeckPane : public IWindow, public IFieldTable {
public:
    enum { TYPE_ID = TYPE_ID_DECK_PANE };
    virtual void show(int index) = 0;
    virtual int getCurrent() = 0;
};

IDeckPane* createDeckPane();
