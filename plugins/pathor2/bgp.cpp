// BGP: instances, peers with their session state and four commands,
// networks and aggregates. Route filter chains serve as their filters.
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

namespace {

const char* const NEXT_HOP_CHOICES[] = {"default", "force self", "propogate", nullptr};
const char* const HOLD_TIME_NAMES[] = {"infinity", nullptr};
const enumpair TTL_NAMES[] = {{0xFFFFFFFFu, "default"}};
const char* const ADDRESS_FAMILIES[] = {"ip", "ipv6", "l2vpn", nullptr};
const char* const PEER_STATES[] = {"idle", "connect", "active", "open sent", "open confirm", "established", nullptr};

PATHOR2_MAKER SBool& flagField(const char* caption, unsigned int field, int width = 0)
{
    return widthOf(sbool(caption).id(nv::bool_id(field)), width);
}

PATHOR2_MAKER SString& filter(const char* caption, unsigned int field, int width = 0)
{
    return namesAt(caption, field, routeChainsPath(), width);
}

PATHOR2_MAKER SNumber& number(const char* caption, unsigned int field, int width = 0)
{
    return widthOf(snumber(caption).id(nv::u32_id(field)), width);
}

// Read-only state that a peer may lack while no session runs.
template <class Kind> Kind& sessionState(Kind& slot) { return optionalValue(readOnly(slot)); }

PATHOR2_MAKER SDecimal& counter(const char* caption, unsigned int field)
{
    SDecimal& slot = sdecimal(caption);
    slot.id(nv::u32_id(field));
    return sessionState(slot);
}

PATHOR2_MAKER SNumber& seconds(const char* caption, unsigned int field)
{
    SNumber& slot = sessionState(number(caption, field));
    slot.postfix = "s";
    return slot;
}

// An AS number element of a tuple (bound by the list that holds it).
PATHOR2_MAKER SNumber& asNumber()
{
    SNumber& slot = snumber(nullptr);
    slot.minimum = 0;
    slot.maximum = 65535;
    return slot;
}

PATHOR2_MAKER SDoit& command(const char* caption, unsigned int number, int property)
{
    SDoit& slot = sdoit(caption);
    slot.command = number;
    slot.commandProperty = property;
    return slot;
}

CMap& instances()
{
    SString& name = objectName("Name");
    name.minLength = 1;
    name.width = 80;
    SOpt& confederation = optional("Confederation", 0x71, boundedNumber(nullptr, 0xD, 0, 65535));
    confederation.width = 60;
    STuple& peer = stuple(nullptr).add(asNumber()).add(optionalValue(asNumber()));
    peer.separator = ".";
    SMultiNumberRange& peers = smultiNumberRange("Confederation Peers").id(nv::u32_array_id(0xE));
    peers.width = 60;
    peers.element = &peer;

    CMap& type = routingMap("Instances", 101);
    type.add(name)
        .add(widthOf(boundedNumber("AS", 2, 1, 65535), 60))
        .add(widthOf(optionalValue(addressAt("Router ID", 3)), 80));
    addSeparator(type);
    static const SlotRow REDISTRIBUTIONS[] = {{"Redistribute Connected", 6, 0},
                                              {"Redistribute Static", 5, 0},
                                              {"Redistribute RIP", 7, 0},
                                              {"Redistribute OSPF", 9, 0},
                                              {"Redistribute Other BGP", 0xB, 0}};
    for (const SlotRow& row : REDISTRIBUTIONS)
        type.add(flagField(row.caption, row.field, row.width));
    addSeparator(type);
    type.add(filter("Out Filter", 0xC, 60))
        .add(confederation)
        .add(peers)
        .add(widthOf(optionalValue(addressAt("Cluster ID", 0xF)), 80))
        .add(flagField("Client To Client Reflection", 0x10))
        .add(flagField("Ignore AS Path Length", 0x12));
    addEnable(type);
    addComment(type);
    iconAndName(type, 302, "BGP Instance", "Name", "bgp");
    return type;
}

CMap& peers()
{
    SEnum& instance = choiceAt("Instance", 0xF);
    instance.enumeration = &cenum(routingPath(101));
    instance.width = 80;
    SUnion& remote = sunion("Remote Address").add(addressAt(nullptr, 1)).add(address6At(nullptr, 0x1A));
    remote.unionFlag = 2;
    remote.width = 100;
    SSecret& key = ssecret("TCP MD5 Key");
    key.id(nv::string_id(0x14));
    key.optional = true;
    SEnum& nextHop = choiceAt("Nexthop Choice", 0x18);
    nextHop.enumeration = &cenum(NEXT_HOP_CHOICES);
    SNumber& holdTime = withDefault(boundedNumber("Hold Time", 0xD, 3, 3600), 180);
    holdTime.enumeration = &cenum(HOLD_TIME_NAMES);
    holdTime.postfix = "s";
    SNumber& ttl = widthOf(withDefault(boundedNumber("TTL", 0x10, 1, 255), 255), 25);
    ttl.enumeration = &cenum(TTL_NAMES, 1);
    SNumber& restart = numberAt(nullptr, 0x16);
    restart.enumeration = &cenum(HOLD_TIME_NAMES);
    SOpt& restartTime = optional("Max Prefix Restart Time", 0xDE, restart);
    restartTime.postfix = "s";
    SSet& families = sset("Address Families").id(nv::u32_id(0x19), 0xFFFFFFFFu);
    families.enumeration = &cenum(ADDRESS_FAMILIES);
    families.defaultSet = 1;
    families.setProperties = 3;
    SEnum& sourceInterface = choiceAt(nullptr, 0x1D);
    sourceInterface.enumeration = &interfacesWith(0xFFFFFFFFu, "none");
    SUnion& updateSource =
        sunion("Update Source").add(addressAt(nullptr, 0x1B)).add(address6At(nullptr, 0x1C)).add(sourceInterface);
    updateSource.optional = true;
    updateSource.unionFlag = 1;
    SEnum& interface = choiceAt("Interface", 0x1E);
    interface.enumeration = &cenum(ifacePath());
    interface.defaultValue = 0xFFFFFFFFu;
    interface.optional = true;
    SUnion& local = sunion("Local Address").add(addressAt(nullptr, 0x2DC)).add(address6At(nullptr, 0x2DD));
    SEnum& state = readOnly(choiceAt("State", 0x2D1));
    state.enumeration = &cenum(PEER_STATES);
    SStatusBar& status = sstatusBar(nullptr).add(state);
    status.barProperty = 1;

    CMap& type = routingMap("Peers", 102);
    type.refresh(2000, 2);
    addTab(type, "General");
    type.add(widthOf(objectName("Name"), 80))
        .add(instance)
        .add(remote)
        .add(optionalValue(withDefault(number("Remote Port", 0xE), 179)))
        .add(widthOf(boundedNumber("Remote AS", 2, 0, 65535), 70))
        .add(key)
        .add(nextHop)
        .add(flagField("Multihop", 3, 25))
        .add(flagField("Route Reflect", 0xB, 25));
    addSeparator(type);
    type.add(holdTime).add(ttl).add(optional("Max Prefix Limit", 0xDD, numberAt(nullptr, 0x15))).add(restartTime);
    addSeparator(type);
    type.add(filter("In Filter", 9)).add(filter("Out Filter", 0xA));
    addSeparator(type);
    type.add(sbool("Default Originate").id(nv::u32_id(0x1F)));
    addTab(type, "Advanced");
    type.add(families).add(updateSource).add(interface);
    addTab(type, "Status");
    type.add(widthOf(sessionState(addressAt("Remote ID", 0x2CD)), 80))
        .add(sessionState(local))
        .add(widthOf(sessionState(sage("Uptime").id(nv::u32_id(0x2D5))), 60))
        .add(sessionState(number("Prefix Count", 0x2D6, 60)));
    addSeparator(type);
    static const SlotRow COUNTERS[] = {{"Updates Sent", 0x2D8, 0},
                                       {"Updates Received", 0x2D9, 0},
                                       {"Withdrawals Sent", 0x2DA, 0},
                                       {"Withdrawals Received", 0x2DB, 0}};
    for (const SlotRow& row : COUNTERS)
        type.add(counter(row.caption, row.field));
    addSeparator(type);
    static const SlotRow TIMES[] = {
        {"Remote Hold Time", 0x2CE, 0}, {"Used Hold Time", 0x2CF, 0}, {"Used Keepalive Time", 0x2D0, 0}};
    for (const SlotRow& row : TIMES)
        type.add(seconds(row.caption, row.field));
    type.add(readOnly(switchAt("Refresh Capability", 0x2D7))).add(status).add(widthOf(scolumnAlias("State"), 60));
    addEnable(type);
    addComment(type);
    static const struct {
        const char* caption;
        unsigned int number;
        int property;
    } COMMANDS[] = {{"Refresh", 1, -1}, {"Refresh All", 2, 0}, {"Resend", 3, -1}, {"Resend All", 4, 0}};
    for (const auto& row : COMMANDS)
        type.add(command(row.caption, row.number, row.property));
    iconAndName(type, 302, "BGP Peer", "Name", "peer");
    return type;
}

CMap& networks()
{
    CMap& type = routingMap("Networks", 111);
    type.add(widthOf(snetwork("Network").id(nv::be32_id(1), nv::be32_id(2)), 150)).add(flagField("Synchronize", 4, 60));
    addEnable(type);
    iconAndName(type, 302, "BGP Network", "Network", nullptr);
    return type;
}

PATHOR2_MAKER SBool& onByDefault(const char* caption, unsigned int field)
{
    SBool& slot = flagField(caption, field, 50);
    slot.defaultOn = true;
    return slot;
}

CMap& aggregates()
{
    CMap& type = routingMap("Aggregates", 110);
    type.refresh(2000, 2);
    type.add(widthOf(snetwork("Prefix").id(nv::be32_id(1), nv::be32_id(2)), 100))
        .add(onByDefault("Summary Only", 3))
        .add(onByDefault("Inherit Attributes", 4));
    static const SlotRow FILTERS[] = {
        {"Attribute Filter", 5, 80}, {"Suppress Filter", 6, 80}, {"Advertise Filter", 7, 80}};
    for (const SlotRow& row : FILTERS)
        type.add(filter(row.caption, row.field, row.width));
    type.add(sessionState(number("Routes Used", 0x65, 50)));
    addEnable(type);
    iconAndName(type, 302, "BGP Aggregate", "Prefix", nullptr);
    return type;
}

} // namespace

IBase* buildBgp()
{
    CService service(ROUTING, "BGP", "BGP", 500);
    service.add(instances()).add(peers()).add(networks()).add(aggregates());
    return service.service();
}

} // namespace pathor2

PLUGIN_END
