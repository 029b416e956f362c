/*
 * Puts an enumeration's values in display order and answers position, stepping and name searches
 * over them. build takes over the two vectors, sorts indices instead of the entries themselves,
 * then derives shown and initials from the result. The searches by value and by first letter run
 * over these derived arrays, while match goes through values and names in the enumeration's order.
 * All five members must stay in step, so a change to one of them means a new build.
 */
#include "kwt/widget/display_order.h"

#include <string.h>

namespace {

// Bottom-up merge sort of indices by their names; on equal names the left
// run wins, which keeps the enumeration's order among them.
void sortByName(vector<uint32_t>& order, const vector<string>& names)
{
    uint32_t n = order.size();
    vector<uint32_t> buffer(n);
    uint32_t* from = order.data();
    uint32_t* to = buffer.data();
    // Each pass merges neighbouring runs of width entries from one array into the other and then
    // swaps the two. With five entries the widths are 1, 2 and 4.
    for (uint32_t width = 1; width < n; width *= 2) {
        for (uint32_t lo = 0; lo < n; lo += 2 * width) {
            // Both bounds stop at n. For five entries and width 2, the run at lo 4 gets mid and hi
            // 5: it has no partner and is only copied.
            uint32_t mid = lo + width < n ? lo + width : n;
            uint32_t hi = mid + width < n ? mid + width : n;
            uint32_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (compareText(names[from[j]], names[from[i]]) < 0)
                    to[k++] = from[j++];
                else
                    to[k++] = from[i++];
            }
            while (i < mid)
                to[k++] = from[i++];
            while (j < hi)
                to[k++] = from[j++];
        }
        uint32_t* t = from;
        from = to;
        to = t;
    }
    // After an odd number of passes the result lies in buffer and has to be copied back; five
    // entries take three passes, three entries only two.
    if (from != order.data())
        for (uint32_t i = 0; i < n; ++i)
            order[i] = from[i];
}

} // namespace

void DisplayOrder::build(vector<uint32_t>& newValues, vector<string>& newNames, bool sorted)
{
    values.swap(newValues);
    names.swap(newNames);
    newValues.clear();
    newNames.clear();
    // A name list of another length than the values counts as missing names.
    names.resize(values.size());
    uint32_t n = values.size();
    order.clear();
    order.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        order.add(i);
    if (sorted)
        sortByName(order, names);
    shown.clear();
    shown.reserve(n);
    // A position whose name is empty keeps this zero byte, so initials has one byte for each row
    // and its indices are display positions.
    initials.assign(n, '\0');
    for (uint32_t p = 0; p < n; ++p) {
        shown.add(values[order[p]]);
        if (!names[order[p]].empty())
            initials[p] = names[order[p]][0];
    }
}

uint32_t DisplayOrder::positionOf(uint32_t value) const
{
    uint32_t n = shown.size();
    const uint32_t* v = shown.data();
    for (uint32_t p = 0; p < n; ++p)
        if (v[p] == value)
            return p;
    return NONE;
}

uint32_t DisplayOrder::first() const { return order.empty() ? NONE : valueAt(0); }

uint32_t DisplayOrder::last() const { return order.empty() ? NONE : valueAt(order.size() - 1); }

uint32_t DisplayOrder::step(uint32_t current, int delta) const
{
    if (order.empty())
        return NONE;
    if (current == NONE)
        return first();
    uint32_t p = positionOf(current);
    if (p == NONE)
        return NONE;
    // The sum is formed in 64 bits, so a large step cannot wrap round before it is limited:
    // position 1 and delta -20 give -19, then 0.
    int64_t q = static_cast<int64_t>(p) + delta;
    if (q < 0)
        q = 0;
    if (q >= static_cast<int64_t>(order.size()))
        q = order.size() - 1;
    return valueAt(static_cast<uint32_t>(q));
}

uint32_t DisplayOrder::nextWithInitial(uint32_t current, char c) const
{
    uint32_t n = order.size();
    if (n == 0)
        return NONE;
    uint32_t at = current == NONE ? NONE : positionOf(current);
    // After the current position to the end, then from the start up to it;
    // without a current value every position is examined, the last included.
    uint32_t p = at == NONE ? findInitial(0, n, c) : findInitial(at + 1, n, c);
    // The current position itself is left out of both searches. With initials a, b, a, b and
    // position 2 current, a search for a finds nothing in [3, 4) and then position 0 in [0, 2).
    if (p == NONE && at != NONE)
        p = findInitial(0, at, c);
    return p == NONE ? NONE : valueAt(p);
}

uint32_t DisplayOrder::findInitial(uint32_t from, uint32_t to, char c) const
{
    const char* bytes = initials.data();
    while (from < to) {
        const void* hit = memchr(bytes + from, c, to - from);
        if (!hit)
            return NONE;
        uint32_t p = static_cast<uint32_t>(static_cast<const char*>(hit) - bytes);
        // A zero byte also stands for an empty name, which begins with nothing.
        if (!nameAt(p).empty())
            return p;
        from = p + 1;
    }
    return NONE;
}

uint32_t DisplayOrder::match(textref text) const
{
    uint32_t n = values.size();
    for (uint32_t i = 0; i < n; ++i)
        if (names[i].length() == text.length() && memcmp(names[i].data(), text.data(), text.length()) == 0)
            return values[i];
    return NONE;
}

uint32_t DisplayOrder::keptPosition(uint32_t value, uint32_t oldPosition) const
{
    if (order.empty() || oldPosition == NONE)
        return NONE;
    uint32_t p = positionOf(value);
    if (p != NONE)
        return p;
    return oldPosition < order.size() ? oldPosition : order.size() - 1;
}
