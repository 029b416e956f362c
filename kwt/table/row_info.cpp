#include "kwt/table/row_info.h"

string flagTips(RowInfo const& info)
{
    string text;
    for (uint32_t i = 0; i < info.flags.size(); ++i) {
        if (!text.empty())
            text += ", ";
        text += info.flags[i]->getText();
    }
    return text;
}
