/*
 * Fills and empties the lists of per-value icons; reading stores only values and indexes, and
 * findValueIcon sets the pointers later.
 */
#include "views/value_icons.h"

#include "foundation/jsnode.h"
#include "views/number_reader.h"

#include <string.h>

void readValueIcons(vector<ValueIcon>& icons, const JSNode* node)
{
    // Comes before the node check, so a null node also drops the old entries and their references.
    freeValueIcons(icons);
    if (!node || node->kind != JSNode::JS_OBJECT)
        return;
    for (const JSNode* m = node->value.child; m; m = m->next) {
        const char* key = m->name ? m->name : "";
        ValueIcon entry = {nullptr, nullptr, static_cast<unsigned int>(m->asInt(0)),
                           readStrtoul(key, static_cast<uint32_t>(strlen(key)), 0, nullptr)};
        icons.add(entry);
    }
}

void freeValueIcons(vector<ValueIcon>& icons)
{
    for (uint32_t i = 0; i < icons.size(); ++i) {
        if (icons[i].held)
            icons[i].held->release();
    }
    icons.clear();
}
