#pragma once
// Value slots of a 32-bit count of time: an interval, the age of an event,
// a date, a date with its time of day (optionally sent as two fields), and
// the device's clock date and clock time, which new records can take from
// the device's clock.
#include <stdint.h>

#include "gen/slots/number_slots.h"

struct JSNode;

class SInterval : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SInterval() : min(0), max(0xFFFFFFFFu), scale(1), def(0) {}
    void setup(const JSNode* node);
    SInterval& id(nv::u32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 11; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t min;
    uint32_t max;
    uint32_t scale;
    uint32_t def;
};

// New records hold 0xFFFFFFFF: no event yet.
class SAge : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    // An age counts on from the device's value and is shown, never
    // typed: its text does not read back.
    SAge() : scale(1) { readOnly = true; }
    void setup(const JSNode* node);
    SAge& id(nv::u32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    uint32_t getFieldWidth() override { return 11; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t scale;
};

class SDate : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    void setup(const JSNode* node);
    SDate& id(nv::u32_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 12; }
    int32_t getColumnAlignment() override { return -1; }
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;
};

class SDateAndTime : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SDateAndTime() : def(0), todaydef(false), relative(false), scale(1), tz(false) {}
    void setup(const JSNode* node);
    // A time field of NO_FIELD: the date field carries the whole value.
    SDateAndTime& id(nv::u32_id date, nv::u32_id time);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 12; }
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    uint32_t def;
    bool todaydef;
    bool relative;
    uint32_t scale;
    bool tz;
};

// With "todaydef" set, new records hold the device's date.
class SClockDate : public SNumber {
public:
    SClockDate() : todaydef(false) {}
    void setup(const JSNode* node);
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 5; }
    void ctor(void* record) override;

    bool todaydef;
};

// New records whose constructor runs (a default or "nowdef") hold the
// device's clock.
class SClockTime : public SNumber {
public:
    void setup(const JSNode* node);
    IConvertor* createConvertor() override;
    uint32_t getFieldWidth() override { return 5; }
    void ctor(void* record) override;
};
