/*
 * Makes and owns the maps and holders through which the plug-in reaches the wireless tables, and
 * adds its types to the host. The constructor makes everything but the interface view; start makes
 * that view and registers the types, so interfaceView is null until start has run. Each field
 * holds one counted reference, taken by keep and given back by drop. Windows and producers get at
 * the tables through the accessors and the current service.
 */
#include "plugins/wavor2/wireless_service.h"

#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/module.h"
#include "plugins/wavor2/registration_entry.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/security_profile.h"
#include "plugins/wavor2/settings_records.h"
#include "plugins/wavor2/tandrel_dual.h"
#include "plugins/wavor2/wds_interface.h"
#include "plugins/wavor2/wireless_icons.h"
#include "plugins/wavor2/wireless_interface.h"
#include "plugins/wavor2/wlan_provider.h"

WAVOR2_BEGIN

const char* const WIRELESS_CAPTION = "Wireless";

namespace {

ModuleRef<WirelessService> currentService;

// The paths are passed without a length, so END has to stay last in each.
const unsigned int END = OLDER_PATH_END;
const unsigned int ACCESS_PATH[] = {88, 2, END};
const unsigned int REGISTRATION_PATH[] = {88, 1, END};
const unsigned int CONNECT_PATH[] = {88, 15, END};
const unsigned int PROFILE_PATH[] = {88, 14, END};
const unsigned int ALIGNMENT_PATH[] = {88, 5, END};
const unsigned int SNIFFER_PATH[] = {88, 9, END};
const unsigned int SNOOPER_PATH[] = {88, 10, END};

// The registrations are polled every 5000 ms in the host's mode 2.
const unsigned int REGISTRATION_PERIOD_MS = 5000;
const unsigned int REGISTRATION_POLL_MODE = 2;
// The interface view's field, the host's.
const unsigned int VIEW_FIELD = 0x10001;
const int LAUNCHER_ORDER = 99;

// Acquires what the host gave (may be null) into a field that was empty.
template <class T> T* keep(T* object)
{
    if (object)
        object->acquire();
    return object;
}

// Takes the field itself by reference and leaves it null, so a second drop of the same field does
// nothing.
template <class T> void drop(T*& object)
{
    if (object)
        object->release();
    object = nullptr;
}

struct WirelessType {
    unsigned int number;
    const char* name;
    ObjectFactory factory;
};

// Each entry is registered twice in start, with the host and with the view's own registry. A
// number added here also needs a case in isWirelessInterface, or the view's filter turns its rows
// away.
const WirelessType WIRELESS_TYPES[] = {
    {35, "VirtualAP", createType35Interface},
    {36, "WDS", createWdsInterface},
    {38, "Tandrel Dual", createTandrelDualInterface},
};

} // namespace

bool isWirelessInterface(IObject* object)
{
    if (!object)
        return false;
    switch (object->getType()) {
    case 35:
    case 36:
    case 38:
    case 2:
    case 5:
    case 13:
    case 6: return true;
    default: return false;
    }
}

WirelessService::WirelessService()
    : interfaces(nullptr), access(nullptr), registered(nullptr), connect(nullptr), profiles(nullptr),
      alignment(nullptr), sniffer(nullptr), snooper(nullptr), packets(nullptr)
{
    access = keep(createObjectMap(createApAccessRule, ACCESS_PATH, true));
    registered = keep(createObjectMap(createRegistrationEntry, REGISTRATION_PATH, false));
    if (registered) {
        registered->setFlag(1);
        registered->setPolling(REGISTRATION_PERIOD_MS, REGISTRATION_POLL_MODE);
    }
    connect = keep(createOrderedObjectMap(createStationConnectRule, CONNECT_PATH, true, true));
    profiles = keep(createObjectMap(createSecurityProfile, PROFILE_PATH, true));
    alignment = keep(createObjectHolder(new AlignmentSettings, ALIGNMENT_PATH));
    snooper = keep(createObjectHolder(new SnooperSettings, SNOOPER_PATH));
    sniffer = keep(createObjectHolder(new SnifferSettings, SNIFFER_PATH));
    packets = keep(new PacketsWindowProducer);
    setCurrentPacketsProducer(packets);
    registerProvider("wlan-", new WlanWindowProvider);
}

// A field may still be null here, for instance interfaces when start never ran; drop passes over
// it.
WirelessService::~WirelessService()
{
    drop(packets);
    drop(snooper);
    drop(sniffer);
    drop(alignment);
    drop(profiles);
    drop(connect);
    drop(registered);
    drop(access);
    drop(interfaces);
}

void WirelessService::start()
{
    createRowFlags();
    loadWirelessIcons();
    // start may run again, so the new view goes in through replaceRef, which also deals with the
    // view of the earlier run; keep would overwrite that reference.
    IObjectMap* view = createFilteredMap(getInterfaceMap(), isWirelessInterface, createType35Interface, VIEW_FIELD);
    replaceRef(interfaces, view);
    // Without a view there is no registry to fill, but the types are still registered with the
    // host.
    ITypeRegistry* registry = interfaces ? interfaces->registry() : nullptr;
    for (const WirelessType& type : WIRELESS_TYPES) {
        registerInterfaceType(type.number, type.name, type.factory, true);
        if (registry)
            registry->registerType(type.number, type.name, type.factory, true);
    }
    addToLauncher(this, WIRELESS_CAPTION, LAUNCHER_ORDER);
}

// The refresh comes before the object is read, so callers must not keep the result across calls as
// if it were current. No reference is taken here on the caller's behalf.
IObject* WirelessService::fresh(IObjectHolder* holder)
{
    if (!holder)
        return nullptr;
    holder->refresh();
    return holder->object();
}

IWindowProducer* WirelessService::freshProducer(IObjectHolder* holder)
{
    if (!holder)
        return nullptr;
    holder->refresh();
    return holder->producer();
}

void setCurrentWirelessService(WirelessService* service) { currentService.set(service); }

WirelessService* currentWirelessService() { return currentService.get(); }

WAVOR2_END
