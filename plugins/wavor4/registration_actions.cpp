/*
 * Reads fields of a station's row by caption, then either passes them to a host tool or writes
 * them into a new object of another map. The slots found are kept in file-wide variables, so every
 * row given must be of the same type as the first. The two copy functions share copyRow and differ
 * only in the ListCopy they pass, which keeps the target list's own slots and map.
 */
#include "plugins/wavor4/registration_actions.h"

#include "plugins/host/field_predicates.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

namespace {

const unsigned int UNKNOWN_ADDRESS = 0;
const unsigned int NO_ID_YET = 0xFFFFFFFFu;
const unsigned int NEW_OBJECT = 0;
const unsigned int WIRELESS = 88;
const unsigned int ACCESS_LIST = 2;
const unsigned int CONNECT_LIST = 15;

// A slot of one type, named once and resolved on its first object. A
// slot's place differs between types, so the row's slots and each list's
// slots are resolved apart.
struct SlotOfType {
    ASlotRef ref;
    bool resolved;
};

unsigned int valueOf(SlotOfType& slot, IObject* row) { return slotValueOf(slot.ref, slot.resolved, row); }

// The result is the field's own place seen as a byte_vector, not a copy, so it fits only a slot
// that holds one, such as "MAC Address".
const byte_vector* bytesOf(SlotOfType& slot, IObject* row)
{
    return reinterpret_cast<const byte_vector*>(slotPlaceOf(slot.ref, slot.resolved, row));
}

SlotOfType rowAddress = {{"Last IP", nullptr}, false};
SlotOfType rowInterface = {{"Interface", nullptr}, false};
SlotOfType rowMac = {{"MAC Address", nullptr}, false};

// A list's "MAC Address" and "Interface", and the map at its path.
struct ListCopy {
    SlotOfType mac;
    SlotOfType iface;
    // A function instead of a reference, so that the ObjectMapRef is made on the first copy and
    // not while the library's static objects are being set up.
    ObjectMapRef& (*map)();
};

ObjectMapRef& accessListMap()
{
    static ObjectMapRef ref(WIRELESS, ACCESS_LIST);
    return ref;
}

ObjectMapRef& connectListMap()
{
    static ObjectMapRef ref(WIRELESS, CONNECT_LIST);
    return ref;
}

ListCopy accessListCopy = {{{"MAC Address", nullptr}, false}, {{"Interface", nullptr}, false}, accessListMap};
ListCopy connectListCopy = {{{"MAC Address", nullptr}, false}, {{"Interface", nullptr}, false}, connectListMap};

void copyRow(ListCopy& list, IObject* row)
{
    IObjectMap* map = list.map().getObjectMap();
    if (!map)
        return;
    IObject* rule = map->createObject(nv::message(), NO_ID_YET);
    if (!rule)
        return;
    // Held while the rule is filled and added, and released below whether or not the add took
    // place.
    rule->addRef();
    unsigned char* record = rule->editableFields();
    Slot* mac = resolvedSlot(list.mac.ref, list.mac.resolved, rule);
    Slot* iface = resolvedSlot(list.iface.ref, list.iface.resolved, rule);
    const byte_vector* rowMacBytes = bytesOf(rowMac, row);
    // The record, both target slots and the row's address must all be there before anything is
    // written, so a rule with only one of its two fields is not added.
    if (record && mac && iface && rowMacBytes) {
        *reinterpret_cast<byte_vector*>(record + mac->memberOffset) = *rowMacBytes;
        unsigned int interfaceId = valueOf(rowInterface, row);
        memcpy(record + iface->memberOffset, &interfaceId, 4);
        map->add(rule, NEW_OBJECT);
    }
    rule->release();
}

} // namespace

void pingStation(IObject* row)
{
    unsigned int address = valueOf(rowAddress, row);
    if (address != UNKNOWN_ADDRESS)
        ipPing(address);
}

void telnetStation(IObject* row)
{
    unsigned int address = valueOf(rowAddress, row);
    if (address != UNKNOWN_ADDRESS)
        openTelnetWindow(address);
}

void lanternStation(IObject* row)
{
    unsigned int address = valueOf(rowAddress, row);
    if (address != UNKNOWN_ADDRESS)
        openLanternWindow(valueOf(rowInterface, row), address);
}

void macPingStation(IObject* row)
{
    if (const byte_vector* mac = bytesOf(rowMac, row))
        macPing(*mac);
}

void macTelnetStation(IObject* row)
{
    if (const byte_vector* mac = bytesOf(rowMac, row))
        openMACTelnetWindow(*mac);
}

void copyToAccessList(IObject* row) { copyRow(accessListCopy, row); }

void copyToConnectList(IObject* row) { copyRow(connectListCopy, row); }

PLUGIN_END
