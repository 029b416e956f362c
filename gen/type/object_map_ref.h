#pragma once
// A reference to the object map of a two-id device path, looked up in the
// container registry on every use (a map comes and goes with its window)
// and kept as the last answer.
#include <stdint.h>

class ObjectMap;

class ObjectMapRef {
public:
    ObjectMapRef(unsigned int id0, unsigned int id1);
    // The map registered under the path now, or null.
    ObjectMap* getObjectMap();
    const uint32_t* path() const { return ids; }

private:
    uint32_t ids[3];
    ObjectMap* map;
};
