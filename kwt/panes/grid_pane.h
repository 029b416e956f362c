#pragma once
// A pane that places its children in rows of equal cells (type id 101).
#include "kwt/window/iwindow.h"

class IGridPane : public IWindow {
public:
    enum { TYPE_ID = 101 };
    virtual void setColumns(unsigned int columns) = 0;
};

IGridPane* createGridPane(int hgap, int vgap, bool compact);
