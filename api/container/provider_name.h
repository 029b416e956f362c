#pragma once
// The provider name of a container: packArray16 of its path's ids followed by
// a marker for its kind (none for maps, 65535 holders, 65534 actions, 65533
// queries, 65532 command runners, 65531 setup managers).
#include <stdint.h>

#include "foundation/string.h"

enum : uint32_t {
    PROVIDER_HOLDER = 65535,
    PROVIDER_ACTION = 65534,
    PROVIDER_QUERY = 65533,
    PROVIDER_COMMAND = 65532,
    PROVIDER_SETUP = 65531,
};

string containerProviderName(const uint32_t* path, uint32_t marker);
// A map's provider name: its path's ids without a marker.
string mapProviderName(const uint32_t* path);
