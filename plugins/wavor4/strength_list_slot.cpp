#include "plugins/wavor4/strength_list_slot.h"

PLUGIN_BEGIN

StrengthListSlot& strengthListSlot(const char* caption)
{
    StrengthListSlot* slot = new StrengthListSlot;
    if (caption)
        slot->caption = caption;
    slot->element = &snumber(nullptr);
    return *slot;
}

PLUGIN_END
