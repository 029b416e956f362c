#pragma once
// A top-level canvas for table window tests that gives its one child the
// whole client area.
#include <windows.h>

#include "kwt/window/iwindow.h"

class TableFrame : public IWindow {
public:
    explicit TableFrame(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        if (IWindow* child = getChild(nullptr))
            child->setBounds(nullptr, getClientAreaBounds(), 0);
    }
};
