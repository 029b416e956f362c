#pragma once
// The table a lookup shows from: for every object of the other map its key
// text and its value text; a key shows the value of the first object that
// holds it. Events of the map change one object at a time, at a cost that
// grows with the logarithm of the map, not with the map: only when the
// first holder of a key that others share leaves (or the map's order
// changes while keys are shared) does the caller read the map again.
//
// A change that keeps the object's key (most of a storm: counters and
// states) finds the object's key record through a hash of its id and
// compares the key in place; a change of key finds the key's record through a hash of its
// text. No step searches an ordered tree, so the cost of a change does not
// grow with the map. Only the first holder keeps a value text, the one its
// key shows.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/u32_index.h"
#include "foundation/vector.h"

class LookupTable {
public:
    LookupTable() : shared(0), keyCount(0) {}
    void clear();
    // An object enters after those already in (a rebuild adds in map order).
    void add(uint32_t id, textref key, textref value);
    void add(uint32_t id, string&& key, string&& value);
    // An object's texts changed (one not in the table enters). False when
    // the table can no longer tell which object comes first for a key: the
    // caller rebuilds it. Views are copied where the table keeps a text
    // (views of the object's own texts need no text made per change); the
    // forms taking texts that are going away keep their blocks instead (the
    // texts are left unspecified).
    bool change(uint32_t id, textref key, textref value);
    bool change(uint32_t id, string&& key, string&& value);
    // False as for change.
    bool remove(uint32_t id);
    // Whether keys are held by more than one object: then an order change
    // of the map may change what they show.
    bool sharesKeys() const { return shared != 0; }
    // The shown value of a key, or null.
    const string* find(textref key) const;
    uint32_t objects() const { return slotOf.size(); }
    uint32_t keys() const { return keyCount; }

private:
    // One key's record: its text, the value it shows, the first holder's id,
    // how many objects hold it and the next record whose text has the same
    // hash. Free records are reused.
    struct Key {
        string key;
        string value;
        uint32_t first;
        uint32_t holders;
        uint32_t sameHash;
    };
    uint32_t findKey(textref key, uint32_t hash) const;
    // Text is string (the texts are taken) or textref (copied).
    template <class Text> bool changeTexts(uint32_t id, Text& key, Text& value);
    // The object holds the key from now on; answers its record.
    template <class Text> uint32_t join(uint32_t id, Text& key, Text& value);
    // The object no longer holds the key of the record; false as for change.
    bool leave(uint32_t id, uint32_t slot);

    U32Index slotOf; // object id -> its key's record
    U32Index keyOf;  // hash of a key's text -> the first of its records
    vector<Key> keyRecords;
    vector<uint32_t> freeRecords;
    uint32_t shared;   // objects beyond the first of their key
    uint32_t keyCount; // keys held
};
