/*
 * Finds the names and link numbers behind a terminal's target in the device's object maps. The two
 * matches methods are the tests a MapSearch is given. InterfaceLinks keeps no result and reads the
 * map again in linkOf, whereas InstanceNameMatch stores the name it finds in a list shared by the
 * whole process, where knownInstanceName looks it up.
 */
#include "app/terminal/terminal_targets.h"

#include "api/container/container_registry.h"
#include "api/container/object_map.h"
#include "foundation/vector.h"

const uint32_t INTERFACE_TABLE_PATH[3] = {20, 0, PATH_END};

namespace {

const uint32_t INSTANCES[3] = {109, 1, PATH_END};
const uint32_t INSTANCES_X86[3] = {112, 1, PATH_END};

struct InstanceName {
    uint32_t number;
    string name;
};

// Found once per run of the program, then kept: instances keep their
// names while the program runs.
vector<InstanceName>& instanceNames()
{
    static vector<InstanceName> names;
    return names;
}

const string* textOf(const ASlotRef& ref, IObject* object)
{
    return static_cast<const string*>(ref.getField(object, SLOT_FIELD_TEXT));
}

} // namespace

const uint32_t* instanceTablePath(const string& boardArch)
{
    // Any other architecture, an empty one included, gets the table at 109.
    return boardArch == string("x86") ? INSTANCES_X86 : INSTANCES;
}

InterfaceLinks::InterfaceLinks(const string& wanted) : wanted(wanted), nameSlot("Name"), linkSlot("link") {}

bool InterfaceLinks::linkOf(const string& name, uint32_t& link)
{
    return find(getObjectMap(INTERFACE_TABLE_PATH), name, link);
}

bool InterfaceLinks::matches(ObjectMap* map)
{
    // The number is dropped: the search only asks whether the wanted interface is there with a
    // link number.
    uint32_t link = 0;
    return find(map, wanted, link);
}

bool InterfaceLinks::find(ObjectMap* map, const string& name, uint32_t& link)
{
    // A map that is not registered counts as "not found", and link keeps its old value, as on
    // every failure here.
    if (!map)
        return false;
    vector<uint32_t> ids;
    map->collectIds(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* object = map->findObject(ids[i]);
        const string* text = object ? textOf(nameSlot, object) : nullptr;
        if (!text || *text != name)
            continue;
        const uint32_t* number = static_cast<const uint32_t*>(linkSlot.getField(object, SLOT_FIELD_U32));
        // The first object with the name decides; without a link number the search ends instead of
        // trying later ids.
        if (!number)
            return false;
        link = *number;
        return true;
    }
    return false;
}

bool knownInstanceName(uint32_t number, string& name)
{
    vector<InstanceName>& names = instanceNames();
    for (uint32_t i = 0; i < names.size(); ++i)
        if (names[i].number == number) {
            // Written only on a hit, so a caller can fall back to something else, as
            // TerminalWindow does with the address.
            name = names[i].name;
            return true;
        }
    return false;
}

InstanceNameMatch::InstanceNameMatch(uint32_t number) : number(number), nameSlot("Name") {}

bool InstanceNameMatch::matches(ObjectMap* map)
{
    IObject* object = map ? map->findObject(number) : nullptr;
    const string* text = object ? textOf(nameSlot, object) : nullptr;
    // An instance with an empty name does not match, so no blank name enters the list.
    if (!text || text->empty())
        return false;
    string known;
    // Looked up first, so repeated matches add no second entry and the first name found stays.
    if (!knownInstanceName(number, known))
        instanceNames().add(InstanceName{number, *text});
    return true;
}
