#pragma once
// The small button in the top-right corner of the table's header that opens
// the table menu. It looks pressed while the menu is open.
#include "foundation/base.h"
#include "kwt/window/iwindow.h"

class HeaderMenuButton : public IWindow {
public:
    // The listener opens the menu; it runs inside the press.
    explicit HeaderMenuButton(EventListener* opener);

    void realize(IWindow* parent) override { createLightweight(parent); }
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool isPressed() const { return pressed; }

private:
    Reference<EventListener> opener;
    bool pressed = false;
};
