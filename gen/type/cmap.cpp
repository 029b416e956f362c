// Invariants: a map is in the generic registry only under its own
// genericName, and its destructor takes it out; a refused map is taken out
// at once, so nothing inherits from it. The type slot ("typeon") is a slot
// whose value is a u32 (checked at realize), so the factory and the subtype
// test read and write exactly four bytes at its offset. Walks up the parent
// chain are bounded by the chain, which cannot loop: a map only inherits
// from a map registered before it and never from itself.
#include "gen/type/cmap.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/jsnode.h"
#include "api/container/ordered_object_map.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"
#include "foundation/tree.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/table_window_fill.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

const char* const AREA = "gen/type";
// The value of a map that stands for no particular kind: create writes nothing for it, and
// subtypeFor looks among such a map's own subtypes instead.
const uint32_t ANY_TYPE_VALUE = 0xFFFFFFFFu;
const uint32_t DEFAULT_WRITE_PERMISSION = 128;

void freeText(const char*& text)
{
    free(const_cast<char*>(text));
    text = nullptr;
}

// The generic maps by name. A vector searched by name: descriptors bring a
// handful of generic maps, and lookups happen only while reading them.
struct GenericEntry {
    string name;
    CMap* map;
};
// Being a static inside the function, the list is built at first use and is ready even for maps
// made during static initialization.
vector<GenericEntry>& registry()
{
    static vector<GenericEntry> entries;
    return entries;
}

// The result points into the vector, so it must not be kept across an add or an erase. A null name
// is looked up as the empty name.
GenericEntry* findEntry(const char* name)
{
    const string key(name ? name : "");
    vector<GenericEntry>& entries = registry();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == key)
            return &entries[i];
    return nullptr;
}

void unregister(const char* name, CMap* map)
{
    vector<GenericEntry>& entries = registry();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == string(name ? name : "")) {
            // The name may belong to another map, because generic leaves an earlier entry in
            // place. Only the map's own entry may go.
            if (entries[i].map == map)
                entries.erase(entries.begin() + i);
            return;
        }
    logStream << "ERROR: could not unregister " << (name ? name : "") << endl;
}

// A derived map's rows: the objects whose type slots name its kind.
class SubtypePredicate : public Predicate {
public:
    explicit SubtypePredicate(CMap* map) : map(map) {}
    bool test(const void* value) override
    {
        if (!value)
            return false;
        IObject* object = static_cast<IObject*>(const_cast<void*>(value));
        // An object without a type is turned down before the unchecked cast to GenericObject.
        return object->getCType() && map->isSubtypeRecord(static_cast<GenericObject*>(object));
    }

private:
    CMap* map;
};

bool skinHidden(Skin* entry) { return entry && entry->hidden; }

// The skin's command entry of the name is hidden.
bool commandHidden(Skin* entry, const char* command)
{
    if (!entry || !entry->commands)
        return false;
    // A missing skin, command list or command entry counts as not hidden.
    Skin* c = entry->commands->child(string(command));
    return c && c->hidden;
}

} // namespace

CMap* findGenericMap(const char* name)
{
    GenericEntry* entry = findEntry(name);
    return entry ? entry->map : nullptr;
}

// ---- the factory -------------------------------------------------------------

IPacker* MapObjectFactory::getPacker() { return map ? map->getPacker() : nullptr; }

IObject* MapObjectFactory::create(const nv::message& msg)
{
    CMap* kind = map ? map->subtypeFor(msg) : nullptr;
    return kind ? kind->create() : nullptr;
}

// The value is the address of a map as given out by listTypes. It is compared with the current
// list and never followed as a pointer, so a value that is no longer listed, or never was, yields
// a record of the map itself.
IObject* MapObjectFactory::createByType(uint64_t typeValue)
{
    if (!map)
        return nullptr;
    vector<AddableType> kinds;
    addableTypes(kinds);
    for (uint32_t i = 0; i < kinds.size(); ++i)
        if (reinterpret_cast<uintptr_t>(kinds[i].map) == typeValue)
            return kinds[i].map->create();
    return map->create();
}

void MapObjectFactory::listTypes(vector<Listed>& kinds)
{
    vector<AddableType> addable;
    addableTypes(addable);
    for (uint32_t i = 0; i < addable.size(); ++i)
        kinds.add(Listed{addable[i].title, reinterpret_cast<uintptr_t>(addable[i].map)});
}

void MapObjectFactory::addableTypes(vector<AddableType>& kinds)
{
    if (map)
        map->addableTypes(kinds);
}

// ---- the map -----------------------------------------------------------------

CMap::CMap(const char* text)
    : nonpublic(false), autostart(false), addable(true), clonable(true), removable(false), movable(false),
      ordered(true), refetchonchange(false), logstyle(false), writeperm(DEFAULT_WRITE_PERMISSION), autorefresh(0),
      refreshfilter(0), refetchonopen(0), getallcmd(NO_COMMAND), maxobjs(0), maxobjsmsg(nullptr), fulltitle(nullptr),
      family(nullptr), mapRefused(false)
{
    if (text)
        setTitle(text);
}

CMap::~CMap()
{
    // Maps that windows still hold may outlive the type: their factory
    // makes nothing from now on.
    if (objectFactory)
        objectFactory->detach();
    // The containers are let go before the factory they were made with.
    objectMap = nullptr;
    if (family)
        family->filteredMap = nullptr;
    objectFactory = nullptr;
    releaseSharedText(fulltitle);
    releaseSharedText(maxobjsmsg);
    // A map without generic name, type slot, parent or subtypes never got a family and is done
    // here.
    if (!family)
        return;
    freeText(family->typeOn);
    // The registry is searched by the name, so the entry has to go before the text is freed.
    if (family->genericName)
        unregister(family->genericName, this);
    freeText(family->genericName);
    // A parent that outlives this map no longer lists it (a parent lists
    // its subtypes in its own family).
    if (family->parentMap && family->parentMap->family) {
        // A parent deleted earlier has set parentMap to null in each subtype it listed, so such a
        // subtype does not reach back into it here.
        vector<CMap*>& siblings = family->parentMap->family->subtypes;
        for (uint32_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) {
                siblings.erase(siblings.begin() + i);
                break;
            }
    }
    // A subtype has a family: its parent map is kept there.
    for (uint32_t i = 0; i < family->subtypes.size(); ++i)
        family->subtypes[i]->family->parentMap = nullptr;
    delete family;
}

// Made at first need. A plain map keeps the null pointer, and holdsOnlySetObjects relies on that
// to tell it from a map with relations.
CMap::Family& CMap::joinFamily()
{
    if (!family)
        family = new Family;
    return *family;
}

const vector<CMap*>& CMap::getSubtypes() const
{
    // One shared empty list, so that a reference can be returned for a map without family too.
    static const vector<CMap*> none;
    return family ? family->subtypes : none;
}

bool CMap::refuseMap(const string& line, int sourceLine)
{
    // The flag outlasts this call: realize fails on it and makeContainer makes nothing. The entry
    // is removed only if it is this map's own, and the name is freed so that the destructor does
    // not try to unregister it again.
    mapRefused = true;
    if (family && family->genericName) {
        if (findGenericMap(family->genericName) == this)
            unregister(family->genericName, this);
        freeText(family->genericName);
    }
    return refuseDescriptor(line, AREA, sourceLine);
}

bool CMap::readMapKey(const JSNode* c)
{
    // Four keys name the opposite of their field: "nonaddable" 1 makes addable false, and 0 makes
    // it true; "nonclonable" and "nonmovable" work alike, and "nonpublic" keeps its sense. As
    // movable starts false, "nonmovable" 0 is what turns it on.
    if (isKey(c, "autostart"))
        autostart = nonZeroFlag(c);
    else if (isKey(c, "autorefresh"))
        autorefresh = numberKey(c, 0);
    else if (isKey(c, "fulltitle"))
        replaceSharedText(fulltitle, c);
    else if (isKey(c, "getallcmd"))
        getallcmd = numberKey(c, NO_COMMAND);
    else if (isKey(c, "typevalue"))
        joinFamily().typeValue = numberKey(c, 0);
    else if (isKey(c, "logstyle"))
        logstyle = nonZeroFlag(c);
    else if (isKey(c, "maxobjs"))
        maxobjs = numberKey(c, 0);
    else if (isKey(c, "maxobjsmsg"))
        replaceSharedText(maxobjsmsg, c);
    else if (isKey(c, "nonaddable"))
        addable = numberKey(c, 0) == 0;
    else if (isKey(c, "nonclonable"))
        clonable = numberKey(c, 0) == 0;
    else if (isKey(c, "nonmovable"))
        movable = numberKey(c, 0) == 0;
    else if (isKey(c, "nonpublic"))
        nonpublic = nonZeroFlag(c);
    else if (isKey(c, "ordered"))
        ordered = nonZeroFlag(c);
    else if (isKey(c, "refetchonchange"))
        refetchonchange = nonZeroFlag(c);
    else if (isKey(c, "refetchonopen"))
        refetchonopen = numberKey(c, 0);
    else if (isKey(c, "refreshfilter"))
        refreshfilter = numberKey(c, 0);
    else if (isKey(c, "removable"))
        removable = nonZeroFlag(c);
    else if (isKey(c, "writeperm"))
        writeperm = numberKey(c, DEFAULT_WRITE_PERMISSION);
    else
        return false;
    return true;
}

void CMap::read(const JSNode* node)
{
    // The texts are only noted in the loop, because the steps after it depend on each other and
    // must not follow the order of the keys.
    const JSNode* list = nullptr;
    const JSNode* aliasNode = nullptr;
    const char* genericText = nullptr;
    const char* typeOnText = nullptr;
    const char* inheritText = nullptr;
    // The common keys before the map's own: most of a map node's keys are
    // common ones (the two sets are apart, so the order changes no result).
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (isKey(c, "c"))
            list = c;
        else if (isKey(c, "alias"))
            aliasNode = c;
        else if (isKey(c, "generic"))
            genericText = c->kind == JSNode::JS_STRING ? c->value.text : nullptr;
        else if (isKey(c, "typeon"))
            typeOnText = c->kind == JSNode::JS_STRING ? c->value.text : nullptr;
        else if (isKey(c, "inherit"))
            inheritText = c->kind == JSNode::JS_STRING ? c->value.text : "";
        else if (!readCommonKey(c))
            readMapKey(c);
    }
    // The map's own name is registered before inherit looks one up, so a map that names itself is
    // found and refused as such. A generic name without "typeon" has no effect.
    if (genericText && typeOnText)
        generic(genericText, typeOnText);
    else if (typeOnText)
        setTypeOn(typeOnText);
    // This must come before the slots are read, since inheriting fails once the map has some. The
    // type value was already read in the loop. An "inherit" that is no string arrives as empty
    // text, so it is looked up like any other name and not silently passed over.
    if (inheritText)
        inherit(inheritText, getTypeValue());
    if (list)
        readSlotList(list);
    if (aliasNode)
        alias(aliasNode->kind == JSNode::JS_STRING ? aliasNode->value.text : nullptr);
}

void CMap::setTypeOn(const char* name)
{
    // Copied before the old text is freed, so the name may be the current text itself.
    char* copy = copyText(name);
    Family& f = joinFamily();
    freeText(f.typeOn);
    f.typeOn = copy;
}

void CMap::generic(const char* name, const char* typeOnName)
{
    if (!name || !*name)
        logStream << "generic NULL " << (getTitle() ? getTitle() : "") << endl;
    char* copy = copyText(name ? name : "");
    Family& f = joinFamily();
    freeText(f.genericName);
    f.genericName = copy;
    // The first map registered under a name keeps it; a later one with the same name is not found
    // by inherit.
    if (!findEntry(f.genericName))
        registry().add(GenericEntry{string(f.genericName), this});
    setTypeOn(typeOnName);
}

bool CMap::inherit(const char* name, uint32_t value)
{
    CMap* from = findGenericMap(name);
    if (!from)
        return refuseMap(string("no generic map <") + (name ? name : "") + "> to inherit from", __LINE__);
    if (from == this)
        return refuseMap(string("map <") + (name ? name : "") + "> inherits from itself", __LINE__);
    if (!CType::inherit(from))
        return refuseMap(string("map <") + (name ? name : "") + "> inherits after its slots", __LINE__);
    // The parent is recorded only once its slots have been taken over, so a refused map gets no
    // parent link. read does not look at the result, because the refusal is kept in mapRefused.
    Family& f = joinFamily();
    f.parentMap = from;
    f.typeValue = value;
    return true;
}

bool CMap::realize()
{
    if (mapRefused)
        return false;
    if (!CType::realize())
        return false;
    if (getTypeOn()) {
        // A reference into the family, so the assignments below are stored there. The family
        // exists because getTypeOn gave a name.
        Slot*& typeOnSlot = family->typeOnSlot;
        const char* typeOn = family->typeOn;
        typeOnSlot = slot(typeOn);
        // The factory writes a u32 into the type slot and the subtype test
        // reads one: any other slot would be overrun.
        if (!typeOnSlot || typeOnSlot->fieldKind() != SLOT_FIELD_U32) {
            if (!typeOnSlot)
                for (uint32_t i = 0; i < getSlots().size(); ++i)
                    if (Slot* s = getSlots()[i])
                        logStream << "<" << (s->name ? s->name : "") << "> " << (s->isAlias() ? 1 : 0) << endl;
            typeOnSlot = nullptr;
            return refuseMap(string("no number slot <") + typeOn + "> for typeon", __LINE__);
        }
        // The subtype value always goes to the device, even from a
        // read-only slot.
        if (getPacker() && typeOnSlot->getField())
            getPacker()->addPackOnly(typeOnSlot);
    }
    // Made only after the checks have passed. makeContainer tests the factory, so a map that was
    // not realized gets no container.
    objectFactory = new MapObjectFactory(this);
    // The parent learns of this map only here, so a map that failed to realize is never offered
    // for adding or chosen for a message.
    if (CMap* parentMap = getParentMap())
        parentMap->joinFamily().subtypes.add(this);
    return true;
}

bool CMap::predicateHolds() const { return !getPredicate() || getPredicate()->test(nullptr); }

void CMap::init()
{
    if (!getPredicate())
        makeContainer();
}

void CMap::update()
{
    // A container made earlier stays when the predicate turns false later; update then merely
    // returns without subscribing it.
    if (getPredicate()) {
        if (!predicateHolds())
            return;
        makeContainer();
    }
    if (autostart && objectMap)
        objectMap->subscribe(true);
}

// The factory stays: a service started again makes its containers anew.
void CMap::release()
{
    CType::release();
    objectMap = nullptr;
    if (family)
        family->filteredMap = nullptr;
}

void CMap::makeContainer()
{
    // An existing container is kept, so init, update and fillPane can each call this.
    if (objectMap || mapRefused || !objectFactory)
        return;
    // A derived map has no device container of its own. It shares its parent's object map and sees
    // it through a filtered one, so the parent must have made its container first. Otherwise
    // nothing is made, and a later call may still succeed.
    if (CMap* parentMap = getParentMap()) {
        if (!parentMap->objectMap)
            return;
        objectMap = parentMap->objectMap.get();
        // collectAddable leaves out the map itself, hence the test of isAddable beside it. A map
        // that is not addable but has one addable subtype gives one kind, so adding is still
        // supported.
        vector<AddableType> kinds;
        collectAddable(kinds);
        family->filteredMap = createFilteredMap(objectMap.get(), new SubtypePredicate(this), objectFactory.get(),
                                                isAddable() || !kinds.empty());
        return;
    }
    ObjectMap* made = createContainer();
    objectMap = made;
    if (made)
        made->release(); // the one reference createContainer gave
}

MapObjectFactory* CMap::factory()
{
    tookOutside();
    return objectFactory.get();
}

bool CMap::holdsOnlySetObjects() const { return !family && !objectMap && !mapRefused && ownPartsOfSet(); }

ObjectMap* CMap::createContainer()
{
    tookOutside();
    // There is no factory before realize has succeeded, and a map without a path has nothing to
    // mirror.
    if (!objectFactory || !getPath())
        return nullptr;
    vector<AddableType> kinds;
    collectAddable(kinds);
    const bool addSupported = isAddable() || !kinds.empty();
    ObjectMap* map;
    // Only the ordered kind takes a setting for moving rows, and a read-only type gives it up even
    // when movable is set.
    if (ordered)
        map = createOrderedObjectMap(objectFactory.get(), getPath(), addSupported, movable && !isReadOnlyType(),
                                     writeperm);
    else
        map = createObjectMap(objectFactory.get(), getPath(), addSupported, writeperm);
    // The caller owns this reference and must release it, as makeContainer does once objectMap
    // holds the map.
    map->addRef();
    map->setReadOnly(isReadOnlyType());
    if (maxobjs != 0)
        map->setMaxObjects(maxobjs, string(maxobjsmsg ? maxobjsmsg : ""));
    if (removable)
        map->setCommand(CommandPolicies::REMOVE, CMD_REMOVEOBJ, true);
    if (refetchonchange)
        map->setRefreshAfterCommit(true);
    // The filter goes along with polling when there is a period and becomes the default flags when
    // there is none. With both at 0 the map keeps its own settings.
    if (autorefresh != 0)
        map->setPolling(autorefresh, refreshfilter);
    else if (refreshfilter != 0)
        map->setDefaultFlags(refreshfilter);
    if (getallcmd != NO_COMMAND)
        map->setCommand(CommandPolicies::GET_ALL, getallcmd, true);
    return map;
}

ObjectMap* CMap::liveMap()
{
    if (objectMap)
        objectMap->subscribe(true);
    return objectMap.get();
}

void CMap::collectAddable(vector<AddableType>& kinds)
{
    const vector<CMap*>& subtypes = getSubtypes();
    for (uint32_t i = 0; i < subtypes.size(); ++i) {
        CMap* s = subtypes[i];
        Skin* entry = s->getSkin();
        if (s->isAddable() && s->predicateHolds() && !skinHidden(entry) && !commandHidden(entry, "remove"))
            kinds.add(AddableType{string(s->getTitle() ? s->getTitle() : ""), s});
        // The walk goes on below a subtype that was left out, since a group that cannot be added
        // itself may have kinds that can.
        s->collectAddable(kinds);
    }
}

void CMap::addableTypes(vector<AddableType>& kinds)
{
    // The caller's list may already hold entries; only those added here count towards the test at
    // the end.
    const uint32_t before = kinds.size();
    if (isAddable() && predicateHolds() && getTitle())
        kinds.add(AddableType{string(getTitle()), this});
    collectAddable(kinds);
    // A single kind leaves nothing to choose, so it is taken off again. Starting from an empty
    // list, an addable map without subtypes adds itself, the size is 1, and the list ends empty.
    // With two addable subtypes the size is 3 and all stay.
    if (kinds.size() == before + 1)
        kinds.erase(kinds.end() - 1);
}

GenericObject* CMap::create()
{
    GenericObject* record = newRecord();
    if (!record)
        return nullptr;
    // In each round v is the value of the map one step below up, and it belongs in the type slot
    // of up. For C with value 3 under B with value 2 under A, the slot of B gets 3 first, then the
    // slot of A gets 2.
    uint32_t v = getTypeValue();
    for (CMap* up = getParentMap(); up; up = up->getParentMap()) {
        // A map of no particular kind leaves the slot at what newRecord put there. The parent's
        // offset fits this record because its slots were inherited.
        if (v != ANY_TYPE_VALUE && up->getTypeOnSlot())
            valueIn<uint32_t>(record, up->getTypeOnSlot()->offset) = v;
        v = up->getTypeValue();
    }
    return record;
}

// The map must have a type slot; callers test that first. The record must reach as far as the
// slot, and memcpy puts no demand on its alignment.
uint32_t CMap::typeValueIn(const void* record) const
{
    uint32_t value;
    memcpy(&value, static_cast<const unsigned char*>(record) + getTypeOnSlot()->offset, sizeof value);
    return value;
}

CMap* CMap::subtypeFor(const nv::message& msg)
{
    Slot* typeOnSlot = getTypeOnSlot();
    // Without a type slot that has a message field the kinds cannot be told apart, so the map
    // itself is the answer.
    if (!typeOnSlot || !typeOnSlot->getField())
        return this;
    uint32_t v = ANY_TYPE_VALUE;
    typeOnSlot->getField()->unpack(msg, &v);
    const vector<CMap*>& subtypes = getSubtypes();
    for (uint32_t i = 0; i < subtypes.size(); ++i) {
        CMap* s = subtypes[i];
        // A matching subtype may have a type slot and subtypes of its own, so the search goes on
        // from there. The first match in list order wins.
        if (s->getTypeValue() == v)
            return s->subtypeFor(msg);
        // A subtype without a value of its own only groups others. If it answers with itself,
        // nothing below it matched, and the next sibling is tried. With one subtype of value 1 and
        // a group holding value 7, a message that says 7 passes the first and is found inside the
        // group.
        if (s->getTypeValue() == ANY_TYPE_VALUE && s->getTypeOnSlot()) {
            CMap* found = s->subtypeFor(msg);
            if (found != s)
                return found;
        }
    }
    // An unknown value gives a record of this map's own kind, so the object is not lost.
    return this;
}

bool CMap::isSubtypeRecord(const void* record)
{
    // The same walk as in create, checking what create writes. For C with value 3 under B with
    // value 2 under A, the slot of B must read 3 and the slot of A must read 2.
    uint32_t v = getTypeValue();
    for (CMap* up = getParentMap(); up; up = up->getParentMap()) {
        if (up->getTypeOnSlot() && v != ANY_TYPE_VALUE && up->typeValueIn(record) != v)
            return false;
        v = up->getTypeValue();
    }
    if (!getTypeOnSlot())
        return true;
    // The parents are checked first because a record of another kind need not have a slot at this
    // offset. A map with a type slot accepts only values that one of its direct subtypes names:
    // with subtypes 3 and 4, a record that reads 5 is turned down.
    const uint32_t own = typeValueIn(record);
    const vector<CMap*>& subtypes = getSubtypes();
    for (uint32_t i = 0; i < subtypes.size(); ++i)
        if (subtypes[i]->getTypeValue() == own)
            return true;
    return false;
}

bool CMap::isListed() { return getTitle() && predicateHolds() && !nonpublic; }

string CMap::newName(const string& prefix)
{
    ObjectMap* map = liveMap();
    // An empty string tells the caller that there is no container to be unique in.
    return map ? map->makeUniqueName(prefix) : string();
}

IWindow* CMap::open(bool)
{
    if (!predicateHolds() || nonpublic)
        return nullptr;
    // The full title takes the place of the short one for the window only, and the skin's entry
    // can replace either.
    const char* text = fulltitle ? fulltitle : getTitle();
    const string fallback(text ? text : "");
    Skin* entry = getSkin();
    ITableWindowFill* window = makeTableWindow(entry ? entry->titleOr(fallback) : fallback, false);
    if (!window)
        return nullptr;
    fillPane(window);
    return window->getWindow();
}

void CMap::attachToWindow(IWindow* window) { fillPane(tableWindowFill(window)); }

IWindow* CMap::createWindow(IObject* object, bool flag)
{
    if (!predicateHolds())
        return nullptr;
    // Refreshes just the object being opened, before its window is made. The key's value is passed
    // along with the request, and 0 means no refresh.
    if (refetchonopen != 0 && objectMap && object)
        objectMap->refreshObject(object, refetchonopen);
    return CType::createWindow(object, flag);
}

CMap& CMap::path(uint32_t a, uint32_t b) { return path(a, b, PATH_END, PATH_END); }

CMap& CMap::path(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // The fifth element ends the list even when all four ids are used. path(1, 2) gives 1, 2 and
    // three times PATH_END, so the path has two ids.
    const uint32_t ids[5] = {a, b, c, d, PATH_END};
    setPath(ids);
    return *this;
}

CMap* cmap(const char* title) { return new CMap(title); }

void CMap::fillPane(IMapPane* pane)
{
    if (!pane || !predicateHolds() || nonpublic)
        return;
    // A predicate may have become true since the last update, so the container gets another chance
    // here. A map without predicate had its chance at init.
    if (!objectMap && getPredicate())
        makeContainer();
    if (!objectMap)
        return;
    objectMap->subscribe(false);
    // Without an entry of its own the type falls back to the current skin, which then supplies the
    // columns' settings and the command permissions.
    Skin* entry = getSkin() ? getSkin() : currentSkin();
    // A map without title gives the pane no rows or columns, but its command permissions still
    // apply below.
    if (getTitle()) {
        // For a derived map objectMap is the parent's whole container, with rows of other kinds in
        // it, so the filtered view must be preferred.
        if (getFilteredMap())
            pane->setMap(getFilteredMap());
        else
            pane->setMap(objectMap.get());
        if (getTreeOnSlot() || getTypeOn())
            pane->setTreeMode(true);
        if (logstyle)
            pane->setLogStyle();
        addColumns(entry, pane);
    }
    // Without a command list the pane's editing settings are left as they are.
    if (entry->commands) {
        const bool set = !commandHidden(entry, "set");
        const bool remove = !commandHidden(entry, "remove");
        logStream << "allow=" << (set ? 1 : 0) << (remove ? 1 : 0) << endl;
        pane->setEditable(set, remove);
    }
}

IObject* CMap::newObject() { return objectMap ? objectMap->createObject(nv::message(), NO_OBJECT_ID) : nullptr; }

// No subtype test is made: in a derived map the search covers the parent's container and can
// return an object of another kind.
IObject* CMap::objectById(uint32_t id) { return objectMap ? objectMap->findObject(id) : nullptr; }

string CMap::subtypeKey(IObject* object)
{
    // The parent's part comes first, so the key reads from the root down, with four bytes for each
    // map whose value is not 0. Under a root with value 0, values 2 and then 258 give the bytes 02
    // 00 00 00 02 01 00 00.
    string key = getParentMap() ? getParentMap()->subtypeKey(object) : string();
    const uint32_t typeValue = getTypeValue();
    if (typeValue != 0) {
        // Written low byte first by shifts, so the key is the same on every platform. The bytes
        // may be zero, so the string is built with an explicit length and does not stop at the
        // first of them.
        char bytes[4] = {static_cast<char>(typeValue & 0xFF), static_cast<char>((typeValue >> 8) & 0xFF),
                         static_cast<char>((typeValue >> 16) & 0xFF), static_cast<char>((typeValue >> 24) & 0xFF)};
        key += string(bytes, 4);
    }
    return key;
}

// A map refused while reading is still returned, so the caller gets an object in any case and
// learns of the refusal from realize.
CType* readMapType(const JSNode* node)
{
    CMap* map = new CMap;
    map->read(node);
    return map;
}
