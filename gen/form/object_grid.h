#pragma once
// The fields of one object in several columns side by side, optionally in
// a titled frame: one view of the form (loaded, stored and checked through
// the form's view set) that keeps a view set per column. Views are added
// to the current column; nextColumn moves on, from the last column back to
// the first, so views added each followed by a step fill rows of cells.
//
// The grid is window-free: its host makes the windows (the grid pane, the
// frame, one field pane per column) and lays each cell out.
//
// Invariants: every view added belongs to exactly one column's view set;
// the current column is always below the column count (a grid has one
// column at least).
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/form/aview_group.h"

class IObjectViews;

// The windows of a grid.
class IGridHost : public virtual IBase {
public:
    // The grid's window: its frame when it has a title, else the grid pane.
    virtual IWindow* window() = 0;
    // Lays the view out as the next row of the column's field pane, with
    // the postfix as a label after it.
    virtual void placeCell(uint32_t column, IView* view, const string& postfix) = 0;
    virtual void showGrid(bool shown) = 0;
};

class ObjectGrid : public AViewGroup {
public:
    // columns: 1 at least (0 counts as 1).
    ObjectGrid(IBase* object, IGridHost* host, uint32_t columns);
    ~ObjectGrid() override;

    void nextColumn();
    uint32_t currentColumn() const { return current; }
    uint32_t columnCount() const { return columns.size(); }
    IObjectViews* column(uint32_t i) { return columns[i].get(); }

    // IViewContainer: the view joins the current column.
    void addView(IView* view, const string& postfix) override;
    // The host went (the form ended): nothing is laid out or shown any more.
    void letGo() { host = nullptr; }

    // IView: the grid takes a row of its own across the form.
    IWindow* createTitle() override;
    // Every column updates: a view that holds an unsaved change keeps it.
    void load() override;
    void store() override;
    bool isModified() override;
    void show() override;
    void hide() override;
    bool isVisible() override { return showCount > 0; }
    // Columns in order; the first that fails keeps its texts and the
    // later columns are not validated.
    bool isValid() override;
    void reportError(string& title, string& text) override;
    // The first column whose checks still run keeps the listener.
    bool isValidating(EventListener* listener) override;
    // Every column's checks end with the form's.
    void cancelValidation() override;

private:
    vector<Reference<IObjectViews>> columns;
    uint32_t current;
    Reference<IGridHost> host;
    string errorTitle, errorText;
    int showCount;
};
