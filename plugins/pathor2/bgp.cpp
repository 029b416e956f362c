// BGP: instances, peers with their session state and four commands,
// networks and aggregates. Route filter chains serve as their filters.
#include "plugins/pathor2/pathor2.h"

// Describes the four BGP tables to the host and returns them as one service in the routing group.
// Each builder starts from routingMap, makes the slots with special settings by hand, and lets
// addRows or addAll put them in order with the plain ones. A Held row in a table marks the place
// of a handmade slot, and these are matched by position, so rows and slot list must be edited
// together. Peers depend on instances through table number 101, which both builders use.
PLUGIN_BEGIN

namespace pathor2 {

namespace {

const char* const NEXT_HOP_CHOICES[] = {"default", "force self", "propogate", nullptr};
// Position 0 reads "infinity". The hold time's range starts at 3, so 0 is covered by this name
// alone; the prefix restart time uses the same list.
const char* const HOLD_TIME_NAMES[] = {"infinity", nullptr};
// Paired with its number because 0xFFFFFFFF cannot serve as a list position; the count of 1 is
// passed where the table is used.
const enumpair TTL_NAMES[] = {{0xFFFFFFFFu, "default"}};
// Positions are bit numbers here, since the families slot is a set: its default of 1 is bit 0,
// "ip", and 5 would be "ip" and "l2vpn".
const char* const ADDRESS_FAMILIES[] = {"ip", "ipv6", "l2vpn", nullptr};
const char* const PEER_STATES[] = {"idle", "connect", "active", "open sent", "open confirm", "established", nullptr};

PATHOR2_MAKER SBool& flagField(const char* caption, unsigned int field, int width = 0)
{
    return widthOf(sbool(caption).id(nv::bool_id(field)), width);
}

// Read-only state that a peer may lack while no session runs.
template <class Kind> Kind& sessionState(Kind& slot) { return optionalValue(readOnly(slot)); }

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

// The name, confederation and peers slots need settings a row has no columns for, so they are made
// by hand and take the places of the Held rows.
CMap& instances()
{
    SString& name = objectName("Name");
    name.minLength = 1;
    name.width = 80;
    // Field 0x71 tells whether a confederation is set and 0xD holds its number, so no number has
    // to be reserved for "not set".
    SOpt& confederation = optional("Confederation", 0x71, boundedNumber(nullptr, 0xD, 0, 65535));
    confederation.width = 60;
    // One entry is an AS number with an optional second one after a dot, such as 100 or 100.200.
    STuple& peer = stuple(nullptr).add(asNumber()).add(optionalValue(asNumber()));
    peer.separator = ".";
    SMultiNumberRange& peers = smultiNumberRange("Confederation Peers").id(nv::u32_array_id(0xE));
    peers.width = 60;
    peers.element = &peer;

    CMap& type = routingMap("Instances", 101);
    // Columns run: kind, caption, field, width, flags, names, minimum, maximum, default. Limits
    // count only with BOUNDED and the default only with DEFAULTED, so the AS row is held to 1
    // through 65535 while the zeros in other rows set no limit.
    static const TypeRow ROWS[] = {
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // name
        {Made::Number, "AS", 2, 60, BOUNDED, nullptr, 1, 65535, 0},
        {Made::Address, "Router ID", 3, 80, OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Redistribute Connected", 6, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Redistribute Static", 5, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Redistribute RIP", 7, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Redistribute OSPF", 9, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Redistribute Other BGP", 0xB, 0, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Filter, "Out Filter", 0xC, 60, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // confederation
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // peers
        {Made::Address, "Cluster ID", 0xF, 80, OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Switch, "Client To Client Reflection", 0x10, 0, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Ignore AS Path Length", 0x12, 0, 0, nullptr, 0, 0, 0},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Comment, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    // The list must follow the order of the Held rows; the notes beside the rows are not checked.
    addRows(type, ROWS, {name, confederation, peers});
    iconAndName(type, 302, "BGP Instance", "Name", "bgp");
    return type;
}

CMap& peers()
{
    // Picks from the objects of table 101, the one instances() describes, so the two table numbers
    // must stay equal.
    SEnum& instance = choiceAt("Instance", 0xF);
    instance.enumeration = &cenum(routingPath(101));
    instance.width = 80;
    // IPv4 and IPv6 addresses have separate fields, 1 and 0x1A; the union presents them as one
    // value.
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
    // The TTL defaults to 255, the top of its range; the entry named "default" is a different
    // value, 0xFFFFFFFF, which lies outside 1 to 255.
    SNumber& ttl = widthOf(withDefault(boundedNumber("TTL", 0x10, 1, 255), 255), 25);
    ttl.enumeration = &cenum(TTL_NAMES, 1);
    // The limit and the restart time each have a presence field, 0xDD and 0xDE, beside the values
    // in 0x15 and 0x16. A restart value of 0 reads "infinity".
    SOpt& prefixLimit = optional("Max Prefix Limit", 0xDD, numberAt(nullptr, 0x15));
    SNumber& restart = numberAt(nullptr, 0x16);
    restart.enumeration = &cenum(HOLD_TIME_NAMES);
    SOpt& restartTime = optional("Max Prefix Restart Time", 0xDE, restart);
    restartTime.postfix = "s";
    // Bound as a 32-bit number, while flagField and the Switch rows bind a bool, so neither of
    // them can make this slot.
    SBool& originate = sbool("Default Originate").id(nv::u32_id(0x1F));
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
    SUnion& local =
        sessionState(sunion("Local Address").add(addressAt(nullptr, 0x2DC)).add(address6At(nullptr, 0x2DD)));
    SAge& uptime = widthOf(sessionState(sage("Uptime").id(nv::u32_id(0x2D5))), 60);
    // Read-only but not optional, unlike the slots made with sessionState: a peer has a state even
    // when no session runs.
    SEnum& state = readOnly(choiceAt("State", 0x2D1));
    state.enumeration = &cenum(PEER_STATES);
    SStatusBar& status = sstatusBar(nullptr).add(state);
    status.barProperty = 1;
    // The state itself sits in the status bar; this alias refers to it by the caption "State" to
    // give it a column, so the two captions must match.
    SColumnAlias& stateColumn = widthOf(scolumnAlias("State"), 60);

    CMap& type = routingMap("Peers", 102);
    type.refresh(2000, 2);
    // Slots belong to the tab row before them, so moving a row past a tab moves it to another
    // page. Sixteen Held rows take the sixteen slots listed below. The remote port defaults to
    // 179, BGP's well-known TCP port, and its zero limits are ignored because BOUNDED is not set.
    static const TypeRow ROWS[] = {
        {Made::Tab, "General", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Text, "Name", 0xFE0010, 80, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // instance
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // remote
        {Made::Number, "Remote Port", 0xE, 0, OPTIONAL_VALUE | DEFAULTED, nullptr, 0, 0, 179},
        {Made::Number, "Remote AS", 2, 70, BOUNDED, nullptr, 0, 65535, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // key
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // nextHop
        {Made::Switch, "Multihop", 3, 25, 0, nullptr, 0, 0, 0},
        {Made::Switch, "Route Reflect", 0xB, 25, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // holdTime
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // ttl
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // prefixLimit
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // restartTime
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Filter, "In Filter", 9, 0, 0, nullptr, 0, 0, 0},
        {Made::Filter, "Out Filter", 0xA, 0, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // originate
        {Made::Tab, "Advanced", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // families
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // updateSource
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // interface
        {Made::Tab, "Status", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Address, "Remote ID", 0x2CD, 80, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // local
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // uptime
        {Made::Number, "Prefix Count", 0x2D6, 60, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Decimal, "Updates Sent", 0x2D8, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Decimal, "Updates Received", 0x2D9, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Decimal, "Withdrawals Sent", 0x2DA, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Decimal, "Withdrawals Received", 0x2DB, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Seconds, "Remote Hold Time", 0x2CE, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Seconds, "Used Hold Time", 0x2CF, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Seconds, "Used Keepalive Time", 0x2D0, 0, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Switch, "Refresh Capability", 0x2D7, 0, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // status
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // stateColumn
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Comment, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    addRows(type, ROWS,
            {instance, remote, key, nextHop, holdTime, ttl, prefixLimit, restartTime, originate, families, updateSource,
             interface, local, uptime, status, stateColumn});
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
    // A braced list is evaluated left to right, so the slots are made as well as added in this
    // order.
    addAll(type,
           {widthOf(snetwork("Network").id(nv::be32_id(1), nv::be32_id(2)), 150), flagField("Synchronize", 4, 60)});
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
    // These three go in ahead of the table, so the rows need no Held places and addRows gets no
    // slot list.
    addAll(type, {widthOf(snetwork("Prefix").id(nv::be32_id(1), nv::be32_id(2)), 100), onByDefault("Summary Only", 3),
                  onByDefault("Inherit Attributes", 4)});
    static const TypeRow ROWS[] = {
        {Made::Filter, "Attribute Filter", 5, 80, 0, nullptr, 0, 0, 0},
        {Made::Filter, "Suppress Filter", 6, 80, 0, nullptr, 0, 0, 0},
        {Made::Filter, "Advertise Filter", 7, 80, 0, nullptr, 0, 0, 0},
        {Made::Number, "Routes Used", 0x65, 50, READ_ONLY | OPTIONAL_VALUE, nullptr, 0, 0, 0},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    addRows(type, ROWS);
    iconAndName(type, 302, "BGP Aggregate", "Prefix", nullptr);
    return type;
}

} // namespace

// The types are built and added in this order. Peers reach their instance by path, not through the
// object that instances() returns.
IBase* buildBgp()
{
    CService service(ROUTING, "BGP", "BGP", 500);
    addAll(service, {instances(), peers(), networks(), aggregates()});
    return service.service();
}

} // namespace pathor2

PLUGIN_END
