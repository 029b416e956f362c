#pragma once
// The window manager's producer of a service's window, which reaches the
// service through the two calls its caller gives. One producer per service,
// so that a second choice of the launcher entry raises the open window
// instead of opening another.
#include "foundation/base.h"
#include "foundation/string.h"

class IObject;

struct ServiceWindowCalls {
    // The service's window object (null when it opens none).
    IBase* (*create)(void* service);
    // The key the "srvc" provider finds the service by.
    string (*subtype)(void* service);
};

// Opens (or raises) the service's window in the workspace.
void openServiceWindow(void* service, const ServiceWindowCalls& calls);
// The producer for a restore, handed to the window manager in place of an
// object.
IObject* serviceProducerObject(void* service, const ServiceWindowCalls& calls);
// A new login replaces the services: their producers go.
void forgetServiceProducers();
