#pragma once
// An empty pane where a table goes until the table widget and its data
// sources land: it takes the keys and wheel turns the loader passes to the
// visible table, and never handles Enter itself.
#include "kwt/panes/size_request.h"
#include "kwt/window/iwindow.h"

class PlaceholderTable : public IWindow {
public:
    PlaceholderTable() : keys(0), wheels(0) {}
    void realize(IWindow* parent) override { createPane(parent); }
    // Small at least, preferred larger, and as large as the pane lets it be.
    Point computeSize(int width, int height) override
    {
        if (width == 0 && height == 0)
            return Point(200, 120);
        if (width >= SIZE_NO_LIMIT || height >= SIZE_NO_LIMIT)
            return Point(SIZE_NO_LIMIT, SIZE_NO_LIMIT);
        return Point(400, 200);
    }
    bool onKeyDown(int, int) override
    {
        ++keys;
        return true;
    }
    bool onMouseWheel(int, const Point&, int) override
    {
        ++wheels;
        return true;
    }
    unsigned int keysReceived() const { return keys; }
    unsigned int wheelsReceived() const { return wheels; }

private:
    unsigned int keys;
    unsigned int wheels;
};
