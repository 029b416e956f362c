/*
 * Builds one string from a row's flags in list order, empty without flags.
 */
#include "kwt/table/row_info.h"

string flagTips(const RowInfo& info)
{
    string text;
    for (uint32_t i = 0; i < info.flags.size(); ++i) {
        // Testing the text, not i, keeps leading empty texts from adding a separator.
        if (!text.empty())
            text += ", ";
        text += info.flags[i]->getText();
    }
    return text;
}
