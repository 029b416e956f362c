#pragma once
// "Tx Powers" between the object and the device: the object holds 16 powers
// indexed by rate, the message a u32 array of (rate index, power) pairs.
#include <stdint.h>

#include "plugins/common/vector.h"

PLUGIN_BEGIN

const uint32_t TX_POWER_RATES = 16;

// Sixteen zeros, then the power of every complete pair whose index is at
// most 15; other pairs and an odd last number are ignored.
void readTxPowerPairs(const unsigned int* values, uint32_t count, vector<unsigned int>& powers);

// The pairs (index, power) of every power that is not 0, in index order;
// at most the first 16 powers are read.
void writeTxPowerPairs(const vector<unsigned int>& powers, vector<unsigned int>& pairs);

PLUGIN_END
