#pragma once
// An etched line between groups, vertical or horizontal.
#include "kwt/window/iwindow.h"

class Separator : public IWindow {
public:
    explicit Separator(bool vertical) : vertical(vertical) {}
    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    Point computeSize(int width, int height) override;

private:
    Insets insets();
    bool vertical;
};

Separator* createSeparator(bool vertical);
