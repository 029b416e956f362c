#include "tests/peer/device_objects.h"

#include <time.h>

#include "foundation/message_fields.h"
#include "foundation/vector.h"

namespace peer {

void makeDeviceObjects(DeviceTables& tables)
{
    const uint64_t now = static_cast<uint64_t>(time(nullptr));
    const uint32_t day = 24 * 60 * 60;
    const uint32_t uptime = 3 * day + 1234;

    nv::message clock;
    clock.setU32(nv::FIELD_U32 | 1, static_cast<uint32_t>(now % day));
    clock.setU32(nv::FIELD_U32 | 2, static_cast<uint32_t>(now - now % day));
    clock.setU32(nv::FIELD_U32 | 3, 0);
    tables.make(Path{24, 0}, true).object = clock;

    nv::message identity;
    identity.setString(nv::FIELD_STRING | 1, string("peer"));
    identity.setString(nv::FIELD_STRING | 2, string("7.1"));
    tables.make(Path{24, 1}, true).object = identity;

    nv::message resource;
    resource.setU32(nv::FIELD_U32 | 1, uptime);
    resource.setU64(nv::FIELD_U64 | 2, static_cast<uint64_t>(uptime) * 100);
    resource.setU32(nv::FIELD_U32 | 3, 7);
    resource.setU32(nv::FIELD_U32 | 4, 200 * 1024 * 1024);
    resource.setString(nv::FIELD_STRING | 5, string("x86"));
    resource.setString(nv::FIELD_STRING | 6, string("x86"));
    resource.setU32(nv::FIELD_U32 | 7, 40);
    // Every read finds the device two seconds on, as the client polls it:
    // the uptime and jiffies count on, the loads climb and wrap, and the
    // free memory moves within the board's 256 MiB. Two notices stand.
    vector<string> notices;
    notices.add(string("Loads, uptime and free memory change with every read"));
    notices.add(string("This device is a test peer"));
    resource.setStringArray(nv::FIELD_STRING_ARRAY | RESOURCE_NOTICES, notices);
    Table& resources = tables.make(Path{24, 2}, true);
    resources.object = resource;
    resources.ticks = {
        Tick{nv::FIELD_U32 | 1, 2, 0},   Tick{nv::FIELD_U64 | 2, 200, 0},
        Tick{nv::FIELD_U32 | 3, 7, 100}, Tick{nv::FIELD_U32 | 4, 3 * 1024 * 1024, 256 * 1024 * 1024},
        Tick{nv::FIELD_U32 | 7, 3, 100},
    };
}

} // namespace peer
