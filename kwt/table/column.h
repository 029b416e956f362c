#pragma once
// One column of the table: which source supplies its objects, the column data
// that answers for its cells, its names, widths, visibility and filter. The
// layout persistence stores exactly these fields.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "kwt/model/filter_factory.h"
#include "kwt/table/column_data.h"

class Column : public virtual IBase {
public:
    Column() {}

    bool less(IObject* a, IObject* b) { return data->less(a, b); }
    bool hasValue(IObject* row) { return data && data->hasValue(row); }
    int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText, bool detail)
    {
        return data ? data->paint(dc, row, cell, highlight, findText, detail) : 0;
    }

    uint32_t sourceIndex = 0;
    Reference<IColumnData> data;
    string name;
    string title;
    string anchor;
    uint32_t defaultWidth = 0;
    uint32_t width = 0;
    uint32_t scaledWidth = 0;
    uint8_t defaultVisible = 1;
    uint8_t visible = 1;
    uint8_t pinned = 0;
    Reference<IListener> notifier;
    uint8_t notifierAsked = 0;
    Reference<FilterFactory> filter;
};
