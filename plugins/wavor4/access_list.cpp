// The access point's access list of the "Wireless Tables" service at
// 88, 2: one rule an object, saying whether a station (by address, on a
// wireless interface or all of them, within a signal range and a time of
// the week) may authenticate and forward, and with which keys.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int ACCESS_LIST_PATH[] = {88, 2, HOST_PATH_END};
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int ALL_INTERFACES = 0;
const int WEAKEST_SIGNAL = -120;
const int STRONGEST_SIGNAL = 120;
const unsigned int LAST_SECOND = 86399;
const unsigned int DAY_END = 86400;
const unsigned int KEY_TEXT_PROPERTY = 10;

const char* const KEY_ALGORITHMS[] = {"none", "40bit wep", "104 bit wep", "aes-ccm", nullptr};
const char* const DAYS[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat", nullptr};

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

template <class S> S& optionalSlot(S& slot)
{
    slot.optional = true;
    return slot;
}

WAVOR4_MAKER SUnit& limit(const char* caption, unsigned int field)
{
    SUnit& slot = sunit(caption);
    slot.id(nv::u32_id(field));
    slot.optional = true;
    return slot;
}

WAVOR4_MAKER SBool& onByDefault(const char* caption, unsigned int field, int width)
{
    SBool& slot = sbool(caption);
    slot.id(nv::bool_id(field));
    slot.defaultOn = true;
    slot.width = width;
    return slot;
}

WAVOR4_MAKER SSecret& secret(const char* caption, unsigned int field)
{
    SSecret& slot = ssecret(caption);
    slot.id(nv::string_id(field));
    return slot;
}

SInterval& secondOfDay(unsigned int field, unsigned int maximum)
{
    SInterval& slot = sinterval(nullptr);
    slot.id(nv::u32_id(field));
    slot.minimum = 0;
    slot.maximum = maximum;
    return slot;
}

// The private key: its algorithm, then its hex text after " 0x".
STuple& privateKey()
{
    SEnum& algorithm = senum(nullptr);
    algorithm.id(nv::u32_id(7));
    algorithm.enumeration = &cenum(KEY_ALGORITHMS);
    SSecret& key = secret(nullptr, 5);
    key.textProperty = KEY_TEXT_PROPERTY;
    STuple& tuple = stuple("Private Key");
    addAll(tuple, {algorithm, key});
    tuple.separator = " 0x";
    tuple.tupleFlags[0] = 1;
    tuple.width = 80;
    return tuple;
}

// The rule's time of the week, switched by its own bool field: from and
// to as seconds of the day, then the days.
SGroup& timeOfWeek()
{
    SInterval& to = secondOfDay(0xD, DAY_END);
    to.defaultValue = DAY_END;
    to.defaultNumber = DAY_END;
    to.hasDefault = true;
    STuple& time = stuple("Time");
    addAll(time, {secondOfDay(0xC, LAST_SECOND), to});
    time.separator = "-";
    time.tupleFlags[0] = 1;

    static const char* const NO_NAMES[] = {nullptr};
    CEnum& days = cenum(NO_NAMES);
    for (unsigned int day = 0; DAYS[day]; ++day)
        days.add(day, DAYS[day]);
    SSet& weekDays = sset("Days");
    weekDays.id(nv::u32_id(0xB), NO_FIELD);
    weekDays.enumeration = &days;
    weekDays.defaultSet = 0x7F;

    SGroup& group = sgroup("Time");
    group.id(nv::bool_id(0xE));
    addAll(group, {time, weekDays});
    return group;
}

} // namespace

CMap& buildAccessList()
{
    CMap& map = cmap("Access List");
    map.path(ACCESS_LIST_PATH).hostFlag(1);

    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(1));
    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(4));
    iface.enumeration = &cenum(defenum(mapfilter{ifacePath(), isType35}, ALL_INTERFACES, "all"));
    SIntegerRange& signal = sintegerRange("Signal Strength Range");
    signal.id(nv::u32_id(0xF), nv::u32_id(0x10));
    signal.minimum = WEAKEST_SIGNAL;
    signal.maximum = STRONGEST_SIGNAL;

    addAll(map, {wide(optionalSlot(mac), 115), wide(iface, 100), wide(signal, 60), sseparator(nullptr),
                 limit("AP Tx Limit", 8), limit("Client Tx Limit", 9), sseparator(nullptr),
                 onByDefault("Authentication", 2, 100), onByDefault("Forwarding", 3, 80), sseparator(nullptr),
                 privateKey(), secret("Private Pre Shared Key", 0xA), secret("Management Protection Key", 0x11),
                 timeOfWeek(), senable(nullptr), scomment(nullptr)});
    map.icon(moduleHandle, 302, 0);
    map.name("AP Access Rule", "MAC Address", nullptr);
    return map;
}

PLUGIN_END
