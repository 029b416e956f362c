/*
 * Wraps another column so that single rows can be left blank: state answers 0 when the condition
 * hides the slot in the row's record or the optional convertor finds no value there, and 1
 * otherwise.
 */
#include "gen/slots/conditional_column.h"

#include "gen/type/slot_condition.h"
#include "views/convertor.h"
#include "views/optional_column.h"

namespace {

class ConditionalColumn : public OptionalColumn {
public:
    ConditionalColumn(SlotCondition* condition, IColumnData* column, IConvertor* optional, const member& field)
        : OptionalColumn(column), condition(condition), optional(optional)
    {
        // The parameter has the member's name, so this-> picks the column's own copy, which the
        // destructor destroys.
        init(this->field, field);
    }
    ~ConditionalColumn() override { destroy(field); }

protected:
    uint32_t state(IObject* row) override
    {
        void* record = row;
        if (condition->hides(record))
            return 0;
        if (optional && !optional->hasValue(static_cast<char*>(record) + field.offset))
            return 0;
        return 1;
    }

private:
    SlotCondition* condition;
    Reference<IConvertor> optional;
    member field;
};

} // namespace

IColumnData* conditionalColumn(SlotCondition* condition, IColumnData* column, IConvertor* optional, const member& field)
{
    return new ConditionalColumn(condition, column, optional, field);
}
