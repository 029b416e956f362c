#pragma once
// Names that the record dump prints: the device handlers that a route's
// first element points to, field names, and the names of the values of
// SYS_TYPE, SYS_STATUS, SYS_CMD and SYS_ERRNO. The older build's table of
// handler names stops at 85, and every name comes back as a text of its own.
#include <stdint.h>

#include "plugins/wavor2/support/string.h"

WAVOR2_BEGIN

namespace nv {

static const uint32_t HANDLER_NAME_COUNT = 86;

// The name of device handler n (0 to 85), "" for the unnamed ones and
// null past the table.
const char* handlerName(uint32_t n);
string fieldName(uint32_t key);
// A named value, or the number form "%d 0x%x " (signed, hexadecimal, one
// blank).
string valueName(uint32_t key, uint32_t value);

} // namespace nv

WAVOR2_END
