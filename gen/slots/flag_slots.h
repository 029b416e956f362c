#pragma once
// Slots of one truth value: the yes/no slot, and the row categories that
// put flag letters and colours on a table's rows (enable, invalid, dynamic,
// preset, active). Their flags are made through the window layer's flag
// maker, which the program installs; without one a row gets no flags but
// keeps its colours.
#include <stdint.h>

#include "gen/slots/slot.h"

class IFlag;
struct JSNode;

typedef IFlag* (*FlagMaker)(char letter, const string& name, const Color& colour, int band);
FlagMaker setFlagMaker(FlagMaker maker);

class SBool : public ATextSlot {
public:
    SBool() : def(false) {}
    void setup(const JSNode* node);
    SBool& id(nv::bool_id field, bool inverted = false, bool optionalField = false);
    SBool& id(nv::u32_id field);
    SBool& id(nv::u32_id field, uint32_t mask, bool inverted);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    bool def;
};

// The row categories: which one the slot is.
class SCategory : public Slot {
public:
    enum Kind : uint8_t { ENABLE, ACTIVE, INVALID, DYNAMIC, PRESET };
    explicit SCategory(Kind kind);
    // Enable reads its first "id" key (any letter); the others have fixed
    // fields.
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    bool addFlags(vector<IFlag*>& flags, void* record) override;
    Color color(Color given, void* record) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    // No value column: a filter category ("Enabled", "Invalid", "Dynamic",
    // "Default"; none for active).
    void addColumn(Skin* skin, ITablePane* pane) override;

    Kind kind;
};

Slot* makeBoolSlot(const JSNode* node);
Slot* makeCategorySlot(const JSNode* node, SCategory::Kind kind);
