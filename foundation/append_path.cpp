/*
 * Copies at most 6 ids, leaving two of the 8 places for id and PATH_END.
 */
#include "foundation/append_path.h"

uint32_t* appendPath(const uint32_t* path, uint32_t id)
{
    static uint32_t result[8];
    uint32_t n = 0;
    while (n < 6 && path[n] != PATH_END) {
        result[n] = path[n];
        ++n;
    }
    result[n] = id;
    result[n + 1] = PATH_END;
    return result;
}
