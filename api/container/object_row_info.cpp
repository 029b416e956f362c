/*
 * Copies an object's flags, icon and colour into a table row's info.
 */
#include "api/container/object_row_info.h"

#include "api/packer/ipacker.h"

void fillRowInfo(IObject* object, RowInfo& info)
{
    vector<IFlag*> flags;
    object->getFlags(flags);
    for (uint32_t i = 0; i < flags.size(); ++i)
        info.flags.add(Reference<IFlag>(flags[i]));
    info.icon = object->getIcon();
    info.textColor = object->getColor();
    // Starts at 1 so that an object without a packer or the enabled field keeps a normal icon.
    uint8_t enabled = 1;
    IPacker* packer = object->getPacker();
    if (packer && packer->hasUnpackField(FIELD_TAG_ENABLED))
        packer->getValue(FIELD_TAG_ENABLED, object, &enabled);
    info.iconEnabled = enabled ? 1 : 0;
}
