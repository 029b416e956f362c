#pragma once
// The convertor of "Scan List": a vector of unsigned 32-bit numbers read
// as pairs (from, to) of frequencies in MHz, typed as comma-separated
// ranges. The pair whose first number is 0 is the card's own list,
// typed "default" and stored as (0, 7000).
#include "plugins/common/vector.h"
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

class ScanListConvertor : public IConvertor {
public:
    // "default" for a pair starting at 0, "a" for (a, a), "a-b" otherwise,
    // joined with ","; a lone last number is not a pair and is left out.
    string toString(void* value) override;
    // Every piece must be "default" or a decimal range; the first piece
    // that is neither refuses the whole text and leaves the value cleared.
    bool fromString(const string& text, void* value) override;
    // Parses into a scratch vector: the value is never touched.
    bool validate(const string& text) override;
    // False only for the one default pair.
    bool isSet(void* value) override;
    void resetToDefault(void* value) override;
    const char* name() override { return "scan list"; }
    // True when the first value's text sorts before the second's.
    bool compare(void* first, void* second) override;
};

PLUGIN_END
