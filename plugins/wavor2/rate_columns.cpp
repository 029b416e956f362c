/*
 * Builds the two column descriptions for a table of rate rows, chosen by the table kind, and holds
 * the rate code names that other windows reuse.
 */
#include "plugins/wavor2/rate_columns.h"

WAVOR2_BEGIN

const MapEntry RATE_NAMES[] = {
    {0, "1Mbps"},   {1, "2Mbps"},   {2, "5.5Mbps"}, {3, "11Mbps"},  {8, "6Mbps"},   {9, "9Mbps"}, {10, "12Mbps"},
    {11, "18Mbps"}, {12, "24Mbps"}, {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"}, {0, nullptr},
};

void createRateColumns(RateTabKind kind, RateColumn (&columns)[2])
{
    // A temporary row from which the two member descriptions are taken; it is gone on return, so
    // the columns must not depend on its address.
    RateRow row(0, 0);
    const member rate = memberOf(&row, &row.rate, mbr_type_generic(4));
    const member value = memberOf(&row, &row.value, mbr_type_generic(4));
    IColumn* names = colEnum(rate, createEnum(RATE_NAMES));
    if (kind == RATE_STRENGTHS) {
        // Equal bounds (1, 100, 100) leave the bar no span: the host
        // shows the number with an empty bar.
        columns[0] = RateColumn{"Rate", names, 45};
        columns[1] = RateColumn{"Strength", colRatio(value, 1, 100, 100), 120};
    } else {
        columns[0] = RateColumn{"Rate", names, 55};
        columns[1] = RateColumn{"Tx Power", colPostfix(colInteger(value), "dBm"), 180};
    }
    // One reference per column for the caller, who releases it after handing the column to a
    // table.
    for (RateColumn& c : columns)
        c.column->acquire();
}

WAVOR2_END
