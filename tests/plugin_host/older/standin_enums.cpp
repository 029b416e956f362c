// The older stand-in's fixed enumerations over a plug-in's value and name
// lists.
#include "plugins/host_older/older_enums.h"
#include "tests/plugin_host/older/standin_counted.h"

WAVOR2_BEGIN

namespace {

class FixedEnum : public Counted<IEnum> {
public:
    explicit FixedEnum(const MapEntry* entries) : entries(entries) {}
    void getValues(vector<unsigned int>& values) override
    {
        values.clear();
        for (const MapEntry* e = entries; e && e->name; ++e)
            values.push_back(e->value);
    }
    // The first entry of the value names it.
    bool getName(unsigned int value, string& name) override
    {
        for (const MapEntry* e = entries; e && e->name; ++e)
            if (e->value == value) {
                name = e->name;
                return true;
            }
        return false;
    }
    string getDescription(unsigned int value) override
    {
        string name;
        getName(value, name);
        return name;
    }
    void addListener(IEnumListener*) override {}
    void removeListener(IEnumListener*) override {}

private:
    const MapEntry* entries;
};

} // namespace

IEnum* createEnum(const MapEntry* entries) { return new FixedEnum(entries); }

WAVOR2_END
