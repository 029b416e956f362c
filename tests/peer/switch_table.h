#pragma once
// The switches that "set KEY VALUE" turns, kept as tables: each key takes a
// whole number within bounds, or one of a list of words (its index), and
// sets its field through a small function.
#include <stddef.h>

#include <string>

namespace peer {

// A whole decimal number within [low, high], nothing else on the text.
bool readNumber(const std::string& text, long low, long high, long& out);

template <class T> struct Switch {
    const char* key;
    long low, high;           // the bounds of a number...
    const char* const* words; // ...or, when given, the words (null-ended), read as their index
    void (*apply)(T& target, long value);
};

// Sets the key's switch of the table; false for a key the table does not
// have or a value the key does not take.
template <class T, size_t N>
bool setSwitch(const Switch<T> (&table)[N], T& target, const std::string& key, const std::string& value)
{
    for (const Switch<T>& s : table) {
        if (key != s.key)
            continue;
        long v = -1;
        if (s.words) {
            for (long i = 0; s.words[i]; ++i)
                if (value == s.words[i])
                    v = i;
            if (v < 0)
                return false;
        } else if (!readNumber(value, s.low, s.high, v)) {
            return false;
        }
        s.apply(target, v);
        return true;
    }
    return false;
}

} // namespace peer
