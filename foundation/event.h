#pragma once
// Events and the listeners they are delivered to. A source calls onEvent
// synchronously, holds a counted reference on the event for the whole call,
// and holds one on the listener too when it may drop its own before the call
// returns. Neither events nor listeners carry a type id: a listener knows the
// kind of event from what it registered with.
#include "foundation/base.h"

// The base of every event object. Each kind of event derives an interface of
// read-only getters from it; a payload-free event adds nothing.
class IEvent : public virtual IBase {
public:
    virtual ~IEvent() {}
};

class EventListener : public virtual IBase {
public:
    virtual ~EventListener() {}
    virtual void onEvent(IEvent* event) = 0;
};

// The base of listeners that forward the event to a member function of
// another object.
class Delegate : public EventListener {};

// Holds no reference on its target: the target's owner unregisters the
// adapter from its sources before the target goes.
template <class T> class MemberDelegate : public Delegate {
public:
    typedef void (T::*Method)(IEvent*);

    MemberDelegate(T* t, Method m) : target(t), method(m) {}
    void onEvent(IEvent* event) override { (target->*method)(event); }

    T* target;
    Method method;
};

// Keeps its target alive for as long as the adapter itself lives.
template <class T> class RefMemberDelegate : public Delegate {
public:
    typedef void (T::*Method)(IEvent*);

    RefMemberDelegate(T* t, Method m) : target(t), method(m) {}
    ~RefMemberDelegate() override {}
    void onEvent(IEvent* event) override { (target.get()->*method)(event); }

    Reference<T> target;
    Method method;
};

// Every call makes a new listener, also for the same target and method;
// sources compare listeners by pointer.
// The method is not deduced, so that a member of a base class binds to a
// target of the derived class.
template <class T> EventListener* createListener(T* target, typename MemberDelegate<T>::Method method)
{
    return new MemberDelegate<T>(target, method);
}

template <class T> EventListener* createRefListener(T* target, typename RefMemberDelegate<T>::Method method)
{
    return new RefMemberDelegate<T>(target, method);
}
