#include "gen/slots/number_table_slot.h"

#include "api/container/object_map.h"
#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/slot_ui.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

// The rows the table shows before it scrolls.
const uint32_t NUMBER_TABLE_ROWS = 6;

// The framed table over a map of the record's rows, filled again at every
// load.
class NumberTableView : public IView {
public:
    NumberTableView(SNumberTable* slot, Skin* entry, void* record, const string& title)
        : slot(slot), entry(entry), record(record), title(title), map(slot->createRowMap())
    {
        if (map)
            map->release(); // the one reference createRowMap gave
    }
    ~NumberTableView() override
    {
        if (map)
            map->shutdown();
    }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID_OBJECT_SOURCE)
            return map.get();
        if ((id == TYPE_ID_TABLE_PANE || id == TYPE_ID_FRAMED_PANE) && table)
            return table->cast(id);
        return IView::cast(id);
    }
    IWindow* createTitle() override
    {
        if (!table && map)
            table = slotFramedTable(title, slot->embedded, entry, map.get(), NUMBER_TABLE_ROWS);
        return table ? table->window() : nullptr;
    }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override
    {
        if (map)
            slot->fillRows(record, map.get());
    }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return false; }
    void show() override
    {
        if (++shown == 1 && table)
            slotShowWindow(table->window(), true);
    }
    void hide() override
    {
        if (--shown == 0 && table)
            slotShowWindow(table->window(), false);
    }
    bool isVisible() override { return shown > 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

private:
    SNumberTable* slot;
    Skin* entry;
    void* record;
    string title;
    Reference<ObjectMap> map;
    Reference<IEmbeddedTable> table;
    int shown = 1;
};

} // namespace

// Invariants: every row copies at most the bytes that are left in the list
// and at most the embedded record's value area (CType::copyRaw); the
// embedded type is used only when every slot it kept holds a plain 32- or
// 64-bit number, so raw device bytes never become a pointer or a text.

SNumberTable::SNumberTable() : embedded(new CMap()), usable(false)
{
    // Its objects are only shown.
    embedded->setReadOnly();
    // The list's own text: its words, joined.
    element = new SNumber();
}

SNumberTable::~SNumberTable() { delete embedded; }

void SNumberTable::setup(const JSNode* node)
{
    AMulti::setup(node, false);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        uint32_t fieldId;
        if (isKey(c, "id") && fieldIdKey(c, 'U', fieldId))
            field(fieldOver<vector<uint32_t>>(
                [&](const member& m) { return fldArray(m, nv::u32_array_id(fieldId), nv::bool_id(optid), optional); }));
        else if (isKey(c, "c") && c->kind == JSNode::JS_ARRAY)
            for (const JSNode* e = c->value.child; e; e = e->next)
                if (e->kind == JSNode::JS_OBJECT)
                    if (Slot* s = createSlot(e, nullptr))
                        embedded->add(*s);
    }
}

void SNumberTable::reserveList(SlotMaster* master)
{
    accessor = arrayAccessor(0);
    AMultiOf::reserveList(master);
    usable = embedded->realize();
    const vector<Slot*>& columns = embedded->getSlots();
    for (uint32_t i = 0; usable && i < columns.size(); ++i) {
        Slot* s = columns[i];
        if (s && s->fieldKind() != SLOT_FIELD_U32 && s->fieldKind() != SLOT_FIELD_U64) {
            refuseDescriptor(string("number table <") + (name ? name : "") + ">: column <" + (s->name ? s->name : "") +
                                 "> is not a plain number",
                             "gen/slots", __LINE__);
            usable = false;
        }
    }
    embedded->noteGoesWhole();
}

bool SNumberTable::holdsOnlySetObjects() const { return plainListGoesWithSet() && usable && embedded->goesWhole(); }

void SNumberTable::release()
{
    AMultiOf::release();
    embedded->release();
}

void SNumberTable::rows(void* record, vector<GenericObject*>& out, vector<uint32_t>* ends)
{
    if (!usable || embedded->getRecordSize() <= embedded->headerSize())
        return;
    // Records of no set.
    markToVisit();
    const vector<uint32_t>& words = valueIn<vector<uint32_t>>(record, offset);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(words.data());
    const uint32_t length = words.size() * sizeof(uint32_t);
    for (uint32_t at = 0; at < length;) {
        GenericObject* row = embedded->newRecord();
        row->addRef();
        at += embedded->copyRaw(row, bytes + at, length - at);
        out.add(row);
        if (ends)
            ends->add(at);
    }
}

ObjectMap* SNumberTable::createRowMap()
{
    if (!usable)
        return nullptr;
    // The map holds the factory past the set.
    markToVisit();
    if (!embedded->factory())
        return nullptr;
    // No device path: the map asks the device nothing.
    const uint32_t none[] = {PATH_END};
    ObjectMap* map = createObjectMap(embedded->factory(), none, false, 0);
    map->addRef();
    map->setReadOnly(true);
    return map;
}

void SNumberTable::fillRows(void* record, ObjectMap* map)
{
    vector<GenericObject*> made;
    vector<uint32_t> ends;
    rows(record, made, &ends);
    vector<ObjectMap::Adopted> adopted;
    for (uint32_t i = 0; i < made.size(); ++i)
        adopted.add(ObjectMap::Adopted{ends[i], made[i]});
    map->replaceAll(adopted);
    for (uint32_t i = 0; i < made.size(); ++i)
        made[i]->release();
}

IView* SNumberTable::createView(Skin* skin, void* record, bool)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry) || !usable)
        return nullptr;
    // The table's columns take the embedded slots' convertors.
    markToVisit();
    const string title = entry->name.empty() ? string(name ? name : "") : entry->name;
    return new NumberTableView(this, entry, record, title);
}
