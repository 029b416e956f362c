#include "plugins/wavor2/table_layout.h"

WAVOR2_BEGIN

byte_vector packColumnWidths(const vector<unsigned int>& widths) { return packArray16(widths); }

byte_vector packSortOrder(const vector<unsigned int>& order) { return packArray8(order); }

bool savedColumnWidths(const byte_vector& saved, unsigned int columns, vector<unsigned int>& widths)
{
    if (unpackArray16(saved, widths) && widths.size() == columns)
        return true;
    widths.clear();
    return false;
}

bool savedSortOrder(const byte_vector& saved, unsigned int columns, vector<unsigned int>& order)
{
    bool fits = unpackArray8(saved, order) && order.size() <= columns;
    // One bit per column seen; a table has far fewer than 128 columns and
    // an index is at most 0x7F.
    unsigned int seen[4] = {0, 0, 0, 0};
    for (unsigned int i = 0; fits && i < order.size(); ++i) {
        unsigned int column = order[i] & ~SORT_DESCENDING;
        if (column >= columns || (seen[column / 32] & (1u << (column % 32))))
            fits = false;
        else
            seen[column / 32] |= 1u << (column % 32);
    }
    if (!fits)
        order.clear();
    return fits;
}

WAVOR2_END
