// Invariants: the list and detail types are used only when both realized;
// every view owns its object map, its detail core and its table window, and
// ends the row watch and the map before it lets them go, so no reply or
// change reaches a closed form.
#include "gen/slots/table_slot.h"

#include "api/container/object_map.h"
#include "foundation/jsnode.h"
#include "foundation/type_ids.h"
#include "gen/slots/collecting_pane.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/table_detail.h"
#include "gen/type/cmap.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_master.h"
#include "gen/type/slot_type.h"
#include "views/skin.h"

namespace {

// The rows shown by the table window that a table slot makes.
const uint32_t EMBEDDED_TABLE_ROWS = 10;

class TableSlotView : public IView {
public:
    TableSlotView(CMap* list, CType* detailType, Skin* entry) : list(list), entry(entry), map(list->createContainer())
    {
        if (map) {
            map->release(); // the one reference createContainer gave
            // Loads once the table listens to it.
            map->subscribe(false);
        }
        core = new TableDetail(map.get(), detailType);
        selection = createListener<TableSlotView>(this, &TableSlotView::onSelection);
    }
    ~TableSlotView() override
    {
        if (table)
            table->stop();
        core->end();
        if (map) {
            map->unsubscribe();
            map->shutdown();
        }
    }

    TableDetail* detail() const { return core.get(); }
    vector<Reference<IView>>* detailViews() { return &inner; }
    IEmbeddedTable* window() const { return table.get(); }

    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID_TABLE_PANE)
            return table ? table->cast(id) : nullptr;
        if (id == TableDetail::TYPE_ID)
            return core.get();
        return IView::cast(id);
    }
    IWindow* createTitle() override
    {
        if (!table && map)
            table = slotEmbeddedTable(list, entry, map.get(), EMBEDDED_TABLE_ROWS, selection.get());
        return table ? table->window() : nullptr;
    }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override { core->load(); }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return false; }
    void show() override
    {
        if (++shown == 1 && table)
            slotShowWindow(table->window(), true);
        for (Reference<IView>& v : inner)
            v->show();
    }
    void hide() override
    {
        if (--shown == 0 && table)
            slotShowWindow(table->window(), false);
        for (Reference<IView>& v : inner)
            v->hide();
    }
    bool isVisible() override { return shown > 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

private:
    void onSelection(IEvent*)
    {
        uint32_t id = 0;
        const bool any = table && table->firstSelected(id);
        core->select(any, id);
    }

    CMap* list;
    Skin* entry;
    Reference<ObjectMap> map;
    Reference<TableDetail> core;
    Reference<IEmbeddedTable> table;
    Reference<EventListener> selection;
    vector<Reference<IView>> inner;
    int shown = 1;
};

} // namespace

STable::STable() : list(new CMap()), detail(new CSlotType()), hasPath(false), realized(false) { list->setReadOnly(); }

STable::~STable()
{
    delete list;
    delete detail;
}

void STable::setup(const JSNode* node)
{
    // One walk for the levels' keys; its own from the first of them on,
    // after it: the lists' slots and the path may refuse, in text order.
    const JSNode* ownFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (!isKey(c, "c") && !isKey(c, "views") && !isKey(c, "path"))
            readSlotKey(c);
        else if (!ownFrom)
            ownFrom = c;
    }
    for (const JSNode* c = ownFrom; c; c = c->next) {
        if (isKey(c, "c"))
            list->readSlotList(c);
        else if (isKey(c, "views"))
            detail->readSlotList(c);
        else if (isKey(c, "path") && c->kind == JSNode::JS_ARRAY) {
            // Read on the stack when short (every path a type can hold is).
            unsigned int local[16];
            const bool fits = c->childCount() < 16;
            unsigned int* ids = fits ? local : c->toU32List();
            if (fits)
                c->toU32List(ids);
            hasPath = ids[0] != PATH_END && list->setPath(ids);
            if (!fits)
                delete[] ids;
        }
    }
}

bool STable::add(Slot* child)
{
    if (!child)
        return false;
    list->add(*child);
    return true;
}

void STable::realize(SlotMaster*)
{
    // The line's text is made only for a refusal.
    const char* shownName = name ? name : "";
    if (!hasPath) {
        refuseDescriptor(string("table <") + shownName + "> has no path", "gen/slots", __LINE__);
        return;
    }
    if (!list->realize()) {
        refuseDescriptor(string("table <") + shownName + ">: its list type is refused", "gen/slots", __LINE__);
        return;
    }
    detail->setPath(list->getPath());
    if (!detail->realize()) {
        refuseDescriptor(string("table <") + shownName + ">: its detail type is refused", "gen/slots", __LINE__);
        return;
    }
    realized = true;
    list->noteGoesWhole();
    detail->noteGoesWhole();
}

bool STable::holdsOnlySetObjects() const { return realized && list->goesWhole() && detail->goesWhole(); }

void STable::release()
{
    list->release();
    detail->release();
    Slot::release();
}

IView* STable::addView(Skin* skin, IObjectPane* pane, void*, bool, Views& views)
{
    if (!realized)
        return nullptr;
    // The view makes the list's container and the detail's views.
    markToVisit();
    Skin* entry = skin ? skin->lookup(string(name ? name : "")) : nullptr;
    Reference<TableSlotView> view(new TableSlotView(list, detail, entry));
    views.add(this, view.get());
    pane->addView(name, view.get(), string());
    // The detail views belong to the detail object and are editable.
    Reference<IObject> previous(pane->setObject(view->detail()->detail()));
    Reference<CollectingPane> collecting(new CollectingPane(pane, view->detailViews()));
    detail->buildEditor(entry, collecting.get(), view->detail()->detail(), false);
    pane->setObject(previous.get());
    return view.get();
}

Slot* makeTableSlot(const JSNode* node)
{
    STable* s = new STable();
    s->setup(node);
    return s;
}
