#pragma once
// The plug-in's first contact with the older host: the constructor it
// registers from its library entry, the service manager the constructor
// registers services with, and the service and window producer interfaces.
#include "plugins/host_older/older_base.h"

WAVOR2_BEGIN

typedef void (*PluginConstructor)();

// Called from the library entry; the host calls the constructor once.
QUENLIB_OLDER_API void registerCtor(PluginConstructor constructor);

// A window producer: after the counted base, make the window (or null), a
// second operation answering null, the provider prefix, the producer name,
// and the id of the object it belongs to (0xFFFFFFFF: none). Its type
// query answers the producer itself for PRODUCER_CAST.
static const unsigned int PRODUCER_CAST = 110;

class IWindowProducer : public IBase {
public:
    virtual IBase* createWindow(IBase* parent) = 0;
    virtual IBase* secondWindow() { return nullptr; }
    virtual const char* getPrefix() = 0;
    virtual const char* getName() = 0;
    virtual unsigned int getObjectId() { return 0xFFFFFFFFu; }
};

// A service: the producer of its window (prefix: the type text "srvc";
// name: the service's) with start(), which the host calls after
// registration, and three empty operations.
class IService : public IWindowProducer {
public:
    virtual void start() = 0;
    virtual void spare1() {}
    virtual void spare2() {}
    virtual void spare3() {}
};

// The host's registry of services: counted (the first two own operations
// acquire and release it); its fifth own operation registers a service.
class IServiceManager : public IBase {
public:
    virtual void registerService(IService* service) = 0;
};

// The manager, or null when the host has none.
QUENLIB_OLDER_API IServiceManager* getServiceManager();
// The host's type query for services.
QUENLIB_OLDER_API void* castService(IService* service, unsigned int id);

WAVOR2_END
