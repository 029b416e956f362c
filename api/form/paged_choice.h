#pragma once
// Which page a paged window shows. Each page may follow an object whose
// active flag marks it; the window turns to the first active page, except
// that a page the user chose while it was not active stays (the user chose
// freely), and so does a chosen page while it stays active. Window-free:
// the window tells it the choices and the flags and selects what it says.
#include <stdint.h>

#include "foundation/vector.h"

class PagedChoice {
public:
    // The page shown now; -1 before any choice.
    int chosen() const { return page; }
    // A page was chosen (by the user, or by the selection this core asked
    // for); active: the page's flag at that moment.
    void choose(int chosenPage, bool active);
    // The page to select after the pages' flags changed (one flag per page,
    // in page order), or -1 when the choice stays.
    int pageToSelect(const vector<bool>& active) const;

private:
    int page = -1;
    bool choseActive = false;
};
