#include "kwt/app/placement_scale.h"

#include <stdint.h>

namespace {

int32_t scale(int32_t v, unsigned int from, unsigned int to)
{
    // Integer arithmetic: a double factor such as 96/144 would turn 300 into
    // 199.999... and truncate one pixel short.
    return static_cast<int32_t>(static_cast<int64_t>(v) * to / from);
}

} // namespace

Rect scalePlacement(const Rect& r, unsigned int fromDpi, unsigned int toDpi)
{
    if (fromDpi == 0)
        return r;
    return Rect(scale(r.left, fromDpi, toDpi), scale(r.top, fromDpi, toDpi), scale(r.right, fromDpi, toDpi),
                scale(r.bottom, fromDpi, toDpi));
}
