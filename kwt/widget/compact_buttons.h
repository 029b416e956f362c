#pragma once
// A small image divided into stacked click areas (an up/down pair, say):
// each band is a button with its own listeners, tooltip and enabled state.
#include "foundation/vector.h"
#include "kwt/window/iwindow.h"

class EventSource;
class IIcon;

class CompactButtons : public IWindow {
public:
    CompactButtons(IIcon* icon, IIcon* disabledIcon, unsigned int count);

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    bool onMouseWheel(int keys, const Point& point, int delta) override;
    IWindow* getTooltipWindow(const Point& point) override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    void setEnabled(bool enabled) override;

    void setIcon(IIcon* icon);
    // An index outside [0, count) is ignored.
    void setButtonEnabled(unsigned int index, bool enabled);
    void setButtonTooltip(unsigned int index, const string& tip);
    void addButtonListener(unsigned int index, EventListener* listener);
    void removeButtonListener(unsigned int index, EventListener* listener);

    // The button under p, or -1 outside, past the strip or on a disabled one.
    int hitIndex(const Point& p);
    // Band i of the strip, one pixel taller than a step so that neighbours share a line.
    Rect bandRect(int index);
    int getPressed() const { return pressed; }
    int getHot() const { return hot; }

private:
    struct Button {
        bool enabled;
        string tooltip;
        Reference<EventSource> listeners;
    };
    Point size();

    Reference<IIcon> icon;
    Reference<IIcon> disabledIcon;
    Point cachedSize;
    vector<Button> buttons;
    int pressed;
    int hot;
};

CompactButtons* createCompactButtons(IIcon* icon, IIcon* disabledIcon, unsigned int count);
