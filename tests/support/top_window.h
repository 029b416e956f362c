#pragma once
// A plain top-level window for tests that need native windows, and a plain
// dispatch of what is pending (without the program's pump filters).
#include <windows.h>

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/window/iwindow.h"

class TopWindow : public IWindow {
public:
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void paint(IDC* dc) override
    {
        Reference<IBrush> face(createSolidBrush(SysColor(COLOR_BTNFACE)));
        dc->fillRect(getClientAreaBounds(), face);
    }
    void layout() override
    {
        if (IWindow* child = getChild(nullptr))
            child->setBounds(nullptr, getClientAreaBounds(), 0);
    }
};

inline void dispatchPending(int limit = 200)
{
    MSG msg;
    for (int i = 0; i < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
