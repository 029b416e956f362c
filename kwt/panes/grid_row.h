#pragma once
// One row of a table whose columns line up across rows (type id 111); the
// master row recomputes the column widths of the whole table.
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class IGridRow : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_GRID_ROW };
    virtual void setMaster(IGridRow* master) = 0;
    virtual void addRow(IGridRow* row) = 0;
    virtual int getCellMinimum(unsigned int index) = 0;
    virtual void setCellWidth(unsigned int index, int width) = 0;
};

IGridRow* createGridRow(IGridRow* master, int gap, bool ownWidths);
