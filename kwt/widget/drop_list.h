#pragma once
// The combo box's pop-up list: every name of the enumeration in display
// order, at most 20 rows before it scrolls, the highlighted value marked.
// It holds the mouse capture while open; the combo box owns it.
#include "kwt/widget/display_order.h"
#include "kwt/window/iwindow.h"

class ComboBox;
class IEnum;
class IEvent;
class ScrollBar;

class DropList : public IWindow {
public:
    DropList(ComboBox* owner, IEnum* enumeration, unsigned int selected, bool sorted);
    ~DropList() override;

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    void layout() override;
    Point computeSize(int width, int maxHeight) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    bool onMouseWheel(int keys, const Point& point, int delta) override;
    void onFocus() override;
    void onFocusLost() override;
    bool isTopWindow() override { return true; }

    // Fetches the values again; the highlight stays on its value, or on its
    // position limited to the last row.
    void reload();
    unsigned int getSelected() const { return selected; }
    // Highlights the first row holding the value.
    void selectValue(unsigned int value);
    // Highlights a row and scrolls it into view.
    void selectPosition(uint32_t position);
    void scrollBy(int rows);
    int firstRow();
    int visibleRowCount();
    int getItemHeight() const { return itemHeight; }
    // The rectangle the rows are drawn in.
    Rect itemArea();
    const DisplayOrder& order() const { return shown; }
    ScrollBar* getScrollBar() { return scrollBar.get(); }

private:
    void updateScrollBar();
    void onScroll(IEvent* event);
    int rowAt(const Point& p);

    ComboBox* owner;
    Reference<IEnum> enumeration;
    Reference<ScrollBar> scrollBar;
    Reference<EventListener> scrollListener;
    DisplayOrder shown;
    unsigned int selected;
    int itemHeight;
    int wheelRest;
    bool sorted;
    bool pressedInside;
    bool scrolling;
    bool loaded;
};

// em(0.1) * 2 + 2: the list's frame.
int dropListBorder();
