#pragma once
// A long-running device command: the input object the user fills in is sent
// with the start command, the run is polled until the device reports it
// finished, and the status object shows its progress. Stop sends the cancel
// command. Every reply is matched to the run that asked for it: a reply of an
// earlier run (a late cancel, a poll in flight) never ends or feeds a newer
// one.
#include <stdint.h>

#include "api/object/object.h"
#include "foundation/type_ids.h"

class IObjectAction : public IObjectOwner {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_ACTION };
    virtual ~IObjectAction() {}
    // The device's policies of the three commands (CMD_GETPOLICIES).
    virtual void loadPolicies() = 0;
    virtual void setPollPeriod(uint32_t ms) = 0;
    // Hears a RunningEvent whenever the run starts or ends.
    virtual void setStateListener(EventListener* listener) = 0;
    virtual void clearStateListener() = 0;
    virtual bool isRunning() = 0;
    virtual IObject* getInputObject() = 0;
    virtual IObject* getStatusObject() = 0;
    virtual void setStartCommand(uint32_t command, bool supported) = 0;
    virtual void setPollCommand(uint32_t command, bool supported) = 0;
    // Without a supported cancel command a stop ends the run on the client.
    virtual void setCancelCommand(uint32_t command, bool supported) = 0;
    // The run id to send instead of the one the input carries.
    virtual void setRunId(uint32_t id) = 0;
    // The result listener (null allowed) hears an ObjectResultEvent.
    virtual void start(EventListener* result) = 0;
    virtual void stop(EventListener* result) = 0;
    // Status listeners hear a changed MapEvent when the status changed.
    virtual void addStatusListener(EventListener* listener) = 0;
    virtual void removeStatusListener(EventListener* listener) = 0;
    // Ends every run without sending anything; replies then reach nobody.
    virtual void shutdown() = 0;
};

// A new action (count 0) over the input and status objects, which it owns;
// the path is copied.
IObjectAction* createObjectAction(IObject* input, IObject* status, const uint32_t* path);
