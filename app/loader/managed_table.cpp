/*
 * Builds table types in code, realizes them and shows the store's objects through the maps they
 * make. ManagedTable joins one type to a table pane and reads entries back out of its map by id.
 * ComboFeed listens to a map and rebuilds a combo box's list after each finished batch of changes.
 * Both cope with a type that was refused: the map is then null, the table has no columns from it
 * and the combo gets no list.
 */
#include "app/loader/managed_table.h"

#include "api/container/map_event.h"
#include "api/container/object_map.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/text_list_enum.h"
#include "gen/slots/slot_builders.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/cmap.h"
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

// Drives both the building of the type and setAdvanced, so a column added here needs no other
// change. The order is the one in which the fields join the type.
const TextColumn COLUMNS[] = {
    {"Address", ENTRY_ADDRESS, 250, false},  {"User", ENTRY_USER, 100, false},
    {"Session", ENTRY_SESSION, 120, true},   {"Group", ENTRY_GROUP, 80, true},
    {"Vinex Agent", ENTRY_AGENT, 100, true}, {"Note", ENTRY_NOTE, 200, true},
};

// Drops the top 8 bits of a message key and keeps the number below them, which is what the typed
// ids are built from: 0x21000006 gives 6.
uint32_t fieldNumber(uint32_t key) { return key & 0xFFFFFFu; }

// The type is realized and its container made; null (and nothing left)
// when the type refuses itself.
CMap* realized(CMap* type)
{
    // Skin and init come only after a successful realize; a refused type is deleted here, so the
    // caller must use the returned pointer and not the one it passed.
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
    // Nonpublic fields still belong to the type, so entry() can pack them for the form although no
    // column shows them.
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

} // namespace

ManagedTable::ManagedTable() : type(savedAddressType()), pane(createTablePane(false, true))
{
    if (type)
        type->fillPane(pane.get());
    pane->getTable()->setSingleSelection(false);
    // Starts with Session, Group, Vinex Agent and Note hidden; only Address and User show until
    // the mode is switched on.
    setAdvanced(false);
}

ManagedTable::~ManagedTable()
{
    // The map is shut down and taken off the pane before the type that made it is deleted; the
    // pane must not be left pointing at it.
    if (ObjectMap* m = map())
        m->shutdown();
    pane->setMap(nullptr);
    delete type;
}

IWindow* ManagedTable::window() { return pane->getRoot(); }

ITable* ManagedTable::table() { return pane->getTable(); }

// Null when the type was refused, so callers check it before use.
ObjectMap* ManagedTable::map() { return type ? type->getObjectMap() : nullptr; }

void ManagedTable::setAdvanced(bool on)
{
    for (const TextColumn& c : COLUMNS)
        if (c.advancedOnly)
            table()->setColumnVisibleByName(string(c.name), on);
}

bool ManagedTable::entry(uint32_t id, nv::message& out)
{
    ObjectMap* m = map();
    IObject* object = m ? m->findObject(id) : nullptr;
    if (!object)
        return false;
    // Emptied first so that no field of an earlier entry stays behind; when the id is unknown, out
    // is left untouched.
    out = nv::message();
    m->packObject(out, object);
    return true;
}

void ManagedTable::ids(vector<uint32_t>& out)
{
    // Cleared before the map is checked, so without a map the caller gets an empty list and not
    // its old one.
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
    // The type's field takes the bare number, but reading a packed message needs the full key,
    // hence the added string bit.
    ComboFeed* feed = new ComboFeed(type ? type->getObjectMap() : nullptr, STD_NAME | nv::FIELD_STRING, combo);
    // Set after construction, as the constructor leaves it null; it marks the map as the feed's
    // own, to be shut down and deleted with it.
    feed->type = type;
    return feed;
}

ComboFeed::ComboFeed(ObjectMap* map, uint32_t key, IComboBox* combo)
    : type(nullptr), source(map), key(key), combo(combo)
{
    listener = createListener(this, &ComboFeed::onMapEvent);
    if (source) {
        // Listening starts before the subscription, so no change that subscribing brings is
        // missed. Without a map nothing is registered, and refill never runs on a null source.
        source->addListener(listener);
        source->subscribe(true);
    }
}

ComboFeed::~ComboFeed()
{
    if (source) {
        source->removeListener(listener);
        // Only a map the feed made is shut down; a map passed in stays running for its owner.
        if (type)
            source->shutdown();
    }
    // The reference is let go before the type behind the map is deleted.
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
    // Rebuilt from nothing each time, so removed and renamed objects need no handling of their
    // own. Objects with an empty text are left out; equal texts of two objects are both added.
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
    // If the user had typed "abc" and the new list put "office" in the box, "abc" is written back;
    // an unchanged text is not set again.
    if (combo->getText() != shown)
        combo->setText(shown);
}
