#pragma once
// The table a lookup shows from: for every object of the other map its key
// text and its value text; a key shows the value of the first object that
// holds it. Events of the map change one object at a time, at a cost that
// grows with the logarithm of the map, not with the map: only when the
// first holder of a key that others share leaves (or the map's order
// changes while keys are shared) does the caller read the map again.
//
// A change that keeps the object's key (most of a storm: counters and
// states) finds the object by id and reaches its key's record through the
// object, without a search by text.
#include <stdint.h>

#include "foundation/maps.h"
#include "foundation/string.h"
#include "foundation/vector.h"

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
    const string* find(const string& key) const;
    uint32_t objects() const { return entries.size(); }
    uint32_t keys() const { return slotOf.size(); }

private:
    // One key's record: the value it shows, the first holder's id and how
    // many objects hold it; free records are reused.
    struct Key {
        string value;
        uint32_t first;
        uint32_t holders;
    };
    struct Entry : IBase {
        string key;
        string value;
        uint32_t slot; // its key's record
    };
    void join(uint32_t id, Entry* entry);
    bool leave(uint32_t id, Entry* entry);

    U32RefMap<Entry> entries; // by object id
    StringU32Map slotOf;      // key -> its record in keyRecords
    vector<Key> keyRecords;
    vector<uint32_t> freeRecords;
    uint32_t shared; // objects beyond the first of their key
};
