#pragma once
// A column's stored layout is found again by a 16-bit hash of its name, so
// that columns added or removed later do not shift it onto other columns.
// The hash is never 0: 0 marks a width extension in the stored records.
#include <stdint.h>

#include "foundation/string.h"

uint16_t columnHash(const string& name);
