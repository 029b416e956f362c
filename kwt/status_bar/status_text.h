#pragma once
// Where a line of status text goes: one status bar field, or what a hosted
// control's site hands its status text to.
#include "foundation/base.h"
#include "foundation/string.h"

class IStatusBar;

class IStatusText : public virtual IBase {
public:
    virtual void setText(const string& text) = 0;
};

// The field itself is added to the bar separately.
IStatusText* createStatusText(IStatusBar* bar, unsigned int id);
