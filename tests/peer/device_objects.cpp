#include "tests/peer/device_objects.h"

#include <time.h>

#include "foundation/message_fields.h"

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
    tables.make(Path{24, 2}, true).object = resource;
}

} // namespace peer
