#pragma once
// A listener that calls one member function of one object with the event.
// It does not hold the object (the object holds it): the object takes its
// listeners back from whatever it gave them to before it goes, or, where
// the host keeps them longer (a window's buttons), unbinds them so that a
// late event reaches nothing.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class BoundListener : public EventListener {
public:
    virtual void unbind() = 0;
};

template <class T> class MemberListener : public BoundListener {
public:
    MemberListener(T* object, void (T::*method)(IBase*)) : object(object), method(method) {}
    void onEvent(IBase* event) override
    {
        if (object)
            (object->*method)(event);
    }
    void unbind() override { object = nullptr; }

private:
    T* object;
    void (T::*method)(IBase*);
};

template <class T> MemberListener<T>* createListener(T* object, void (T::*method)(IBase*))
{
    return new MemberListener<T>(object, method);
}

PLUGIN_END
