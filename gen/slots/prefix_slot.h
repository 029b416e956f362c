#pragma once
// The prefix slot ("prefix"): another slot's text (the first element of
// "c") behind the prefix slot's own name as a leading text. It has no
// value, view or column of its own: compound slots (a tuple) use its
// convertor and width. Over an optional value the leading text shows only
// while the value is there.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SPrefix : public AValueSlot {
public:
    SPrefix() : inner(nullptr), adopted(false) {}
    ~SPrefix() override;
    // Once the type adopted the inner slot, nothing but the slot's own and
    // its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return adopted || !inner; }
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    IConvertor* createConvertor() override;
    IView* createView(Skin*, void*, bool) override { return nullptr; }
    using Slot::createView;
    void addColumn(Skin*, ITablePane*) override {}
    uint32_t getFieldWidth() override;

    Slot* inner;

private:
    bool adopted;
};
