#pragma once
// A field packer that also notes, in a presence byte after the value,
// whether the last unpacked message carried the field. Every operation goes
// to the inner packer; only unpack writes the byte.
#include <stdint.h>

#include "api/packer/ifield.h"

// presenceOffset: the byte's place relative to the value.
IField* presenceField(IField* inner, uint32_t presenceOffset);
