/*
 * Puts the grid layout functions behind a window. The children are gathered into a new WindowItems
 * on each call, so measuring, baseline and layout work from the current set. Measuring passes no
 * bounds context, while layout() creates one for the placing. All three read the same params.
 */
#include "kwt/panes/grid_pane.h"

#include "kwt/panes/grid_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class GridPane : public IGridPane {
public:
    GridPane(int hgap, int vgap, bool compact)
    {
        params.hgap = hgap;
        params.vgap = vgap;
        params.compact = compact;
        // A single column until setColumns() says otherwise.
        params.columns = 1;
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IGridPane*>(this);
        return IWindow::cast(id);
    }
    Point computeSize(int width, int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return gridComputeSize(items, params, width, height);
    }
    int getBaseline(int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return gridBaseline(items, params, height);
    }
    void layout() override
    {
        if (!getChild(nullptr))
            return;
        Reference<IBoundsContext> context(createBoundsContext());
        WindowItems items(context);
        items.addChildrenOf(this);
        gridLayout(items, params, getClientAreaBounds());
    }
    // Zero is allowed, since the layout functions read it as one column.
    void setColumns(unsigned int columns) override { params.columns = columns; }

private:
    GridParams params;
};

} // namespace

IGridPane* createGridPane(int hgap, int vgap, bool compact) { return new GridPane(hgap, vgap, compact); }
