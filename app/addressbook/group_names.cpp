/*
 * Keeps one handler object per distinct group name and counts the entries that use it. Two maps
 * share the names as keys, counts for uses and ids for objects, and a name is in both or in
 * neither.
 */
#include "app/addressbook/group_names.h"

namespace {

const uint32_t NAME_KEY = STD_NAME | nv::FIELD_STRING;

} // namespace

GroupNames::GroupNames() : MessageHandlerBase(SERVICE_ID) {}

GroupNames::~GroupNames() {}

uint32_t GroupNames::take(const string& oldName, const string& newName)
{
    if (oldName == newName) {
        const uint32_t* id = ids.find(newName);
        return id ? *id : NO_GROUP;
    }
    if (!oldName.empty() && counts.find(oldName)) {
        uint32_t& count = counts[oldName];
        if (--count == 0) {
            // The id is copied out because the erase below frees the slot the pointer refers to.
            // With a count of 1, moving from "a" to "b" removes the object of "a" before "b" gets
            // one.
            const uint32_t id = *ids.find(oldName);
            counts.erase(oldName);
            ids.erase(oldName);
            removeObject(id);
        }
    }
    if (newName.empty())
        return NO_GROUP;
    if (const uint32_t* id = ids.find(newName)) {
        ++counts[newName];
        return *id;
    }
    nv::message object;
    object.setString(NAME_KEY, newName);
    const uint32_t id = addObject(object);
    counts[newName] = 1;
    ids[newName] = id;
    return id;
}

void GroupNames::clearNames()
{
    // Clearing the map would lose the ids, so they are gathered first.
    vector<uint32_t> all;
    for (StringU32Map::iterator i = ids.begin(); i != ids.end(); ++i)
        all.add(i->value);
    counts.clear();
    ids.clear();
    for (uint32_t k = 0; k < all.size(); ++k)
        removeObject(all[k]);
}

uint32_t GroupNames::uses(const string& name) const
{
    const uint32_t* count = counts.find(name);
    return count ? *count : 0;
}
