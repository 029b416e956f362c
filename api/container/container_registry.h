#pragma once
// Where live containers are found by device path: one registry for object
// maps and one for object holders. Entries point to the container and to its
// own path array; nothing is counted, so a caller that keeps the answer takes
// its own reference. Of two equal paths the first registered answers until it
// leaves.
#include <stdint.h>

#include "foundation/vector.h"

class ObjectMap;
class ObjectHolder;

// A path is at most this many handler ids, then 0xFFFFFFFF.
static const uint32_t MAX_PATH_IDS = 6;
static const uint32_t PATH_END = 0xFFFFFFFFu;

// Copies at most six ids and the end into `into` (room for seven); answers
// the number of ids. Containers keep such a copy, so the caller's array may
// go before them.
uint32_t copyPath(uint32_t* into, uint32_t const* path);

// Equal id by id up to and including the terminator; a path that runs longer
// than the limit equals nothing.
bool samePath(uint32_t const* a, uint32_t const* b);

class ContainerRegistry {
public:
    ContainerRegistry() {}
    ~ContainerRegistry();

    void add(void* container, uint32_t const* path);
    void remove(void* container, uint32_t const* path);
    void* find(uint32_t const* path) const;

private:
    ContainerRegistry(ContainerRegistry const&) = delete;
    ContainerRegistry& operator=(ContainerRegistry const&) = delete;

    struct Entry {
        void* container;
        uint32_t const* path;
    };
    // The device's descriptors choose the first ids: buckets are kept by id
    // in ascending order, so a huge id costs one bucket, not a table up to it.
    struct Bucket {
        uint32_t firstId;
        vector<Entry>* entries;
    };
    uint32_t lowerBound(uint32_t firstId) const;

    vector<Bucket> buckets;
};

ObjectMap* getObjectMap(uint32_t const* path);
ObjectHolder* getObjectHolder(uint32_t const* path);
void registerObjectMap(ObjectMap* map, uint32_t const* path);
void unregisterObjectMap(ObjectMap* map, uint32_t const* path);
void registerObjectHolder(ObjectHolder* holder, uint32_t const* path);
void unregisterObjectHolder(ObjectHolder* holder, uint32_t const* path);
