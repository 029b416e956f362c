// The access point's access list of the "Wireless Tables" service at
// 88, 2: one rule an object, saying whether a station (by address, on a
// wireless interface or all of them, within a signal range and a time of
// the week) may authenticate and forward, and with which keys.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/slot_rows.h"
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
    static constexpr SlotRow ROWS[] = {
        heldRow(), // MAC address
        heldRow(), // interface
        rangeRow(Made::IntegerRange, "Signal Strength Range", 0xF, 0x10)
            .bounded(static_cast<unsigned int>(WEAKEST_SIGNAL), STRONGEST_SIGNAL)
            .wide(60),
        separatorRow(),
        slotRow(Made::Unit, "AP Tx Limit", 8).with(OPTIONAL_VALUE),
        slotRow(Made::Unit, "Client Tx Limit", 9).with(OPTIONAL_VALUE),
        separatorRow(),
        flagRow("Authentication", 2).startingAt(1).wide(100),
        flagRow("Forwarding", 3).startingAt(1).wide(80),
        separatorRow(),
        heldRow(), // private key
        slotRow(Made::Secret, "Private Pre Shared Key", 0xA),
        slotRow(Made::Secret, "Management Protection Key", 0x11),
        heldRow(), // time of the week
        slotRow(Made::Enable),
        slotRow(Made::Comment),
    };
    CMap& map = cmap("Access List");
    map.path(ACCESS_LIST_PATH).hostFlag(1);

    // Made first, as a new rule lists its values in the order its slots
    // were made.
    SMACAddress& mac = smacAddress("MAC Address");
    mac.id(nv::raw_id(1));
    mac.optional = true;
    mac.width = 115;
    SEnum& iface = senum("Interface");
    iface.id(nv::u32_id(4));
    iface.enumeration = &cenum(defenum(mapfilter{ifacePath(), isType35}, ALL_INTERFACES, "all"));
    iface.width = 100;
    addRows(map, ROWS, {mac, iface, privateKey(), timeOfWeek()});
    map.icon(moduleHandle, 302, 0);
    map.name("AP Access Rule", "MAC Address", nullptr);
    return map;
}

PLUGIN_END
