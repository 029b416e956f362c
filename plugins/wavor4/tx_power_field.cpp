/*
 * Moves the object's power table in and out of a device message, leaving the pair layout to the
 * functions of tx_power_pairs.
 */
#include "plugins/wavor4/tx_power_field.h"

#include "plugins/wavor4/tx_power_pairs.h"

PLUGIN_BEGIN

namespace {
const uint32_t TX_POWERS_KEY = nv::TYPE_U32_ARRAY | 0x8B0;
} // namespace

void TxPowerField::read(const nv::message& from, void* value)
{
    if (!from.hasArray(TX_POWERS_KEY))
        return;
    vector<uint32_t> pairs = from.getU32Array(TX_POWERS_KEY);
    readTxPowerPairs(pairs.data(), pairs.size(), *static_cast<vector<unsigned int>*>(value));
}

void TxPowerField::write(void* value, nv::message& to)
{
    vector<unsigned int> pairs;
    writeTxPowerPairs(*static_cast<const vector<unsigned int>*>(value), pairs);
    // The array is set even when every power is 0 and there are no pairs.
    to.setU32Array(TX_POWERS_KEY, pairs);
}

bool TxPowerField::holds(const nv::message& from) { return from.hasArray(TX_POWERS_KEY); }

PLUGIN_END
