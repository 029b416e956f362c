#pragma once
// Value slots of a pair of numbers or of a list: a range of unsigned
// numbers, a community (a range whose well-known values have names), a
// range of signed numbers, a list of numbers and a list of ranges.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

// Low and high travel in two fields ("id", "highid"); with only one of
// them the slot stays unbound and its type refuses it.
class SNumberRange : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SNumberRange() : radix(10), min(0), max(0xFFFFFFFFu), unit(0), deflow(1), defhigh(0) {}
    void setup(const JSNode* node);
    SNumberRange& id(nv::u32_id low, nv::u32_id high);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    // New records hold (deflow, defhigh); with both 0 they stay zeroed.
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t radix;
    uint32_t min;
    uint32_t max;
    uint32_t unit;
    uint32_t deflow;
    uint32_t defhigh;
};

// Its value list is the well-known communities, whatever the node says;
// an editable form offers them in a combo.
class SCommunity : public SNumberRange {
public:
    void setup(const JSNode* node);
    IConvertor* createConvertor() override;
};

// Low and high are signed and travel in "id" and "idhigh"; the bounds are
// "low" and "high" ("min" and "max" mean nothing here).
class SIntegerRange : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SIntegerRange() : low(INT32_MIN), high(INT32_MAX), deflow(1), defhigh(0) {}
    void setup(const JSNode* node);
    SIntegerRange& id(nv::u32_id lowField, nv::u32_id highField);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    int32_t low;
    int32_t high;
    uint32_t deflow;
    uint32_t defhigh;
};

// New records hold the "def" list.
class SNumberList : public ATextSlot {
public:
    SNumberList() : radix(10), min(0), max(0xFFFFFFFFu) {}
    // Its default list is a cut of its set when read in one.
    bool holdsOnlySetObjects() const override { return valuesGoWithSet() && def.goesWithItsSet(); }
    void setup(const JSNode* node);
    SNumberList& id(nv::u32_array_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 22; }
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t radix;
    uint32_t min;
    uint32_t max;
    vector<uint32_t> def;
};

// Ranges travel as one u32 array of start, end, start, end...; a start
// without its end is dropped.
class SNumberRangeList : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SNumberRangeList() : radix(10), min(0), max(0xFFFFFFFFu), deflow(0), defhigh(0) {}
    void setup(const JSNode* node);
    SNumberRangeList& id(nv::u32_array_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

    uint32_t radix;
    uint32_t min;
    uint32_t max;
    uint32_t deflow;
    uint32_t defhigh;
};
