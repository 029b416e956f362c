#pragma once
// A counted stand-in object: the reference rule every object of the older
// generation follows, written once for the stand-in's own classes.
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

template <class Base> class Counted : public Base {
public:
    using Base::Base;
    IBase* acquire() override
    {
        ++refs;
        return this;
    }
    void release() override
    {
        if (countedRelease(refs))
            delete this;
    }
    int getRefcnt() const override { return refs; }

protected:
    int refs = 0;
};

WAVOR2_END
