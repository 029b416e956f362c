/*
 * Makes the slot for a list of strengths and its table view, which reads the vector in place,
 * memberOffset bytes into the object's record, or gets null without a record.
 */
#include "plugins/wavor4/strength_list_slot.h"

#include "plugins/wavor4/power_tables.h"

PLUGIN_BEGIN

IView* StrengthListSlot::createView(IObject* object, bool, Views&)
{
    unsigned char* record = object ? object->editableFields() : nullptr;
    return new SignalStrengthTable(
        caption, record ? reinterpret_cast<const vector<unsigned int>*>(record + memberOffset) : nullptr);
}

StrengthListSlot& strengthListSlot(const char* caption)
{
    StrengthListSlot* slot = new StrengthListSlot;
    if (caption)
        slot->caption = caption;
    slot->element = &snumber(nullptr);
    return *slot;
}

PLUGIN_END
