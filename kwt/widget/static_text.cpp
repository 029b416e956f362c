/*
 * A lightweight window that answers a size request with the offer itself, so an offer of 80 by -1
 * yields 80 by 0.
 */
#include "kwt/widget/static_text.h"

namespace {

class Filler : public IWindow {
public:
    void realize(IWindow* parent) override { createLightweight(parent); }
    // An unconstrained offer (-1) asks for nothing.
    Point computeSize(int width, int height) override
    {
        return Point(width == -1 ? 0 : width, height == -1 ? 0 : height);
    }
    int getBaseline(int) override { return 0; }
};

} // namespace

IWindow* createStaticText() { return new Filler(); }
