#pragma once
// The packer of a descriptor type: it moves records to and from messages
// through the field packers of the type's slots. Slots join it while the type
// realizes them; nothing can be added through the IPacker add operations.
#include <stdint.h>

#include "api/packer/ipacker.h"
#include "foundation/block_object.h"
#include "foundation/vector.h"
#include "gen/type/marked_slot_list.h"

class Slot;

class GenericPacker : public IPacker, public BlockObject {
public:
    // A derived type's packer starts from its parent's lists (not its pairs).
    explicit GenericPacker(uint32_t nestedId, const GenericPacker* parent = nullptr);
    ~GenericPacker() override;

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
    // The lists filled, each moved into one cut of its own size in the
    // descriptor blocks, or of the open set for a packer that goes with
    // it (foundation/vector.h); more fields may follow.
    void settle(bool inOpenSet);
    // Made while a set was open, its lists that set's (settled there), and
    // no places made: nothing of it need be freed when the set drops it.
    bool holdsOnlySetObjects() const { return madeInSet && !places; }
    // Whether any packer made its places (and so may hold a heap block
    // that a drop would lose).
    static bool anyPlaces() { return withPlaces != 0; }
    void addPair(Slot* slot, Slot* fieldSlot);
    void addGenerate(Slot* slot);
    // A slot that is always sent, read-only or not (a table's type slot);
    // nothing when it is packed already.
    void addPackOnly(Slot* slot);

    uint32_t unpackCount() const { return fields.count(0, SENT_ONLY); }
    uint32_t packCount() const { return fields.count(SENT, SENT); }

private:
    GenericPacker(const GenericPacker&) = delete;
    GenericPacker& operator=(const GenericPacker&) = delete;
    // The marks of `fields`: the field is sent (read-only ones are only
    // read), and it is only sent.
    static constexpr uintptr_t SENT = MarkedSlotList::FIRST_MARK;
    static constexpr uintptr_t SENT_ONLY = MarkedSlotList::SECOND_MARK;
    struct Pair {
        Slot* slot;
        Slot* fieldSlot;
    };
    static bool skipped(Slot* slot, void* record);
    Slot* find(unsigned int tag, uintptr_t marks, uintptr_t mask) const;
    // Made anew when a field joined or a slot bound another packer since.
    void makePlaces();

    // What an unpack reads first, side by side: many forms of their own
    // types take a reply each, and neither their slots nor their field
    // packers would stay cached. plain[i] says how to read the i-th field
    // read: a plain one from there alone (its offset the value's own, the
    // slot's plus the member's), any other through fields[i] at the slot's
    // offset. Made at the first unpack: a set's build unpacks nothing, and
    // its thousand packers are that much shorter. A heap block, never an
    // object of a set, like the lists in it: a packer handed out keeps it.
    struct Places {
        Places();
        vector<PlainUnpack> plain;
        vector<IField*> fields;
        uint32_t bindings; // Slot::bindings() when made
    };

    // The lists few packers use (of a set's 1,363 packers 244 reset read-
    // only optional values before an unpack, 208 generate values after
    // it, 122 send pairs; 383 any of them), made at the first entry: a cut
    // of the open set for a packer made in it (which is never kept past
    // its set), else of the descriptor blocks, beside the lists it settles
    // there.
    struct Extras {
        vector<Slot*> resetList;
        vector<Slot*> generateList;
        vector<Pair> pairList;
    };
    Extras& extrasMade();

    Places* places; // owned; null until the first unpack
    Extras* extras; // owned; null until a list of it is added to

    // The slots whose fields are read and sent, in the order of both, one
    // list for both ways: most fields go both ways, and a set's types held
    // a second list of the same slots for sending.
    MarkedSlotList fields;
    uint32_t nestedId;
    bool placesMade;
    bool madeInSet;
    static inline size_t withPlaces = 0; // packers whose places are made
};
