#pragma once
// A section heading: an etched line through the middle of the capitals with
// an optional icon and the text in it, and one child below. A click on the
// heading band reaches the one click listener.
#include "kwt/panes/field_table.h"
#include "kwt/window/iwindow.h"

class IIcon;

class Header : public IWindow, public IFieldTable {
public:
    explicit Header(const string& text);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    void* cast(unsigned int id) override;
    void add(IWindow* child) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;

    void setIcon(IIcon* icon);
    // A second listener while one is set is a program error.
    void setClickListener(EventListener* listener);
    void removeClickListener(EventListener* listener);
    unsigned int minimumColumnWidth() override;
    void setColumnWidth(unsigned int width) override;

    Point headingSize();
    // The band a press must hit: the client width, the heading's height.
    Rect headingBand();

private:
    string text;
    Point cachedHeading;
    Reference<IWindow> child;
    Reference<IFieldTable> childTable;
    Reference<IIcon> icon;
    Reference<EventListener> clickListener;
    bool pressed;
};

Header* createHeader(const string& text);
