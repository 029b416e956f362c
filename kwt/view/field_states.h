#pragma once
// The bookkeeping of a field title: the state of each row and the enable
// counter, and the colour they give. The counter starts at -1, so with n
// rows it is n - 1 and the title turns grey only when every row's view is
// disabled.
#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/view/ifield_title.h"

enum TitleColour {
    TITLE_DISABLED, // the grey text colour
    TITLE_PLAIN,    // the window text colour
    TITLE_MODIFIED, // blue
    TITLE_INVALID,  // red
};

class FieldStates {
public:
    FieldStates() : counter(-1) {}

    // Each answers whether the colour must be computed again.
    bool enable() { return ++counter == 0; }
    bool disable() { return --counter == -1; }
    bool isEnabled() const { return counter >= 0; }
    unsigned int addRow();
    bool setState(unsigned int row, unsigned int state);

    bool isModified(unsigned int row) const;
    bool isInvalid(unsigned int row) const;
    bool isLoadedState(unsigned int row) const;
    unsigned int rowCount() const { return rows.size(); }

    // An invalid row wins over a modified one.
    TitleColour colour() const;

private:
    unsigned int stateOf(unsigned int row) const;

    vector<uint32_t> rows;
    int32_t counter;
};
