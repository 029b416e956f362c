#pragma once
// The values of an enumeration in the order a combo box shows them: the
// enumeration's own order, or sorted by name (the system's string order,
// equal names in the enumeration's order). Stepping, first-letter search and
// the name match that reads a typed text back run over it; each is one pass
// at most, and sorting is a merge sort, so nothing grows faster than
// n log n in the number of values.
//
// Names may hold any bytes, embedded zeros included; they are compared by
// their lengths, never by a terminating zero.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class DisplayOrder {
public:
    static const uint32_t NONE = 0xFFFFFFFFu;

    // Takes the values and their names (empty for a value without one) in
    // the enumeration's order; the two vectors are emptied.
    void build(vector<uint32_t>& values, vector<string>& names, bool sorted);

    uint32_t count() const { return order.size(); }
    // The value shown at a display position.
    uint32_t valueAt(uint32_t position) const { return shown[position]; }
    const string& nameAt(uint32_t position) const { return names[order[position]]; }
    // The first display position of a value; NONE when it is not there.
    uint32_t positionOf(uint32_t value) const;

    // Home, End and the steps of the arrow and page keys from the current
    // value: the first value when there is none, NONE when the current one
    // is not among the values, else limited to the first and last.
    uint32_t first() const;
    uint32_t last() const;
    uint32_t step(uint32_t current, int delta) const;
    // The next value after the current one, in display order and going round,
    // whose name begins with the byte c; NONE when no other value's does.
    uint32_t nextWithInitial(uint32_t current, char c) const;
    // The first value in the enumeration's order named exactly text.
    uint32_t match(textref text) const;
    // After a rebuild, where a highlighted row stays: on its value when that
    // is still there, else on its old position limited to the last one; NONE
    // when there was none or nothing is left.
    uint32_t keptPosition(uint32_t value, uint32_t oldPosition) const;

private:
    // The first display position in [from, to) whose name begins with c.
    uint32_t findInitial(uint32_t from, uint32_t to, char c) const;

    vector<uint32_t> values;
    vector<string> names;
    // Display position -> index into values and names.
    vector<uint32_t> order;
    // By display position: the values, and the first byte of each name (0
    // for an empty one), so that searches run over plain arrays.
    vector<uint32_t> shown;
    string initials;
};
