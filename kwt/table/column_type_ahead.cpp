/*
 * Collects typed characters into a prefix and picks the name matching the longest part of it,
 * folding only ASCII letters.
 */
#include "kwt/table/column_type_ahead.h"

#include "kwt/table/elapsed_ticks.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

uint32_t prefixScore(const string& name, const string& prefix)
{
    uint32_t matched = 0;
    for (uint32_t i = 0; i < name.size() && matched < prefix.size(); ++i) {
        if (isSpace(name[i]))
            continue;
        if (lower(name[i]) != lower(prefix[matched]))
            break;
        ++matched;
    }
    // A partial match still scores: "txq" against "Tx Rate" gives 2.
    return matched;
}

uint32_t ColumnTypeAhead::type(char c, uint32_t now, const vector<string>& names)
{
    // A pause of 1000 ticks or more starts a new prefix.
    if (elapsedTicks(now, lastKey) > RESTART_AFTER)
        typed.clear();
    lastKey = now;
    typed += c;
    uint32_t best = NONE;
    uint32_t bestScore = 0;
    for (uint32_t i = 0; i < names.size(); ++i) {
        uint32_t score = prefixScore(names[i], typed);
        // Strictly greater, so the first of equals stays and a score of 0 never wins.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}
