/*
 * Names the filter operators and tells the negated ones from the rest.
 */
#include "views/filter_factories.h"

#include "kwt/model/static_enum.h"

namespace {

// The null name ends the table, not the 0 beside it: 0 is also the code of "contains".
const MapEntry OPERATOR_NAMES[] = {
    {FILTER_CONTAINS, "contains"},
    {FILTER_CONTAINS_NOT, "contains not"},
    {FILTER_IS, "is"},
    {FILTER_IS_NOT, "is not"},
    {FILTER_IN, "in"},
    {FILTER_NOT_IN, "not in"},
    {FILTER_LESS, "<"},
    {FILTER_LESS_OR_EQUAL, "<="},
    {FILTER_GREATER, ">"},
    {FILTER_GREATER_OR_EQUAL, ">="},
    {0, nullptr},
};

} // namespace

bool isNegativeOperator(unsigned int op)
{
    return op == FILTER_CONTAINS_NOT || op == FILTER_IS_NOT || op == FILTER_NOT_IN;
}

IEnum* createOperatorEnum() { return createEnum(OPERATOR_NAMES); }
