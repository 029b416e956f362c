#pragma once
// "object": every object carries a sub-object of an item type made from the
// slot's children. With "id" the sub-object's values travel in a nested
// message under that field; without, flat among the owner's own fields.
// Its slots show inside the owner's form through one view that passes
// enabling, disabling, showing and hiding on to them.
#include <stdint.h>

#include "gen/slots/slot.h"

class CType;
struct JSNode;

class SObject : public Slot {
public:
    SObject();
    ~SObject() override;
    void setup(const JSNode* node);
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    void release() override;
    // Its item type and packer are its set's and the type goes whole with
    // it (CType::noteGoesWhole): a sub-object or a view made after the load
    // marks the slot to be visited, as its type reads only its own slots'
    // marks.
    bool holdsOnlySetObjects() const override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void ctor(void* record) override;
    void dtor(void* record) override;

    CType* itemType() const { return item; }
    // The sub-object of an object record.
    IObject* subObject(void* record);
    bool nested() const { return nestedId != 0xFFFFFFFFu; }

private:
    CType* item; // owned
    uint32_t nestedId;
    bool usable;
};

Slot* makeObjectSlot(const JSNode* node);
