#pragma once
// A listener that calls one member function of one object with the event.
// It does not hold the object (the object holds it): the object takes its
// listeners back from whatever it gave them to before it goes.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

template <class T> class MemberListener : public EventListener {
public:
    MemberListener(T* object, void (T::*method)(IBase*)) : object(object), method(method) {}
    void onEvent(IBase* event) override { (object->*method)(event); }

private:
    T* object;
    void (T::*method)(IBase*);
};

template <class T> EventListener* createListener(T* object, void (T::*method)(IBase*))
{
    return new MemberListener<T>(object, method);
}

PLUGIN_END
