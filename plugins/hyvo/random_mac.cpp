// Random MAC addresses for new virtual interfaces. The numbers come from
// the plug-ins' one generator (the runtime's, which the host seeds).
#include "plugins/common/plugin_random.h"
#include "plugins/hyvo/hyvo.h"

PLUGIN_BEGIN

namespace hyvo {

const char* const VM_MAC_ADDRESS = "VM MAC Address";
const char* const DYNAMIC_MAC_ADDRESS = "Dynamic MAC Address";
const char* const MAC_ADDRESS = "MAC Address";

namespace {

// Resolved on first use after the constructor ran, then kept.
ASlotRef vmMac = {VM_MAC_ADDRESS, nullptr};
ASlotRef dynamicMac = {DYNAMIC_MAC_ADDRESS, nullptr};
ASlotRef interfaceMac = {MAC_ADDRESS, nullptr};
bool machineSlotsResolved = false;
bool interfaceSlotResolved = false;

// The byte vector the host keeps at the slot's place in a new object.
void fillMac(IObject* object, const ASlotRef& ref)
{
    unsigned char* record = object ? object->editableFields() : nullptr;
    if (record && ref.slot)
        randomMac(*reinterpret_cast<vector<unsigned char>*>(record + ref.slot->memberOffset));
}

} // namespace

void randomMac(vector<unsigned char>& field)
{
    // The host's MAC fields hold six bytes, but a field of another length
    // must not be written past its end.
    field.resize(6, 0);
    field[0] = 0x02;
    for (unsigned int i = 1; i < 6; ++i)
        field[i] = static_cast<unsigned char>(pluginRand() * 256 / 32768);
}

void setVmInterfaceMacs(IObject* object)
{
    if (!machineSlotsResolved) {
        machineSlotsResolved = true;
        vmMac.slot = vmMac.lookupSlot(object);
        dynamicMac.slot = dynamicMac.lookupSlot(object);
    }
    fillMac(object, vmMac);
    fillMac(object, dynamicMac);
}

void setInterfaceMac(IObject* object)
{
    if (!interfaceSlotResolved) {
        interfaceSlotResolved = true;
        interfaceMac.slot = interfaceMac.lookupSlot(object);
    }
    fillMac(object, interfaceMac);
}

void forgetNewObjectSlots()
{
    vmMac.slot = dynamicMac.slot = interfaceMac.slot = nullptr;
    machineSlotsResolved = interfaceSlotResolved = false;
}

} // namespace hyvo

PLUGIN_END
