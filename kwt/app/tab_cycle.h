#pragma once
// A tabbed pane that Ctrl+Tab moves through (type id 203).
#include "foundation/base.h"

class ITabCycle : public virtual IBase {
public:
    enum { TYPE_ID = 203 };
    virtual void cycle(bool forward) = 0;
};
