#pragma once
// Walks the ids a map held when the walk began, skipping objects that have
// gone since (or no longer pass a filtered map's test): the map may change
// while the walker's owner visits its objects.
#include <stdint.h>

#include "api/container/object_map.h"
#include "foundation/base.h"
#include "foundation/vector.h"

class IdSnapshotIterator : public IObjectIterator {
public:
    // The maker fills ids.
    explicit IdSnapshotIterator(IGenericMap* map) : map(map), at(0) {}
    IObject* next() override
    {
        while (at < ids.size()) {
            IObject* object = map->findObject(ids[at++]);
            if (object)
                return object;
        }
        return nullptr;
    }
    uint32_t nextBlock(IObject** out, uint32_t room) override
    {
        uint32_t n = 0;
        const uint32_t end = ids.size();
        for (; n < room && at < end; ++at) {
            IObject* object = map->findObject(ids[at]);
            if (object)
                out[n++] = object;
        }
        return n;
    }

    vector<uint32_t> ids;

private:
    Reference<IGenericMap> map;
    uint32_t at;
};
