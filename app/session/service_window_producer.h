#pragma once
// The window manager's producer of a service's window: one per service, so
// that a second choice of the launcher entry raises the open window instead
// of opening another, and found again by the "srvc" provider under the
// service's subtype.
class IObject;
class IWindowProducer;

// Opens (or raises) the service's window in the workspace.
void openServiceWindow(IWindowProducer* service);
// The producer for a restore, handed to the window manager in place of an
// object.
IObject* serviceProducerObject(IWindowProducer* service);
// A new login replaces the services: their producers go.
void forgetServiceProducers();
