#pragma once
// Shows the status text of a hosted control.
#include "foundation/base.h"
#include "foundation/string.h"

class IStatusText : public virtual IBase {
public:
    virtual ~IStatusText() {}
    virtual void setStatusText(string const& text) = 0;
};
