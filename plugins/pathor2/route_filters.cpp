// The route filter rules with their chains, and the prefix lists.
#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

namespace {

// The position in the table is the value kept in the action field, so the order is fixed: jump
// stands at 3, and the condition that routeFilterRules builds with isThree relies on that.
const char* const RULE_ACTIONS[] = {"passthrough", "accept", "reject", "jump", "return", "discard", nullptr};
// Values 0, 1, 5 and 7 are not offered.
const char* const ROUTE_PROTOCOLS[] = {"", "", "connect", "static", "RIP", "", "OSPF", "", "BGP", nullptr};
// Values 0 and 2 to 5 are not offered.
const char* const ROUTE_TYPES[] = {"", "unicast", "", "", "", "", "blackhole", "unreachable", "prohibit", nullptr};
const char* const BGP_ORIGINS[] = {"IGP", "EGP", "incomplete", nullptr};
// Looked up by the value of a yes/no field: false reads as present and true as absent. Swapping
// the two would turn the meaning of stored rules around.
const char* const ATOMIC_AGGREGATE[] = {"present", "absent", nullptr};
const char* const CHECK_GATEWAY[] = {"none", "arp", "ping", nullptr};
const char* const YES_NO[] = {"no", "yes", nullptr};
// Gives 255 a name because it lies outside the 0 to 16 that bgpActions accepts as a prepend count.
// The table has no null entry at its end, so bgpActions passes the length 1 to cenum; that count
// has to grow with the table.
const enumpair PREPEND_NAMES[] = {{255, "default"}};
const char* const PREFIX_LIST_ACTIONS[] = {"accept", "discard", nullptr};

// These captions are used twice: once to make a field, and again where another call refers to that
// field, such as on(ACTION, isThree) or routeFilterSlot(CHAIN, ...). Sharing the constant keeps
// both spellings the same.
const char* const CHAIN = "Chain";
const char* const PREFIX = "Prefix";
const char* const ACTION = "Action";

// opt / not around the inner slot, the common shape of a match field.
PATHOR2_MAKER SOpt& match(const char* caption, unsigned int present, unsigned int negation, Slot& inner)
{
    return optional(caption, present, negated(negation, inner));
}

PATHOR2_MAKER SNetwork& network(unsigned int address, unsigned int mask)
{
    SNetwork& slot = snetwork(nullptr).id(nv::be32_id(address), nv::be32_id(mask));
    slot.networkProperty = 1;
    return slot;
}

// The slot has no caption because the optional wrapper around it carries the one the user sees.
SString& text(unsigned int field) { return textAt(nullptr, field); }

// The field holds the name itself as a string, and the enumeration supplies the names to pick
// from. The slot keeps a pointer to names, so the enumeration has to live as long as the slot
// does.
PATHOR2_MAKER SString& textOf(unsigned int field, CEnum& names)
{
    SString& slot = text(field);
    slot.enumeration = &names;
    return slot;
}

// The array field belongs to the outer slot; the element slot has no field of its own and
// describes a single community within the array.
PATHOR2_MAKER SMultiNumberRange& communities(unsigned int field)
{
    SMultiNumberRange& slot = smultiNumberRange(nullptr).id(nv::u32_array_id(field));
    slot.element = &scommunity(nullptr);
    return slot;
}

// The chosen names share one 32-bit field instead of taking a field each.
PATHOR2_MAKER SSet& setOf(unsigned int field, const char* const* names, unsigned char properties)
{
    SSet& slot = sset(nullptr).id(nv::u32_id(field), 0xFFFFFFFFu);
    slot.enumeration = &cenum(names);
    slot.setProperties = properties;
    return slot;
}

// A matcher of a number range: its caption, its present and negation
// fields, the range's two fields and its bounds.
struct RangeMatch {
    const char* caption;
    unsigned int present, negation, low, high, minimum, maximum;
};

PATHOR2_MAKER SOpt& rangeMatch(const RangeMatch& row)
{
    return match(row.caption, row.present, row.negation, numberRange(row.low, row.high, row.minimum, row.maximum));
}

// What a row of a rule's matchers or settings holds inside its wrapper.
enum class Inner : unsigned char { Range, Network, ChainName, MarkName, Text, Number, Address, Bounded };

// One matcher (negation set: opt around not) or setting (negation 0: opt
// only); a, b, c and d are the inner slot's fields and bounds, as its
// maker takes them.
struct RuleRow {
    const char* caption;
    unsigned int present, negation;
    Inner inner;
    unsigned int a, b, c, d;
};

PATHOR2_MAKER Slot& innerOf(const RuleRow& row)
{
    // The row's inner kind decides what a to d mean. Range reads a and b as fields and c and d as
    // bounds, while Bounded has one field, so its bounds move up to b and c: Set Distance with
    // {0x191, 1, 255, 0} becomes field 0x191 limited to 1 to 255. Bounded leaves the switch and is
    // made by the return below it, which also gives the function a result on every path.
    switch (row.inner) {
    case Inner::Range: return numberRange(row.a, row.b, row.c, row.d);
    case Inner::Network: return network(row.a, row.b);
    case Inner::ChainName: return textOf(row.a, cenum(routeChainsPath()));
    case Inner::MarkName: return textOf(row.a, cenum(routeMarkPath()));
    case Inner::Text: return text(row.a);
    case Inner::Number: return numberAt(nullptr, row.a);
    case Inner::Address: return addressAt(nullptr, row.a);
    case Inner::Bounded: break;
    }
    return boundedNumber(nullptr, row.a, row.b, row.c);
}

// Each row's slots are made inner first and added before the next row's
// are made, the order a chain of add calls gives.
// One body for every table: a copy per table would be more code run first.
[[gnu::noinline, gnu::noclone]] void addRows(CMap& type, const RuleRow* rows, unsigned int count)
{
    for (const RuleRow* row = rows; row != rows + count; ++row) {
        Slot& inner = innerOf(*row);
        // A negation of 0 means that the row has no such field, so no "not" layer is made.
        // Distance becomes optional 0x802 around negated 0x41A around its range; Set Scope becomes
        // optional 0x1F6 directly around its number.
        type.add(optional(row->caption, row->present, row->negation ? negated(row->negation, inner) : inner));
    }
}

// Takes the row count from the array type, so a row can be added to a table without changing a
// number elsewhere. The call inside passes three arguments and therefore reaches the function
// above, not this template again.
template <unsigned int N> void addRows(CMap& type, const RuleRow (&rows)[N]) { addRows(type, rows, N); }

// Made without a field, as it serves as the element of a list slot whose array field holds the
// interface numbers.
PATHOR2_MAKER SEnum& interfaceChoice()
{
    SEnum& slot = senum(nullptr);
    slot.enumeration = &cenum(ifacePath());
    return slot;
}

SGroup& matchGroupBgp()
{
    SOpt& asPath = match("BGP AS Path", 0x870, 0x488, text(0xA0));
    asPath.width = 80;
    // Field 0x47E sits where the other matchers have their negation field, but here it is shown as
    // a choice of present or absent. That is why this slot goes straight into optional and not
    // through match.
    SEnum& atomic = senum(nullptr).id(nv::bool_id(0x47E));
    atomic.enumeration = &cenum(ATOMIC_AGGREGATE);
    SGroup& group = sgroup("BGP").add(asPath);
    static const RangeMatch RANGES[] = {{"BGP AS Path Length", 0x87A, 0x492, 0xAA, 0xAB, 0, 0xFFFFFFFFu},
                                        {"BGP Weight", 0x884, 0x49C, 0xB4, 0xB5, 0, 0xFFFFFFFFu},
                                        {"BGP Local Pref", 0x85C, 0x474, 0x8C, 0x8D, 0, 0xFFFFFFFFu},
                                        {"BGP MED", 0x852, 0x46A, 0x82, 0x83, 0, 0xFFFFFFFFu}};
    for (const RangeMatch& row : RANGES)
        group.add(rangeMatch(row));
    return group.add(optional("BGP Atomic Aggregate", 0x866, atomic))
        .add(optional("BGP Origin", 0x83E, setOf(0x6E, BGP_ORIGINS, 3)));
}

SGroup& ipv6Actions()
{
    SMultiIP6Address& nextHops = smultiIP6Address("Set In Nexthop IPv6").id(nv::addr6_array_id(0x1A5));
    nextHops.element = &sip6Address(nullptr);
    SMultiIP6Address& linkLocal = smultiIP6Address("").id(nv::addr6_array_id(0x1A7));
    linkLocal.element = &sip6Address(nullptr);
    SMultiNumber& linkInterfaces = smultiNumber("").id(nv::u32_array_id(0x1A8));
    linkInterfaces.element = &interfaceChoice();
    // Two parallel arrays shown as one list: an entry joins an address from 0x1A7 and an interface
    // from 0x1A8 with a percent sign, as in fe80::1%ether1. The inner slots have empty captions
    // because the tuple names the pair.
    SMultiTuple& linkLocalHops = smultiTuple("Set In Nexthop Linklocal").add(linkLocal).add(linkInterfaces).sep("%");
    return sgroup("IPv6")
        .add(nextHops)
        .add(linkLocalHops)
        .add(optional("Set Out Nexthop IPv6", 0x206, address6At(nullptr, 0x1A2)))
        .add(optional("Set Out Nexthop Linklocal", 0x207, address6At(nullptr, 0x1A3)));
}

SGroup& bgpActions()
{
    SNumber& prepend = boundedNumber(nullptr, 0x19C, 0, 16);
    prepend.enumeration = &cenum(PREPEND_NAMES, 1);
    return sgroup("BGP")
        .add(optional("Set BGP Weight", 0x201, sinteger(nullptr).id(nv::u32_id(0x19D))))
        .add(optional("Set BGP Local Pref", 0x1FF, numberAt(nullptr, 0x19B)))
        .add(optional("Set BGP Prepend", 0x200, prepend))
        .add(optional("Set BGP MED", 0x1FE, numberAt(nullptr, 0x19A)));
}

// Slots that need more than their maker's arguments are made and adjusted first, then added by
// reference; the simpler ones are made within the add calls. The sequence of the add calls is the
// layout: what follows addTab belongs to that tab, so moving a call across the "Actions" line
// moves its field to the other tab.
CMap& routeFilterRules()
{
    SString& chain = namesAt(CHAIN, 1, routeChainsPath(), 60);
    SOpt& prefix = match(PREFIX, 0x7DA, 0x3F2, network(0xA, 0xB));
    prefix.width = 80;
    // The range stops at 32, the longest IPv4 prefix; the matching field in prefixListRules goes
    // to 128 because IPv6 prefixes are accepted there too.
    SOpt& prefixLength = match("Prefix Length", 0x7E4, 0x3FC, numberRange(0x14, 0x15, 0, 32));
    prefixLength.width = 80;
    SSet& protocols = setOf(0x28, ROUTE_PROTOCOLS, 1);
    protocols.width = 60;
    // The group carries the present field 0x88E itself, so no optional wrapper is needed. The
    // inversion is a switch inside the group and applies to the community list as a whole.
    SGroup& communityMatch = sgroup("BGP Communities")
                                 .id(nv::bool_id(0x88E))
                                 .add(communities(0xBE))
                                 .add(switchAt("Invert Communities", 0x4A6));
    SEnum& action = choiceAt(ACTION, 3);
    action.enumeration = &cenum(RULE_ACTIONS);
    action.width = 60;
    SString& jumpTarget = namesAt("Jump Target", 0xBB9, routeChainsPath(), 0);
    // Refers by name to the condition added near the end of this function, which holds while the
    // action is jump. The two strings have to stay equal.
    jumpTarget.condition = "jump";
    SIPAddress& source = addressAt(nullptr, 0x194);
    source.optional = true;
    SMultiIPAddress& inNextHops = smultiIPAddress("Set In Nexthop").id(nv::be32_array_id(0x1A4));
    inNextHops.element = &sipAddress(nullptr);
    SMultiNumber& inDirect = smultiNumber("Set In Nexthop Direct").id(nv::u32_array_id(0x1A6));
    inDirect.element = &interfaceChoice();
    SEnum& checkGateway = choiceAt(nullptr, 0x197);
    checkGateway.enumeration = &cenum(CHECK_GATEWAY);
    // An enumeration over a yes/no field, because the setting has three states once it is wrapped
    // in optional below: not set, set to no, and set to yes.
    SEnum& disabled = senum(nullptr).id(nv::bool_id(0x198));
    disabled.enumeration = &cenum(YES_NO);
    SEnum& routeType = choiceAt(nullptr, 0x1A0);
    routeType.enumeration = &cenum(ROUTE_TYPES);

    CMap& rules = routingMap("Route Filter Rules", 8);
    rules.hostFlag(1);
    addTab(rules, "Matchers");
    addAll(rules, {chain, prefix, prefixLength});
    // The matchers' field numbers follow a pattern that helps when adding a row: with value field
    // n, the negation is n + 1000 and the present field n + 2000. Distance has 0x32 = 50, 0x41A =
    // 1050 and 0x802 = 2050. For a range, n is the first of its two fields. The BGP ranges keep to
    // the same pattern.
    static const RuleRow MATCHERS[] = {{"Match Chain", 0x7EE, 0x406, Inner::ChainName, 0x1E, 0, 0, 0},
                                       {"Distance", 0x802, 0x41A, Inner::Range, 0x32, 0x33, 0, 255},
                                       {"Scope", 0x80C, 0x424, Inner::Range, 0x3C, 0x3D, 0, 255},
                                       {"Target Scope", 0x816, 0x42E, Inner::Range, 0x46, 0x47, 0, 255},
                                       {"Pref. Source", 0x820, 0x438, Inner::Network, 0x50, 0x51, 0, 0},
                                       {"Routing Mark", 0x82A, 0x442, Inner::MarkName, 0x5A, 0, 0, 0},
                                       {"Route Comment", 0x834, 0x44C, Inner::Text, 0x64, 0, 0, 0},
                                       {"Route Tag", 0x898, 0x4B0, Inner::Number, 0xC8, 0, 0, 0}};
    addRows(rules, MATCHERS);
    addAll(rules, {sgroup("Route Type").id(nv::bool_id(0x7F8)).add(protocols), matchGroupBgp(), communityMatch,
                   switchAt("Invert Match", 2)});
    addTab(rules, "Actions");
    addAll(rules, {action, jumpTarget});
    // For settings the present field is the value field plus 100: Set Distance has 0x191 = 401 and
    // 0x1F5 = 501. The optional settings outside the tables follow this as well, for example Set
    // RIP Route Tag with 0x19F = 415 and 0x203 = 515.
    static const RuleRow SETTINGS[] = {{"Set Distance", 0x1F5, 0, Inner::Bounded, 0x191, 1, 255, 0},
                                       {"Set Scope", 0x1F6, 0, Inner::Bounded, 0x192, 0, 255, 0},
                                       {"Set Target Scope", 0x1F7, 0, Inner::Bounded, 0x193, 0, 255, 0}};
    addRows(rules, SETTINGS);
    addAll(rules, {optional("Set Pref. Source", 0x1F8, source), inNextHops, inDirect});
    // A second table, not more rows in SETTINGS, because the source and next hop slots added in
    // between need setup that a RuleRow cannot express, and the fields must keep their order.
    static const RuleRow NEXT_SETTINGS[] = {{"Set Out Nexthop", 0x205, 0, Inner::Address, 0x1A1, 0, 0, 0},
                                            {"Set Routing Mark", 0x1FA, 0, Inner::MarkName, 0x196, 0, 0, 0},
                                            {"Set Route Comment", 0x1FD, 0, Inner::Text, 0x199, 0, 0, 0}};
    addRows(rules, NEXT_SETTINGS);
    addAll(rules, {optional("Set Check Gateway", 0x1FB, checkGateway), optional("Set Disabled", 0x1FC, disabled),
                   optional("Set Type", 0x204, routeType)});
    rules.add(ipv6, ipv6Actions());
    addAll(rules, {bgpActions(), sgroup("Set BGP Communities").id(nv::bool_id(0x202)).add(communities(0x19E)),
                   sgroup("Append BGP Communities").id(nv::bool_id(0x20D)).add(communities(0x1A9)),
                   sgroup("RIP").add(optional("Set RIP Route Tag", 0x203, boundedNumber(nullptr, 0x19F, 0, 65535)))});
    addEnable(rules);
    addComment(rules);
    // Defines the "jump" condition that the jump target names: it tests the action field for 3,
    // the position of jump in RULE_ACTIONS.
    rules.add(scond("jump").on(ACTION, isThree)).add(routeFilterSlot(CHAIN, routeChainsPath()));
    rules.name("Route Filter", PREFIX, static_cast<const char*>(nullptr));
    return rules;
}

// The objects here carry just a name. Their path is the one from which the Chain, Match Chain and
// Jump Target fields of the rules draw their choices.
CMap& routeChains()
{
    CMap& chains = cmap(nullptr);
    chains.path(routeChainsPath()).hostFlag(1);
    chains.add(objectName("Name"));
    chains.name("Route Filter Chains", "Name", static_cast<const char*>(nullptr));
    return chains;
}

CMap& prefixListRules()
{
    SNetwork& v4 = snetwork(nullptr).id(nv::be32_id(3), nv::be32_id(4));
    SNetwork6& v6 = snetwork6(nullptr).id(nv::addr6_id(0xB), nv::u32_id(0xC));
    // One Prefix field that takes either family. The IPv4 form is stored as an address and a mask
    // in fields 3 and 4, the IPv6 form as an address in 0xB and a plain number in 0xC.
    SUnion& prefix = sunion(PREFIX).add(v4).add(v6);
    prefix.unionFlag = 1;
    prefix.width = 80;
    SEnum& action = choiceAt(ACTION, 2);
    action.enumeration = &cenum(PREFIX_LIST_ACTIONS);
    action.width = 60;

    CMap& rules = routingMap("Prefix Lists", 13);
    rules.hostFlag(1);
    // Unlike the matchers of a route filter rule, the prefix length has no negation of its own;
    // Invert Match is the one inversion offered here.
    addAll(rules, {namesAt(CHAIN, 1, prefixChainsPath(), 60), prefix,
                   optional("Prefix Length", 5, numberRange(6, 7, 0, 128)), switchAt("Invert Match", 8)});
    addSeparator(rules);
    rules.add(action);
    addEnable(rules);
    addComment(rules);
    rules.add(routeFilterSlot(CHAIN, prefixChainsPath()));
    rules.name("Prefix List Rule", PREFIX, static_cast<const char*>(nullptr));
    return rules;
}

} // namespace

IBase* buildRouteFilters()
{
    CService service(ROUTING, "Filters", "Route Filters", 111);
    // A braced list is evaluated from left to right, so the rules are built and added ahead of the
    // chains.
    addAll(service, {routeFilterRules(), routeChains()});
    return service.service();
}

IBase* buildPrefixLists()
{
    CService service(ROUTING, "Prefix Lists", "Prefix Lists", 500);
    service.add(prefixListRules());
    return service.service();
}

} // namespace pathor2

PLUGIN_END
