#pragma once
// Whatever supplies a text editor's tooltip text when the pointer rests on it.
#include "foundation/base.h"
#include "foundation/string.h"

class ITooltipSource : public virtual IBase {
public:
    // The text to show; empty for no tooltip.
    virtual string tooltipText() = 0;
};
