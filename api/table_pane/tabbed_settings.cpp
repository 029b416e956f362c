// Invariants: values are read only when their size is exact ("active",
// "sel") or a whole number of 4-byte ids ("panes"); indexes read from them
// are compared with the window's counts before anyone uses them.
#include "api/table_pane/tabbed_settings.h"

#include "foundation/member_access.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_values.h"

void readPaneIds(IMessage* settings, vector<uint32_t>& ids)
{
    ids.clear();
    string* value = settings ? settings->get(string("panes")) : nullptr;
    if (!value || value->size() % 4 != 0)
        return;
    toArrayMember(ids, *value);
}

void paneIdsForSave(const vector<uint32_t>& stored, uint32_t paneCount, vector<uint32_t>& ids)
{
    ids.clear();
    for (uint32_t i = 0; i < paneCount; ++i)
        ids.add(i < stored.size() ? stored[i] : NO_PANE_SETTINGS);
}

void writePaneIds(IMessage* settings, const vector<uint32_t>& ids)
{
    string bytes;
    for (uint32_t i = 0; i < ids.size(); ++i)
        bytes += packData(ids[i]);
    settings->set(string("panes"), bytes);
}

bool readActiveTab(IMessage* settings, uint32_t tabCount, uint32_t& tab)
{
    unsigned int value = 0;
    if (!settings || !getU32(settings->get(string("active")), &value) || value >= tabCount)
        return false;
    tab = value;
    return true;
}

void writeActiveTab(IMessage* settings, uint32_t tab) { settings->set(string("active"), packData(tab)); }

bool readSelection(IMessage* settings, uint32_t& value)
{
    unsigned int v = 0;
    if (!settings || !getU32(settings->get(string("sel")), &v))
        return false;
    value = v;
    return true;
}
