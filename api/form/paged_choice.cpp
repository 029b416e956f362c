/*
 * Keeps the last choice and works out from new flags whether to move.
 */
#include "api/form/paged_choice.h"

void PagedChoice::choose(int chosenPage, bool active)
{
    page = chosenPage;
    choseActive = active;
}

int PagedChoice::pageToSelect(const vector<bool>& active) const
{
    if (page >= 0) {
        if (!choseActive)
            return -1;
        if (static_cast<uint32_t>(page) < active.size() && active[static_cast<uint32_t>(page)])
            return -1;
    }
    // Chosen while active, page 2 under flags {0,1,0} yields 1; under {0,0,0}, -1.
    for (uint32_t i = 0; i < active.size(); ++i)
        if (active[i])
            return i == static_cast<uint32_t>(page) ? -1 : static_cast<int>(i);
    return -1;
}
