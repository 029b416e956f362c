// Stored placements are converted between 96 DPI and the window's DPI.
#include <gtest/gtest.h>

#include "kwt/app/placement_scale.h"

namespace {

TEST(PlacementScale, TruncatesTowardZeroBothWays)
{
    // As a worked example, 901 * 96 / 144 is 600.67 and becomes 600, while -301 gives -200.67 and
    // becomes -200, where flooring would give -201. A source DPI of 0 leaves the rectangle as it
    // is.
    struct Case {
        Rect in;
        unsigned int from, to;
        Rect out;
    } cases[] = {
        {Rect(300, 150, 901, 602), 144, 96, Rect(200, 100, 600, 401)},
        {Rect(200, 100, 600, 401), 96, 144, Rect(300, 150, 900, 601)},
        {Rect(-301, -2, 5, 1), 144, 96, Rect(-200, -1, 3, 0)},
        {Rect(1, 2, 3, 4), 96, 96, Rect(1, 2, 3, 4)},
        {Rect(1, 2, 3, 4), 0, 96, Rect(1, 2, 3, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scalePlacement(c.in, c.from, c.to), c.out) << c.in.left << " " << c.from << "->" << c.to;
}

} // namespace
