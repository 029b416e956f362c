#pragma once
// Second places of a slot's value in the same type: "alias" is a second
// editor of it in the form (its edits packed through the original's
// field), "columnalias" a second table column. Both find their original by
// their own name, among the type's slots that are no aliases; a name that
// finds none refuses the alias, never the program.
#include "gen/slots/slot.h"

struct JSNode;

class SAlias : public AValueSlot {
public:
    SAlias() : original(nullptr) {}
    // The original is a slot of the same type (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return true; }
    void realize(SlotMaster* master) override;
    member getMbr() override;
    bool isAlias() override { return true; }
    using Slot::createView;
    IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    string toString(void* record) override;

    Slot* original; // of the same type; null while unresolved
};

class SColumnAlias : public AValueSlot {
public:
    SColumnAlias() : original(nullptr) {}
    bool holdsOnlySetObjects() const override { return true; }
    void realize(SlotMaster* master) override;
    bool isAlias() override { return true; }
    FilterFactory* createFilterFor(IEnum* values) override;
    IColumnData* createColumn() override;
    string toString(void* record) override;

    Slot* original;
};

Slot* makeAliasSlot(const JSNode* node);
Slot* makeColumnAliasSlot(const JSNode* node);
