// RIP and RIPng: interfaces, settings, networks, keys and key chains,
// neighbours, routes, and the prefix-list chains the prefix lists use.
#include <string.h>
#include <time.h>

#include "plugins/pathor2/pathor2.h"

PLUGIN_BEGIN

namespace pathor2 {

// The header declares this constant extern; without that declaration a namespace-level const would
// be private to this file.
const unsigned int KEY_VALID_FOREVER = 0xFFFFFFFFu;

namespace {

// The position is the value, so the default 2 set in ripInterfaces for both directions is "v1-2".
const char* const RIP_VERSIONS[] = {"v1", "v2", "v1-2", nullptr};
// The "pwd" condition in ripInterfaces tests for 1 or 2, which are "simple" and "md5" here; a new
// or moved entry needs that test looked at too.
const char* const AUTHENTICATIONS[] = {"none", "simple", "md5", nullptr};
const char* const DEFAULT_DISTRIBUTION[] = {"never", "if installed", "always", nullptr};
const enumpair KEY_VALIDITY_END[] = {{KEY_VALID_FOREVER, "forever"}};

const char* const INTERFACE = "Interface";
const char* const AUTHENTICATION = "Authentication";
// These two captions also serve to look the slots up when a new key is made, so the slots in
// ripKeys must use the same constants.
const char* const VALID_FROM = "Valid From";
const char* const VALID_UNTIL = "Valid Until";

// The new-object function's slots, resolved on its first call after the
// constructor ran.
ASlotRef validFrom = {VALID_FROM, nullptr};
ASlotRef validUntil = {VALID_UNTIL, nullptr};
// Kept apart from the pointers so that a lookup that found nothing is remembered as well and not
// repeated for each new key.
bool keySlotsResolved = false;

PATHOR2_MAKER SEnum& choice(const char* caption, unsigned int field, const char* const* names, int width)
{
    SEnum& slot = senum(caption).id(nv::u32_id(field));
    slot.enumeration = &cenum(names);
    slot.width = width;
    return slot;
}

// Interface is field 6 in both the RIP and the RIPng interface table, with 0 as the extra entry
// "all".
PATHOR2_MAKER SEnum& interfaceWithAll()
{
    SEnum& slot = choiceAt(INTERFACE, 6);
    slot.enumeration = &interfacesWith(0, "all");
    slot.width = 100;
    return slot;
}

PATHOR2_MAKER SBool& flagField(const char* caption, unsigned int field, int width = 0)
{
    SBool& slot = sbool(caption).id(nv::bool_id(field));
    slot.width = width;
    return slot;
}

// The prefix lists, the counters: what RIP and RIPng interfaces share.
const TypeRow PREFIX_LISTS_AND_COUNTERS[] = {
    {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    {Made::Prefixes, "In Prefix List", 9, 60, 0, nullptr, 0, 0, 0},
    {Made::Prefixes, "Out Prefix List", 0xA, 60, 0, nullptr, 0, 0, 0},
    {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    {Made::Number, "Updates Sent", 0xE, 0, READ_ONLY, nullptr, 0, 0, 0},
    {Made::Number, "Updates Received", 0x11, 0, READ_ONLY, nullptr, 0, 0, 0},
    {Made::Number, "Bad Packets", 0x10, 0, READ_ONLY, nullptr, 0, 0, 0},
    {Made::Number, "Bad Routes", 0xF, 0, READ_ONLY, nullptr, 0, 0, 0},
};

// The fifteen slots of RIP and RIPng settings.
const TypeRow SETTINGS[] = {
    {Made::Choice, "Redistribute Default Route", 0xE, 0, 0, DEFAULT_DISTRIBUTION, 0, 0, 0},
    {Made::Switch, "Redistribute Static Routes", 1, 0, 0, nullptr, 0, 0, 0},
    {Made::Switch, "Redistribute Connected Routes", 2, 0, 0, nullptr, 0, 0, 0},
    {Made::Switch, "Redistribute OSPF Routes", 3, 0, 0, nullptr, 0, 0, 0},
    {Made::Switch, "Redistribute BGP Routes", 0xD, 0, 0, nullptr, 0, 0, 0},
    {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    {Made::Number, "Metric Default", 0xF, 0, BOUNDED, nullptr, 0, 15, 0},
    {Made::Number, "Metric Static", 7, 0, BOUNDED, nullptr, 0, 15, 0},
    {Made::Number, "Metric Connected", 8, 0, BOUNDED, nullptr, 0, 15, 0},
    {Made::Number, "Metric OSPF", 9, 0, BOUNDED, nullptr, 0, 15, 0},
    {Made::Number, "Metric BGP", 0xC, 0, BOUNDED, nullptr, 0, 15, 0},
    {Made::Separator, nullptr, 0, 0, 0, nullptr, 0, 0, 0},
    {Made::Interval, "Update Timer", 4, 0, BOUNDED, nullptr, 0, 1800, 0},
    {Made::Interval, "Timeout Timer", 5, 0, BOUNDED, nullptr, 0, 1800, 0},
    {Made::Interval, "Garbage Timer", 6, 0, BOUNDED, nullptr, 0, 1800, 0},
};

// The shared prefix list and counter rows follow the RIP rows in a second call, which passes no
// held slots, so that shared table must stay free of Held rows.
CMap& ripInterfaces()
{
    SEnum& received = choice("Receive", 1, RIP_VERSIONS, 60);
    received.defaultValue = 2;
    SEnum& sent = choice("Send", 2, RIP_VERSIONS, 60);
    sent.defaultValue = 2;
    SSecret& key = ssecret("Authentication Key");
    key.id(nv::string_id(4));
    key.optional = true;
    // Matches the condition added near the end of this function; the key chain carries the same
    // name, so both slots follow the Authentication choice together.
    key.condition = "pwd";
    key.width = 70;
    // The field stores the chain's name as text; path 44, 108 is the RIP key chain table and
    // supplies the names on offer.
    SString& keyChain = namesAt("Key Chain", 0xD, routingPath(108), 60);
    keyChain.condition = "pwd";
    SEnum& interface = interfaceWithAll();

    CMap& type = routingMap("Interfaces", 104);
    type.refresh(5000, 2).hostFlag(1);
    static const TypeRow ROWS[] = {
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // interface
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // received
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // sent
        {Made::Choice, AUTHENTICATION, 3, 60, 0, AUTHENTICATIONS, 0, 0, 0},
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // key
        {Made::Held, nullptr, 0, 0, 0, nullptr, 0, 0, 0}, // keyChain
        {Made::Switch, "Passive", 0x12, 45, 0, nullptr, 0, 0, 0},
    };
    // Goes to the five Held rows in turn, so it follows the table and not the order in which the
    // slots are made above.
    addRows(type, ROWS, {interface, received, sent, key, keyChain});
    addRows(type, PREFIX_LISTS_AND_COUNTERS);
    type.add(sinvalid(nullptr));
    addEnable(type);
    type.add(scond("pwd").on(AUTHENTICATION, isOneOrTwo));
    iconAndName(type, 300, "RIP Interface", INTERFACE, nullptr);
    return type;
}

// Serves both protocols: RIP uses table 103 and RIPng table 200, with the same rows and field
// numbers. A row added to SETTINGS therefore appears in both.
CItem& settings(const char* caption, unsigned int table, int icon)
{
    CItem& type = citem(caption);
    type.path(routingPath(table));
    addRows(type, SETTINGS);
    type.icon(moduleHandle, icon, 0);
    return type;
}

CMap& ripNetworks()
{
    CMap& type = routingMap("Networks", 107);
    type.add(widthOf(snetwork("Address").id(nv::be32_id(1), nv::be32_id(2)), 100));
    addEnable(type);
    type.add(sinvalid(nullptr));
    iconAndName(type, 304, "RIP Network", "Address", nullptr);
    return type;
}

// A key has a start and an end, each a pair of u32 fields: 5 and 6, then 7 and 8. The end may also
// be "forever", which needs the special slot below.
CMap& ripKeys()
{
    SSecret& key = ssecret("Key");
    key.id(nv::string_id(3));
    key.minLength = 1;
    key.width = 100;
    SDateAndTime& from = sdateAndTime(VALID_FROM).id(nv::u32_id(5), nv::u32_id(6));
    from.width = 120;
    // Made with new and not deleted here, since the type refers to the slot after this function
    // returns.
    DateTimeOrNameSlot* until = new DateTimeOrNameSlot;
    until->caption = VALID_UNTIL;
    until->id(nv::u32_id(7), nv::u32_id(8));
    // The 1 is the number of entries in KEY_VALIDITY_END; the names apply to the first word of the
    // pair, field 7.
    until->enumeration = &cenum(KEY_VALIDITY_END, 1);
    until->width = 120;

    CMap& type = routingMap("Keys", 109);
    // Called for a new key, it fills both validity slots; it finds them by caption among the slots
    // added next.
    type.newObject(setRipKeyDefaults);
    addAll(type,
           {namesAt("Key Chain", 4, routingPath(108), 100), widthOf(boundedNumber("Key ID", 2, 0, 254), 45), key, from,
            *until, sflag("active", 'A').id(nv::bool_id(0x42)), routeFilterSlot("Key Chain", routingPath(108))});
    type.name("RIP Key", "Key ID", static_cast<const char*>(nullptr));
    return type;
}

// A table with nothing but a name, used for the RIP key chains (108) and the prefix list chains
// (14). It gets no caption and no icon, and the host flag is set just for table 14.
CMap& namedChains(unsigned int table, const char* title, bool hostFlag)
{
    CMap& type = routingMap(nullptr, table);
    if (hostFlag)
        type.hostFlag(1);
    type.add(objectName("Name"));
    type.name(title, "Name", static_cast<const char*>(nullptr));
    return type;
}

CMap& ripNeighbours()
{
    CMap& type = routingMap("Neighbors", 105);
    type.add(widthOf(addressAt("Address", 1), 100));
    addEnable(type);
    iconAndName(type, 304, "RIP Neighbor", "Address", nullptr);
    return type;
}

CMap& ripRoutes()
{
    CMap& type = routingMap("Routes", 106);
    type.refresh(5000, 0).hostFlag(1);
    // The interval is handled as its SNumber base so that SNumber's id is called, giving the type
    // widthOf then works with. Field 3 is absent from the list because addRouteFlags below reads
    // it.
    addAll(type,
           {widthOf(snetwork("Dst. Address").id(nv::be32_id(1), nv::be32_id(2)), 110),
            widthOf(addressAt("Gateway", 4), 90), widthOf(addressAt("From", 6), 90), widthOf(numberAt("Metric", 5), 45),
            widthOf(static_cast<SNumber&>(sinterval("Timeout")).id(nv::u32_id(7)), 65), numberAt("RTag", 9)});
    addRouteFlags(type);
    iconAndName(type, 304, "RIP Route", "Dst. Address", nullptr);
    return type;
}

CMap& ripngInterfaces()
{
    CMap& type = routingMap("Interfaces", 201);
    type.refresh(5000, 2).hostFlag(1);
    addAll(type, {interfaceWithAll(), flagField("Passive", 0x12, 45)});
    addRows(type, PREFIX_LISTS_AND_COUNTERS);
    type.add(sinvalid(nullptr));
    addEnable(type);
    iconAndName(type, 300, "RIPng Interface", INTERFACE, nullptr);
    return type;
}

CMap& ripngRoutes()
{
    CMap& type = routingMap("Routes", 203);
    type.refresh(5000, 0).hostFlag(1);
    // The destination is an IPv6 address in field 0xA with a plain u32 in 0xB, where RIP has two
    // big-endian words. Metric, timeout and tag keep RIP's fields 5, 7 and 9.
    addAll(type, {widthOf(snetwork6("Dst. Address").id(nv::addr6_id(0xA), nv::u32_id(0xB)), 150),
                  widthOf(address6At("Gateway", 0xC), 100), widthOf(address6At("From", 0xD), 100),
                  widthOf(numberAt("Metric", 5), 45),
                  widthOf(static_cast<SNumber&>(sinterval("Timeout")).id(nv::u32_id(7)), 65), numberAt("RTag", 9)});
    addRouteFlags(type);
    iconAndName(type, 304, "RIPng ROute", "Dst. Address", nullptr);
    return type;
}

} // namespace

// Must run before keys are made under a new host. The flag has to be cleared with the pointers:
// left true, it would keep them null and new keys would get no defaults.
void forgetNewObjectSlots()
{
    validFrom.slot = nullptr;
    validUntil.slot = nullptr;
    keySlotsResolved = false;
}

void setRipKeyDefaults(IObject* object)
{
    // The lookup runs on the first call only; later calls reuse the slots found through that first
    // object.
    if (!keySlotsResolved) {
        keySlotsResolved = true;
        validFrom.slot = validFrom.lookupSlot(object);
        validUntil.slot = validUntil.lookupSlot(object);
    }
    // Without an object or an editable record there is nothing to fill, and the function ends with
    // no write.
    unsigned char* record = object ? object->editableFields() : nullptr;
    if (!record)
        return;
    unsigned int now = static_cast<unsigned int>(time(nullptr));
    // Drops the seconds since midnight UTC: for 200000 the remainder by 86400 is 27200, which
    // leaves 172800, exactly two days.
    unsigned int today = now - now % 86400;
    // Copies four bytes, the first word of the pair, and leaves the second word as it was. The
    // record is raw bytes, so memcpy avoids any demand on alignment. A slot that was not found is
    // skipped.
    if (validFrom.slot)
        memcpy(record + validFrom.slot->memberOffset, &today, 4);
    // This value in the first word is what the Valid Until slot shows as "forever".
    if (validUntil.slot)
        memcpy(record + validUntil.slot->memberOffset, &KEY_VALID_FOREVER, 4);
}

// Also adds the prefix list chains, table 14, because RIP's interfaces offer those names for their
// in and out filters.
IBase* buildRip()
{
    CService service(ROUTING, "RIP", "RIP", 500);
    addAll(service, {ripInterfaces(), settings("RIP Settings", 103, 304), ripNetworks(), ripKeys(),
                     namedChains(108, "RIP Key Chains", false), ripNeighbours(), ripRoutes(),
                     namedChains(14, "Prefix List Chains", true)});
    return service.service();
}

IBase* buildRipng()
{
    CService service(ROUTING, "RIPng", "RIPng", 500);
    addAll(service, {ripngInterfaces(), settings("RIPng Settings", 200, 300), ripngRoutes()});
    return service.service();
}

} // namespace pathor2

PLUGIN_END
