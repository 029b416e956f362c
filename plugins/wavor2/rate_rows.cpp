/*
 * Cuts a flat array of numbers into groups whose layout depends on the table kind, and makes one
 * row object per group.
 */
#include "plugins/wavor2/rate_rows.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> rateRowPacker;

struct GroupLayout {
    unsigned int size, rateAt, valueAt;
};

// Indexed by RateTabKind, so the order must follow that enum.
const GroupLayout LAYOUTS[] = {
    {3, 1, 0}, // strength, rate, not shown
    {2, 0, 1}, // rate, power
};

} // namespace

IPacker* RateRow::getPacker()
{
    if (!rateRowPacker.get())
        rateRowPacker.set(createPacker());
    return rateRowPacker.get();
}

void buildRateRows(RateTabKind kind, const vector<unsigned int>& values, vector<RateRow*>& rows)
{
    const GroupLayout& layout = LAYOUTS[kind];
    // at never passes the size, so the unsigned subtraction cannot wrap: 7 values in triples give
    // rows at 0 and 3, then 7 - 6 = 1 ends the loop.
    for (unsigned int at = 0, index = 0; values.size() - at >= layout.size; at += layout.size, ++index) {
        RateRow* row = new RateRow(values[at + layout.rateAt], values[at + layout.valueAt]);
        row->acquire();
        row->setID(index);
        rows.push_back(row);
    }
}

WAVOR2_END
