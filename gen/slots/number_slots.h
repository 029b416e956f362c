#pragma once
// Value slots of one 32-bit or 64-bit number: plain numbers, integers and
// quantities with a unit. They share keys, record value, realize and field
// binding; each keyword differs in its convertor (and the integer in its
// signed bounds).
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SNumber : public ATextSlot {
public:
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    enum Kind : uint8_t { NUMBER, INTEGER, AS_NUMBER, TIMEZONE, DECIMAL, BYTES, KBYTES, UNIT, BITRATE };
    explicit SNumber(Kind kind = NUMBER);
    // Reads the keys of a number node (and binds the field of its "id").
    void setup(const JSNode* node);
    SNumber& id(nv::u32_id field, unsigned int scale = 1);
    SNumber& id(nv::bool_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;
    bool appendText(void* record, string& to) override { return appendConverted(record, to); }

    // The bytes before the words: they fill the end of ATextSlot's members.
    Kind kind;
    bool hasDef;

private:
    bool optvalGiven;

public:
    uint32_t def;
    uint32_t optval;
    uint32_t radix;
    uint32_t min;
    uint32_t max;
};

class SBigNumber : public ATextSlot {
public:
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    enum Kind : uint8_t { NUMBER, DECIMAL, BYTES, UNIT, BITRATE };
    explicit SBigNumber(Kind kind = NUMBER);
    void setup(const JSNode* node);
    SBigNumber& id(nv::u64_id field);
    SBigNumber& id(nv::u64_array_id field);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    // Byte counts and bit rates are shown, never typed: their convertors
    // read no text back, so an editor of them could never be valid.
    IView* createView(Skin* skin, void* record, bool formReadOnly) override;
    FilterFactory* createFilterFor(IEnum* list) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;
    bool appendText(void* record, string& to) override { return appendConverted(record, to); }

    Kind kind;
    uint64_t def;
    uint64_t min;
    uint64_t max;
};

// The factory's makers of the keywords.
Slot* makeNumberSlot(const JSNode* node, SNumber::Kind kind);
Slot* makeBigNumberSlot(const JSNode* node, SBigNumber::Kind kind);
