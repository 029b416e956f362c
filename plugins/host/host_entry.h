#pragma once
// The plug-in's first contact with the host: the constructor it registers
// from its library entry, the service manager its constructor registers
// services with, and the announcement of counted blocks.
#include "plugins/common/counted_base.h"
#include "plugins/host/quenlib_api.h"

PLUGIN_BEGIN

typedef void (*PluginConstructor)();

// Called from the library entry; the host calls the constructor later, once.
QUENLIB_API void registerCtor(PluginConstructor constructor);

// The host's registry of services. Counted: the constructor takes one
// reference for its work and drops it at the end.
class IServiceManager : public virtual IBase {
public:
    ~IServiceManager() override {}
    // The first operation after the two destructors: takes the service
    // object that CService::service() gives.
    virtual void registerService(IBase* service) = 0;
};

QUENLIB_API IServiceManager* getServiceManager();

// Announcement of counted objects (wavor4): a block right after its
// allocation, and each counted base from its constructor. Results unused.
QUENLIB_API void registerBaseAlloc(void* block, unsigned int size);
QUENLIB_API void checkBaseAlloc(IBase* base);

// The host's IPv6 switch (data, imported like the functions).
extern QUENLIB_API bool ipv6;

// A plug-in that announces its counted objects calls this once, before its
// first counted object is made (its constructor, not the library entry).
inline void announceCountedObjectsToHost() { setBaseAllocHooks(registerBaseAlloc, checkBaseAlloc); }

PLUGIN_END
