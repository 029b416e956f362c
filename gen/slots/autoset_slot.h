#pragma once
// The field that sets itself ("autoset"): wraps one value slot and sends its
// value to the device with CMD_SET as soon as the user changes it in the
// form, after a question when it has a confirm text, instead of waiting for
// OK or Apply. A value the device refuses is shown, and the field and the
// record return to the value the device had.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

static const uint32_t AUTOSET_NOT_NESTED = 0xFFFFFFFFu;

class SAutoSet : public Slot {
public:
    SAutoSet() : wrapped(nullptr), adopted(false), path(nullptr), confirm(nullptr), nestedId(AUTOSET_NOT_NESTED) {}
    ~SAutoSet() override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    bool isReadOnly() override { return true; }
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    // The message CMD_SET carries for the record: the wrapped slot's field,
    // nested under the id when one is given.
    nv::message packValue(void* record);
    // Once the type adopts the wrapped slot the type visits or leaves it.
    bool holdsOnlySetObjects() const override { return adopted || !wrapped; }

    Slot* wrapped; // owned until the type adopts it
    bool adopted;
    const uint32_t* path; // the owner type's
    const char* confirm;  // shared text
    uint32_t nestedId;
};

Slot* makeAutoSetSlot(const JSNode* node);
