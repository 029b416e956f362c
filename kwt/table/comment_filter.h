#pragma once
// The filter the "Comment" column offers while comments are enabled:
// "contains" and "contains not" an operand in the primary source's comment.
#include "foundation/vector.h"
#include "kwt/model/filter_factory.h"
#include "kwt/table/table_data.h"

// The sources vector belongs to the table and outlives the factory and its
// predicates.
FilterFactory* createCommentFilterFactory(const vector<Reference<ITableData>>& sources);
