#include "plugins/wavor2/station_actions.h"

WAVOR2_BEGIN

const unsigned int REGISTRATION_PATH[3] = {88, 1, OLDER_PATH_END};

void copyToAccessList(const vector<unsigned int>* selection, IStationActionHost& host)
{
    if (!selection)
        return;
    for (unsigned int i = 0; i < selection->size(); ++i) {
        RegistrationEntry* entry = host.findRegistration((*selection)[i]);
        if (!entry)
            continue;
        ApAccessRule* rule = host.newAccessRule();
        if (!rule)
            continue;
        rule->acquire();
        rule->authentication = 1;
        rule->macAddress = entry->macAddress;
        rule->interface = entry->interface;
        host.addAccessRule(rule);
        rule->release();
    }
}

void resetStations(const vector<unsigned int>* selection, IStationActionHost& host)
{
    if (!selection)
        return;
    for (unsigned int i = 0; i < selection->size(); ++i) {
        nv::message reset;
        reset.setU32(nv::u32_id(nv::STD_ID).key(), (*selection)[i]);
        host.send(STATION_RESET_COMMAND, REGISTRATION_PATH, reset);
    }
}

void stationAction(StationAction action, const RegistrationEntry& entry, IStationActionHost& host)
{
    const unsigned int address = entry.lastIp;
    switch (action) {
    case STATION_PING:
        if (address)
            host.ipPing(address);
        break;
    case STATION_MAC_PING: host.macPing(entry.macAddress); break;
    case STATION_TELNET:
        if (address)
            host.openTelnetWindow(address);
        break;
    case STATION_MAC_TELNET: host.openMACTelnetWindow(entry.macAddress); break;
    case STATION_LANTERN:
        if (address)
            host.openLanternWindow(entry.interface, address);
        break;
    }
}

WAVOR2_END
