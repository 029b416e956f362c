/*
 * Serves a band list as an enumeration: the constructor copies the entries once, and both the
 * value list and the name lookup read that copy in its order.
 */
#include "plugins/wavor2/band_enum.h"

WAVOR2_BEGIN

namespace {

class BandEnum : public Counted<IEnum> {
public:
    explicit BandEnum(const vector<BandEntry>& bands)
    {
        // Stops at the nameless end entry or at the vector's end, so a list without an end entry
        // is read whole.
        for (unsigned int i = 0; i < bands.size() && bands[i].name; ++i)
            entries.push_back(bands[i]);
    }
    void getValues(vector<unsigned int>& values) override
    {
        values.clear();
        for (unsigned int i = 0; i < entries.size(); ++i)
            values.push_back(entries[i].value);
    }
    bool getName(unsigned int value, string& name) override
    {
        for (unsigned int i = 0; i < entries.size(); ++i)
            if (entries[i].value == value) {
                name = entries[i].name;
                return true;
            }
        // An unknown value leaves `name` as it was.
        return false;
    }
    string getDescription(unsigned int) override { return string(); }
    // The list never changes while the window shows it.
    void addListener(IEnumListener*) override {}
    void removeListener(IEnumListener*) override {}

private:
    vector<BandEntry> entries; // names are the band table's texts
};

} // namespace

IEnum* createBandEnum(const vector<BandEntry>& bands) { return new BandEnum(bands); }

WAVOR2_END
