#pragma once
// A small vertical level bar of green segments lit from the bottom.
#include "kwt/window/iwindow.h"

class Meter : public IWindow {
public:
    Meter() : level(0) {}
    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    IWindow* getTooltipWindow(const Point& point) override;
    Point computeSize(int width, int height) override;

    void setLevel(unsigned int percent);
    void setTooltip(const string& tip) { tooltip = tip; }

private:
    string tooltip;
    unsigned int level;
};

Meter* createMeter();
