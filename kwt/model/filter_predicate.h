#pragma once
// A test over one row's record, made by a column's filter factory. The table
// keeps rows whose records pass every predicate of its filter list.
#include "foundation/base.h"

class FilterPredicate : public virtual IBase {
public:
    virtual ~FilterPredicate() {}
    virtual bool test(const void* record) = 0;
};
