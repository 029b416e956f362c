/*
 * Lines up the columns of several rows that are separate windows. One row acts as master: its
 * computeSize() takes the widest minimum of each column over itself and its registered rows, and
 * hands that width to them all. The other rows only use the widths they were given, so the master
 * has to be measured before them. layout() works from the widths stored last, and places nothing
 * if there are none yet.
 */
#include "kwt/panes/grid_row.h"

#include "foundation/vector.h"
#include "kwt/panes/grid_row_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class GridRow : public IGridRow {
public:
    GridRow(IGridRow* master, int gap, bool ownWidths) : master(nullptr), ownWidths(ownWidths), gap(gap)
    {
        // Here master is the parameter, which hides the field; setMaster() sets the field and
        // registers this row.
        if (master)
            setMaster(master);
    }
    ~GridRow() override
    {
        // Gives back the references taken in addRow().
        for (IGridRow* row : rows)
            row->release();
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IGridRow*>(this);
        return IWindow::cast(id);
    }
    Point computeSize(int width, int height) override
    {
        if (!master) {
            unsigned int i = 0;
            // The master's own children set the number of columns. Minimums of 40 here and 55 and
            // 30 in two other rows make the column 55 wide in all three.
            for (IWindow* child = getChild(nullptr); child; child = getChild(child), ++i) {
                int widest = getCellMinimum(i);
                for (IGridRow* row : rows) {
                    int w = row->getCellMinimum(i);
                    widest = w > widest ? w : widest;
                }
                setCellWidth(i, widest);
                for (IGridRow* row : rows)
                    row->setCellWidth(i, widest);
            }
        }
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        GridRowParams p = {gap, ownWidths, &columnWidths};
        return gridRowComputeSize(items, p, width, height);
    }
    int getBaseline(int height) override
    {
        IWindow* first = getChild(nullptr);
        return first ? first->getBaseline(height) : 0;
    }
    void layout() override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        GridRowParams p = {gap, ownWidths, &columnWidths};
        gridRowLayout(items, p, getClientAreaBounds());
    }

    // The argument must not be null, as it is called at once.
    void setMaster(IGridRow* m) override
    {
        master = m;
        m->addRow(this);
    }
    void addRow(IGridRow* row) override
    {
        // A row that has a master passes the newcomer on, so the rows gather at the one that
        // computes the widths.
        if (master) {
            master->addRow(row);
            return;
        }
        row->addRef();
        rows.add(row);
    }
    int getCellMinimum(unsigned int index) override
    {
        unsigned int i = 0;
        for (IWindow* child = getChild(nullptr); child; child = getChild(child), ++i)
            if (i == index)
                return child->computeSize(0, 0).x;
        // A row with fewer cells than the master adds nothing to the column's width.
        return 0;
    }
    void setCellWidth(unsigned int index, int width) override
    {
        // Grows on demand, with zero for columns not set yet.
        if (columnWidths.size() < index + 1)
            columnWidths.resize(index + 1, 0);
        columnWidths[index] = static_cast<unsigned int>(width);
    }

private:
    // Holds no reference, whereas the master does hold one on each of its rows.
    IGridRow* master;
    bool ownWidths;
    int gap;
    vector<IGridRow*> rows;
    vector<unsigned int> columnWidths;
};

} // namespace

IGridRow* createGridRow(IGridRow* master, int gap, bool ownWidths) { return new GridRow(master, gap, ownWidths); }
