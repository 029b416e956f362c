/*
 * Integer point and rectangle arithmetic. Insets and moves change a rectangle in place, while
 * intersect, join and scale return a new one. Right and bottom act as exclusive edges, and empty
 * rectangles are sorted out before any edges are combined.
 */
#include "foundation/geometry.h"

namespace {

inline int32_t larger(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// 32-bit products that wrap like the platform's integer arithmetic instead of
// overflowing into undefined behaviour.
inline int32_t product(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t truncated(double value)
{
    // The negated test also catches NaN, which becomes 0. The bounds lie one past the int32_t
    // range because the cast drops the fraction: -2147483648.5 still converts to INT32_MIN.
    if (!(value > -2147483649.0))
        return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483648.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

Point Point::max(const Point& other) const { return Point(larger(x, other.x), larger(y, other.y)); }

Point Point::min(const Point& other) const { return Point(smaller(x, other.x), smaller(y, other.y)); }

Point Point::operator+(const Point& other) const { return Point(x + other.x, y + other.y); }

void Rect::extend(const Insets& insets)
{
    left -= insets.left;
    top -= insets.top;
    right += insets.right;
    bottom += insets.bottom;
}

void Rect::narrow(const Insets& insets)
{
    left += insets.left;
    top += insets.top;
    right -= insets.right;
    bottom -= insets.bottom;
}

void Rect::moveBy(int32_t dx, int32_t dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

// Shifts all edges by one delta, so the size stays: left 10, right 30 moved to x 4 gives 4 and 24.
void Rect::moveTo(const Point& point) { moveBy(point.x - left, point.y - top); }

Rect Rect::intersect(const Rect& other) const
{
    // Rectangles that merely touch, one's right equal to the other's left, share nothing and give
    // Rect().
    if (isEmpty() || other.isEmpty() || left >= other.right || other.left >= right || top >= other.bottom ||
        other.top >= bottom)
        return Rect();
    return Rect(larger(left, other.left), larger(top, other.top), smaller(right, other.right),
                smaller(bottom, other.bottom));
}

Rect Rect::join(const Rect& other) const
{
    // An empty rectangle adds nothing, so its position cannot stretch the result.
    if (isEmpty())
        return other.isEmpty() ? Rect() : other;
    if (other.isEmpty())
        return *this;
    return Rect(smaller(left, other.left), smaller(top, other.top), larger(right, other.right),
                larger(bottom, other.bottom));
}

Rect Rect::scale(const Point& factors) const
{
    return Rect(product(left, factors.x), product(top, factors.y), product(right, factors.x),
                product(bottom, factors.y));
}

Rect Rect::scale(double factor) const
{
    // Each edge is truncated toward zero on its own: left -3 and right 3 at 0.5 become -1 and 1.
    return Rect(truncated(left * factor), truncated(top * factor), truncated(right * factor),
                truncated(bottom * factor));
}
