#pragma once
// The icons of a descriptor type: one icon number of the program's icon
// sheets per value of the type's "iconon" slot, loaded on first use. The
// sheets belong to the window layer: it installs the source that turns a
// number into an icon, and the icons it gives stay the sheets' (they live
// as long as the sheets do).
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/vector.h"

class IIcon;

typedef IIcon* (*TypeIconSource)(unsigned int iconIndex);
// Null (the default) gives no icons. Answers the previous source.
TypeIconSource setTypeIconSource(TypeIconSource source);

// A type's own, made and deleted with it (with its set's, while one is open).
class CIconList : public BlockObject {
public:
    CIconList();
    CIconList& add(uint32_t iconIndex, uint32_t value);
    // Room for that many more entries, with the list's set while one is open.
    void reserve(uint32_t more) { entries.reserveInOpenSet(entries.size() + more); }
    // The icon of the value, loaded the first time; null for a value the
    // list does not have, or when no source is installed.
    IIcon* lookup(uint32_t value);
    uint32_t size() const { return entries.size(); }
    // Made while a set was open: the list and its entries are the set's.
    bool ofOpenSet() const { return madeInSet; }

private:
    struct Entry {
        IIcon* icon;
        uint32_t iconIndex;
        uint32_t value;
    };
    vector<Entry> entries;
    bool madeInSet;
};
