#pragma once
// The counted base that every object crossing between host and plug-in
// carries: a table pointer (destructor, deleting destructor, cast) and a
// plain reference count that starts at 0. Not thread-safe: references to one
// object are taken and dropped on one thread. Interfaces derive from it
// virtually, so the part sits where the object's own table says.
//
// A plug-in that announces its counted objects to the host installs the two
// hooks: every block is then announced right after allocation, and every
// base's constructor reports the address of its part. Results are unused.
#include <stddef.h>

#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

class IBase;

typedef void (*BaseBlockHook)(void* block, unsigned int size);
typedef void (*BasePartHook)(IBase* base);
void setBaseAllocHooks(BaseBlockHook registerBlock, BasePartHook checkPart);
// Announces a block that holds a counted object but did not come from
// IBase::operator new (a host's objects cut from larger blocks), as that
// operator announces its own.
void announceBaseBlock(void* block, unsigned int size);

class IBase {
public:
    IBase();
    // Inline, as in the host's own declarations: every module that derives
    // from the base carries its table.
    virtual ~IBase() {}
    // The requested interface, or null.
    virtual void* cast(unsigned int) { return nullptr; }

    void addRef() { ++refCount; }
    // Destroys the object when the count was 1 or less before the call.
    void release()
    {
        if (refCount-- <= 1)
            delete this;
    }
    int references() const { return refCount; }

    static void* operator new(size_t size);
    static void operator delete(void* block);

private:
    IBase(const IBase&) = delete;
    IBase& operator=(const IBase&) = delete;

    int refCount;
};

// A counted reference: copying adds one, destruction releases one, so a
// vector of them holds its elements.
template <class T> class ref {
public:
    ref() : object(nullptr) {}
    ref(T* o) : object(o)
    {
        if (object)
            object->addRef();
    }
    ref(const ref& other) : ref(other.object) {}
    ~ref()
    {
        if (object)
            object->release();
    }
    ref& operator=(const ref& other)
    {
        ref keep(other);
        T* old = object;
        object = keep.object;
        keep.object = old;
        return *this;
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object;
};

PLUGIN_END
