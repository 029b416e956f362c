#pragma once
// "numbertable": a list of u32 words that is the raw image of a sequence of
// records of a small embedded table type (its columns are the nodes under
// "c"). The words travel as one u32 array; each row is made by copying the
// next record's worth of bytes into a new object of the embedded type.
// Since those bytes come from the device, the embedded type may hold only
// plain numbers: no text, list or pointer is ever made from them. Its view
// is a framed table of those rows, read-only.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/multi_slots.h"

class CMap;
class GenericObject;
class ObjectMap;

class SNumberTable : public AMultiOf<vector<uint32_t>> {
public:
    SNumberTable();
    ~SNumberTable() override;
    // A plain list whose embedded type goes whole with it
    // (CType::noteGoesWhole): rows, a row map or a view made after the load
    // mark the slot to be visited, as its type reads only its own slots'
    // marks.
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);
    void release() override;
    // A framed table of the rows, titled with the skin's label or the
    // slot's name; never edited. None when the skin hides the slot.
    IView* createView(Skin* skin, void* record, bool) override;
    using Slot::createView;

    // The rows of a record's list, each a new object of the embedded type
    // (counted, one reference each for the caller): the last row takes the
    // bytes that are left, the rest of it stays as made; no rows when the
    // embedded type holds no values or was refused.
    void rows(void* record, vector<GenericObject*>& out, vector<uint32_t>* ends = nullptr);
    // The map empties, then holds the rows of the record, each under the
    // byte position where it ends.
    void fillRows(void* record, ObjectMap* map);
    // A map without a device path for the rows (one reference for the
    // caller); null when the embedded type was refused.
    ObjectMap* createRowMap();

    CMap* embedded; // owned

protected:
    void reserveList(SlotMaster* master) override;

private:
    bool usable;
};
