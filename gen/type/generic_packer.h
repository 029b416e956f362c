#pragma once
// The packer of a descriptor type: it moves records to and from messages
// through the field packers of the type's slots. Slots join it while the type
// realizes them; nothing can be added through the IPacker add operations.
#include <stdint.h>

#include "api/packer/ipacker.h"
#include "foundation/vector.h"

class Slot;

class GenericPacker : public IPacker {
public:
    // A derived type's packer starts from its parent's lists (not its pairs).
    explicit GenericPacker(uint32_t nestedId, const GenericPacker* parent = nullptr);

    void add(IField* field, unsigned int tag) override;
    void addUnpackOnly(IField* field, unsigned int tag) override;
    void unpack(const nv::message& msg, void* record) override;
    void pack(nv::message& msg, const void* record) override;
    bool setValue(unsigned int tag, void* record, const void* value) override;
    bool getValue(unsigned int tag, const void* record, void* value) override;
    bool hasUnpackField(unsigned int tag) override;
    bool hasPackField(unsigned int tag) override;

    // Registers a slot's field: read-only slots are never packed, read-only
    // optional ones are reset before every unpack. The slot's owner may veto.
    // A slot that has no field packer, no owner and does not override is a
    // descriptor error: refused, with false.
    bool addField(Slot* slot, bool readOnly, bool optional);
    // Room for that many more fields in the unpack and pack lists.
    void reserve(uint32_t more);
    void addPair(Slot* slot, Slot* fieldSlot);
    void addGenerate(Slot* slot);
    // A slot that is always sent, read-only or not (a table's type slot);
    // nothing when it is packed already.
    void addPackOnly(Slot* slot);

    uint32_t unpackCount() const { return unpackList.size(); }
    uint32_t packCount() const { return packList.size(); }

private:
    struct Pair {
        Slot* slot;
        Slot* fieldSlot;
    };
    // A field to unpack and where its value lies in the record, side by
    // side: an unpack then reads this one array instead of two places in
    // every slot, which counts when many forms of their own types take a
    // reply each (their slots would not stay cached). A plain field is read
    // from here without reaching its packer's object; its offset is then
    // the value's own, the slot's plus the member's.
    struct Place {
        IField* field;
        PlainUnpack plain;
    };
    static bool skipped(Slot* slot, void* record);
    Slot* find(const vector<Slot*>& list, unsigned int tag) const;
    // Made anew when a field joined or a slot bound another packer since.
    const vector<Place>& unpackPlaces();

    vector<Slot*> unpackList;
    vector<Place> places;
    uint32_t placesBindings; // Slot::bindings() when the places were made
    bool placesMade;
    vector<Slot*> packList;
    vector<Slot*> generateList;
    vector<Slot*> resetList;
    vector<Pair> pairList;
    uint32_t nestedId;
};
