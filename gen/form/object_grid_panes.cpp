// The windows of an object grid: a grid pane of one field pane per column,
// in a framed pane titled with the grid's name when it has one.
#include "gen/form/object_grid_panes.h"

#include "kwt/panes/field_pane.h"
#include "kwt/panes/grid_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/widget/framed_pane.h"

namespace {

class GridPanes : public IGridHost {
public:
    GridPanes(const string& name, uint32_t count)
    {
        grid = createGridPane(12, 6, false);
        grid->setColumns(count);
        for (uint32_t i = 0; i < count; ++i) {
            Reference<IFieldPane> column(createFieldPane(false));
            column->setInsets(Insets(0, 0, 0, 0));
            grid->add(column.get());
            columns.add(column);
        }
        if (!name.empty()) {
            frame = createFramedPane(name);
            frame->setCenter(grid.get());
        }
    }
    IWindow* window() override { return frame ? static_cast<IWindow*>(frame.get()) : grid.get(); }
    void placeCell(uint32_t column, IView* view, const string& postfix) override
    {
        if (column < columns.size())
            addViewToPane(columns[column].get(), view, postfix);
    }
    void showGrid(bool shown) override { window()->setVisible(shown); }

private:
    Reference<IGridPane> grid;
    Reference<IFramedPane> frame;
    vector<Reference<IFieldPane>> columns;
};

} // namespace

ObjectGrid* createObjectGrid(IObject* object, const string& name, unsigned int columns)
{
    if (columns == 0)
        columns = 1;
    Reference<IGridHost> host(new GridPanes(name, columns));
    return new ObjectGrid(object, host.get(), columns);
}
