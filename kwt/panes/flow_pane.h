#pragma once
// A pane that places its shown children in one row (type id 100).
#include "kwt/window/iwindow.h"

class IFlowPane : public IWindow {
public:
    enum { TYPE_ID = 100 };
    virtual void setInsets(Insets const& insets) = 0;
};

IFlowPane* createFlowPane(int gap, bool leftAligned, bool centred);
