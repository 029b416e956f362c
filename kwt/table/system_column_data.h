#pragma once
// The column data of the table's own columns as the window draws them: the
// row numbers, the row's flags, and the comment.
#include "foundation/vector.h"
#include "kwt/table/column_data.h"
#include "kwt/table/table_data.h"

IColumnData* createRowNumberColumnData(vector<Reference<ITableData> > const& sources);
IColumnData* createFlagsColumnData(vector<Reference<ITableData> > const& sources);
IColumnData* createCommentColumnData(vector<Reference<ITableData> > const& sources, bool const& inlineComments);
