#pragma once
// An object grid with its windows (one reference): framed and titled with
// the name unless it is empty.
#include "api/object/object.h"
#include "gen/form/object_grid.h"

class IObject;

ObjectGrid* createObjectGrid(IObject* object, const string& name, unsigned int columns);
