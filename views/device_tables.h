#pragma once
// Enumerations of device tables: the objects of the object map registered
// under a handler path, all of them or those a predicate passes. The object
// layer sits above the enumerations and installs the lookup when its first
// map registers; without it (or without a map under the path) the list is
// empty. A list answers from the map registered when it is used, not from
// the one of its first use: maps come and go with sessions. Its listeners
// hear the map's changes and, from a convertor timer after maps came or
// went, a reset (kind 4) when it answers from another map or none.
#include "views/cenum.h"

class Predicate;

// The list answered borrows the predicate: the caller keeps it as long as
// the list lives.
typedef IEnum* (*DeviceTableLookup)(const unsigned int* path, Predicate* predicate);

DeviceTableLookup setDeviceTableLookup(DeviceTableLookup lookup);
// A map came or went: lists ask the lookup again on their next use, and
// those with listeners soon after. The object layer calls it when a map
// registers or unregisters.
void deviceTablesChanged();
// Whether a table is found under the path now (a map is registered there).
bool hasDeviceTable(const unsigned int* path);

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
