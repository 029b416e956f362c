#pragma once
// The shared vocabulary of messages: system and standard field numbers, the
// values of SYS_TYPE and SYS_STATUS, command codes and error codes. Field
// numbers carry no type code; form a key with a typed id or by or-ing the type.
#include <stdint.h>

// Two error names are also Windows error macros; the message meaning wins in
// every unit that sees messages, whichever header comes first.
#ifdef _WIN32
#include <winerror.h>
#endif
#undef ERROR_BUSY
#undef ERROR_TIMEOUT

enum SystemField : uint32_t {
    SYS_TO = 0xff0001,
    SYS_FROM = 0xff0002,
    SYS_TYPE = 0xff0003,
    SYS_STATUS = 0xff0004,
    SYS_REPLYEXP = 0xff0005,
    SYS_REQID = 0xff0006,
    SYS_CMD = 0xff0007,
    SYS_ERRNO = 0xff0008,
    SYS_ERRSTR = 0xff0009,
    SYS_USER = 0xff000a,
    SYS_POLICY = 0xff000b,
    SYS_CTRL = 0xff000d,
    SYS_CTRL_ARG = 0xff000f,
    SYS_USER_ID = 0xff0010,
    SYS_NOTIFYCMD = 0xff0011,
    SYS_ORIGINATOR = 0xff0012,
    SYS_RADDR6 = 0xff0013,
};

enum StandardField : uint32_t {
    STD_ID = 0xfe0001,
    STD_OBJS = 0xfe0002,
    STD_GETALLID = 0xfe0003,
    STD_GETALLNO = 0xfe0004,
    STD_NEXTID = 0xfe0005,
    STD_UNDOID = 0xfe0006,
    STD_DYNAMIC = 0xfe0007,
    STD_INACTIVE = 0xfe0008,
    STD_DESCR = 0xfe0009,
    STD_DISABLED = 0xfe000a,
    STD_FINISHED = 0xfe000b,
    STD_FILTER = 0xfe000c,
    STD_PRESET = 0xfe000d,
    STD_PAGENO = 0xfe000e,
    STD_PAGE = 0xfe000f,
    STD_NAME = 0xfe0010,
    STD_INTERVAL = 0xfe0011,
    STD_VERSION = 0xfe0012,
    STD_DEAD = 0xfe0013,
    STD_COUNT = 0xfe0014,
    STD_GETALL_COOKIE = 0xfe0015,
    STD_QUERY = 0xfe0016,
    STD_QUERY_OP = 0xfe0017,
    STD_MAXOBJS = 0xfe0018,
    STD_OBJ_COUNT = 0xfe0019,
    STD_CLASS = 0xfe001a,
    STD_SNMP_QUERY = 0xfe001b,
};

enum MessageType : uint32_t {
    TYPE_REQUEST = 1,
    TYPE_REPLY = 2,
};

enum MessageStatus : uint32_t {
    STATUS_OK = 1,
    STATUS_ERROR = 2,
};

enum Command : uint32_t {
    CMD_NOOP = 0xfe0000,
    CMD_GETPOLICIES = 0xfe0001,
    CMD_GETOBJ = 0xfe0002,
    CMD_SETOBJ = 0xfe0003,
    CMD_GETALL = 0xfe0004,
    CMD_ADDOBJ = 0xfe0005,
    CMD_REMOVEOBJ = 0xfe0006,
    CMD_MOVEOBJ = 0xfe0007,
    CMD_SETFORM = 0xfe0008,
    CMD_NOTIFY = 0xfe000b,
    CMD_GET = 0xfe000d,
    CMD_SET = 0xfe000e,
    CMD_START = 0xfe000f,
    CMD_POLL = 0xfe0010,
    CMD_CANCEL = 0xfe0011,
    CMD_SUBSCRIBE = 0xfe0012,
    CMD_UNSUBSCRIBE = 0xfe0013,
    CMD_DISCONNECTED = 0xfe0014,
    CMD_GETCOUNT = 0xfe0015,
    CMD_RESET = 0xfe0016,
};

enum ErrorCode : uint32_t {
    ERROR_OK = 0,
    ERROR_UNKNOWN = 0xfe0001,
    ERROR_BRKPATH = 0xfe0002,
    ERROR_NOTIMP = 0xfe0003,
    ERROR_UNKNOWNID = 0xfe0004,
    ERROR_MISSING = 0xfe0005,
    ERROR_FAILED = 0xfe0006,
    ERROR_EXISTS = 0xfe0007,
    ERROR_NOTALLOWED = 0xfe0009,
    ERROR_TOOBIG = 0xfe000a,
    ERROR_UNKNOWNNEXTID = 0xfe000b,
    ERROR_BUSY = 0xfe000c,
    ERROR_TIMEOUT = 0xfe000d,
    ERROR_TOOMUCH = 0xfe000e,
};

namespace nv {

// Type codes of keys (bits 27-31); array types are the scalar codes with bit 31.
enum FieldTypeCode : uint32_t {
    FIELD_BOOL = 0x00000000,
    FIELD_U32 = 0x08000000,
    FIELD_U64 = 0x10000000,
    FIELD_ADDR6 = 0x18000000,
    FIELD_STRING = 0x20000000,
    FIELD_MESSAGE = 0x28000000,
    FIELD_RAW = 0x30000000,
    FIELD_ARRAY = 0x80000000,
    FIELD_BOOL_ARRAY = 0x80000000,
    FIELD_U32_ARRAY = 0x88000000,
    FIELD_U64_ARRAY = 0x90000000,
    FIELD_ADDR6_ARRAY = 0x98000000,
    FIELD_STRING_ARRAY = 0xA0000000,
    FIELD_MESSAGE_ARRAY = 0xA8000000,
    FIELD_RAW_ARRAY = 0xB0000000,
    FIELD_TYPE_MASK = 0xF8000000,
    FIELD_SHORT_FORM = 0x01000000,
};

// Names for the dump; null when the number or value has none.
const char* systemFieldName(uint32_t number);
const char* standardFieldName(uint32_t number);
const char* commandName(uint32_t value);
const char* errorName(uint32_t value);

} // namespace nv
