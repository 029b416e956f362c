/*
 * Checks the colour, point and rectangle value types against worked results, mostly as tables or
 * chains of small cases. Under Windows the system colours, intersections and joins are also
 * compared with what the platform's own functions return. The stream operators at the top exist
 * for the failure messages.
 */
#include "foundation/color.h"
#include "foundation/geometry.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <ostream>

// Lets traces and failed comparisons show coordinates; without an operator, the test library falls
// back to printing raw bytes.
static std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

static std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

TEST(Color, LayoutAndBrightness)
{
    // The first component lands in the lowest byte and the third in bits 16 to 23, so 0x12, 0x34,
    // 0x56 reads backwards as 0x563412.
    EXPECT_EQ(0x00563412u, Color(0x12, 0x34, 0x56).value);
    EXPECT_EQ(0x00030201u, Color(0x101, 0x202, 0x303).value) << "components keep their low byte";

    // Below 100 percent a component shrinks towards 0, above it moves through the remaining
    // distance to 255. At 150, 100 becomes 100 + 155 * 50 / 100 = 177.5, expected as 177, so
    // brightening drops the fraction. Darkening rounds a half up instead: 1 at 50 percent is 0.5
    // and stays 1.
    struct Case {
        Color in;
        int percent;
        Color out;
    } cases[] = {
        {Color(200, 100, 0), 50, Color(100, 50, 0)},
        {Color(100, 0, 255), 150, Color(177, 127, 255)},
        {Color(12, 34, 56), 0, Color(0, 0, 0)},
        {Color(12, 34, 56), 100, Color(12, 34, 56)},
        {Color(12, 34, 56), 200, Color(255, 255, 255)},
        {Color(1, 1, 1), 50, Color(1, 1, 1)}, // rounds half up towards black
        {Color(254, 254, 254), 101, Color(254, 254, 254)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(c.out.value, c.in.brightness(c.percent).value);
    }
}

TEST(Color, SysColorReadsTheScheme)
{
#ifdef _WIN32
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), SysColor(COLOR_WINDOW).value);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), SysColor(COLOR_BTNTEXT).value);
#else
    EXPECT_EQ(0u, SysColor(5).value);
#endif
}

TEST(Point, ValuesAndOrder)
{
    // The packed form holds x in the low 16 bits and y in the high 16, both signed: 0xFFFF0001
    // gives x = 1 and y = -1.
    EXPECT_EQ(Point(1, -1), Point(0xFFFF0001u));
    EXPECT_EQ(Point(-32768, 32767), Point(0x7FFF8000u));
    // Order is by y first, so (5, 1) precedes (0, 2); x decides when the y values are equal.
    EXPECT_TRUE(Point(5, 1) < Point(0, 2));
    EXPECT_TRUE(Point(1, 2) < Point(3, 2));
    EXPECT_FALSE(Point(3, 2) < Point(3, 2));
    // The maximum is taken per coordinate, so the result (5, 7) is neither of the two inputs.
    EXPECT_EQ(Point(5, 7), Point(5, -1).max(Point(-2, 7)));
    EXPECT_EQ(Point(-2, -1), Point(5, -1).min(Point(-2, 7)));
    EXPECT_EQ(Point(3, 6), Point(1, 2) + Point(2, 4));
    // The size sums opposite sides: 1 + 3 = 4 across and 2 + 4 = 6 down.
    EXPECT_EQ(Point(4, 6), Insets(1, 2, 3, 4).size());
}

TEST(Rect, ConstructionIncludesAndSize)
{
    // The second point is a size, not a corner: the right edge is 10 + 30 = 40 and the bottom 20 +
    // 40 = 60.
    Rect r(Point(10, 20), Point(30, 40));
    EXPECT_EQ(Rect(10, 20, 40, 60), r);
    EXPECT_EQ(Point(30, 40), r.size());
    EXPECT_EQ(Rect(0, 0, 30, 40), r.atOrigin());
    // Left and top edges belong to the rectangle, right and bottom do not: (39, 59) is inside
    // while (40, 20) is outside.
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {Point(10, 20), true},  {Point(39, 59), true}, {Point(40, 20), false},
        {Point(10, 60), false}, {Point(9, 30), false}, {Point(20, 19), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, r.includes(c.p)) << c.p;
    // Null means no width and no height at any position; a zero width with a height of 1 is not
    // enough.
    EXPECT_TRUE(Rect(5, 5, 5, 5).isNull());
    EXPECT_FALSE(Rect(0, 0, 0, 1).isNull());
}

TEST(Rect, InPlaceOperations)
{
    // Each step changes r itself, so every expected value builds on the one before it.
    Rect r(10, 20, 40, 60);
    Insets in(1, 2, 3, 4);
    r.extend(in);
    EXPECT_EQ(Rect(9, 18, 43, 64), r);
    r.narrow(in);
    EXPECT_EQ(Rect(10, 20, 40, 60), r);
    r.moveBy(-5, 7);
    EXPECT_EQ(Rect(5, 27, 35, 67), r);
    // Moving keeps the 30 by 40 size, so the far corner becomes (-1 + 30, -2 + 40) = (29, 38).
    r.moveTo(Point(-1, -2));
    EXPECT_EQ(Rect(-1, -2, 29, 38), r);
}

// One row of the table: two inputs, then the expected intersection and the expected join.
struct RectPair {
    Rect a, b, intersection, join;
};

// The rectangle arithmetic must agree with the platform's own
// IntersectRect and UnionRect; under Windows each case is checked against them.
static const RectPair kRectPairs[] = {
    {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(5, 5, 10, 10), Rect(0, 0, 15, 15)},
    {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(), Rect(0, 0, 20, 10)},  // touching edges
    {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), Rect(), Rect(0, 0, 30, 30)}, // apart
    {Rect(3, 3, 3, 8), Rect(0, 0, 5, 5), Rect(), Rect(0, 0, 5, 5)},         // empty takes no part
    {Rect(0, 0, 5, 5), Rect(9, 9, 2, 2), Rect(), Rect(0, 0, 5, 5)},         // inverted counts as empty
    {Rect(1, 1, 1, 1), Rect(4, 4, 2, 9), Rect(), Rect()},                   // both empty
    {Rect(-5, -5, 5, 5), Rect(-2, -8, 2, 8), Rect(-2, -5, 2, 5), Rect(-5, -8, 5, 8)},
    {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4), Rect(2, 2, 4, 4), Rect(0, 0, 10, 10)},
};

TEST(Rect, IntersectAndJoin)
{
    for (const RectPair& c : kRectPairs) {
        SCOPED_TRACE(::testing::Message() << c.a << " with " << c.b);
        EXPECT_EQ(c.intersection, c.a.intersect(c.b));
        EXPECT_EQ(c.intersection, c.b.intersect(c.a));
        EXPECT_EQ(c.join, c.a.join(c.b));
#ifdef _WIN32
        RECT a = {c.a.left, c.a.top, c.a.right, c.a.bottom};
        RECT b = {c.b.left, c.b.top, c.b.right, c.b.bottom};
        RECT out;
        IntersectRect(&out, &a, &b);
        // The platform call's return value can be ignored: without overlap it still sets out to an
        // all-zero rectangle.
        EXPECT_EQ(Rect(out.left, out.top, out.right, out.bottom), c.a.intersect(c.b));
        UnionRect(&out, &a, &b);
        EXPECT_EQ(Rect(out.left, out.top, out.right, out.bottom), c.a.join(c.b));
#endif
    }
}

TEST(Rect, Scale)
{
    // Fractions are cut towards zero on both sides of the origin: 3.5 becomes 3, and in the next
    // case -1.5 becomes -1, not -2.
    EXPECT_EQ(Rect(1, 1, 3, 3), Rect(3, 3, 7, 7).scale(0.5));
    EXPECT_EQ(Rect(-1, -1, 0, 0), Rect(-3, -3, 0, 0).scale(0.5));
    // Products beyond 32 bits saturate rather than being undefined.
    EXPECT_EQ(Rect(0, 0, 2147483647, -2147483647 - 1), Rect(0, 0, 1 << 30, -(1 << 30)).scale(4.0));
    // A point scales each axis by its own factor: x edges 1 and 4 become 2 and 8, y edges 2 and 4
    // become 6 and 12.
    EXPECT_EQ(Rect(2, 6, 8, 12), Rect(1, 2, 4, 4).scale(Point(2, 3)));
    EXPECT_EQ(Rect(-2, 0, 8, 0), Rect(-1, 5, 4, 7).scale(Point(2, 0)));
}
