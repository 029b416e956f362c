#pragma once
// The packer of a list of element records: every element travels as one
// nested message of a message-array field, inside which each packed slot of
// the element record packs its own value at its own place. It is made before
// the element record is laid out; the element's slots and the accessor are
// handed to it at realize.
#include <stdint.h>

#include "api/packer/member_field.h"
#include "foundation/vector.h"
#include "views/accessor.h"

class Slot;

class MultiField : public MemberField<vector<unsigned char>> {
public:
    // presence: a bool field that says whether the list is sent
    // (NO_FIELD: none). opt: an empty list is unset (or its presence
    // false) instead of sent empty, and an absent array empties the list
    // unless the presence field says it is kept.
    MultiField(const member& m, uint32_t arrayId, uint32_t presence, bool opt);

    void addUnpack(Slot* slot) { unpackList.add(slot); }
    void addPack(Slot* slot) { packList.add(slot); }
    // While the element is laid out its lists borrow blocks a settle gave
    // back; settled to their size among the open set's objects (outside a
    // load, in the descriptor blocks), so that the packer of a list left to
    // the drop holds nothing else.
    void startLists()
    {
        unpackList.reserveForSettling(4);
        packList.reserveForSettling(4);
    }
    void settleLists()
    {
        unpackList.settleInOpenSet();
        packList.settleInOpenSet();
    }
    bool listsGoWithSet() const { return unpackList.goesWithItsSet() && packList.goesWithItsSet(); }
    // Handed out after all: its lists and accessor are kept with it.
    void keepHandedOut() override;
    void setAccessor(IAccessor* elements) { accessor = elements; }

    void unpack(const nv::message& msg, void* object) override;
    void pack(nv::message& msg, const void* object) override;
    bool has(const nv::message& msg) override;
    void unset(nv::message& msg) override;
    // Element by element through the accessor: records hold texts.
    void set(void* object, const void* value) override;
    void get(const void* object, void* value) override;

    // Nested messages that could not be read and were left out.
    uint32_t unreadable() const { return skipped; }

private:
    uint32_t key() const;
    uint32_t presenceKey() const;

    uint32_t presence;
    bool opt;
    vector<Slot*> unpackList; // the element's slots, owned by the list slot
    vector<Slot*> packList;
    HeldAccessor accessor;
    uint32_t skipped;
};

// Replaces the elements of `to` by copies of those of `from`.
void copyElements(IAccessor* accessor, void* to, const void* from);
