#pragma once
// The icons that the wireless service loads from the plug-in's resources
// when it starts, in the order it loads them.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

enum WirelessIcon {
    ICON_TOOL,  // 302: tool windows and settings records
    ICON_ROW_1, // 310 to 313: snooper and alignment rows
    ICON_ROW_2,
    ICON_ROW_3,
    ICON_ROW_4,
    ICON_COPY,      // 303: "Copy to Access List"
    ICON_INTERFACE, // 301: virtual, WDS and wireless interfaces
    ICON_RESET,     // 307: "Reset"
    WIRELESS_ICON_COUNT
};

// Loads every icon anew; the previous ones are released.
void loadWirelessIcons();
// The icon, or null before the first loadWirelessIcons.
IIcon* wirelessIcon(WirelessIcon which);

WAVOR2_END
