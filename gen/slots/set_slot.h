#pragma once
// The set slot ("set"): bits named by the slot's value list, with a mask of
// the bits the value speaks for (a NumberPair: value, then mask). It needs
// its value list: a set without one is refused.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SSet : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SSet() : columns(0), def(0), policydef(false), band(false) {}
    void setup(const JSNode* node);
    // A mask field of NO_FIELD: the value field alone.
    SSet& id(nv::u32_id value, nv::u32_id mask);
    SSet& id(nv::u32_array_id pair);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    // New records hold def, or with "policydef" the login's policy bits;
    // the mask is the complement of the value.
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t columns;
    uint32_t def;
    bool policydef;
    bool band;
};

Slot* makeSetSlot(const JSNode* node);
