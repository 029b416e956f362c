#include "app/loader/loader_table.h"

#include <string.h>

#include "api/container/filtered_map.h"
#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/addressbook/group_names.h"
#include "app/loader/text_list_enum.h"
#include "gen/predicate/composite_predicates.h"
#include "gen/predicate/value_predicates.h"
#include "gen/slots/slot_builders.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/cmap.h"
#include "gen/type/create_type.h"
#include "gen/type/type_field_lookup.h"
#include "kwt/table/itable.h"
#include "kwt/widget/icombo_box.h"
#include "views/cenum.h"
#include "views/device_tables.h"
#include "views/skin.h"

namespace {

// A shown text column of the saved addresses.
struct TextColumn {
    const char* name;
    uint32_t field;
    uint32_t width;
    bool advancedOnly;
};

const TextColumn COLUMNS[] = {
    {"Address", ENTRY_ADDRESS, 250, false},  {"User", ENTRY_USER, 100, false},
    {"Session", ENTRY_SESSION, 120, true},   {"Group", ENTRY_GROUP, 80, true},
    {"Vinex Agent", ENTRY_AGENT, 100, true}, {"Note", ENTRY_NOTE, 200, true},
};

uint32_t fieldNumber(uint32_t key) { return key & 0xFFFFFFu; }

// The type is realized and its container made; null (and nothing left)
// when the type refuses itself.
CMap* realized(CMap* type)
{
    if (!type->realize()) {
        delete type;
        return nullptr;
    }
    type->attach(currentSkin());
    type->init();
    return type;
}

// The store's handler of that id holds the list of groups.
const unsigned int GROUP_LIST[] = {0, GroupNames::SERVICE_ID, 0xFFFFFFFFu};

// A list of names over the store's handler of that id: one "Name" text on
// STD_NAME, which also names each object.
CMap* namesType(uint32_t handlerId)
{
    CMap* type = cmap("Name");
    SString& name = sstring("Name").id(nv::string_id(STD_NAME));
    type->add(name);
    type->name(nullptr, &name, nullptr);
    type->path(0, handlerId);
    return realized(type);
}

CMap* savedAddressType()
{
    CMap* type = cmap("Address");
    for (const TextColumn& c : COLUMNS) {
        SString& s = sstring(c.name).id(nv::string_id(fieldNumber(c.field)));
        s.setWidth(c.width);
        type->add(s);
        // The store's id of the entry's group, named from the group list:
        // what the table's group filter chooses by.
        if (c.field == ENTRY_GROUP) {
            SEnum& groupId = senum("group", cenum(GROUP_LIST)).id(nv::u32_id(fieldNumber(ENTRY_GROUP_ID)));
            groupId.nonpublic = true;
            type->add(groupId);
        }
    }
    // Kept with the entry and given to the form, never shown.
    SString& password = sstring("Password").id(nv::string_id(fieldNumber(ENTRY_PASSWORD)));
    password.nonpublic = true;
    type->add(password);
    SBool& keep = sbool("Keep Password").id(nv::bool_id(fieldNumber(ENTRY_KEEP_PASSWORD)));
    keep.nonpublic = true;
    type->add(keep);
    SBool& noSave = sbool("Don't Save Session").id(nv::bool_id(fieldNumber(ENTRY_NO_SESSION_SAVE)));
    noSave.nonpublic = true;
    type->add(noSave);
    type->add(sfilterOf("group", cenum(GROUP_LIST)));
    type->path(0, AddressBookStore::SERVICE_ID);
    return realized(type);
}

// The neighbour objects of the discovery handler (net/discovery/neighbour.h).
const char* const NEIGHBOUR_TYPE =
    "{type:'map', title:'Neighbor', path:[0,3], c:["
    "{type:'macaddr', name:'MAC Address', id:'r1', width:120},"
    "{type:'ip6addr', name:'IP Address', id:'a2', allowipv4:1, width:120},"
    "{type:'number', name:'Interface', id:'u7', nonpublic:1},"
    "{type:'string', name:'Identity', id:'s3', width:100},"
    "{type:'version', name:'Version', id:'s4', width:60},"
    "{type:'string', name:'Board', id:'s5', width:100},"
    "{type:'interval', name:'Uptime', id:'u9', width:80},"
    "{type:'bool', name:'Kvio', id:'b6', nonpublic:1},"
    "{type:'enm', name:'Type', id:'u8', width:70, values:{type:'static', map:{'0':'IPv4 only','1':'IPv6 only'}}},"
    "{type:'filter', name:'Type', filteron:'Type', values:{type:'static', map:{'0':'IPv4 only','1':'IPv6 only'}}},"
    // The discovery forgets what it heard and listens anew.
    "{type:'doit', name:'Refresh', cmd:1, global:1}]}";

// The devices a Vinex agent sees (handler 127, 4 of the agent); "Active"
// tells the ones it reaches now.
const char* const VINEX_NEIGHBOUR_TYPE = "{type:'map', title:'Vinex Neighbor', path:[127,4], c:["
                                         "{type:'macaddr', name:'Address', id:'r1', width:120},"
                                         "{type:'number', name:'Cost', id:'u2', width:50},"
                                         "{type:'number', name:'Hops', id:'u3', width:50},"
                                         "{type:'multiraw', name:'Path', id:'R5', width:120, c:[{type:'macaddr'}]},"
                                         "{type:'number', name:'L2MTU', id:'u4', width:60},"
                                         "{type:'string', name:'Identity', id:'s6', width:80},"
                                         "{type:'version', name:'Version', id:'s7', width:80},"
                                         "{type:'string', name:'Board', id:'s9', width:80},"
                                         "{type:'bool', name:'Active', id:'b8', nonpublic:1}]}";

} // namespace

LoaderTable* LoaderTable::savedAddresses()
{
    // The group list's map comes first: the group column and filter name
    // their values from the map they find under its path.
    CMap* groups = namesType(GroupNames::SERVICE_ID);
    LoaderTable* made = new LoaderTable(savedAddressType());
    made->names = groups;
    made->table()->setSingleSelection(false);
    made->setAdvanced(false);
    return made;
}

LoaderTable* LoaderTable::neighbours()
{
    LoaderTable* made = new LoaderTable(nullptr);
    made->read(NEIGHBOUR_TYPE);
    made->fill();
    made->table()->setSingleSelection(true);
    return made;
}

LoaderTable* LoaderTable::vinexNeighbours()
{
    // The "Active" test reads the slot of that name in the object's type.
    installTypeFieldLookup();
    LoaderTable* made = new LoaderTable(nullptr);
    made->read(VINEX_NEIGHBOUR_TYPE);
    // Not followed from the start: the agent's discovery starts it.
    if (made->type) {
        made->type->fillPane(made->pane.get());
        if (ObjectMap* all = made->type->getObjectMap()) {
            made->shown =
                createFilteredMap(all, pslot("Active", new BoolPredicate(true)), made->type->factory(), false);
            made->pane->setMap(made->shown.get());
        }
    }
    made->table()->setSingleSelection(true);
    return made;
}

void LoaderTable::read(const char* text)
{
    parser.feed(text, static_cast<int>(strlen(text)));
    const JSNode* root = parser.finish();
    CType* made = root ? createType(root) : nullptr;
    type = made ? realized(static_cast<CMap*>(made)) : nullptr;
}

LoaderTable::LoaderTable(CMap* type) : type(type), names(nullptr), pane(createTablePane(false, true)) { fill(); }

// The loader's tables follow their handlers from the start, shown or not.
void LoaderTable::fill()
{
    if (!type)
        return;
    type->fillPane(pane.get());
    type->liveMap();
}

LoaderTable::~LoaderTable()
{
    if (ObjectMap* m = map())
        m->shutdown();
    pane->setMap(nullptr);
    shown = nullptr;
    delete type;
    if (names) {
        names->getObjectMap()->shutdown();
        delete names;
    }
}

IWindow* LoaderTable::window() { return pane->getRoot(); }

void LoaderTable::addToTopBar(IWindow* bar) { pane->addToTopBar(bar); }

ITable* LoaderTable::table() { return pane->getTable(); }

ObjectMap* LoaderTable::map() { return type ? type->getObjectMap() : nullptr; }

ObjectMap* LoaderTable::groupMap() { return names ? names->getObjectMap() : nullptr; }

void LoaderTable::setAdvanced(bool on)
{
    for (const TextColumn& c : COLUMNS)
        if (c.advancedOnly)
            table()->setColumnVisibleByName(string(c.name), on);
}

bool LoaderTable::entry(uint32_t id, nv::message& out)
{
    ObjectMap* m = map();
    IObject* object = m ? m->findObject(id) : nullptr;
    if (!object)
        return false;
    out = nv::message();
    m->packObject(out, object);
    return true;
}

void LoaderTable::ids(vector<uint32_t>& out)
{
    out.clear();
    if (ObjectMap* m = map())
        m->collectIds(out);
}

ComboFeed* ComboFeed::names(uint32_t handlerId, IComboBox* combo)
{
    CMap* type = namesType(handlerId);
    ComboFeed* feed = new ComboFeed(type ? type->getObjectMap() : nullptr, STD_NAME | nv::FIELD_STRING, combo);
    feed->type = type;
    return feed;
}

ComboFeed::ComboFeed(ObjectMap* map, uint32_t key, IComboBox* combo)
    : type(nullptr), source(map), key(key), combo(combo)
{
    listener = createListener(this, &ComboFeed::onMapEvent);
    if (source) {
        source->addListener(listener);
        source->subscribe(true);
    }
}

ComboFeed::~ComboFeed()
{
    if (source) {
        source->removeListener(listener);
        if (type)
            source->shutdown();
    }
    source = nullptr;
    delete type;
}

void ComboFeed::onMapEvent(IEvent* event)
{
    // A batch of changes is read once, at its end.
    if (static_cast<MapEvent*>(event)->more())
        return;
    refill();
}

void ComboFeed::refill()
{
    vector<uint32_t> ids;
    source->collectIds(ids);
    offered.clear();
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* object = source->findObject(ids[i]);
        if (!object)
            continue;
        nv::message m;
        source->packObject(m, object);
        const string text = m.getString(key, string());
        if (!text.empty())
            offered.add(text);
    }
    // The box offers the texts; what it shows stays the user's (a new list
    // would otherwise put its first text into an empty box).
    const string shown = combo->getText();
    Reference<IEnum> list(createTextListEnum(offered));
    combo->setEnum(list);
    if (combo->getText() != shown)
        combo->setText(shown);
}
