#pragma once
// Multi-value slots of bit numbers and tristates. "multibits" keeps a set of
// bit numbers as a word of bits and a mask word; "multitristate" the same two
// words read as included and excluded bits; "multitristatearray" two lists
// of numbers, the included ones ("id") and the excluded ones ("oid").
#include "gen/slots/multi_slots.h"

class SMultiBits : public AMulti {
public:
    explicit SMultiBits(bool tristate = false) : tristate(tristate) {}
    void setup(const JSNode* node);
    // Its words' packer is the set's and its accessor lasts (views/accessor.h).
    bool holdsOnlySetObjects() const override { return plainListGoesWithSet(); }

    member getMbr() override;
    // Two plain words: a new record holds zeros, nothing is freed.
    void copy(void* to, const void* from) override;
    void constructList(void* list) override;
    void destroyList(void*) override {}
    uint32_t listSize() override;

    const bool tristate;

protected:
    void reserveList(SlotMaster* master) override;
};

class SMultiTristateArray : public AMultiOf<RangeList> {
public:
    void setup(const JSNode* node);

protected:
    void reserveList(SlotMaster* master) override;
};

Slot* makeMultiTristateSlot(const JSNode* node);
