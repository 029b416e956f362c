#pragma once
// The read-only tables of per-rate numbers: the card's transmit powers
// (groups of four: rate, tx power, real tx power, total tx power) and a
// station's signal strengths (groups of three: strength, rate, a number
// not shown). Each view fills a container of its row type from the value
// when the host asks it to refresh; a group the value does not complete
// is left out.
#include "plugins/common/counted_base.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class TxPowerTable : public IView {
public:
    TxPowerTable(const char* caption, const vector<unsigned int>* value);
    // All rows anew, keyed by the index of each group's first number.
    void refresh() override;
    IObjectMap* rows() { return container.get(); }

private:
    const char* caption;
    const vector<unsigned int>* value;
    ref<IObjectMap> container;
};

class SignalStrengthTable : public IView {
public:
    SignalStrengthTable(const char* caption, const vector<unsigned int>* value);
    // Cleared, then one row per group under the index of its first number.
    void refresh() override;
    IObjectMap* rows() { return container.get(); }

private:
    const char* caption;
    const vector<unsigned int>* value;
    ref<IObjectMap> container;
};

PLUGIN_END
