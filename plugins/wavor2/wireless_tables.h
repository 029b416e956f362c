#pragma once
// The Wireless Tables window: five tabs over the service's interface view
// and its four device tables, with the registration tab's station actions.
#include "plugins/host_older/older_windows.h"

WAVOR2_BEGIN

class WirelessService;

// The window (count 0), or null when the host gives no table window.
ITableWindow* createWirelessTables(WirelessService* service, IBase* parent);

// The Interfaces tab's row tests: a row of type 35 (a radio unless its
// type text begins with 'V').
bool isType35Row(IObject* row);
bool isRadioRow(IObject* row);

WAVOR2_END
