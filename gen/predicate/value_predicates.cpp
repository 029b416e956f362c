/*
 * Tests the value behind an untyped address against what the predicate was built with. The address
 * must point to the type the kind expects, since the casts and copies here check nothing; null
 * answers false before any read.
 */
#include "gen/predicate/value_predicates.h"

#include <string.h>

namespace {

uint32_t u32At(const void* value)
{
    uint32_t n;
    memcpy(&n, value, sizeof n);
    return n;
}

} // namespace

bool BoolPredicate::test(const void* value)
{
    return value && *static_cast<const unsigned char*>(value) == (flag ? 1 : 0);
}

bool NumberPredicate::test(const void* value)
{
    if (!value)
        return false;
    uint64_t n = u32At(value);
    for (uint32_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == n)
            return true;
    return false;
}

bool NumberArrayAnyPredicate::test(const void* value)
{
    if (!value)
        return false;
    const vector<unsigned int>& list = *static_cast<const vector<unsigned int>*>(value);
    for (uint32_t i = 0; i < list.size(); ++i)
        if (list[i] == number)
            return true;
    return false;
}

// The masked value must equal bits as a whole: with mask 6 and bits 4, value 5 gives 4 and holds,
// while bits 1 lies outside that mask and never holds.
bool BitmapPredicate::test(const void* value) { return value && (u32At(value) & mask) == bits; }

bool StringPredicate::test(const void* value)
{
    if (!value)
        return false;
    const string& s = *static_cast<const string*>(value);
    return s.length() == text.length() && memcmp(s.data(), text.data(), text.length()) == 0;
}
