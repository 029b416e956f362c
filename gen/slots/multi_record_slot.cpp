#include "gen/slots/multi_record_slot.h"

#include <new>
#include <string.h>

#include "foundation/block_object.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/object_set.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/multi_field.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/record_layout.h"
#include "gen/type/slot_master.h"
#include "views/array_convertor.h"
#include "views/composite_convertors.h"

// Invariants: an element record starts with one unused word, so that no
// element slot sits at offset 0 (which slots read as "not placed"); the
// stride is the record's size rounded up to the largest alignment of its
// values and at least 4, on both builds, so every value of every element is
// aligned; the list's byte length is always a whole number of strides.

namespace {

const uint32_t RECORD_START = 4;

typedef vector<unsigned char> Records;

// Lays the element slot out in an element record, and lists what each
// record constructs, destroys, copies and packs.
class ElementMaster : public SlotMaster {
public:
    // Its lists borrow blocks an earlier settle gave back: the accessor
    // takes them over and settles them. Most elements construct and destroy
    // nothing: those two lists borrow at their first slot.
    ElementMaster(SMulti* list, MultiField* field) : list(list), field(field), size(RECORD_START), align(4)
    {
        values.reserveForSettling(4);
    }

    void allocate(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign) override
    {
        slot->offset = place(valueSize, typeAlign);
        values.add(slot);
        if (construct)
            constructs.addSettling(slot);
        if (destroy)
            destroys.addSettling(slot);
    }
    uint32_t place(uint32_t valueSize, uint32_t typeAlign) override
    {
        const uint32_t at = placeValue(size, valueSize, typeAlign);
        size = at + valueSize;
        if (typeAlign > align)
            align = typeAlign;
        return at;
    }
    void addField(Slot* slot, bool readOnly, bool optional) override
    {
        if (slot->owner() && !slot->owner()->packsChild(slot, readOnly, optional))
            return;
        if (!slot->getField() || !field)
            return;
        field->addUnpack(slot);
        if (!readOnly)
            field->addPack(slot);
    }
    void addPair(Slot*, Slot*) override {}
    void addChild(Slot* owner, Slot* child) override
    {
        if (!child->name)
            child->setName(owner->name);
        child->setOwner(owner);
        list->children.add(child);
        child->realize(this);
    }
    Slot* slot(const char* name) override
    {
        for (uint32_t i = 0; i < list->children.size(); ++i) {
            Slot* s = list->children[i];
            if (name && s->name && !strcmp(s->name, name) && !s->isAlias())
                return s;
        }
        return nullptr;
    }
    SlotCondition* condition(const char*) override { return nullptr; }
    CType* type() override { return nullptr; }

    uint32_t stride() const { return (size + align - 1) / align * align; }

    SMulti* list;
    MultiField* field;
    uint32_t size;
    uint32_t align;
    vector<Slot*> values;
    vector<Slot*> constructs;
    vector<Slot*> destroys;
};

} // namespace

// The list as records back to back in one byte vector.
class RecordAccessor : public IAccessor, public BlockObject {
public:
    // Takes the layout's lists over, settled at their size among the open
    // set's objects (outside a load, in the descriptor blocks): a list's
    // own convertor and filter read the records through a view of their
    // own (RecordsSeen), so only a tuple list's accessor keeps this one.
    explicit RecordAccessor(ElementMaster& layout) : stride(layout.stride())
    {
        values.swap(layout.values);
        constructs.swap(layout.constructs);
        destroys.swap(layout.destroys);
        values.settleInOpenSet();
        constructs.settleInOpenSet();
        destroys.settleInOpenSet();
    }
    bool listsGoWithSet() const
    {
        return values.goesWithItsSet() && constructs.goesWithItsSet() && destroys.goesWithItsSet();
    }
    void keepHandedOut() override
    {
        IAccessor::keepHandedOut();
        values.leaveItsSet();
        constructs.leaveItsSet();
        destroys.leaveItsSet();
    }
    unsigned int elementSize() override { return stride; }
    void initElement(void* element) override
    {
        memset(element, 0, stride);
        for (uint32_t i = 0; i < constructs.size(); ++i)
            constructs[i]->ctor(element);
    }
    void destroyElement(void* element) override
    {
        for (uint32_t i = 0; i < destroys.size(); ++i)
            destroys[i]->dtor(element);
    }
    unsigned int count(const void* list) override { return static_cast<const Records*>(list)->size() / stride; }
    void get(const void* list, unsigned int i, void* element) override
    {
        const Records& records = *static_cast<const Records*>(list);
        if (i >= records.size() / stride)
            return;
        const void* from = records.data() + i * stride;
        for (uint32_t s = 0; s < values.size(); ++s)
            values[s]->copy(element, from);
    }
    void clear(void* list) override
    {
        Records& records = *static_cast<Records*>(list);
        const uint32_t n = records.size() / stride;
        for (uint32_t i = 0; i < n; ++i)
            destroyElement(records.data() + i * stride);
        records.clear();
    }
    void add(void* list, const void* element) override
    {
        Records& records = *static_cast<Records*>(list);
        const uint32_t at = records.size();
        records.resize(at + stride);
        void* made = records.data() + at;
        initElement(made);
        for (uint32_t s = 0; s < values.size(); ++s)
            values[s]->copy(made, element);
    }

private:
    const uint32_t stride;
    vector<Slot*> values; // the list slot's
    vector<Slot*> constructs;
    vector<Slot*> destroys;
};

namespace {

// The records of a list as a convertor or filter reads them, past the list
// slot and its set: an element is viewed as the bytes of its record, which
// keep owning what they hold (its texts, its lists), so no element slot is
// asked to make, copy or end one. Only for holders that read elements and
// never keep one past the list's value.
class RecordsSeen : public IAccessor, public BlockObject {
public:
    explicit RecordsSeen(uint32_t stride) : stride(stride) {}
    unsigned int elementSize() override { return stride; }
    void initElement(void* element) override { memset(element, 0, stride); }
    // A view owns nothing.
    void destroyElement(void*) override {}
    unsigned int count(const void* list) override { return static_cast<const Records*>(list)->size() / stride; }
    void get(const void* list, unsigned int i, void* element) override
    {
        const Records& records = *static_cast<const Records*>(list);
        if (i < records.size() / stride)
            memcpy(element, records.data() + i * stride, stride);
    }
    // A view's elements are the records' own: adding one would free what
    // they hold twice, and clearing needs the element slots it has not.
    void clear(void*) override { fatalStop("RecordsSeen::clear: the records are only read"); }
    void add(void*, const void*) override { fatalStop("RecordsSeen::add: the records are only read"); }

private:
    const uint32_t stride;
};

} // namespace

SMulti::~SMulti()
{
    for (uint32_t i = 0; i < children.size(); ++i)
        delete children[i];
}

void SMulti::setup(const JSNode* node)
{
    ListKeys kind("id", 'M');
    AMulti::setup(node, true, &kind);
    // "opt" is the value level's key: the walk left its flag there.
    opt = optional;
    if (!kind.ids.hasFirst())
        return;
    const uint32_t arrayId = kind.ids.first;
    member m = memberAt<Records>(0);
    records = new MultiField(m, arrayId, optid, opt);
    destroy(m);
    field(records);
}

void SMulti::reserveList(SlotMaster* master)
{
    if (!records) {
        refuseDescriptor(string("multi-value slot <") + (name ? name : "") + "> has no id", "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    ElementMaster layout(this, records);
    if (children.empty())
        children.reserveForSettling(2);
    records->startLists();
    element->realize(&layout);
    children.settleInOpenSet();
    records->settleLists();
    elementSize = layout.size;
    if (layout.values.empty()) {
        refuseDescriptor(string("multi-value slot <") + (name ? name : "") + "> has no element values", "gen/slots",
                         __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    this->layout = new RecordAccessor(layout);
    accessor = this->layout;
    records->setAccessor(accessor.get());
    placeList(master, sizeof(Records), alignof(Records), true, true);
}

// Everything the list holds is its set's: its packer (and a presence
// byte's over it, both made in the set), the packer's and the accessor's
// lists, the element, the slots the element registered, and the list of
// those.
bool SMulti::holdsOnlySetObjects() const
{
    if (!plainListGoesWithSet() || !records || !records->listsGoWithSet() || !layout || !layout->listsGoWithSet() ||
        !children.goesWithItsSet())
        return false;
    for (uint32_t i = 0; i < children.size(); ++i)
        if (!children[i]->goesWithItsSet())
            return false;
    return true;
}

// The convertor and filter read the records through a view of their own,
// which holds nothing of the list (its element slots go with their set).
IAccessor* SMulti::handedOutAccessor()
{
    if (!accessor)
        return nullptr;
    // Both took from the element, which the list's release lets go.
    if (!ObjectSet::isOpen())
        markToVisit();
    IAccessor* seen = new RecordsSeen(accessor->elementSize());
    seen->keepHandedOut();
    return seen;
}

void SMulti::release()
{
    AMulti::release();
    for (uint32_t i = 0; i < children.size(); ++i)
        children[i]->release();
}

member SMulti::getMbr() { return memberAt<Records>(offset); }

void SMulti::ctor(void* record) { constructList(&valueIn<Records>(record, offset)); }

void SMulti::dtor(void* record) { destroyList(&valueIn<Records>(record, offset)); }

void SMulti::copy(void* to, const void* from)
{
    if (accessor)
        copyElements(accessor.get(), &valueIn<Records>(to, offset), &valueIn<Records>(const_cast<void*>(from), offset));
}

IConvertor* SMulti::createConvertor()
{
    IConvertor* shown = element ? element->convertor() : nullptr;
    if (!shown || !accessor)
        return nullptr;
    // Each element's text is the element slot's, at its place in the record.
    Reference<IConvertor> atPlace(shown);
    if (element->offset != 0) {
        member m;
        init(m, element->offset, nullptr);
        atPlace = prefixConvertor(m, shown, string(), false);
        destroy(m);
    }
    AValueSlot* value = element->valueSlot();
    return arrayConvertor(handedOutAccessor(), atPlace.get(), value && value->optional);
}

void SMulti::constructList(void* list) { new (list) Records(); }

void SMulti::destroyList(void* list)
{
    if (accessor)
        accessor->clear(list);
    static_cast<Records*>(list)->~Records();
}

uint32_t SMulti::listSize() { return sizeof(Records); }
