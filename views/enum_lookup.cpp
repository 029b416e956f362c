/*
 * Both name lookups ask the enumeration afresh on each call, string2enum by a linear scan over its
 * values, and keep nothing in between.
 */
#include "views/enum_lookup.h"

bool string2enum(const string& text, IEnum* e, unsigned int* value)
{
    if (!e)
        return false;
    vector<unsigned int> values;
    e->values(values);
    string name;
    for (uint32_t i = 0; i < values.size(); ++i) {
        if (e->name(values[i], &name) && name == text) {
            *value = values[i];
            return true;
        }
    }
    return false;
}

string enum2string(unsigned int value, IEnum* e)
{
    string name;
    if (!e || !e->name(value, &name) || name.empty())
        return string("unknown");
    return name;
}

bool numPairLess(const NumberPair* a, const NumberPair* b)
{
    // Compared rather than subtracted, so 0 sorts before 0xFFFFFFFF without wrapping.
    if (a->first != b->first)
        return a->first < b->first;
    return a->second < b->second;
}
