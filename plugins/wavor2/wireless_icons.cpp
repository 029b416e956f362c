/*
 * Keeps one module-wide table of icons, filled by loadWirelessIcons and read by enum value.
 */
#include "plugins/wavor2/wireless_icons.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {

// Indexed by WirelessIcon, so a change in the enum's order needs the same change here.
const int NUMBERS[WIRELESS_ICON_COUNT] = {302, 310, 311, 312, 313, 303, 301, 307};
ModuleRef<IIcon> icons[WIRELESS_ICON_COUNT];

} // namespace

void loadWirelessIcons()
{
    for (int i = 0; i < WIRELESS_ICON_COUNT; ++i)
        icons[i].set(loadIcon(moduleHandle(), NUMBERS[i]));
}

IIcon* wirelessIcon(WirelessIcon which) { return which < WIRELESS_ICON_COUNT ? icons[which].get() : nullptr; }

WAVOR2_END
