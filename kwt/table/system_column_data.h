#pragma once
// The column data of the table's own columns as the window draws them: the
// row numbers, the row's flags, and the comment.
#include "foundation/vector.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"

IColumnData* createRowNumberColumnData(const vector<Reference<ITableData>>& sources);
IColumnData* createFlagsColumnData(const vector<Reference<ITableData>>& sources);
IColumnData* createCommentColumnData(const vector<Reference<ITableData>>& sources, const bool& inlineComments);
