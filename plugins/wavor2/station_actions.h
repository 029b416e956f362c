#pragma once
// What the registration tab of Wireless Tables does with its stations,
// apart from the window: copying the selected stations into the access
// list, resetting them, and the row menu's ping, telnet and Lantern.
// The window hands over its selection (none when the event did not come
// from a table) and a host for the maps and the host's calls.
#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/registration_entry.h"

WAVOR2_BEGIN

// The calls that reach one station (the host's ping, telnet and Lantern).
class IStationCalls {
public:
    virtual void ipPing(unsigned int address) = 0;
    virtual void macPing(const byte_vector& address) = 0;
    virtual void openTelnetWindow(unsigned int address) = 0;
    virtual void openMACTelnetWindow(const byte_vector& address) = 0;
    virtual void openLanternWindow(unsigned int interface, unsigned int address) = 0;

protected:
    ~IStationCalls() {}
};

// The station calls as the older host runs them.
class HostStationCalls : public IStationCalls {
public:
    void ipPing(unsigned int address) override;
    void macPing(const byte_vector& address) override;
    void openTelnetWindow(unsigned int address) override;
    void openMACTelnetWindow(const byte_vector& address) override;
    void openLanternWindow(unsigned int interface, unsigned int address) override;
};

class IStationActionHost : public IStationCalls {
public:
    // The entry with that id in the registration map; null once it left.
    virtual RegistrationEntry* findRegistration(unsigned int id) = 0;
    // A new rule of the access rule map (made from an empty record, count
    // 0); null when the map has none to give.
    virtual ApAccessRule* newAccessRule() = 0;
    // The rule's map adds it on the device.
    virtual void addAccessRule(ApAccessRule* rule) = 0;
    // The global handler's command without reply.
    virtual void send(unsigned int command, const unsigned int* path, const nv::message& record) = 0;

protected:
    ~IStationActionHost() {}
};

// One rule per selected station still registered: authentication on,
// the station's MAC address and interface.
void copyToAccessList(const vector<unsigned int>* selection, IStationActionHost& host);

extern const unsigned int REGISTRATION_PATH[3];
static const unsigned int STATION_RESET_COMMAND = 1;

// One reset command per selected id, in selection order.
void resetStations(const vector<unsigned int>* selection, IStationActionHost& host);

enum StationAction { STATION_PING, STATION_MAC_PING, STATION_TELNET, STATION_MAC_TELNET, STATION_LANTERN };

// Ping, Telnet and Lantern need the station's last IP address; without
// one they do nothing.
void stationAction(StationAction action, const RegistrationEntry& entry, IStationCalls& calls);

WAVOR2_END
