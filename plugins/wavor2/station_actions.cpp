/*
 * Carries out commands on registered stations. The two selection functions walk a list of ids and
 * reach the maps and the device through the host they are given. stationAction() maps one menu
 * choice to one call, and HostStationCalls passes such calls on to the namespace's free functions.
 */
#include "plugins/wavor2/station_actions.h"

WAVOR2_BEGIN

const unsigned int REGISTRATION_PATH[3] = {88, 1, OLDER_PATH_END};

void copyToAccessList(const vector<unsigned int>* selection, IStationActionHost& host)
{
    if (!selection)
        return;
    for (unsigned int i = 0; i < selection->size(); ++i) {
        RegistrationEntry* entry = host.findRegistration((*selection)[i]);
        // The station may have left since it was selected. It is skipped and the rest of the
        // selection still gets its rules.
        if (!entry)
            continue;
        ApAccessRule* rule = host.newAccessRule();
        if (!rule)
            continue;
        // Holds the rule while it is filled and added. After the release below it lives on only
        // through references others have taken.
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
        // The id is sent as selected, without asking whether the station is still registered.
        reset.setU32(nv::u32_id(nv::STD_ID).key(), (*selection)[i]);
        host.send(STATION_RESET_COMMAND, REGISTRATION_PATH, reset);
    }
}

void stationAction(StationAction action, const RegistrationEntry& entry, IStationCalls& calls)
{
    // 0 means that no IP address is known. The MAC actions don't look at it.
    const unsigned int address = entry.lastIp;
    switch (action) {
    case STATION_PING:
        if (address)
            calls.ipPing(address);
        break;
    case STATION_MAC_PING: calls.macPing(entry.macAddress); break;
    case STATION_TELNET:
        if (address)
            calls.openTelnetWindow(address);
        break;
    case STATION_MAC_TELNET: calls.openMACTelnetWindow(entry.macAddress); break;
    case STATION_LANTERN:
        if (address)
            calls.openLanternWindow(entry.interface, address);
        break;
    }
}

// The namespace has to be spelled out in these forwarders: a bare ipPing() would find the method
// itself and call it without end.
void HostStationCalls::ipPing(unsigned int address) { WAVOR2_NS::ipPing(address); }

void HostStationCalls::macPing(const byte_vector& address) { WAVOR2_NS::macPing(address); }

void HostStationCalls::openTelnetWindow(unsigned int address) { WAVOR2_NS::openTelnetWindow(address); }

void HostStationCalls::openMACTelnetWindow(const byte_vector& address) { WAVOR2_NS::openMACTelnetWindow(address); }

void HostStationCalls::openLanternWindow(unsigned int interface, unsigned int address)
{
    WAVOR2_NS::openLanternWindow(interface, address);
}

WAVOR2_END
