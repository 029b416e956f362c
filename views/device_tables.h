#pragma once
// Enumerations of device tables: the objects of the object map registered
// under a handler path, all of them or those a predicate passes. The object
// layer sits above the enumerations and installs the lookup when its first
// map registers; without it (or without a map under the path) there is no
// list.
#include "views/cenum.h"

class Predicate;

typedef IEnum* (*DeviceTableLookup)(const unsigned int* path, Predicate* predicate);

DeviceTableLookup setDeviceTableLookup(DeviceTableLookup lookup);

// The object with the id in the map under the path, or null.
typedef IObject* (*MapObjectLookup)(const unsigned int* path, unsigned int id);
MapObjectLookup setMapObjectLookup(MapObjectLookup lookup);
IObject* findMapObject(const unsigned int* path, unsigned int id);

struct mapfilter {
    const unsigned int* path; // copied, at most four ids
    Predicate* predicate;     // passes to the descriptor
};

// At most four ids of the path are kept, then the terminator.
CEnum* cenum(const unsigned int* path);
CEnum* cenum(const mapfilter& f);

// The list of the object that the form's master field names by id: the
// values' list made for that object. It follows the master field.
struct remapenum {
    CEnum* values;            // passes to the descriptor
    char* master;             // field name (new[]): passes
    const unsigned int* path; // copied, at most four ids
};
CEnum* cenum(const remapenum& r);
