#pragma once
// The older generation's counted base. Its table: destructor, deleting
// destructor, acquire, release, read the count, type query. Objects count
// their own references; the base leaves the three counting operations to
// each class (countedRelease below is the rule they share, Counted the
// operations) and answers null to every type query. No virtual inheritance: every interface adds
// its operations after these six, so the tables keep the host's order.
#include "plugins/host_older/older_api.h"

WAVOR2_BEGIN

class IBase {
public:
    virtual ~IBase() {}
    virtual IBase* acquire() = 0;
    virtual void release() = 0;
    virtual int getRefcnt() const = 0;
    virtual void* cast(unsigned int) { return nullptr; }
};

// The release rule: the count drops by one; when the count before the call
// was 1 or less, or at least 0x80000001 (old - 2, unsigned, at least
// 0x7FFFFFFF), it is set to 0 and the answer is true: destroy the object.
inline bool countedRelease(int& count)
{
    unsigned int old = static_cast<unsigned int>(count);
    if (old - 2u >= 0x7FFFFFFFu) {
        count = 0;
        return true;
    }
    count = static_cast<int>(old - 1u);
    return false;
}

// The three counting operations by that rule, for a class of either side
// (plug-in or host) that counts its own references: the count starts at 0
// (whoever keeps the object acquires it; a self-holding object sets 1).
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

// Holds a reference: assigning acquires the new object, then releases the
// old one (so assigning the same object twice keeps one reference).
template <class T> void replaceRef(T*& place, T* object)
{
    if (object)
        object->acquire();
    T* old = place;
    place = object;
    if (old)
        old->release();
}

WAVOR2_END
