#pragma once
// A stable merge sort of row entries with a caller's buffer: insertion sort
// over short runs, then merges that skip pairs of runs already in order, so
// that re-sorting rows that are nearly in order costs about one comparison
// per row. The table's orders are total (ties fall back to the source's
// order), so the result is the one any correct sort gives.
#include <stdint.h>
#include <string.h>

#include "kwt/table/row.h"

// buffer() answers room for count rows; it is asked only when runs must
// merge, so rows already in order cost about one comparison each and no
// buffer or copy at all.
template <class Less, class Buffer> void sortRows(Row* rows, uint32_t count, Buffer buffer, Less less)
{
    const uint32_t RUN = 16;
    bool inOrder = true;
    for (uint32_t start = 0; start < count; start += RUN) {
        uint32_t end = start + RUN < count ? start + RUN : count;
        // While nothing moved, the runs before are as given: one comparison
        // at the seam tells whether this run continues them.
        if (inOrder && start > 0 && less(rows[start], rows[start - 1]))
            inOrder = false;
        for (uint32_t i = start + 1; i < end; ++i) {
            if (!less(rows[i], rows[i - 1]))
                continue;
            inOrder = false;
            Row moving = rows[i];
            uint32_t j = i;
            do {
                rows[j] = rows[j - 1];
                --j;
            } while (j > start && less(moving, rows[j - 1]));
            rows[j] = moving;
        }
    }
    if (inOrder)
        return;
    Row* from = rows;
    Row* to = buffer();
    for (uint32_t width = RUN; width < count; width *= 2) {
        for (uint32_t left = 0; left < count; left += 2 * width) {
            uint32_t middle = left + width < count ? left + width : count;
            uint32_t right = middle + width < count ? middle + width : count;
            if (middle == right || !less(from[middle], from[middle - 1])) {
                memcpy(to + left, from + left, (right - left) * sizeof(Row));
                continue;
            }
            uint32_t a = left;
            uint32_t b = middle;
            uint32_t out = left;
            while (a < middle && b < right) {
                if (less(from[b], from[a]))
                    to[out++] = from[b++];
                else
                    to[out++] = from[a++];
            }
            memcpy(to + out, from + a, (middle - a) * sizeof(Row));
            out += middle - a;
            memcpy(to + out, from + b, (right - b) * sizeof(Row));
        }
        Row* t = from;
        from = to;
        to = t;
    }
    if (from != rows)
        memcpy(rows, from, count * sizeof(Row));
}
