#pragma once
// The "wlan" service: it owns the device's wireless tables (handler 88) as
// host maps and holders, registers the wireless interface types, the row
// flags, the icons and the launcher entry when the host starts it, and
// the "wlan-" provider through which saved tool windows come back.
#include "plugins/host_older/older_windows.h"
#include "plugins/wavor2/service_base.h"
#include "plugins/wavor2/sniffed_packets.h"

WAVOR2_BEGIN

class WirelessService : public ServiceBase {
public:
    // Makes the maps and holders (a map the host cannot make is left
    // empty and not set up) and registers the provider.
    WirelessService();
    ~WirelessService() override;
    const char* getName() override { return "wlan"; }
    // Flags, icons, the interface view and types 35, 36 and 38 (with the
    // host and the view's registry), the launcher entry. May run again.
    void start() override;
    // The Wireless Tables window (wireless_tables.cpp).
    IBase* createWindow(IBase* parent) override;

    // The registration tab's station actions.
    void onCopyToAccessList(IEvent* event);
    void onResetStations(IEvent* event);
    void onPing(IEvent* event);
    void onMacPing(IEvent* event);
    void onTelnet(IEvent* event);
    void onMacTelnet(IEvent* event);
    void onLantern(IEvent* event);

    IObjectMap* interfaceView() const { return interfaces; }
    IObjectMap* accessRules() const { return access; }
    IObjectMap* registrations() const { return registered; }
    IObjectMap* connectRules() const { return connect; }
    IObjectMap* securityProfiles() const { return profiles; }
    PacketsWindowProducer* packetsProducer() const { return packets; }
    // The holder's object after refreshing it; null without a holder.
    IObject* alignmentSettings() const { return fresh(alignment); }
    IObject* snifferSettings() const { return fresh(sniffer); }
    IObject* snooperSettings() const { return fresh(snooper); }
    // The producer of the alignment settings' form after refreshing the
    // holder; null without a holder or while it holds nothing.
    IWindowProducer* alignmentSettingsProducer() const { return freshProducer(alignment); }
    IWindowProducer* snooperSettingsProducer() const { return freshProducer(snooper); }
    IWindowProducer* snifferSettingsProducer() const { return freshProducer(sniffer); }

private:
    void onStationRow(IEvent* event, int action);
    static IObject* fresh(IObjectHolder* holder);
    static IWindowProducer* freshProducer(IObjectHolder* holder);

    IObjectMap* interfaces;
    IObjectMap* access;
    IObjectMap* registered;
    IObjectMap* connect;
    IObjectMap* profiles;
    IObjectHolder* alignment;
    IObjectHolder* sniffer;
    IObjectHolder* snooper;
    PacketsWindowProducer* packets;
};

// The caption of the launcher entry and of the wireless tabs.
extern const char* const WIRELESS_CAPTION;

// The service the constructor made (null before); it is the one whose
// maps the tables and the profile lists read.
void setCurrentWirelessService(WirelessService* service);
WirelessService* currentWirelessService();

// The interface view's filter: the wireless types 35, 36 and 38 and the
// card types 2, 5, 13 and 6.
bool isWirelessInterface(IObject* object);

WAVOR2_END
