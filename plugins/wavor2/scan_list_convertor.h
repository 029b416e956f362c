#pragma once
// The convertor of a card's "Scan List": a vector of u32 read as pairs
// (from, to) of frequencies in MHz, typed as comma-separated ranges. The
// pair whose first number is 0 is the card's own list, typed "default" and
// stored as (0, 7000).
#include "plugins/host_older/older_convertors.h"

WAVOR2_BEGIN

class ScanListConvertor : public CountedConvertor {
public:
    // `pairs` is a vector<unsigned int> member of the object.
    explicit ScanListConvertor(const member& pairs) : CountedConvertor(pairs) {}
    // "default" for a pair starting at 0, "a" for (a, a), "a-b" otherwise,
    // joined with ","; a lone last number is not a pair and is left out.
    string format(const void* object) override;
    // Every piece must be "default" or a decimal range "a" or "a-b"; the
    // first piece that is neither refuses the whole text and leaves the
    // value empty.
    bool parse(const string& text, void* object) override;
    // Parses into a scratch vector.
    bool validate(const string& text) override;
    // False only for the one default pair.
    bool isSet(const void* object) override;
    // The one pair (0, 7000).
    void reset(void* object) override;
    const char* name() override { return "scan list"; }
    // The two values' texts in order.
    bool compare(const void* first, const void* second) override;
};

WAVOR2_END
