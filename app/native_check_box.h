#pragma once
// A check box over the system's button control, standing in for the widget
// layer's check box until the loader moves to it.
#include "foundation/string.h"
#include "kwt/window/iwindow.h"

class INativeCheckBox : public IWindow {
public:
    virtual bool isChecked() = 0;
    virtual void setChecked(bool checked) = 0;
};

INativeCheckBox* createNativeCheckBox(string const& text, bool checked);
