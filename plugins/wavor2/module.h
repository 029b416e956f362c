#pragma once
// wavor2's module-wide state: the module handle (for its icon resources)
// and counted references that live until the library unloads, when each is
// released (static destruction runs in the reverse order of the globals).
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

void* moduleHandle();
void setModuleHandle(void* module);

template <class T> class ModuleRef {
public:
    ModuleRef() : object(nullptr) {}
    ~ModuleRef()
    {
        if (object)
            object->release();
    }
    // Acquires the new object, then releases the old one.
    void set(T* o) { replaceRef(object, o); }
    T* get() const { return object; }

private:
    ModuleRef(const ModuleRef&) = delete;
    ModuleRef& operator=(const ModuleRef&) = delete;
    T* object;
};

WAVOR2_END
