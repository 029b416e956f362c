/*
 * Puts a per-row state in front of an inner column. Each query asks state first and goes to the
 * inner column only when the state is not 0; otherwise it answers with an empty or default result.
 */
#include "views/optional_column.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

const uint32_t NO_CATEGORY = 0xFFFFFFFFu;
const int COLOR_BUTTON_SHADOW = 16;

} // namespace

int OptionalColumn::paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
                          bool detail)
{
    // The subclass hook runs before state is asked for the row.
    checkPaintable();
    uint32_t shown = state(row);
    if (!shown)
        return 0;
    if (shown != 2)
        return inner->paint(dc, row, cell, highlight, findText, detail);
    // The device context is shared with the caller, so its text colour is put back after the grey
    // paint.
    Color previous = dc->getTextColor();
    dc->setTextColor(SysColor(COLOR_BUTTON_SHADOW));
    int used = inner->paint(dc, row, cell, highlight, findText, detail);
    dc->setTextColor(previous);
    return used;
}

IWindow* OptionalColumn::createTooltip(IDC* dc, IObject* row, const Rect& cell)
{
    return state(row) ? inner->createTooltip(dc, row, cell) : nullptr;
}

bool OptionalColumn::hasValue(IObject* row) { return state(row) && inner->hasValue(row); }

string OptionalColumn::getText(IObject* row) { return state(row) ? inner->getText(row) : string(); }

bool OptionalColumn::less(IObject* a, IObject* b)
{
    bool hasA = state(a) != 0;
    bool hasB = state(b) != 0;
    // Rows without a state come first, and two of them compare as equal, which keeps the order
    // consistent for sorting.
    if (hasA != hasB)
        return hasB;
    return hasA && inner->less(a, b);
}

uint32_t OptionalColumn::getCategory(IObject* row) { return state(row) ? inner->getCategory(row) : NO_CATEGORY; }

string OptionalColumn::getCategoryName(IObject* row) { return state(row) ? inner->getCategoryName(row) : string(); }

IFont* OptionalColumn::getFont(IObject* row) { return state(row) ? inner->getFont(row) : getDefaultGUIFont(); }
