#pragma once
// The button that Enter presses in a top window (type id 202).
#include "foundation/base.h"
#include "foundation/type_ids.h"

class IDefaultButton : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_DEFAULT_BUTTON };
    virtual bool isDefault() = 0;
    virtual void press() = 0;
};
