#pragma once
// The button that Enter presses in a top window (type id 202).
#include "foundation/base.h"

class IDefaultButton : public virtual IBase {
public:
    enum { TYPE_ID = 202 };
    virtual bool isDefault() = 0;
    virtual void press() = 0;
};
