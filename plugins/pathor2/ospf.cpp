// OSPF: interfaces, instance settings with their live status, networks,
// areas and their ranges, virtual links, neighbours, NBMA neighbours, the
// link-state database and the three route tables.
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

namespace {

// Value 0 is not offered.
const char* const NETWORK_TYPES[] = {"", "point to point", "broadcast", "nbma", "ptmp", nullptr};
// Adds "virtual link" at position 5 to the names above. Only the read-only Used Network Type row
// takes this list, so the editable Network Type row does not offer a virtual link.
const char* const USED_NETWORK_TYPES[] = {"", "point to point", "broadcast", "nbma", "ptmp", "virtual link", nullptr};
// The position in the list is the field's value, 0 for "down" up to 7 for "passive"; an entry
// inserted in the middle would rename the states after it. The null pointer ends the list.
const char* const INTERFACE_STATES[] = {"down",   "loopback",          "waiting", "point to point", "dr other",
                                        "backup", "designated router", "passive", nullptr};
const char* const AUTHENTICATIONS[] = {"none", "simple", "MD5", nullptr};
const char* const DEFAULT_DISTRIBUTION[] = {
    "never", "if installed (as type 1)", "if installed (as type 2)", "always (as type 1)", "always (as type 2)",
    nullptr};
// "no" stands at 2, not at 0, so a zero field reads as "as type 1".
const char* const REDISTRIBUTION[] = {"as type 1", "as type 2", "no", nullptr};
// The order matters beyond the wording: the conditions in areaTable test the number, where 0 is
// "default", 1 "stub" and 2 "nssa".
const char* const AREA_TYPES[] = {"default", "stub", "nssa", nullptr};
const char* const TRANSLATOR_ROLES[] = {"translate never", "translate candidate", "translate always", nullptr};
// Positions 1 to 5 are the LS type numbers of the OSPF standard, so the list can't be sorted or
// closed up.
const char* const LSA_TYPES[] = {"", "router", "network", "summary network", "summary asbr", "as external", nullptr};
const char* const ROUTE_STATES[] = {"inactive", "intra area", "inter area", "ext 1",
                                    "ext 2",    "imported",   "reject",     nullptr};
// 0xFFFFFF is 16777215, the largest 24-bit number, which OSPF uses as its infinite metric.
const enumpair ROUTE_COST_NAMES[] = {{0xFFFFFF, "infinity"}};
// The largest 32-bit value means that no explicit cost is given; areaRanges also sets it as the
// default of a new range.
const enumpair RANGE_COST_NAMES[] = {{0xFFFFFFFFu, "default"}};

// These texts are captions and also the names by which filters, conditions and object names refer
// to a slot. Sharing one constant keeps both uses equal when a caption changes.
const char* const AREA = "Area";
const char* const TYPE = "Type";
const char* const ROUTER_ID = "Router ID";

// The slot keeps a pointer to the names, not a copy, so they must live as long as the slot does. A
// width of 0 is what callers pass, by default, when they ask for no particular one.
PATHOR2_MAKER SEnum& choice(const char* caption, unsigned int field, CEnum& names, int width = 0)
{
    SEnum& slot = senum(caption).id(nv::u32_id(field));
    slot.enumeration = &names;
    slot.width = width;
    return slot;
}

// The names come from table 44, 122, the one areaTable describes, so an area column shows area
// names while its field holds a number.
PATHOR2_MAKER CEnum& areas() { return cenum(routingPath(122)); }

// Binds the field as a big-endian word, unlike number below, which takes a plain u32. Using the
// wrong one of the two would show the bytes of an address in reverse on a little-endian machine.
PATHOR2_MAKER SIPAddress& address(const char* caption, unsigned int field, int width = 0)
{
    return widthOf(sipAddress(caption).id(nv::be32_id(field)), width);
}

// Sets no bounds and no default; an editable number that needs them goes through boundedNumber or
// a row with BOUNDED and DEFAULTED.
PATHOR2_MAKER SNumber& number(const char* caption, unsigned int field, int width = 0)
{
    return widthOf(snumber(caption).id(nv::u32_id(field)), width);
}

// A cost with names for some values; other values are typed as numbers.
PATHOR2_MAKER SEnum& cost(unsigned int field, const enumpair* names, int width)
{
    // The 1 is the length of the names array, and both cost arrays have a single entry. A second
    // name in either one needs this count changed too.
    SEnum& slot = choice("Cost", field, cenum(names, 1), width);
    slot.otherValues = &snumber(nullptr);
    return slot;
}

// The columns that the three route tables share. Each table calls this for its own set, so fields
// 3 to 6 must mean the same in tables 130, 131 and 132.
SlotList& buildOspfRouteSlots()
{
    // A route can have several gateways: the slot covers an array field, and the captionless
    // element slot tells how one entry of it is shown and typed.
    SMultiIPAddress& gateways = smultiIPAddress("Gateway").id(nv::be32_array_id(4));
    gateways.element = &sipAddress(nullptr);
    gateways.width = 80;
    SMultiNumber& interfaces = smultiNumber("Interface").id(nv::u32_array_id(5));
    // Each entry of the array is an interface number, named through the device's interface list.
    SEnum& element = senum(nullptr);
    element.enumeration = &cenum(ifacePath());
    interfaces.element = &element;
    interfaces.width = 70;
    SStatusBar& status = sstatusBar(nullptr).add(choice("State", 3, cenum(ROUTE_STATES), 65));
    return slotList().add(gateways).add(interfaces).add(cost(6, ROUTE_COST_NAMES, 40)).add(status);
}

// Settings and live status of an interface in one table. Slots that need more than a row can
// express, such as a secret or an optional address, are made first and take their places through
// the Held rows.
CMap& interfaces()
{
    SSecret& key = ssecret("Authentication Key");
    key.id(nv::string_id(4));
    key.optional = true;
    key.width = 80;
    SIPAddress& designated = readOnly(address("Designated Router", 0x19));
    designated.optional = true;
    SIPAddress& backup = readOnly(address("Backup Designated Router", 0x1A));
    backup.optional = true;
    SStatusBar& status = sstatusBar(nullptr).add(readOnly(choice("State", 0x16, cenum(INTERFACE_STATES), 80)));
    // Value 0 is no interface of the device but the extra entry "all", so one row can hold
    // settings for all interfaces.
    SEnum& interface = choice("Interface", 0xA, interfacesWith(0, "all"), 100);
    // Reads the same bool field 0xD as the Passive switch in the table: the switch edits it, the
    // flag shows it as the letter P.
    SFlag& passive = sflag("passive", 'P').id(nv::bool_id(0xD));

    CMap& type = routingMap("Interfaces", 121);
    type.refresh(3000, 2).hostFlag(1);
    // The numbers after a row's caption are field, width and flags; the last three are minimum,
    // maximum and default. Cost is thus field 3, width 60, from 0 to 65535, default 10. The
    // Seconds rows carry DEFAULTED without BOUNDED, so their zeros are no limits. Network Type
    // defaults to 2, which NETWORK_TYPES names "broadcast", and the dead interval of 40 is four
    // times the hello interval of 10, the usual OSPF ratio.
    static const TypeRow ROWS[] = {
        {Made::Tab, "General", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // interface
        {Made::Number, "Cost", 3, 60, BOUNDED | DEFAULTED, nullptr, 0, 65535, 10},
        {Made::Number, "Priority", 5, 60, BOUNDED | DEFAULTED, nullptr, 0, 255, 1},
        {Made::Choice, "Authentication", 0xC, 60, 0, AUTHENTICATIONS, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // key
        {Made::Number, "Authentication Key ID", 0x10, 0, BOUNDED | DEFAULTED, nullptr, 0, 255, 1},
        {Made::Choice, "Network Type", 0xB, 80, DEFAULTED, NETWORK_TYPES, 0, 0, 2},
        {Made::Switch, "Passive", 0xD, 0, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Seconds, "Retransmit Interval", 8, 0, DEFAULTED, nullptr, 0, 0, 5},
        {Made::Seconds, "Transmit Delay", 9, 0, DEFAULTED, nullptr, 0, 0, 1},
        {Made::Seconds, "Hello Interval", 7, 0, DEFAULTED, nullptr, 0, 0, 10},
        {Made::Seconds, "Router Dead Interval", 6, 0, DEFAULTED, nullptr, 0, 0, 40},
        {Made::Tab, "Status", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Address, "IP Address", 0x14, 0, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Choice, "Used Network Type", 0x15, 0, READ_ONLY, USED_NETWORK_TYPES, 0, 0, 0},
        {Made::Address, AREA, 0xE, 80, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Neighbors", 0x17, 40, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Number, "Adjacent Neighbors", 0x18, 0, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // designated
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // backup
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // status
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // passive
        {Made::Dynamic, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    // The held slots are taken in this order, one for each Held row. All of them pass as plain
    // slots, so the compiler can't notice a swap; it would put a slot under the wrong place or
    // tab.
    addRows(type, ROWS, {interface, key, designated, backup, status, passive});
    iconAndName(type, 301, "OSPF", "Interface", nullptr);
    return type;
}

// Makes a single item, not a table of rows, because a router has one set of these settings. The
// live counters are a slot of their own, held for the last tab.
CItem& settings()
{
    SStatus& status = sstatus("Status");
    // The status is read from path 44, 128, while the settings are at 44, 120. The field numbers
    // are therefore separate: field 2 is the router ID here but the static route choice in the
    // settings.
    status.path(routingPath(128)).cmd(0xFE000D, 0xFFFFFFFFu).autoRefresh(1000);
    // Running is shown as a yes or no value but arrives in a u32 field, so it is bound with u32_id
    // and not with the bool_id of ordinary switches.
    status.add(readOnly(sbool("Running").id(nv::u32_id(1)))).add(readOnly(address(ROUTER_ID, 2)));
    // The rows stand in display order, not in field order. The third column, the width, is not
    // read by the loop below.
    static const SlotRow COUNTS[] = {{"Dijkstras", 6, 0},
                                     {"Database Exchanges", 3, 0},
                                     {"Database Remote Loads", 4, 0},
                                     {"Database Local Loads", 5, 0},
                                     {"External Imports", 7, 0}};
    for (const SlotRow& row : COUNTS)
        status.add(readOnly(number(row.caption, row.field)));

    CItem& type = citem("OSPF Settings");
    type.path(routingPath(120));
    // The default route has its own list of choices, so equal numbers differ in meaning: 2 is "if
    // installed (as type 2)" for the default route but "no" for the other four. The metrics have
    // no bounds or defaults here.
    static const TypeRow ROWS[] = {
        {Made::Tab, "General", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Address, ROUTER_ID, 1, 0, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Choice, "Redistribute Default Route", 5, 0, 0, DEFAULT_DISTRIBUTION, 0, 0, 0},
        {Made::Choice, "Redistribute Connected Routes", 3, 0, 0, REDISTRIBUTION, 0, 0, 0},
        {Made::Choice, "Redistribute Static Routes", 2, 0, 0, REDISTRIBUTION, 0, 0, 0},
        {Made::Choice, "Redistribute RIP Routes", 4, 0, 0, REDISTRIBUTION, 0, 0, 0},
        {Made::Choice, "Redistribute BGP Routes", 7, 0, 0, REDISTRIBUTION, 0, 0, 0},
        {Made::Tab, "Metrics", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Metric Default", 0xC, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Metric Connected", 0xA, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Metric Static", 9, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Metric RIP", 0xB, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Metric BGP", 0xD, 0, 0, nullptr, 0, 0, 0},
        {Made::Tab, "Status", 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // status
    };
    addRows(type, ROWS, {status});
    // The module handle must be set by now; the library entry stores it before it registers the
    // constructor that leads here.
    type.icon(moduleHandle, 301, 0);
    return type;
}

CMap& networks()
{
    CMap& type = routingMap("Networks", 124);
    // Fields 1 and 2 together make the one Network slot. The area is chosen by name from the Areas
    // table.
    addAll(type, {widthOf(snetwork("Network").id(nv::be32_id(1), nv::be32_id(2)), 120), choice(AREA, 3, areas(), 100)});
    addEnable(type);
    iconAndName(type, 301, "OSPF Network", "Network", nullptr);
    return type;
}

CMap& areaTable()
{
    SString& name = textAt("Name", 2);
    // A minimum length of 1 rules out an empty name; other tables list areas by name.
    name.minLength = 1;
    name.width = 80;
    SEnum& role = choice("Translator Role", 0xD, cenum(TRANSLATOR_ROLES));
    // The text must equal the name of a condition added to the same type below; here it is
    // "trans", while the next two slots use "def".
    role.condition = "trans";
    SBool& inject = switchAt("Inject Summary LSAs", 0xB);
    inject.condition = "def";
    // Made from the inside out: bounds 0 to 65535, then a default of 1, then a width of 60. Each
    // helper returns the same slot, so this is one slot and not three.
    SNumber& defaultCost = widthOf(withDefault(boundedNumber("Default Cost", 4, 0, 65535), 1), 60);
    defaultCost.condition = "def";

    CMap& type = routingMap("Areas", 122);
    type.refresh(3000, 2);
    static const TypeRow ROWS[] = {
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // name
        {Made::Address, "Area ID", 1, 80, 0, nullptr, 0, 0, 0},
        {Made::Choice, TYPE, 0xC, 50, 0, AREA_TYPES, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // role
        {Made::Choice, "Authentication", 5, 60, 0, AUTHENTICATIONS, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // inject
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // defaultCost
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Interfaces", 0x14, 50, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Number, "Active Interfaces", 0x15, 50, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Number, "Neighbors", 0x16, 50, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Number, "Adjacent Neighbors", 0x17, 0, READ_ONLY, nullptr, 0, 0, 0},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    addRows(type, ROWS, {name, role, inject, defaultCost});
    // Ties both conditions to the Type slot by its caption. With AREA_TYPES, isTwo picks out 2,
    // "nssa", for the translator role; the summary switch and the default cost depend on isSet
    // instead.
    type.add(scond("def").on(TYPE, isSet)).add(scond("trans").on(TYPE, isTwo));
    iconAndName(type, 301, "OSPF Area", "Name", "area");
    return type;
}

CMap& areaRanges()
{
    SEnum& rangeCost = cost(4, RANGE_COST_NAMES, 50);
    // Equals the entry in RANGE_COST_NAMES, so a new range starts with the cost shown as "default"
    // and not as 4294967295.
    rangeCost.defaultValue = 0xFFFFFFFFu;
    SBool& advertise = switchAt("Advertise", 5);
    advertise.defaultOn = true;
    advertise.width = 50;

    CMap& type = routingMap("Area Ranges", 127);
    // The area appears twice on purpose: once as the column on field 1 and once as a filter, which
    // finds its column by the caption AREA.
    addAll(type, {choice(AREA, 1, areas(), 100), widthOf(snetwork("Range").id(nv::be32_id(2), nv::be32_id(3)), 120),
                  rangeCost, advertise, sfilter(AREA, &areas())});
    addEnable(type);
    iconAndName(type, 301, "OSPF Area Range", "Range", nullptr);
    return type;
}

// A virtual link is identified by the neighbour's router ID and the area it crosses. The key, the
// authentication type and the key ID use the same fields, 4, 0xC and 0x10, as in the interfaces
// table.
CMap& virtualLinks()
{
    SSecret& key = ssecret("Authentication Key");
    key.id(nv::string_id(4));
    key.optional = true;
    key.width = 80;
    SEnum& transit = choice("Transit Area", 1, areas(), 100);

    CMap& type = routingMap("Virtual Links", 123);
    static const TypeRow ROWS[] = {
        {Made::Address, "Neighbor ID", 2, 100, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // transit
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Choice, "Authentication", 0xC, 60, 0, AUTHENTICATIONS, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // key
        {Made::Number, "Authentication Key ID", 0x10, 0, BOUNDED | DEFAULTED, nullptr, 0, 255, 1},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    // Transit fills the first Held row and key the second, although key is made first above; the
    // order of this list counts, not the order of making.
    addRows(type, ROWS, {transit, key});
    iconAndName(type, 301, "OSPF Virtual Link", "Neighbor ID", nullptr);
    return type;
}

CMap& neighbours()
{
    // A neighbour reached over a virtual link belongs to no real interface; the value 0xFFFFFFFE
    // stands for that case and gets its own name.
    SEnum& interface = choice("Interface", 5, interfacesWith(0xFFFFFFFEu, "virtual-link"), 80);
    SAge& adjacency = sage("Adjacency").id(nv::u32_id(0xC));
    // The state comes as text in field 3, so it is shown as received, unlike the interface state,
    // which is a number named by a list here.
    SStatusBar& state = sstatusBar(nullptr).add(textAt("State", 3));

    CMap& type = routingMap("Neighbors", 125);
    type.hostFlag(1).refresh(3000, 0);
    static const TypeRow ROWS[] = {
        {Made::Address, ROUTER_ID, 1, 100, 0, nullptr, 0, 0, 0},
        {Made::Address, "Address", 4, 80, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // interface
        {Made::Number, "Priority", 2, 0, 0, nullptr, 0, 0, 0},
        {Made::Address, "DR Address", 0xA, 0, 0, nullptr, 0, 0, 0},
        {Made::Address, "Backup DR Address", 0xB, 0, 0, nullptr, 0, 0, 0},
        {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "State Changes", 9, 80, 0, nullptr, 0, 0, 0},
        {Made::Number, "Ls Retransmits", 6, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Ls Requests", 7, 0, 0, nullptr, 0, 0, 0},
        {Made::Number, "Database Summaries", 8, 0, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // adjacency
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // state
    };
    addRows(type, ROWS, {interface, adjacency, state});
    iconAndName(type, 301, "OSPF Neighbor", ROUTER_ID, nullptr);
    return type;
}

CMap& nbmaNeighbours()
{
    SInterval& poll = sinterval("Poll Interval");
    poll.id(nv::u32_id(2));
    // A poll interval of 0 is excluded; the range is 1 to 65535 with 60 as default, which
    // withDefault puts in both default properties and marks as present.
    poll.minimum = 1;
    poll.maximum = 65535;
    withDefault(poll, 60);
    poll.width = 100;

    CMap& type = routingMap("NBMA Neighbors", 126);
    // Priority has BOUNDED but not DEFAULTED, so its final 0 is not applied as a default; only the
    // limits 0 and 255 are.
    static const TypeRow ROWS[] = {
        {Made::Address, "Address", 1, 80, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // poll
        {Made::Number, "Priority", 3, 60, BOUNDED, nullptr, 0, 255, 0},
        {Made::Enable, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    };
    addRows(type, ROWS, {poll});
    iconAndName(type, 301, "OSPF NBMA Neighbor", "Address", nullptr);
    return type;
}

CMap& linkStateDatabase()
{
    SNumber& sequence = number("Sequence Number", 4, 80);
    // Sequence numbers are customarily written in hexadecimal: the first one OSPF uses reads
    // 80000001 in base 16, but 2147483649 in decimal. The checksum below is treated alike.
    sequence.numberBase = 16;
    SNumber& age = number("Age", 5, 50);
    age.postfix = "s";
    SNumber& checksum = number("Checksum", 6);
    checksum.numberBase = 16;
    SMultilineString& body = smultilineString("Body");
    body.id(nv::string_id(8));
    body.lineProperty = 5;

    CMap& type = routingMap("LSA", 129);
    type.refresh(3000, 2).hostFlag(1);
    // Some lines hold two rows; the count is taken from the array, so the layout has no effect.
    // Options stands between checksum and body but takes no held slot, and body is still the
    // fourth.
    static const TypeRow ROWS[] = {
        {Made::Address, AREA, 9, 80, 0, nullptr, 0, 0, 0},  {Made::Choice, TYPE, 1, 60, 0, LSA_TYPES, 0, 0, 0},
        {Made::Address, "ID", 2, 80, 0, nullptr, 0, 0, 0},  {Made::Address, "Originator", 3, 80, 0, nullptr, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // sequence
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // age
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // checksum
        {Made::Text, "Options", 7, 0, 0, nullptr, 0, 0, 0}, {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // body
    };
    addRows(type, ROWS, {sequence, age, checksum, body});
    iconAndName(type, 301, "OSPF LSA", "ID", nullptr);
    return type;
}

// The area of a route, in field 8 of tables 130 and 131. It is optional because a route may have
// none, as with routes imported from outside OSPF.
PATHOR2_MAKER SEnum& optionalArea(int width)
{
    SEnum& area = choice(AREA, 8, areas(), width);
    area.optional = true;
    return area;
}

// Gives the three route tables the same refresh and host flag, so a change here reaches them all;
// the columns are left to the caller.
CMap& routeTable(const char* caption, unsigned int table)
{
    CMap& type = routingMap(caption, table);
    type.refresh(3000, 2).hostFlag(1);
    return type;
}

CMap& routes()
{
    CMap& type = routeTable("Routes", 130);
    // Area and destination come first, then the shared columns; the filter by area works on the
    // optional area column added here.
    type.add(optionalArea(65))
        .add(widthOf(snetwork("Dst. Address").id(nv::be32_id(1), nv::be32_id(2)), 100))
        .add(buildOspfRouteSlots())
        .add(sfilter(AREA, &areas()));
    iconAndName(type, 304, "OSPF Route", "Dst. Address", nullptr);
    return type;
}

CMap& asBoundaryRoutes()
{
    CMap& type = routeTable("AS Boundary Router Routes", 132);
    // Has no area column, and so no area filter either, unlike the other two route tables; its
    // rows are named by router ID.
    type.add(address(ROUTER_ID, 1, 80)).add(buildOspfRouteSlots());
    iconAndName(type, 304, "OSPF AS Boundary Router Route", ROUTER_ID, nullptr);
    return type;
}

CMap& areaBorderRoutes()
{
    CMap& type = routeTable("Area Border Router Routes", 131);
    type.add(optionalArea(80)).add(address(ROUTER_ID, 1, 80)).add(buildOspfRouteSlots()).add(sfilter(AREA, &areas()));
    iconAndName(type, 304, "OSPF Area Border Router Route", ROUTER_ID, nullptr);
    return type;
}

} // namespace

// Makes the twelve types and adds them in the order of the braced list, which is also the order in
// which their makers run. The CService object ends with this function; the service it returns goes
// on to pluginConstructor for registration.
IBase* buildOspf()
{
    CService service(ROUTING, "OSPF", "OSPF", 500);
    addAll(service, {interfaces(), settings(), networks(), areaTable(), areaRanges(), virtualLinks(), neighbours(),
                     nbmaNeighbours(), linkStateDatabase(), routes(), asBoundaryRoutes(), areaBorderRoutes()});
    return service.service();
}

} // namespace pathor2

PLUGIN_END
