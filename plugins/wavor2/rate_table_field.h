#pragma once
// A field of 16 u32 values indexed by rate code (0 to 15), sent as one u32
// array of (index, value) pairs for the entries that are not 0.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

static const unsigned int RATE_TABLE_SIZE = 16;

// `table` is the offset of the 16 values in the object; `id` the field's
// id without its type bits.
IFieldPacker* createRateTableField(unsigned int table, unsigned int id);

WAVOR2_END
