// Invariants: the record's value is a counted reference to the sub-object,
// made with the record and released with it; the packers reach the
// sub-object only through that reference, and only when the item type
// realized.
#include "gen/slots/object_slot.h"

#include <new>

#include "api/packer/unset_list.h"
#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/message_ids.h"
#include "gen/slots/collecting_pane.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "gen/type/generic_packer.h"
#include "gen/type/slot_master.h"
#include "gen/type/slot_type.h"
#include "views/skin.h"

namespace {

typedef Reference<GenericObject> Held;

GenericObject* heldAt(const void* value) { return static_cast<const Held*>(value)->get(); }

void changedSub(GenericObject* sub)
{
    if (IObjectOwner* owner = sub->getOwner())
        owner->notifyChanged(sub);
}

// The sub-object in a nested message under the slot's field. An object of
// the slot's set, as the slot that binds it.
class NestedObjectField : public IField, public BlockObject {
public:
    NestedObjectField(uint32_t id, CType* item) : key(nv::message_id(id).key()), item(item) {}
    void unpack(const nv::message& msg, void* value) override
    {
        GenericObject* sub = heldAt(value);
        if (!sub || !msg.hasField(key))
            return;
        item->getPacker()->unpack(msg.getMessage(key, nv::message()), sub);
        changedSub(sub);
    }
    void pack(nv::message& msg, const void* value) override
    {
        GenericObject* sub = heldAt(value);
        if (!sub)
            return;
        nv::message nested = msg.getMessage(key, nv::message());
        item->getPacker()->pack(nested, sub);
        msg.setMessage(key, nested);
    }
    bool has(const nv::message& msg) override { return msg.hasField(key); }
    void unset(nv::message& msg) override { unsetField(msg, key); }
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message&, const void*) override {}

private:
    uint32_t key;
    CType* item;
};

// The sub-object's fields among the owner's own.
class FlatObjectField : public IField, public BlockObject {
public:
    explicit FlatObjectField(CType* item) : item(item) {}
    void unpack(const nv::message& msg, void* value) override
    {
        if (GenericObject* sub = heldAt(value)) {
            item->getPacker()->unpack(msg, sub);
            changedSub(sub);
        }
    }
    void pack(nv::message& msg, const void* value) override
    {
        if (GenericObject* sub = heldAt(value))
            item->getPacker()->pack(msg, sub);
    }
    bool has(const nv::message&) override { return true; }
    void unset(nv::message&) override {}
    void set(void*, const void*) override {}
    void get(const void*, void*) override {}
    void packValue(nv::message&, const void*) override {}

private:
    CType* item;
};

// The sub-object's views as one: loaded with the sub-object's own view set,
// so this view only relays enabling and showing.
class ObjectSlotView : public IView {
public:
    vector<Reference<IView>>* innerViews() { return &inner; }
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void store() override {}
    bool isModified() override { return false; }
    void enable() override
    {
        ++enabled;
        for (Reference<IView>& v : inner)
            v->enable();
    }
    void disable() override
    {
        --enabled;
        for (Reference<IView>& v : inner)
            v->disable();
    }
    bool isEnabled() override { return enabled >= 0 && shown > 0; }
    void show() override
    {
        ++shown;
        for (Reference<IView>& v : inner)
            v->show();
    }
    void hide() override
    {
        --shown;
        for (Reference<IView>& v : inner)
            v->hide();
    }
    bool isVisible() override { return shown > 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}
    uint32_t innerCount() const { return inner.size(); }

private:
    vector<Reference<IView>> inner;
    int enabled = 0;
    int shown = 1;
};

} // namespace

SObject::SObject() : item(new CSlotType()), nestedId(0xFFFFFFFFu), usable(false) {}

SObject::~SObject() { delete item; }

void SObject::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the item's slots after it.
    const JSNode* slotsFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "c")) {
            if (!slotsFrom)
                slotsFrom = c;
        } else if (isKey(c, "id")) {
            if (c->kind == JSNode::JS_NUMBER)
                nestedId = static_cast<uint32_t>(c->value.number);
        } else {
            readSlotKey(c);
        }
    }
    for (const JSNode* c = slotsFrom; c; c = keyFrom(c->next, "c"))
        item->readSlotList(c);
}

bool SObject::add(Slot* child)
{
    if (!child)
        return false;
    item->add(*child);
    return true;
}

void SObject::realize(SlotMaster* master)
{
    // The item packs with its owner; a type makes its packer only with a
    // path, so an owner without one gives it the empty path.
    static const uint32_t EMPTY_PATH[] = {0xFFFFFFFFu};
    CType* owner = master->type();
    item->setPath(owner && owner->getPath() ? owner->getPath() : EMPTY_PATH);
    usable = item->realize();
    master->allocate(this, sizeof(Held), true, true, alignof(Held));
    if (!usable) {
        refuseDescriptor(string("object <") + (name ? name : "") + ">: its item type is refused", "gen/slots",
                         __LINE__);
        return;
    }
    if (nested())
        field(new NestedObjectField(nestedId, item));
    else
        field(new FlatObjectField(item));
    master->addField(this, false, false);
    item->noteGoesWhole();
}

bool SObject::holdsOnlySetObjects() const { return usable && item->goesWhole(); }

void SObject::release()
{
    item->release();
    Slot::release();
}

void SObject::ctor(void* record)
{
    Held* held = new (&valueIn<Held>(record, offset)) Held();
    if (!usable)
        return;
    // A record of no set, which the item's packer fills.
    markToVisit();
    *held = item->newRecord();
}

void SObject::dtor(void* record) { valueIn<Held>(record, offset).~Held(); }

IObject* SObject::subObject(void* record) { return valueIn<Held>(record, offset).get(); }

IView* SObject::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    GenericObject* sub = valueIn<Held>(record, offset).get();
    if (!sub)
        return nullptr;
    // The item's slots hand their convertors to the views.
    markToVisit();
    Reference<ObjectSlotView> view(new ObjectSlotView());
    Reference<IObject> previous(pane->setObject(sub));
    Reference<CollectingPane> collecting(new CollectingPane(pane, view->innerViews()));
    Skin* entry = skin ? skin->lookup(string(name ? name : "")) : nullptr;
    item->buildEditor(entry, collecting.get(), sub, readOnly);
    pane->setObject(previous.get());
    views.add(this, view.get());
    // No title and no editor: it takes no row of its own.
    pane->addView(name, view.get(), string());
    return view.get();
}

Slot* makeObjectSlot(const JSNode* node)
{
    SObject* s = new SObject();
    s->setup(node);
    return s;
}
