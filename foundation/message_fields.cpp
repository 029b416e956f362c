/*
 * Turns field numbers, command codes and error codes into names for the dump. Constant tables pair
 * each value with its identifier, and lookup scans the chosen table from the front. The public
 * functions differ only in the table they pass, which matters because the numbers overlap:
 * 0xfe0002 is STD_OBJS, CMD_GETOBJ and ERROR_BRKPATH.
 */
#include "foundation/message_fields.h"

#include <stddef.h>

namespace {

struct NamedValue {
    uint32_t value;
    const char* name;
};

// clang-format off
#define NV(x) {x, #x}
// clang-format on

const NamedValue systemFields[] = {
    NV(SYS_TO),       NV(SYS_FROM),    NV(SYS_TYPE),      NV(SYS_STATUS),     NV(SYS_REPLYEXP), NV(SYS_REQID),
    NV(SYS_CMD),      NV(SYS_ERRNO),   NV(SYS_ERRSTR),    NV(SYS_USER),       NV(SYS_POLICY),   NV(SYS_CTRL),
    NV(SYS_CTRL_ARG), NV(SYS_USER_ID), NV(SYS_NOTIFYCMD), NV(SYS_ORIGINATOR), NV(SYS_RADDR6),
};

const NamedValue standardFields[] = {
    NV(STD_ID),        NV(STD_OBJS),     NV(STD_GETALLID),      NV(STD_GETALLNO), NV(STD_NEXTID),   NV(STD_UNDOID),
    NV(STD_DYNAMIC),   NV(STD_INACTIVE), NV(STD_DESCR),         NV(STD_DISABLED), NV(STD_FINISHED), NV(STD_FILTER),
    NV(STD_PRESET),    NV(STD_PAGENO),   NV(STD_PAGE),          NV(STD_NAME),     NV(STD_INTERVAL), NV(STD_VERSION),
    NV(STD_DEAD),      NV(STD_COUNT),    NV(STD_GETALL_COOKIE), NV(STD_QUERY),    NV(STD_QUERY_OP), NV(STD_MAXOBJS),
    NV(STD_OBJ_COUNT), NV(STD_CLASS),    NV(STD_SNMP_QUERY),
};

// valueName asks for a command name only from CMD_NOOP to CMD_RESET, so a new code outside that
// range also needs the range widened there.
const NamedValue commands[] = {
    NV(CMD_NOOP),      NV(CMD_GETPOLICIES), NV(CMD_GETOBJ),       NV(CMD_SETOBJ),   NV(CMD_GETALL),
    NV(CMD_ADDOBJ),    NV(CMD_REMOVEOBJ),   NV(CMD_MOVEOBJ),      NV(CMD_SETFORM),  NV(CMD_NOTIFY),
    NV(CMD_GET),       NV(CMD_SET),         NV(CMD_START),        NV(CMD_POLL),     NV(CMD_CANCEL),
    NV(CMD_SUBSCRIBE), NV(CMD_UNSUBSCRIBE), NV(CMD_DISCONNECTED), NV(CMD_GETCOUNT), NV(CMD_RESET),
};

const NamedValue errors[] = {
    NV(ERROR_OK),         NV(ERROR_UNKNOWN), NV(ERROR_BRKPATH),       NV(ERROR_NOTIMP),
    NV(ERROR_UNKNOWNID),  NV(ERROR_MISSING), NV(ERROR_FAILED),        NV(ERROR_EXISTS),
    NV(ERROR_NOTALLOWED), NV(ERROR_TOOBIG),  NV(ERROR_UNKNOWNNEXTID), NV(ERROR_BUSY),
    NV(ERROR_TIMEOUT),    NV(ERROR_TOOMUCH),
};

#undef NV

// N is deduced from the array, so an added entry needs no count or end mark. The returned name is
// a string literal and stays valid; a value without an entry, such as 0xff000c among the system
// fields, gives null.
template <size_t N> const char* lookup(const NamedValue (&table)[N], uint32_t value)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i].value == value)
            return table[i].name;
    return 0;
}

} // namespace

namespace nv {

const char* systemFieldName(uint32_t number) { return lookup(systemFields, number); }
const char* standardFieldName(uint32_t number) { return lookup(standardFields, number); }
const char* commandName(uint32_t value) { return lookup(commands, value); }
const char* errorName(uint32_t value) { return lookup(errors, value); }

} // namespace nv
