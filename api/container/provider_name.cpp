#include "api/container/provider_name.h"

#include "api/container/container_registry.h"
#include "kwt/persist/settings_values.h"

string containerProviderName(const uint32_t* path, uint32_t marker)
{
    vector<unsigned int> ids;
    for (uint32_t i = 0; path && i < MAX_PATH_IDS && path[i] != PATH_END; ++i)
        ids.add(path[i]);
    ids.add(marker);
    return packArray16(ids);
}
