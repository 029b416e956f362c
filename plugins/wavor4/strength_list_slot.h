#pragma once
// The per-rate signal strengths of a registered station: a list of
// numbers whose elements are plain numbers. The table view over the list
// is the slot's own editor.
#include "plugins/host/host_slots.h"

PLUGIN_BEGIN

class StrengthListSlot : public SMultiNumber {
public:
    StrengthListSlot() {}
    // Always the table of the strengths.
    IView* createView(IObject* object, bool readOnlyView, Views& views) override;
};

// A new slot with the caption (when given); the host's holders keep it.
StrengthListSlot& strengthListSlot(const char* caption);

PLUGIN_END
