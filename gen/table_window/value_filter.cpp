/*
 * Wraps a pair of plain functions as a value filter object, so callers need no class of their own.
 */
#include "gen/table_window/value_filter.h"

namespace {

class FunctionFilter : public IValueFilter {
public:
    FunctionFilter(ValueTest t, ValueApply a) : testFn(t), applyFn(a) {}
    bool test(IObject* object, IEnum* values, uint32_t selected) override
    {
        // The function's reference is bound to this method's own copy of selected, so writing to
        // it changes nothing for the caller.
        return !testFn || testFn(object, values, selected);
    }
    void apply(IObject* object, IEnum* values, uint32_t selected) override
    {
        if (applyFn)
            applyFn(object, values, selected);
    }

private:
    ValueTest testFn;
    ValueApply applyFn;
};

} // namespace

IValueFilter* createValueFilter(ValueTest test, ValueApply apply) { return new FunctionFilter(test, apply); }
