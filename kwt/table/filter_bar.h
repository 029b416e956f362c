#pragma once
// The filter bar above a table's header: one row of column, operator and
// operand per condition, and the table's "Filter" button. Its logic is
// FilterRows; this window gives each row its widgets and lays them out.
#include "kwt/menu/toolbar.h"
#include "kwt/model/event_source.h"
#include "kwt/table/filter_rows.h"
#include "kwt/window/iwindow.h"

class FilterBar : public IWindow, public IFilterBarHost {
public:
    // The toolbar holds the table's "Filter" button (id 0).
    FilterBar(TableModel& table, IToolbar* filterToolbar);
    ~FilterBar() override;

    void realize(IWindow* parent) override { createLightweight(parent); }
    void destroyed() override;
    void layout() override;
    Point computeSize(int width, int height) override;

    FilterRows& filterRows() { return rows; }
    // The change source of every row's column list.
    EventSource* columnListSource() { return columnLists; }
    void focusFirstRow();

    IFilterRowView* createRowView(uint32_t position) override;
    void destroyRowView(IFilterRowView* view) override;
    void setFilterButtonEnabled(bool enabled) override;
    void columnsChanged() override;
    void relayout() override;

    // A row's place, or FilterRows::NONE.
    uint32_t rowOf(IFilterRowView* view);

private:
    TableModel& table;
    Reference<IToolbar> toolbar;
    Reference<EventSource> columnLists;
    FilterRows rows;
};
