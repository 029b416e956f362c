/*
 * Keeps one state per row and a shared enable counter, and reduces them to a single title colour.
 * Callers recolour only when a change is reported.
 */
#include "kwt/view/field_states.h"

#include "foundation/assertion.h"

unsigned int FieldStates::addRow()
{
    // The first row lifts the counter from -1 to 0, which enables the title.
    ++counter;
    rows.add(FIELD_UNCHANGED);
    return rows.size() - 1;
}

unsigned int FieldStates::stateOf(unsigned int row) const
{
    // Rows are handed out by addRow: any other index is a fault of the view.
    ZV_ASSERT("kwt/view", row < rows.size());
    return rows[row];
}

bool FieldStates::setState(unsigned int row, unsigned int state)
{
    bool changed = stateOf(row) != state;
    rows[row] = state;
    // While the title is disabled the state is recorded but not reported; the grey colour stays
    // until enable asks for a new one.
    return changed && counter >= 0;
}

bool FieldStates::isModified(unsigned int row) const
{
    unsigned int s = stateOf(row);
    return s == FIELD_CHANGED || s == FIELD_CHANGED_INVALID || s == FIELD_UNLISTED;
}

bool FieldStates::isInvalid(unsigned int row) const
{
    unsigned int s = stateOf(row);
    return s == FIELD_CHANGED_INVALID || s == FIELD_INVALID;
}

bool FieldStates::isLoadedState(unsigned int row) const
{
    unsigned int s = stateOf(row);
    return s == FIELD_UNCHANGED || s == FIELD_INVALID || s == FIELD_UNLISTED;
}

TitleColour FieldStates::colour() const
{
    if (counter < 0)
        return TITLE_DISABLED;
    TitleColour mark = TITLE_PLAIN;
    for (uint32_t s : rows) {
        // Invalid replaces any mark, whereas modified replaces only plain, so row order does not
        // matter.
        if (s == FIELD_CHANGED_INVALID || s == FIELD_INVALID)
            mark = TITLE_INVALID;
        else if ((s == FIELD_CHANGED || s == FIELD_UNLISTED) && mark == TITLE_PLAIN)
            mark = TITLE_MODIFIED;
    }
    return mark;
}
