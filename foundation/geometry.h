#pragma once
// Plain geometry values of the toolkit. A Point doubles as a size (x the
// width, y the height) and as a pair of scale factors.
#include <stdint.h>

struct Point {
    Point() : x(0), y(0) {}
    Point(int32_t px, int32_t py) : x(px), y(py) {}
    // The coordinates packed in a mouse message: two signed 16-bit halves.
    explicit Point(uint32_t packed) : x(static_cast<int16_t>(packed & 0xFFFF)), y(static_cast<int16_t>(packed >> 16)) {}

    Point max(const Point& other) const;
    Point min(const Point& other) const;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
    // Row-major order.
    bool operator<(const Point& other) const { return y < other.y || (y == other.y && x < other.x); }
    Point operator+(const Point& other) const;

    int32_t x;
    int32_t y;
};

struct Insets {
    Insets() : left(0), top(0), right(0), bottom(0) {}
    Insets(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // The room the margins take.
    Point size() const { return Point(left + right, top + bottom); }

    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Right and bottom are outside the rectangle.
struct Rect {
    Rect() : left(0), top(0), right(0), bottom(0) {}
    Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    Rect(const Point& origin, const Point& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {
    }

    bool operator==(const Rect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }

    void extend(const Insets& insets);
    void narrow(const Insets& insets);
    void moveBy(int32_t dx, int32_t dy);
    void moveTo(const Point& point);

    // All zeros when the two have no common part.
    Rect intersect(const Rect& other) const;
    // Empty rectangles take no part; all zeros when both are empty.
    Rect join(const Rect& other) const;
    Rect scale(const Point& factors) const;
    Rect scale(double factor) const;

    bool includes(const Point& point) const
    {
        return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
    }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool isNull() const { return left == right && top == bottom; }
    Rect atOrigin() const { return Rect(0, 0, right - left, bottom - top); }
    Point size() const { return Point(right - left, bottom - top); }
    Point origin() const { return Point(left, top); }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }

    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
