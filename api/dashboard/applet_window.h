#pragma once
// The window of one applet on the dashboard: a label and a value text side
// by side in a sunken frame. The room kept for the value only grows, so a
// shorter value later does not make the strip jump. A drag of the window
// reorders the dashboard; a right click opens the dashboard's menu for it.
#include <stdint.h>

#include "foundation/string.h"
#include "kwt/window/iwindow.h"

class Dashboard;

class AppletWindow : public IWindow {
public:
    AppletWindow(Dashboard* dashboard, const string& label);

    void setValue(const string& text);
    const string& getValue() const { return value; }
    int32_t reservedValueWidth() const { return valueWidth; }

    void realize(IWindow* parent) override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    bool onRButtonUp(int keys, const Point& point) override;

protected:
    Dashboard* board() const { return dashboard.get(); }

private:
    void paintOn(IDC* dc, const Rect& client);
    Point measure(const string& text);

    Reference<Dashboard> dashboard;
    string label;
    string value;
    int32_t valueWidth;
    Point cached; // 0, 0: not measured
    Point dragStart;
};
