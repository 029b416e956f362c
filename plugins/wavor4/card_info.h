#pragma once
// Reading the card's "info" status: the object that holds it, and its
// values by slot name. A value is read only when the slot's field is of the
// kind asked for (a u32, a u32 array, a text array); anything else reads as
// absent, so a status the device filled differently never misreads.
#include <stdint.h>

#include "plugins/common/string.h"
#include "plugins/common/vector.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

// The "info" status object of a card object, or null.
IObject* cardInfoOf(IObject* card);

// The value of the named slot of the object; 0, or null, when the object
// has no such slot of that kind.
uint32_t readU32(IObject* object, const char* slot);
const vector<unsigned int>* readNumbers(IObject* object, const char* slot);
const vector<string>* readTexts(IObject* object, const char* slot);

PLUGIN_END
