#pragma once
// A pane that places its children in rows of equal cells (type id 101).
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class IGridPane : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_GRID_PANE };
    virtual void setColumns(unsigned int columns) = 0;
};

IGridPane* createGridPane(int hgap, int vgap, bool compact);
