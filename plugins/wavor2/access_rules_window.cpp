// The object windows of the access list's and the connect list's rules.
// Both offer the wireless cards (interface type 35) as interfaces; the
// access rule's private key is a masked entry field.
#include "plugins/host_older/older_object_window.h"
#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

// The null name ends the table, not the value 0, which "none" uses as well.
const MapEntry KEY_ALGORITHMS[] = {
    {0, "none"}, {1, "40bit wep"}, {2, "104 bit wep"}, {3, "aes-ccm"}, {0, nullptr},
};
const unsigned int KEY_WIDTH = 12;
// Equals the default that the StationConnectRule constructor gives minimumSignal, so a new rule
// starts at the lower end of the range the form accepts. Change both together.
const int WEAKEST_SIGNAL = -95;
const unsigned int NO_PROFILE = 0xFFFFFFFFu;

// Also turns down a null row, which makes it usable as a filter without a check by the caller.
bool isCardInterface(IObject* row) { return row && row->getType() == 35; }

} // namespace

// The form is built top to bottom, with addBreak between groups of related fields. The views
// receive the addresses of this rule's members, so they work on the object itself. If no window
// can be made, the result is null.
IBase* ApAccessRule::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, false);
    if (!w)
        return nullptr;
    w->addView("MAC Address", macAddressView(&macAddress, false), NO_GROUP);
    w->addView("Interface", enumView(&interface, createFilteredInterfaceEnum(isCardInterface)), NO_GROUP);
    w->addBreak();
    w->addView("AP Tx Limit", numberView(&apTxLimit, 10, 0, 0xFFFFFFFFu, "bps", true), NO_GROUP);
    w->addView("Client Tx Limit", numberView(&clientTxLimit, 10, 0, 0xFFFFFFFFu, "bps", true), NO_GROUP);
    w->addBreak();
    w->addView("Authentication", booleanView(&authentication), NO_GROUP);
    w->addView("Forwarding", booleanView(&forwarding), NO_GROUP);
    w->addBreak();
    // Algorithm and key share one row, with 0x printed between them to show that the key is typed
    // in hexadecimal: "104 bit wep 0x" and then the key.
    w->addView("Private Key",
               doubleView(enumView(&privateKeyAlgorithm, createEnum(KEY_ALGORITHMS)),
                          textView(&privateKey, stringConvertor(0, 0xFFFFFFFFu), KEY_WIDTH, true), " 0x"),
               NO_GROUP);
    w->finish();
    return w;
}

IBase* StationConnectRule::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, false);
    if (!w)
        return nullptr;
    w->addView("Interface", enumView(&interface, createFilteredInterfaceEnum(isCardInterface)), NO_GROUP);
    w->addView("MAC Address", macAddressView(&macAddress, true), NO_GROUP);
    w->addView("Connect", booleanView(&connect), NO_GROUP);
    w->addBreak();
    w->addView("SSID", optStringView(&ssid, 0, 0xFFFFFFFFu), NO_GROUP);
    w->addView("Area Prefix", optStringView(&areaPrefix, 0, 0xFFFFFFFFu), NO_GROUP);
    w->addBreak();
    w->addView("Min. Signal Strength", optIntegerView(&minimumSignal, WEAKEST_SIGNAL, 0), NO_GROUP);
    // Either the service or its profile map may be missing. Both cases end in a null list, and
    // "none" is still supplied as the default entry with the value NO_PROFILE.
    WirelessService* service = currentWirelessService();
    IObjectMap* profiles = service ? service->securityProfiles() : nullptr;
    w->addView(
        "Security Profile",
        enumView(&securityProfile, createDefaultEnum(profiles ? profiles->objectEnum() : nullptr, NO_PROFILE, "none")),
        NO_GROUP);
    // Comes last, once the views have all been added.
    w->finish();
    return w;
}

WAVOR2_END
