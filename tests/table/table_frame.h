#pragma once
// Top-level canvases for table window tests: one gives its one child the
// whole client area, the other holds a table above its find edit.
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

// The table above a find edit, as in a table pane: the first child is the
// table, the second the edit.
class FindFrame : public IWindow {
public:
    explicit FindFrame(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        Rect c = getClientAreaBounds();
        IWindow* table = getChild(nullptr);
        IWindow* edit = table ? getChild(table) : nullptr;
        if (table)
            table->setBounds(nullptr, Rect(c.left, c.top, c.right, c.bottom - 30), 0);
        if (edit)
            edit->setBounds(nullptr, Rect(c.left, c.bottom - 26, c.right, c.bottom - 2), 0);
    }
};
