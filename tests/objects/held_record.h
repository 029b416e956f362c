#pragma once
// A record as the maps hold it: counted, freed on the last release.
#include "gen/type/generic_object.h"

struct Held {
    explicit Held(GenericObject* o) : object(o) { object->addRef(); }
    ~Held() { object->release(); }
    GenericObject* object;
};
