#pragma once
// The combo box's drop-down button: a sunken square with the arrow image,
// pressed while the list opens. Presses pass on to the combo box.
#include "kwt/window/iwindow.h"

class DropButton : public IWindow {
public:
    DropButton() : pressed(false) {}
    void realize(IWindow* parent) override { createLightweight(parent); }
    void paint(IDC* dc) override;
    void setPressed(bool on);
    bool isPressed() const { return pressed; }

private:
    bool pressed;
};

// The button's width: dpi(16) + 2.
int dropButtonWidth();
