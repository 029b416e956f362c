// The older stand-in's fixed enumerations over a plug-in's value and name
// lists.
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_base.h"

// Provides two enumerations: one over a fixed array of value and name pairs, and one that puts a
// single value of its own in front of another enumeration. DefaultEnum answers for its own value
// first and passes other lookups, and its listeners, to the list it holds a reference on. In both,
// getDescription returns the name, or an empty text for an unknown value.
WAVOR2_BEGIN

namespace {

class FixedEnum : public Counted<IEnum> {
public:
    explicit FixedEnum(const MapEntry* entries) : entries(entries) {}
    void getValues(vector<unsigned int>& values) override
    {
        values.clear();
        // The array ends at the first entry with a null name, and a null array counts as empty.
        // The entries are not copied, so they must outlive the enumeration.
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
    // The entries never change through this object, so there is nothing to tell a listener and
    // none is kept.
    void addListener(IEnumListener*) override {}
    void removeListener(IEnumListener*) override {}

private:
    const MapEntry* entries;
};

// The list's values after one of its own. Listeners are the list's: a
// change of the list is a change of this enumeration.
class DefaultEnum : public Counted<IEnum> {
public:
    DefaultEnum(IEnum* list, unsigned int value, const char* name) : list(list), value(value), name(name ? name : "")
    {
        if (list)
            list->acquire();
    }
    ~DefaultEnum() override
    {
        if (list)
            list->release();
    }
    void getValues(vector<unsigned int>& values) override
    {
        // Collected apart because getValues may clear the vector it is given, as FixedEnum's does.
        // An own value of 0 before a list of 5 and 7 gives 0, 5, 7; a value the list also has
        // appears twice.
        vector<unsigned int> listed;
        if (list)
            list->getValues(listed);
        values.clear();
        values.push_back(value);
        for (unsigned int i = 0; i < listed.size(); ++i)
            values.push_back(listed[i]);
    }
    bool getName(unsigned int v, string& text) override
    {
        // The own value is tested first, so its name hides one the list may have for the same
        // value.
        if (v == value) {
            text = name;
            return true;
        }
        return list && list->getName(v, text);
    }
    string getDescription(unsigned int v) override
    {
        string text;
        getName(v, text);
        return text;
    }
    void addListener(IEnumListener* listener) override
    {
        if (list)
            list->addListener(listener);
    }
    void removeListener(IEnumListener* listener) override
    {
        if (list)
            list->removeListener(listener);
    }

private:
    IEnum* list;
    unsigned int value;
    string name;
};

} // namespace

IEnum* createEnum(const MapEntry* entries) { return new FixedEnum(entries); }

IEnum* createDefaultEnum(IEnum* list, unsigned int value, const char* name)
{
    return new DefaultEnum(list, value, name);
}

WAVOR2_END
