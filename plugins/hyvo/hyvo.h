#pragma once
// The virtual-machine plug-in: its module handle, its constructor (which
// registers the one service "Hyvo") and the new-object functions that give
// new interfaces random MAC addresses. Its own names live in namespace
// hyvo, so native tests can link it beside the other plug-ins.
#include "plugins/common/vector.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

namespace hyvo {

extern void* moduleHandle;

void pluginConstructor();

// Builds the service's types in their order and returns its service object.
IBase* buildHyvo();

// A random locally administered address: byte 0 is 0x02, the others each
// rand() * 256 / 32768. The field is sized to six bytes first.
void randomMac(vector<unsigned char>& field);

// New-object functions: the machine interface's two MAC addresses, the
// virtual Ethernet interface's one.
void setVmInterfaceMacs(IObject* object);
void setInterfaceMac(IObject* object);
// A new host: the new-object functions resolve their slots again.
void forgetNewObjectSlots();

extern const char* const VM_MAC_ADDRESS;
extern const char* const DYNAMIC_MAC_ADDRESS;
extern const char* const MAC_ADDRESS;

} // namespace hyvo

PLUGIN_END
