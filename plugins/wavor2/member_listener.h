#pragma once
// A listener that calls one member function of its object with the host's
// event. It holds nothing of the object: the object owns its listeners
// (directly or through the window it gave them to) and outlives them.
#include "plugins/host_older/older_windows.h"

WAVOR2_BEGIN

template <class T> class MemberListener : public IEventListener {
public:
    typedef void (T::*Method)(IEvent* event);
    MemberListener(T* object, Method method) : object(object), method(method), refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    void onEvent(IEvent* event) override { (object->*method)(event); }

private:
    T* object;
    Method method;
    int refcnt;
};

// A new listener (count 0).
template <class T> IEventListener* createListener(T* object, void (T::*method)(IEvent*))
{
    return new MemberListener<T>(object, method);
}

WAVOR2_END
