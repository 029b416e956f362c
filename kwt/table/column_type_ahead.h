#pragma once
// Type-ahead over column names: the characters typed within a second of each
// other form a prefix, and the name that matches most of it wins.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

// How many characters of the prefix the name matches from its start, ignoring
// case. Whitespace in the name is skipped and does not count against the
// prefix's length, so "txr" matches all of "Tx Rate".
uint32_t prefixScore(const string& name, const string& prefix);

class ColumnTypeAhead {
public:
    enum : uint32_t { NONE = 0xFFFFFFFFu, RESTART_AFTER = 999 };

    // Adds the character typed at tick now and answers the index of the best
    // name (the first on equal scores), or NONE when nothing matched.
    uint32_t type(char c, uint32_t now, const vector<string>& names);
    const string& prefix() const { return typed; }

private:
    string typed;
    uint32_t lastKey = 0;
};
