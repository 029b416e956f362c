#pragma once
// The row actions of the registration table: each is given the chosen
// station's row and reaches the station through the host's tools, or
// copies it into the access list or the connect list as a new rule.
#include "plugins/host/host_objects.h"

PLUGIN_BEGIN

// Through the station's "Last IP"; nothing while it is 0 (not known).
void pingStation(IObject* row);
void telnetStation(IObject* row);
void lanternStation(IObject* row);
// Through the station's "MAC Address".
void macPingStation(IObject* row);
void macTelnetStation(IObject* row);
// A new rule with the row's "MAC Address" and "Interface", sent to the
// device as an add; duplicates are not looked for.
void copyToAccessList(IObject* row);
void copyToConnectList(IObject* row);

PLUGIN_END
