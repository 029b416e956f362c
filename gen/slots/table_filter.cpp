/*
 * Offers the choices of a table's row filter and applies the chosen one. One number space holds
 * "all", the conditions counted down from FILTER_CONDITION_CHOICE, and the value list's own
 * numbers; each method tests them in that order.
 */
#include "gen/slots/table_filter.h"

#include "gen/slots/slot.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_condition.h"

TableFilter::TableFilter(Slot* slot, const vector<FilterCondition>& list, IEnum* valueEnum)
    : filterOn(slot), conditions(list), valueList(valueEnum)
{
}

const FilterCondition* TableFilter::conditionOf(uint32_t id) const
{
    if (id > FILTER_CONDITION_CHOICE)
        return nullptr;
    // With two conditions, FILTER_CONDITION_CHOICE - 1 gives index 1, the second; one lower gives
    // 2 and null. The check above keeps the subtraction from wrapping.
    uint32_t i = FILTER_CONDITION_CHOICE - id;
    return i < conditions.size() ? &conditions[i] : nullptr;
}

void TableFilter::values(vector<unsigned int>& list)
{
    list.add(FILTER_ALL_ROWS);
    for (uint32_t i = 0; i < conditions.size(); ++i)
        list.add(FILTER_CONDITION_CHOICE - i);
    if (valueList)
        valueList->values(list);
}

bool TableFilter::name(unsigned int value, string* text)
{
    if (value == FILTER_ALL_ROWS) {
        *text = "all";
        return true;
    }
    if (const FilterCondition* c = conditionOf(value)) {
        *text = c->label;
        return true;
    }
    return valueList && valueList->name(value, text);
}

string TableFilter::getText(unsigned int value)
{
    string text;
    name(value, &text);
    // An unknown value gives an empty text.
    return text;
}

bool TableFilter::passes(void* record, uint32_t selected)
{
    if (selected == FILTER_ALL_ROWS)
        return true;
    if (const FilterCondition* c = conditionOf(selected))
        return c->condition && c->condition->holds(record);
    string wanted;
    if (!valueList || !valueList->name(selected, &wanted))
        return true; // a value the list no longer has filters nothing
    // Rows match by text, so the slot must print a value exactly as the list names it.
    return filterOn && filterOn->toString(record) == wanted;
}

void TableFilter::preset(void* record, uint32_t selected)
{
    // Only a list value can be written into a field; "all" and conditions name none.
    if (selected == FILTER_ALL_ROWS || conditionOf(selected) || !filterOn || !valueList)
        return;
    string text;
    IConvertor* conv = filterOn->convertor();
    if (conv && valueList->name(selected, &text))
        conv->parse(static_cast<unsigned char*>(record) + filterOn->offset, text);
}

bool TableFilter::test(IObject* object, IEnum*, uint32_t selected)
{
    return !object || passes(static_cast<GenericObject*>(object)->bytes(), selected);
}

void TableFilter::apply(IObject* object, IEnum*, uint32_t selected)
{
    if (object)
        preset(static_cast<GenericObject*>(object)->bytes(), selected);
}
