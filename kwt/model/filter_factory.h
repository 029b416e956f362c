#pragma once
// What a filterable column offers the filter bar: its operators, names to
// suggest as operands, and a predicate for an operator and an operand text
// (null when the text does not read). The value convertors implement it; the
// toolkit sees it only through this interface.
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/filter_predicate.h"

class IEnum;

class FilterFactory : public virtual IBase {
public:
    virtual ~FilterFactory() {}
    virtual void listOperators(vector<unsigned int>& codes) = 0;
    virtual FilterPredicate* makePredicate(unsigned int op, const string& operand) = 0;
    virtual IEnum* operandEnum() { return nullptr; }
    // True when predicates of this factory also carry a request for the device.
    virtual bool hasHardFilter() { return false; }
};
