#pragma once
// The records of the older address list: text keys to byte strings, written
// in the settings file form through a file writer.
#include "foundation/maps.h"
#include "foundation/string.h"

class FileWriter;

class KeyValueMap {
public:
    void set(string const& key, string const& value) { values.set(key, value); }
    string const* get(string const& key) const { return values.find(key); }
    // The value, or a copy of the default.
    string getString(string const& key, string const& fallback) const;
    // A one-byte value gives that byte's truth, anything else the default.
    bool getBool(string const& key, bool fallback) const;
    // Records in key order, then the zero terminator; a failed part is
    // reported on standard output and the next part written. Answers the
    // sum of len + 2 over the records plus 2.
    unsigned int write(FileWriter& writer) const;

private:
    StringMap values;
};
