#pragma once
// A pane that places its shown children in one row (type id 100).
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class IFlowPane : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_FLOW_PANE };
    virtual void setInsets(const Insets& insets) = 0;
};

IFlowPane* createFlowPane(int gap, bool leftAligned, bool centred);
