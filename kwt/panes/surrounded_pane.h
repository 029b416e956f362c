#pragma once
// A border layout pane (type id 102, its label column 109).
#include "foundation/type_ids.h"
#include "kwt/panes/field_table.h"
#include "kwt/window/iwindow.h"

class ISurroundedPane : public IWindow, public IFieldTable {
public:
    enum { TYPE_ID = TYPE_ID_SURROUNDED_PANE };
    virtual void setInsets(const Insets& insets) = 0;
    virtual void setGaps(int hgap, int vgap) = 0;
    virtual void setCenter(IWindow* window) = 0;
    virtual void setTop(IWindow* window) = 0;
    virtual void setBottom(IWindow* window) = 0;
    virtual void setLeft(IWindow* window) = 0;
    virtual void setRight(IWindow* window) = 0;
    // The pane answers the type query id with what (null: no longer), so
    // that what the pane frames (a form) is found from its frame; a frame
    // that passes unknown queries to this pane answers it too.
    virtual void setAnswer(unsigned int id, void* what) = 0;
};

ISurroundedPane* createSurroundedPane(int hgap, int vgap);
