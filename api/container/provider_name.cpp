#include "api/container/provider_name.h"

#include "api/container/container_registry.h"

namespace {

// Each id's low 16 bits, low byte first, as packArray16 writes them, made in
// one block of the name's length: a container is made per type at the
// services' start, and a list of the ids and a growing text cost blocks each.
string pathName(const uint32_t* path, const uint32_t* marker)
{
    uint32_t n = 0;
    while (path && n < MAX_PATH_IDS && path[n] != PATH_END)
        ++n;
    const uint32_t ids = n + (marker ? 1 : 0);
    string name;
    if (ids == 0)
        return name;
    char bytes[2 * (MAX_PATH_IDS + 1)];
    for (uint32_t i = 0; i < ids; ++i) {
        const uint32_t id = i < n ? path[i] : *marker;
        bytes[2 * i] = static_cast<char>(id & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((id >> 8) & 0xFF);
    }
    name.reserve(2 * ids);
    name.append(bytes, 2 * ids);
    return name;
}

} // namespace

string containerProviderName(const uint32_t* path, uint32_t marker) { return pathName(path, &marker); }

string mapProviderName(const uint32_t* path) { return pathName(path, nullptr); }
