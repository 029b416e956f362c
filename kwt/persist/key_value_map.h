#pragma once
// The records of the older address list: text keys to byte strings, written
// in the settings file form through a file writer.
#include "foundation/maps.h"
#include "foundation/string.h"

class FileWriter;

class KeyValueMap {
public:
    void set(const string& key, const string& value) { values.set(key, value); }
    const string* get(const string& key) const { return values.find(key); }
    // The value, or a copy of the default.
    string getString(const string& key, const string& fallback) const;
    // A one-byte value gives that byte's truth, anything else the default.
    bool getBool(const string& key, bool fallback) const;
    // Records in key order, then the zero terminator; a failed part is
    // reported on standard output and the next part written. Answers the
    // sum of len + 2 over the records plus 2.
    unsigned int write(FileWriter& writer) const;

private:
    StringMap values;
};
