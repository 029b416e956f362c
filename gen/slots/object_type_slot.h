#pragma once
// The object-type slot ("objtype"): the title of the object's own
// descriptor type, read from the object itself (in a map of several types
// each row shows its own). Always read-only; it packs nothing.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SObjType : public ATextSlot {
public:
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    SObjType() { readOnly = true; }
    void setup(const JSNode* node);

    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    string toString(void* record) override;
};

// Formats a record (the object itself) as its type's title.
IConvertor* objectTypeConvertor();
