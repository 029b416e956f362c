/*
 * Finds a value's icon by linear search and loads it on first use, taking a counted reference that
 * freeValueIcons later releases.
 */
#include "views/value_icons.h"

#include "kwt/gdi/icon.h"
#include "kwt/gdi/icon_sheet.h"

IIcon* findValueIcon(vector<ValueIcon>& icons, unsigned int value)
{
    for (uint32_t i = 0; i < icons.size(); ++i) {
        ValueIcon& entry = icons[i];
        if (entry.value != value)
            continue;
        if (!entry.icon) {
            // If no icon comes back, the entry stays null and the next lookup tries again.
            entry.icon = getIcon(entry.index);
            entry.held = entry.icon;
            if (entry.held)
                entry.held->addRef();
        }
        return entry.icon;
    }
    return nullptr;
}
