#pragma once
// The table a lookup shows from: for every object of the other map its key
// text and its value text; a key shows the value of the first object that
// holds it. Events of the map change one object at a time, at a cost that
// grows with the logarithm of the map, not with the map: only when the
// first holder of a key that others share leaves (or the map's order
// changes while keys are shared) does the caller read the map again.
#include <stdint.h>

#include "foundation/maps.h"
#include "foundation/string.h"

class LookupTable {
public:
    LookupTable() : shared(0) {}
    void clear();
    // An object enters after those already in (a rebuild adds in map order).
    void add(uint32_t id, const string& key, const string& value);
    // An object's texts changed (one not in the table enters). False when
    // the table can no longer tell which object comes first for a key: the
    // caller rebuilds it.
    bool change(uint32_t id, const string& key, const string& value);
    // False as for change.
    bool remove(uint32_t id);
    // Whether keys are held by more than one object: then an order change
    // of the map may change what they show.
    bool sharesKeys() const { return shared != 0; }
    // The shown value of a key, or null.
    const string* find(const string& key) const { return shown.find(key); }
    uint32_t objects() const { return entries.size(); }
    uint32_t keys() const { return shown.size(); }

private:
    struct Entry : IBase {
        string key;
        string value;
    };
    void join(uint32_t id, const string& key, const string& value);
    bool leave(uint32_t id, const string& key);

    U32RefMap<Entry> entries; // by object id
    StringMap shown;          // key -> the first holder's value
    StringU32Map first;       // key -> the first holder's id
    StringU32Map holders;     // key -> how many objects hold it
    uint32_t shared;          // objects beyond the first of their key
};
