#pragma once
// A tabbed pane that Ctrl+Tab moves through (type id 203).
#include "foundation/base.h"
#include "foundation/type_ids.h"

class ITabCycle : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_TAB_CYCLE };
    virtual void cycle(bool forward) = 0;
};
