#pragma once
// Holders of the device's own objects for the session window's tests, kept
// apart from the tests' own sources: the holder's header and the system's
// shell headers both name an object provider.
#include <stdint.h>

#include "foundation/base.h"

class IObject;

// A registered holder of the object at the path (counted by the caller).
IBase* holdDeviceObject(IObject* object, const uint32_t* path);
// Ends the holder's work before it goes.
void releaseDeviceHolder(IBase* holder);
