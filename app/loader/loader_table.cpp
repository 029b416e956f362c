#include "app/loader/loader_table.h"

#include <string.h>

#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/text_list_enum.h"
#include "gen/slots/slot_builders.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/cmap.h"
#include "gen/type/create_type.h"
#include "kwt/table/itable.h"
#include "kwt/widget/icombo_box.h"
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

CMap* savedAddressType()
{
    CMap* type = cmap("Address");
    for (const TextColumn& c : COLUMNS) {
        SString& s = sstring(c.name).id(nv::string_id(fieldNumber(c.field)));
        s.width = c.width;
        type->add(s);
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
    "{type:'enm', name:'Type', id:'u8', width:70, values:{type:'static', map:{'0':'IPv4 only','1':'IPv6 only'}}}]}";

} // namespace

LoaderTable* LoaderTable::savedAddresses()
{
    LoaderTable* made = new LoaderTable(savedAddressType());
    made->table()->setSingleSelection(false);
    made->setAdvanced(false);
    return made;
}

LoaderTable* LoaderTable::neighbours()
{
    LoaderTable* made = new LoaderTable(nullptr);
    made->parser.feed(NEIGHBOUR_TYPE, static_cast<int>(strlen(NEIGHBOUR_TYPE)));
    const JSNode* root = made->parser.finish();
    CType* read = root ? createType(root) : nullptr;
    made->type = read ? realized(static_cast<CMap*>(read)) : nullptr;
    made->fill();
    made->table()->setSingleSelection(true);
    return made;
}

LoaderTable::LoaderTable(CMap* type) : type(type), pane(createTablePane(false, true)) { fill(); }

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
    delete type;
}

IWindow* LoaderTable::window() { return pane->getRoot(); }

ITable* LoaderTable::table() { return pane->getTable(); }

ObjectMap* LoaderTable::map() { return type ? type->getObjectMap() : nullptr; }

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
    CMap* type = cmap("Name");
    type->add(sstring("Name").id(nv::string_id(STD_NAME)));
    type->path(0, handlerId);
    type = realized(type);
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
