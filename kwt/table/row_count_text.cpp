/*
 * Joins the counts in a fixed order, leaving out a total equal to the shown count and a selection
 * of zero.
 */
#include "kwt/table/row_count_text.h"

string rowCountText(uint32_t shown, uint32_t total, uint32_t selected)
{
    string text(shown);
    text += shown == 1 ? " item" : " items";
    if (shown != total) {
        text += " out of ";
        text += string(total);
    }
    if (selected != 0) {
        text += " (";
        text += string(selected);
        text += " selected)";
    }
    const uint32_t LIMIT = 79;
    if (text.size() > LIMIT)
        text.resize(LIMIT);
    return text;
}
