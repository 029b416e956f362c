/*
 * Stands in for a real child window: computeSize passes each axis separately through pick, which
 * chooses from the three public sizes as they are at that call.
 */
#pragma once
// A lightweight test window answering the size protocol from fixed minimum,
// preferred and maximum sizes; a request in range is met within them.
#include <ostream>

#include "kwt/window/iwindow.h"

class TestChild : public IWindow {
public:
    TestChild(Point least, Point preferred, Point most) : least(least), preferred(preferred), most(most) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int w, int h) override
    {
        return Point(pick(w, least.x, preferred.x, most.x), pick(h, least.y, preferred.y, most.y));
    }
    int getBaseline(int h) override { return baseline < 0 ? h : baseline; }
    void* cast(unsigned int id) override { return IWindow::cast(id); }

    Point least;
    Point preferred;
    Point most;
    // A negative value puts the baseline at the bottom, since getBaseline then returns the height
    // it is given.
    int baseline = -1;

private:
    static int pick(int request, int a, int p, int b)
    {
        if (request == 0)
            return a;
        if (request == -1)
            return p;
        if (request >= 16384)
            return b;
        // Clamps to the range: with a = 10 and b = 50, 5 gives 10 and 70 gives 50.
        return request < a ? a : request > b ? b : request;
    }
};

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "Rect(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "Point(" << p.x << "," << p.y << ")"; }
