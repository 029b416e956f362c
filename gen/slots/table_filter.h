#pragma once
// The choices a filter slot offers above a table, and which rows each
// choice lets through. Choice ids, in order: ALL_ROWS, then one per named
// condition (CONDITION_CHOICE - i for condition i), then the values of the
// enumeration. A value passes the rows whose filtered slot shows exactly the
// value's name (whole texts compared); a condition passes the rows it holds
// for.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/table_window/value_filter.h"
#include "kwt/model/ienum.h"

class Slot;
class SlotCondition;

// A choice box holds no value 0xFFFFFFFF (its "nothing chosen"), so "all"
// is the id below it and the conditions count down from there.
static const uint32_t FILTER_ALL_ROWS = 0xFFFFFFFEu;
static const uint32_t FILTER_CONDITION_CHOICE = 0xFFFFFFFDu;

struct FilterCondition {
    string label;
    SlotCondition* condition; // the type's
};

class TableFilter : public IValueFilter, public IEnum {
public:
    // values may be null (conditions only); it is held.
    TableFilter(Slot* filterOn, const vector<FilterCondition>& conditions, IEnum* values);

    // IEnum: the choices.
    void values(vector<unsigned int>& list) override;
    bool name(unsigned int value, string* text) override;
    string getText(unsigned int value) override;
    IListener* notifier() override { return nullptr; }
    void* cast(unsigned int id) override { return IEnum::cast(id); }

    // IValueFilter over the objects' records.
    bool test(IObject* object, IEnum* values, uint32_t selected) override;
    void apply(IObject* object, IEnum* values, uint32_t selected) override;
    // The same over a record.
    bool passes(void* record, uint32_t selected);
    void preset(void* record, uint32_t selected);

private:
    // The condition a choice id names; null for another id.
    const FilterCondition* conditionOf(uint32_t id) const;

    Slot* filterOn;
    vector<FilterCondition> conditions;
    Reference<IEnum> valueList;
};
