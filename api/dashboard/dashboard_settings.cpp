// Invariants: every id read from the store is checked against it before
// use (a missing message is skipped, never created); a name is compared by
// length and bytes.
#include "api/dashboard/dashboard_settings.h"

#include "foundation/member_type.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"

namespace {

const char* const KEY_IDS = "dboard";
const char* const KEY_NAME = "name";

vector<uint32_t> savedIds(IMessage* message)
{
    vector<uint32_t> ids;
    if (string* bytes = message->get(KEY_IDS))
        mbr_type_Array.fromBytes(&mbr_type_Array, &ids, *bytes);
    return ids;
}

} // namespace

void saveDashboard(IMessage* message, unsigned int level, const vector<SavedApplet>& shown)
{
    vector<uint32_t> ids = savedIds(message);
    // The messages of entries no longer shown leave the store, so that it
    // does not grow with every removed applet.
    while (ids.size() > shown.size()) {
        if (ids.back() != 0xFFFFFFFFu && ids.back() != 0)
            removeSettings(ids.back());
        ids.pop_back();
    }
    while (ids.size() < shown.size())
        ids.add(0xFFFFFFFFu);
    for (uint32_t i = 0; i < shown.size(); ++i) {
        // Id 0 is the application's own message, never an applet's.
        if (ids[i] == 0)
            ids[i] = 0xFFFFFFFFu;
        unsigned int made = 0xFFFFFFFFu;
        IMessage* own = getSettings(ids[i], &made, level + 1);
        if (made != 0xFFFFFFFFu)
            ids[i] = made;
        if (!own)
            continue;
        own->set(KEY_NAME, packData(shown[i].name));
        if (shown[i].persistent)
            shown[i].persistent->saveState(own, level + 1);
    }
    message->set(KEY_IDS, mbr_type_Array.toBytes(&mbr_type_Array, &ids));
}

vector<RestoredApplet> savedApplets(IMessage* message, const vector<string>& registered)
{
    vector<RestoredApplet> found;
    const vector<uint32_t> ids = savedIds(message);
    for (uint32_t id : ids) {
        if (id == 0 || id == 0xFFFFFFFFu)
            continue;
        IMessage* own = getSettings(id, nullptr, SETTINGS_READ_LEVEL);
        string name;
        if (!own || !unpackData(own->get(KEY_NAME), name))
            continue;
        for (uint32_t i = 0; i < registered.size(); ++i)
            if (registered[i].length() == name.length() && registered[i] == name) {
                found.add(RestoredApplet{i, own});
                break;
            }
    }
    return found;
}
