#pragma once
// A clickable underlined text in link colours; a completed click notifies
// its listener wherever the release happens.
#include "kwt/window/iwindow.h"

class HyperlinkLabel : public IWindow {
public:
    explicit HyperlinkLabel(const string& text);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    HCURSOR getCursor(const Point& point) override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;
    void setText(const string& text) override;
    string getText() override { return text; }

    void setClickListener(EventListener* listener);
    bool isPressed() const { return pressed; }

private:
    string text;
    Point cachedSize;
    bool pressed;
    Reference<EventListener> clickListener;
};
