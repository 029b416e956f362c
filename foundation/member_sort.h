#pragma once
// In-place shell sort with a fixed gap sequence, and the index lookup that
// goes with sorted id tables. The sort is not stable.
#include <stdint.h>

#include "foundation/vector.h"

inline bool lessU32(uint32_t a, uint32_t b) { return a < b; }

template <class T, class Less> void shellSort(T* first, T* last, Less less)
{
    static const uint32_t gaps[] = {436692, 198496, 90225, 41011, 18641, 8473, 3851, 1750,
                                    701,    301,    132,   57,    23,    10,   4,    1};
    uint32_t n = static_cast<uint32_t>(last - first);
    for (uint32_t g : gaps) {
        if (g >= n)
            continue;
        for (uint32_t i = g; i < n; ++i) {
            if (!less(first[i], first[i - g]))
                continue;
            T x = static_cast<T&&>(first[i]);
            uint32_t j = i;
            while (j >= g && less(x, first[j - g])) {
                first[j] = static_cast<T&&>(first[j - g]);
                j -= g;
            }
            first[j] = static_cast<T&&>(x);
        }
    }
}

// The element at index when it exists and is not 0xFFFFFFFF, else def.
inline int lookupIndex(const vector<uint32_t>& v, uint32_t index, int def)
{
    if (index >= v.size() || v[index] == 0xFFFFFFFFu)
        return def;
    return static_cast<int>(v[index]);
}
