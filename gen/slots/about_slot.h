#pragma once
// "about": the notices the device sends with an object (a list of texts in
// the standard range's notice field), shown as red lines at the bottom of
// the object's window. Only a pane that belongs to an object window can
// show them; elsewhere the slot is refused and the form opens without it.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

// The notice list's field: number 0x1C of the standard range.
const uint32_t NOTICE_LIST_FIELD = 0x00FE001Cu;

class SAbout : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    SAbout();
    void realize(SlotMaster* master) override;
    member getMbr() override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;

protected:
    int32_t classTag() const override { return 6; }
};

Slot* makeAboutSlot(const JSNode* node);
