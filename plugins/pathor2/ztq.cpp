// ZTQ, the device's mesh routing protocol: interfaces, settings, the
// announced networks and the originators heard. No ZTQ type has an icon.
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

namespace {

// The position is the stored value: none is 0, 1-MBit is 6 and >6-MBit is 11. The first value
// shown as a plain number is therefore 12. A new name in the middle would shift the meaning of the
// values after it.
const char* const GATEWAY_CLASSES[] = {"none",   "56-KBit", "64-KBit", "128-KBit", "256-KBit", "512-KBit", "1-MBit",
                                       "2-MBit", "3-MBit",  "5-MBit",  "6-MBit",   ">6-MBit",  nullptr};
const char* const GATEWAY_SELECTION[] = {"no gateway", "best adjusted", "best statistic", nullptr};

// Values past the named ones are typed as numbers.
PATHOR2_MAKER SEnum& gatewayClass(unsigned int field)
{
    SEnum& slot = choiceAt("Gateway Class", field);
    slot.enumeration = &cenum(GATEWAY_CLASSES);
    slot.otherValues = &snumber(nullptr);
    return slot;
}

// Returns the slot as an SInterval, so that a caller can still set limits on it, as settings does
// for the keepalive.
PATHOR2_MAKER SInterval& interval(const char* caption, unsigned int field)
{
    SInterval& slot = sinterval(caption);
    slot.id(nv::u32_id(field));
    return slot;
}

CMap& interfaces()
{
    SEnum& interface = choiceAt("Interface", 1);
    // Puts an extra entry "all" with the value 0 ahead of the real interfaces, so one row can
    // cover them all.
    interface.enumeration = &interfacesWith(0, "all");
    interface.width = 100;
    // Two counters, fields 0xB and 0xC, share one column. Read-only is set on the tuple, which
    // stands for both.
    STuple& messages = stuple("Messages Sent/Received").add(numberAt(nullptr, 0xB)).add(numberAt(nullptr, 0xC));
    messages.readOnly = true;
    messages.width = 100;

    CMap& type = routingMap("Interfaces", 151);
    type.refresh(3000, 2);
    addAll(type, {interface, widthOf(switchAt("Passive", 2), 45), widthOf(switchAt("Primary", 3), 45)});
    addSeparator(type);
    type.add(messages);
    addEnable(type);
    type.name("ZTQ Interface", "Interface", static_cast<const char*>(nullptr));
    return type;
}

// A single object at a fixed path, not a list of rows, hence citem where the other ZTQ types use a
// map.
CItem& settings()
{
    SInterval& keepalive = interval("Gateway Keepalive", 6);
    // The keepalive is the one interval here with limits, 5 to 180; the three added below take
    // none.
    keepalive.minimum = 5;
    keepalive.maximum = 180;
    SEnum& selection = choiceAt("Gateway Selection", 2);
    selection.enumeration = &cenum(GATEWAY_SELECTION);

    CItem& type = citem("Settings");
    type.path(routingPath(150));
    addAll(type, {interval("Originator Interval", 3), interval("Timeout", 4), interval("Bidirectional Timeout", 8),
                  numberAt("TTL", 5)});
    addSeparator(type);
    addAll(type, {gatewayClass(1), selection, keepalive, addressAt("Preferred Gateway", 7)});
    type.name("ZTQ Settings", static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
    return type;
}

CMap& networks()
{
    CMap& type = routingMap("Networks", 152);
    type.add(widthOf(snetwork("Network").id(nv::be32_id(1), nv::be32_id(2)), 100));
    addEnable(type);
    type.name("ZTQ Network", "Network", static_cast<const char*>(nullptr));
    return type;
}

// The rows get no enable switch, unlike interfaces and networks. The gateway is wrapped in
// optionalValue because an originator may come without one.
CMap& originators()
{
    CMap& type = routingMap("Originators", 153);
    type.hostFlag(1).refresh(3000, 2);
    addAll(type, {widthOf(addressAt("Originator", 1), 80), widthOf(optionalValue(addressAt("Gateway", 2)), 80),
                  widthOf(gatewayClass(3), 80), widthOf(sage("Last Seen").id(nv::u32_id(4)), 80)});
    type.name("ZTQ Originator", "Originator", static_cast<const char*>(nullptr));
    return type;
}

} // namespace

IBase* buildZtq()
{
    CService service(ROUTING, "ZTQ", "ZTQ", 500);
    // The maps and the settings appear in the order of this list.
    addAll(service, {interfaces(), settings(), networks(), originators()});
    return service.service();
}

} // namespace pathor2

PLUGIN_END
