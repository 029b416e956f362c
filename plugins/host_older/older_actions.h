#pragma once
// The older host's object actions and doits. An action runs a device tool
// on a request object and shows the replies in a result object (start,
// stop and poll commands of its path, polled every period); a doit sends
// one command of its path with a request object. Both hold their objects.
#include "plugins/host_older/older_entry.h"
#include "plugins/host_older/older_objects.h"

WAVOR2_BEGIN

class IObjectAction : public IBase {
public:
    virtual void setPeriod(unsigned int periodMs) = 0;
    // Each command with the host's flag.
    virtual void setStartCommand(unsigned int command, unsigned int flag) = 0;
    virtual void setStopCommand(unsigned int command, unsigned int flag) = 0;
    virtual void setPollCommand(unsigned int command, unsigned int flag) = 0;
    // The id of the object the action runs for (its requests carry it).
    virtual void setId(unsigned int id) = 0;
    virtual IObject* request() = 0;
    virtual IObject* result() = 0;
};

class IDoit : public IBase {
public:
    // The producer of the doit's window (the doit holds it).
    virtual IWindowProducer* producer() = 0;
    virtual IObject* request() = 0;
};

// path: handler numbers ended by OLDER_PATH_END. Counted objects (count 0).
QUENLIB_OLDER_API IObjectAction* createObjectAction(IObject* request, IObject* result, const unsigned int* path);
QUENLIB_OLDER_API IDoit* createDoit(IObject* request, const unsigned int* path, unsigned int command);

WAVOR2_END
