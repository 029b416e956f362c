#pragma once
// Names that the record dump prints: the device handlers that a route's
// first element points to, field names, and the names of the values of
// SYS_TYPE, SYS_STATUS, SYS_CMD and SYS_ERRNO. Composed texts live in static
// buffers of 80 bytes until the next call.
#include <stdint.h>

#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

namespace nv {

static const uint32_t HANDLER_NAME_COUNT = 107;

// The name of device handler n (0 to 106), "" for the unnamed ones and
// null past the table.
const char* handlerName(uint32_t n);
const char* fieldName(uint32_t key);
const char* valueName(uint32_t key, uint32_t value);

} // namespace nv

PLUGIN_END
