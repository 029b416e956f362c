/*
 * Turns numbers found in records into readable names. Handler names are picked by position in a
 * constant array, while field, command and error names are searched by value in small pair tables.
 * fieldName names a key on its own; valueName needs the key as well as the value, because the key
 * decides which tables apply. Both fall back to a numeric text when no table matches, whereas
 * handlerName answers null for a number past its array. No state is kept between calls.
 */
#include "plugins/wavor2/support/field_names.h"

#include <stdio.h>

#include "plugins/wavor2/support/message.h"

WAVOR2_BEGIN

namespace nv {

namespace {

// The position is the handler number, so 13 gives ID_USER. Inserting or dropping an entry would
// shift the name of every handler after it. Some names occur more than once, so a name can't be
// mapped back to one number.
const char* const HANDLER_NAMES[HANDLER_NAME_COUNT] = {
    "",
    "ID_LOADER",
    "ID_xxx0",
    "ID_LOG",
    "ID_PROXY",
    "ID_xxx1",
    "ID_MODULER",
    "ID_xxx2",
    "ID_xxx3",
    "ID_xxx4",
    "ID_xxx5",
    "ID_NOTIFIER",
    "ID_xxx6",
    "ID_USER",
    "ID_RESOLVER",
    "ID_xxx",
    "ID_BRIDGE",
    "ID_UNDO",
    "?",
    "?",
    "ID_NET",
    "ID_PACMAN",
    "ID_PING",
    "ID_DHCP",
    "ID_SYSTEM",
    "ID_DNSCACHE",
    "ID_TRACEROUTE",
    "ID_PPP",
    "ID_xxx",
    "ID_BTEST",
    "ID_BSERV",
    "ID_xxx",
    "ID_RLANUTIL",
    "ID_xxx8",
    "ID_SNMP",
    "ID_PHONE",
    "ID_MASQMOD",
    "ID_AT",
    "ID_FPING",
    "ID_LCDPANEL",
    "ID_EMAIL",
    "ID_PPTP",
    "ID_NETSTATS",
    "ID_DHCPCLIENT",
    "ID_PREFS",
    "ID_xxx",
    "ID_TRAFLOG",
    "ID_NTP",
    "ID_COMMAND",
    "ID_ISDN",
    "ID_TRAFWWW",
    "ID_NETWATCH",
    "ID_PORTMAN",
    "ID_ISDNCHANNEL",
    "ID_UPS",
    "ID_xxx",
    "ID_EOIP",
    "ID_xxx",
    "ID_xxx",
    "ID_xxx",
    "ID_xxx",
    "ID_xxx",
    "ID_SERCON",
    "ID_xxx",
    "ID_PPPOE",
    "",
    "ID_AU",
    "ID_BACKUP",
    "ID_SERMGR",
    "ID_SCHEDULER",
    "ID_WWW",
    "ID_TRAFFIC_MONITOR",
    "ID_FILEMAN",
    "ID_PRISM",
    "ID_PAKDOWN",
    "ID_WATCHDOG",
    "ID_MEPTY",
    "ID_PSPEED",
    "ID_DDNS",
    "ID_BGCONF",
    "ID_PREFLIST",
    "ID_OSPFCONF",
    "ID_RIPCONF",
    "ID_PPPMAN",
    "ID_IPPOOL",
    "ID_ARPD",
};

struct NamedValue {
    uint32_t value;
    const char* name;
};

const NamedValue FIELD_NAMES[] = {
    {SYS_TO, "SYS_TO"},
    {SYS_FROM, "SYS_FROM"},
    {SYS_TYPE, "SYS_TYPE"},
    {SYS_STATUS, "SYS_STATUS"},
    {SYS_REPLYEXP, "SYS_REPLYEXP"},
    {SYS_REQID, "SYS_REQID"},
    {SYS_CMD, "SYS_CMD"},
    {SYS_ERRNO, "SYS_ERRNO"},
    {SYS_ERRSTR, "SYS_ERRSTR"},
    {SYS_USER, "SYS_USER"},
    {SYS_POLICY, "SYS_POLICY"},
    {SYS_CTRL, "SYS_CTRL"},
    {SYS_RADDR, "SYS_RADDR"},
    {SYS_CTRL_ARG, "SYS_CTRL_ARG"},
    {STD_ID, "STD_ID"},
    {STD_OBJS, "STD_OBJS"},
    {STD_GETALLID, "STD_GETALLID"},
    {STD_GETALLNO, "STD_GETALLNO"},
    {STD_NEXTID, "STD_NEXTID"},
    {STD_UNDOID, "STD_UNDOID"},
    {STD_DYNAMIC, "STD_DYNAMIC"},
    {STD_INACTIVE, "STD_INACTIVE"},
    {STD_DESCR, "STD_DESCR"},
    {STD_DISABLED, "STD_DISABLED"},
    {STD_FINISHED, "STD_FINISHED"},
};

const NamedValue COMMAND_NAMES[] = {
    {0xFE0000, "CMD_NOOP"},   {0xFE0001, "CMD_GETPOLICIES"}, {0xFE0002, "CMD_GETOBJ"},    {0xFE0003, "CMD_SETOBJ"},
    {0xFE0004, "CMD_GETALL"}, {0xFE0005, "CMD_ADDOBJ"},      {0xFE0006, "CMD_REMOVEOBJ"}, {0xFE0007, "CMD_MOVEOBJ"},
    {0xFE000B, "CMD_NOTIFY"}, {0xFE000D, "CMD_GET"},         {0xFE000E, "CMD_SET"},       {0xFE000F, "CMD_START"},
    {0xFE0010, "CMD_POLL"},   {0xFE0011, "CMD_CANCEL"},
};

const NamedValue ERROR_NAMES[] = {
    {0, "ERROR_OK"},
    {0xFE0001, "ERROR_UNKNOWN"},
    {0xFE0002, "ERROR_BRKPATH"},
    {0xFE0003, "ERROR_NOTIMP"},
    {0xFE0004, "ERROR_UNKNOWNID"},
    {0xFE0005, "ERROR_MISSING"},
    {0xFE0006, "ERROR_FAILED"},
    {0xFE0007, "ERROR_EXISTS"},
    {0xFE0009, "ERROR_NOTALLOWED"},
    {0xFE000A, "ERROR_TOOBIG"},
    {0xFE000B, "ERROR_UNKNOWNNEXTID"},
    {0xFE000C, "ERROR_BUSY"},
    {0xFE000D, "ERROR_TIMEOUT"},
};

// Scans from the front and returns the first match. The null for a missing value lets valueName go
// on to its next table.
template <size_t N> const char* lookup(const NamedValue (&table)[N], uint32_t value)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i].value == value)
            return table[i].name;
    return nullptr;
}

} // namespace

const char* handlerName(uint32_t n) { return n < HANDLER_NAME_COUNT ? HANDLER_NAMES[n] : nullptr; }

string fieldName(uint32_t key)
{
    // The table is searched with the masked key, so bits outside KEY_ID_MASK don't keep a known
    // field from being named.
    uint32_t id = key & KEY_ID_MASK;
    if (const char* name = lookup(FIELD_NAMES, id))
        return string(name);
    char fieldText[32];
    // Bits 16 to 23 choose the word and the low 16 bits the number: 0xFD0012, if it has no table
    // entry, prints as local(18). The top byte doesn't show in this form.
    uint32_t ns = (key >> 16) & 0xFF;
    const char* word = ns == 0x00 ? "global" : ns == 0xFD ? "local" : ns == 0xFE ? "std" : ns == 0xFF ? "sys" : "ns";
    snprintf(fieldText, sizeof fieldText, "%s(%d)", word, static_cast<int>(key & 0xFFFF));
    return string(fieldText);
}

string valueName(uint32_t key, uint32_t value)
{
    uint32_t id = key & KEY_ID_MASK;
    const char* name = nullptr;
    if (id == SYS_TYPE)
        name = value == 1 ? "TYPE_REQUEST" : value == 2 ? "TYPE_REPLY" : nullptr;
    // Each step runs only if the earlier ones found no name, so the order settles values that
    // occur in several tables. Under SYS_CMD 0xFE0004 is CMD_GETALL, under SYS_ERRNO it is
    // ERROR_UNKNOWNID. Under SYS_TYPE 1 is TYPE_REQUEST, under SYS_STATUS it is STATUS_OK.
    if (!name && (id == SYS_TYPE || id == SYS_STATUS))
        name = value == 1 ? "STATUS_OK" : value == 2 ? "STATUS_ERROR" : nullptr;
    if (!name && (id == SYS_TYPE || id == SYS_STATUS || id == SYS_CMD))
        name = lookup(COMMAND_NAMES, value);
    if (!name && (id == SYS_TYPE || id == SYS_STATUS || id == SYS_CMD || id == SYS_ERRNO))
        name = lookup(ERROR_NAMES, value);
    if (name)
        return string(name);
    // The longest text, "-2147483648 0x80000000 ", has 23 characters and a terminator, so 32 bytes
    // suffice. 0xFFFFFFFF prints as "-1 0xffffffff ".
    char valueText[32];
    snprintf(valueText, sizeof valueText, "%d 0x%x ", static_cast<int>(value), value);
    return string(valueText);
}

} // namespace nv

WAVOR2_END
