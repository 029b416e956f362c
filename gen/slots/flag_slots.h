#pragma once
// Slots of one truth value: the yes/no slot, and the slots that put flag
// letters and colours on a table's rows: the row categories (enable,
// invalid, dynamic, preset, active), a flag of its own ("flag") and a
// number shown as one of several flags ("numflag"). Their flags are made through the window layer's flag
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
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SBool() : def(false) {}
    void setup(const JSNode* node);
    SBool& id(nv::bool_id field, bool inverted = false, bool optionalField = false);
    SBool& id(nv::u32_id field);
    SBool& id(nv::u32_id field, uint32_t mask, bool inverted);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    unsigned int fieldKind() override;

    bool def;
};

// The row categories: which one the slot is.
class SCategory : public Slot {
public:
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return true; }
    enum Kind : uint8_t { ENABLE, ACTIVE, INVALID, DYNAMIC, PRESET };
    explicit SCategory(Kind kind);
    // Enable reads its first "id" key (any letter); the others have fixed
    // fields.
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    bool addFlags(vector<IFlag*>& flags, void* record) override;
    Color color(Color given, void* record) override;
    // Active only: a windowless view that counts as modified while the
    // record is inactive, so such a record is sent again.
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    // No value column: a filter category ("Enabled", "Invalid", "Dynamic",
    // "Default"; none for active).
    void addColumn(Skin* skin, ITablePane* pane) override;

    Kind kind;

protected:
    int32_t classTag() const override;
};

// A flag of its own: the on flag (its letter, black) or the off flag (no
// letter, grey) by the value; within a band the first lettered flag wins.
// The flags are made when a row first shows them, not when the slot is
// realized (gen/slots/set_held_flags.h): most slots of a load never show.
class SFlag : public Slot {
public:
    SFlag() : shown(false), onFlag(nullptr), offFlag(nullptr), band(0), letter(' '), inv(false), nofilter(false) {}
    ~SFlag() override;
    // Its flags, once made, are held for its set (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);
    SFlag& id(nv::bool_id field, bool inverted = false);
    SFlag& id(nv::u32_id field, uint32_t value);

    void realize(SlotMaster* master) override;
    void release() override;
    member getMbr() override;
    bool addFlags(vector<IFlag*>& flags, void* record) override;
    void copy(void* to, const void* from) override;
    // No value column: one filter category named after the flag (first
    // letter upper-cased), none with "nofilter".
    void addColumn(Skin* skin, ITablePane* pane) override;

    // First: it fills the end of Slot's members.
    bool shown; // holds flags it made, until it or its set lets go
    // Counted by the slot, or for it by its set; null until shown.
    IFlag* onFlag;
    IFlag* offFlag;
    uint32_t band;
    char letter;
    bool inv;
    bool nofilter;

private:
    static void letGoOfFlags(Slot* slot);
};

// A number shown as the flag of its value; always read-only.
class SNumFlag : public AValueSlot {
public:
    SNumFlag() : shown(false), band(0), def(0), unnamed(nullptr) { readOnly = true; }
    ~SNumFlag() override;
    // Its entries are its set's and its flags, once made, held for it
    // (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override;
    void setup(const JSNode* node);
    SNumFlag& id(nv::u32_id field);
    // Adds the flag of a value (the letter 0 for none).
    SNumFlag& add(uint32_t value, const char* name, char letter);

    void realize(SlotMaster* master) override;
    void release() override;
    member getMbr() override;
    // A word of flags.
    bool holdsPlainNumber() override { return true; }
    bool addFlags(vector<IFlag*>& flags, void* record) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;
    // No value column: one filter category per named flag, matching the
    // records that hold the flag's value.
    void addColumn(Skin* skin, ITablePane* pane) override;

    struct Entry {
        uint32_t value;
        char letter;
        const char* name; // shared text (foundation/shared_text.h)
        IFlag* flag;      // counted by the slot or its set; made when first shown
    };
    // First: it fills the end of AValueSlot's members.
    bool shown; // holds flags it made, until it or its set lets go
    vector<Entry> entries;
    uint32_t band;
    uint32_t def;
    // The grey flag without a letter of every value without an entry, in a
    // slot with a band; counted and made as the entries' flags are.
    IFlag* unnamed;

private:
    static void letGoOfFlags(Slot* slot);
};

Slot* makeBoolSlot(const JSNode* node);
Slot* makeFlagSlot(const JSNode* node);
Slot* makeNumFlagSlot(const JSNode* node);
Slot* makeCategorySlot(const JSNode* node, SCategory::Kind kind);
