#pragma once
// The slots that put a command button somewhere (the command button and
// the context menu): besides a form's toolbar and a table's, they make
// their button in a toolbar slot of the form, at the position it gives.
#include <stdint.h>

#include "gen/slots/slot.h"

class ISlotButtons;

class AActionSlot : public Slot {
public:
    AActionSlot* actionSlot() override { return this; }
    // The slot's button in the toolbar, with the toolbar's index as its id;
    // answers its view (registered under the slot), or null when the slot
    // makes no button there.
    virtual IView* createButton(Skin* skin, void* record, Views& views, ISlotButtons* toolbar, uint32_t index) = 0;
};
