/*
 * Parses a bounded decimal number with strtol; out is written even when the bounds reject it.
 */
#include "tests/peer/switch_table.h"

#include <stdlib.h>

namespace peer {

bool readNumber(const std::string& text, long low, long high, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = strtol(text.c_str(), &end, 10);
    return *end == 0 && out >= low && out <= high;
}

} // namespace peer
