#pragma once
// The "#" column's data: each row's position in the primary source's own
// order, counted from 0, empty for a source that keeps no order. Drawing is
// left to the windowed side, which derives from it.
#include "foundation/vector.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"

class RowNumberColumnData : public IColumnData {
public:
    // The sources vector belongs to the table and outlives this.
    explicit RowNumberColumnData(const vector<Reference<ITableData>>& sources) : sources(sources) {}

    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject* row) override { return position(row) != ITableData::NONE; }
    string getText(IObject* row) override
    {
        uint32_t p = position(row);
        return p == ITableData::NONE ? string() : string(p);
    }
    bool less(IObject* a, IObject* b) override { return position(a) < position(b); }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return ITableData::NONE; }
    string getCategoryName(IObject*) override { return string(); }

protected:
    ITableData* primary() { return sources.empty() ? nullptr : sources[0].get(); }

private:
    uint32_t position(IObject* row)
    {
        ITableData* p = primary();
        return p ? p->positionOf(row) : ITableData::NONE;
    }

    const vector<Reference<ITableData>>& sources;
};
