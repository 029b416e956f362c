#pragma once
// Slots that wrap another slot ("c"): the optional value ("opt"), whose
// state byte says whether the inner value is there, and the negation
// ("not"), a bool shown as "!" before the inner value. The inner slot
// becomes a child of the type when the wrapper is realized; until then the
// wrapper owns it.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class AWrapperSlot : public ATextSlot {
public:
    AWrapperSlot() : inner(nullptr), innerAdded(false) {}
    ~AWrapperSlot() override;
    // Sets the inner slot; false (and nothing changes) when one is set.
    bool slot(Slot* child);
    Slot* innerSlot() const { return inner; }
    // The inner value for the wrapper's value, or null while the inner slot
    // has no place in the record (it was refused before it was realized).
    unsigned char* innerValue(void* ownValue) const;
    // The inner slot's member, seen from the wrapper's value.
    member innerMember() const;

protected:
    void readInner(const JSNode* node);
    void adoptInner(SlotMaster* master);

    Slot* inner;
    bool innerAdded;
};

class SOpt : public AWrapperSlot {
public:
    SOpt() : def(false), showdef(false), packsChildFlag(true) {}
    // Once the type adopted the inner slot, nothing but the slot's own and
    // its set's (Slot::goesWithItsSet), unless it packs the inner value
    // itself: that packer is a heap object.
    bool holdsOnlySetObjects() const override { return (innerAdded || !inner) && valuesGoWithSet() && packsChildFlag; }
    void setup(const JSNode* node);
    SOpt& id(nv::bool_id field, bool inverted = false);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    IColumnData* createColumn() override;
    string toString(void* record) override;
    bool packsChild(Slot*, bool, bool) override { return packsChildFlag; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    bool def;
    bool showdef;
    bool packsChildFlag;
};

class SNot : public AWrapperSlot {
public:
    SNot() : ownFieldOfSet(false) {}
    // Once the type adopted the inner slot; its negation packer is the
    // set's and counts no packer the set counts (api/packer/held_field.h).
    bool holdsOnlySetObjects() const override { return innerAdded && ownFieldOfSet && valuesGoWithSet(); }
    void setup(const JSNode* node);
    SNot& id(nv::bool_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    IColumnData* createColumn() override;
    bool packsChild(Slot*, bool, bool) override { return false; }
    void copy(void* to, const void* from) override;

private:
    bool ownFieldOfSet;
};

// The state byte of an optional value.
enum OptState : unsigned char { OPT_ABSENT = 0, OPT_SET = 1, OPT_DEFAULT = 2 };

Slot* makeOptSlot(const JSNode* node);
Slot* makeNotSlot(const JSNode* node);
