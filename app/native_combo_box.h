#pragma once
// An editable combo box over the system's control, standing in for the
// widget layer's combo box until the loader moves to it. Its text is the
// window text; the list holds fixed choices.
#include "foundation/string.h"
#include "kwt/window/iwindow.h"

class INativeComboBox : public IWindow {
public:
    virtual void addChoice(string const& text) = 0;
    virtual void setColumns(int characters) = 0;
};

INativeComboBox* createNativeComboBox();
