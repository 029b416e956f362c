#pragma once
// The tristate slot ("tristate"): an enum value with a negation state, as an
// element of an owner slot. It reads no "id": its owner packs its value, so
// on its own in a type it has no field and the type refuses it.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

// The record value: the enum value first, then the state (non-zero: "not").
struct TristateValue {
    uint32_t value;
    uint32_t state;
};

class STristate : public ATextSlot {
public:
    // Nothing but the slot's own and its set's (Slot::goesWithItsSet).
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    void copy(void* to, const void* from) override;
};

Slot* makeTristateSlot(const JSNode* node);
