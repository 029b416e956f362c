#pragma once
// A handle through which other code sets the text of one status bar field.
#include "foundation/base.h"
#include "foundation/string.h"

class IStatusBar;

class IStatusText : public virtual IBase {
public:
    virtual void setText(string const& text) = 0;
};

// The field itself is added to the bar separately.
IStatusText* createStatusText(IStatusBar* bar, unsigned int id);
