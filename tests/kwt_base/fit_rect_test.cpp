// Fitting a window rectangle into an area with a minimum size.
#include <gtest/gtest.h>

#include "kwt/window/fit_rect.h"

namespace {

TEST(FitRect, MovesGrowsAndCutsToTheArea)
{
    Rect area(0, 0, 100, 80);
    struct Case {
        Rect in;
        Point minimum;
        Rect out;
    } cases[] = {
        {Rect(10, 10, 50, 50), Point(0, 0), Rect(10, 10, 50, 50)},   // fits
        {Rect(-20, -5, 20, 15), Point(0, 0), Rect(0, 0, 40, 20)},    // moved right and down
        {Rect(70, 60, 120, 90), Point(0, 0), Rect(50, 50, 100, 80)}, // moved left and up
        {Rect(10, 10, 20, 20), Point(30, 25), Rect(10, 10, 40, 35)}, // grown to the minimum
        {Rect(10, 10, 150, 30), Point(0, 0), Rect(0, 10, 100, 30)},  // wider than the area
        {Rect(10, 10, 30, 120), Point(0, 0), Rect(10, 0, 30, 80)},   // taller than the area
        {Rect(0, 0, 10, 10), Point(130, 90), Rect(0, 0, 130, 90)},   // minimum beats the area
    };
    for (const Case& c : cases) {
        Rect r = c.in;
        fitWindowInTheRect(r, c.minimum, area);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom;
    }
}

} // namespace
