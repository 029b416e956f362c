/*
 * Plays the part of child windows so that layout arithmetic can be tested without creating any. A
 * test adds children, passes the FakeItems to a layout as its LayoutItems, and then reads the
 * rectangles that the layout stored through setBounds. Visibility is one flag that both the test
 * and the layout can change.
 */
#pragma once
// Test children answering the size protocol from fixed minimum, preferred and
// maximum sizes; a request in range is met within minimum..maximum.
#include <ostream>
#include <vector>

#include "kwt/panes/layout_items.h"

struct FakeChild {
    Point least;
    Point preferred;
    Point most;
    int baseline = -1; // -1: the height itself
    bool visible = true;
    // Keeps this value until a layout places the child, which tells "never placed" from "placed
    // empty".
    Rect bounds = Rect(-1, -1, -1, -1);
    int greedy = 0; // extra width answered beyond any offer
};

// The special requests are tested before the clamp, which would turn -1 into least. With 10, 20
// and 1000 as limits, 0 gives 10, -1 gives 20, 16384 gives 1000, 5 gives 10 and 300 gives 300.
inline int answerFor(int request, int least, int preferred, int most)
{
    if (request == 0)
        return least;
    if (request == -1)
        return preferred;
    if (request >= 16384)
        return most;
    return request < least ? least : request > most ? most : request;
}

class FakeItems : public LayoutItems {
public:
    std::vector<FakeChild> children;

    // The reference is good only until the next add, which may move the children.
    FakeChild& add(Point least, Point preferred, Point most)
    {
        FakeChild c;
        c.least = least;
        c.preferred = preferred;
        c.most = most;
        children.push_back(c);
        return children.back();
    }
    unsigned int count() override { return static_cast<unsigned int>(children.size()); }
    bool isVisible(unsigned int i) override { return children[i].visible; }
    Point computeSize(unsigned int i, int w, int h) override
    {
        const FakeChild& c = children[i];
        int x = answerFor(w, c.least.x, c.preferred.x, c.most.x);
        // Replaces the clamped width, so the answer exceeds the offer even beyond most; a request
        // for the minimum is still answered normally.
        if (w != 0 && c.greedy)
            x = w + c.greedy;
        return Point(x, answerFor(h, c.least.y, c.preferred.y, c.most.y));
    }
    int getBaseline(unsigned int i, int h) override { return children[i].baseline < 0 ? h : children[i].baseline; }
    void setBounds(unsigned int i, const Rect& r) override { children[i].bounds = r; }
    void setVisible(unsigned int i, bool v) override { children[i].visible = v; }
    std::vector<Rect> rects() const
    {
        std::vector<Rect> out;
        for (const FakeChild& c : children)
            out.push_back(c.bounds);
        return out;
    }
};

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "Rect(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* os) { *os << "Point(" << p.x << "," << p.y << ")"; }
