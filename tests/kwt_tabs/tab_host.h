#pragma once
// Windows shared by the tab and status bar tests: a top-level host that
// stacks its children, coloured pages, mouse messages and off-screen
// captures of a window.
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/event.h"
#include "kwt/window/iwindow.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"

// A top-level window: its first child fills the client area above the
// others, which sit at the bottom at their preferred heights.
class Host : public IWindow {
public:
    void realize(IWindow*) override;
    bool isTopWindow() override { return true; }
    void paint(IDC* dc) override;
    void layout() override;
};

// Creates, places and shows a host holding the given children.
Reference<Host> showHost(const Rect& bounds, const std::vector<IWindow*>& children);

// A lightweight page painted in one colour.
class Page : public IWindow {
public:
    explicit Page(Color c, Point minimum = Point(40, 30)) : color(c), minimum(minimum) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int w, int h) override;
    void paint(IDC* dc) override;
    void onFocus() override { ++focused; }

    Color color;
    Point minimum;
    int focused = 0;
};

// Keeps every event it is given.
class Recorder : public EventListener {
public:
    void onEvent(IEvent* e) override { events.push_back(Reference<IEvent>(e)); }
    std::vector<Reference<IEvent>> events;
};

// A mouse message to a native window at client coordinates, pumped.
void sendMouse(IWindow* window, unsigned int message, const Point& at);

// The window and its lightweight descendants painted into a 32-bit bitmap.
class Capture : public DibCanvas {
public:
    explicit Capture(IWindow* window);
    using DibCanvas::at;
    Color at(const Point& p) const { return at(p.x, p.y); }
    // Pixels of the colour inside the rectangle.
    int count(const Rect& r, const Color& c) const;
};

// The size of a text in the default GUI font.
Point guiTextSize(const char* text);
