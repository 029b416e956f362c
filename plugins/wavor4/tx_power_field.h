#pragma once
// "Tx Powers" between the object and the device: the object keeps 16
// powers indexed by rate, the message a u32 array of (rate index, power)
// pairs under 0x8B0.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class TxPowerField : public IField {
public:
    // A message with the field gives 16 powers set from its complete pairs
    // whose index is below 16; one without it leaves the value alone.
    void read(const nv::message& from, void* value) override;
    // The pairs of every power that is not 0, in index order.
    void write(void* value, nv::message& to) override;
    bool holds(const nv::message& from) override;
};

PLUGIN_END
