/*
 * Converts between a table indexed by rate and a shorter list of pairs, in which a missing pair
 * stands for power 0.
 */
#include "plugins/wavor4/tx_power_pairs.h"

PLUGIN_BEGIN

void readTxPowerPairs(const unsigned int* values, uint32_t count, vector<unsigned int>& powers)
{
    powers.clear();
    powers.resize(TX_POWER_RATES, 0);
    // The last pair for an index wins: 3, 17, 3, 20, 5 leaves 20 at index 3 and drops the 5.
    for (uint32_t i = 0; values && i + 1 < count; i += 2)
        if (values[i] < TX_POWER_RATES)
            powers[values[i]] = values[i + 1];
}

void writeTxPowerPairs(const vector<unsigned int>& powers, vector<unsigned int>& pairs)
{
    pairs.clear();
    for (uint32_t i = 0; i < powers.size() && i < TX_POWER_RATES; ++i) {
        if (!powers[i])
            continue;
        pairs.push_back(i);
        pairs.push_back(powers[i]);
    }
}

PLUGIN_END
