#pragma once
// Moves several windows at once through deferred window positioning.
#include <windows.h>

#include "foundation/base.h"

class IBoundsContext : public virtual IBase {
public:
    virtual HDWP getHandle() = 0;
    virtual void setHandle(HDWP handle) = 0;
    virtual void flush() = 0;
    // Whether a move was deferred since the context began or last flushed.
    virtual bool holdsMoves() = 0;
};

IBoundsContext* createBoundsContext();
