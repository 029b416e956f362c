/*
 * Makes, from a descriptor node, the slots that hold a vector of strings or a vector of bytes in a
 * record. The make functions run setup, which reads the keys and builds the field; realize later
 * claims aligned room in the record and hands the field to the slot master. After that ctor, copy
 * and dtor manage the value at the slot's offset, and the members, filters and views work on that
 * same place.
 */
#include "gen/slots/text_list_slots.h"

#include <new>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/accessor.h"
#include "views/array_convertor.h"
#include "views/filter_factories.h"
#include "views/text_convertors.h"

namespace {

typedef vector<string> Texts;
typedef vector<unsigned char> Bytes;

} // namespace

void SStringArray::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // Read only after fieldIdKey has accepted the key; an "id" it refuses goes on to
        // readTextKey like a foreign key.
        uint32_t fieldId;
        if (isKey(c, "cols"))
            cols = numberKey(c, 0);
        else if (isKey(c, "rows"))
            rows = numberKey(c, 0);
        else if (isKey(c, "id") && fieldIdKey(c, 'S', fieldId))
            id(nv::string_array_id(fieldId));
        else
            readTextKey(c);
    }
}

SStringArray& SStringArray::id(nv::string_array_id fieldId)
{
    // This runs from setup, before realize claims room in the record, so the member is made for
    // offset 0. It serves only to build the field and is destroyed right after.
    member m = memberAt<Texts>(0);
    field(fldStringArray(m, fieldId));
    destroy(m);
    return *this;
}

SStringArray& SStringArray::size(uint32_t columns, uint32_t rowCount)
{
    cols = columns;
    rows = rowCount;
    return *this;
}

void SStringArray::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(Texts), true, true, alignof(Texts));
    master->addField(this, readOnly, optional);
}

member SStringArray::getMbr() { return memberAt<Texts>(offset); }

IConvertor* SStringArray::createConvertor()
{
    // The limits are the widest ones, the same as the defaults of an SString, so the elements are
    // not restricted by them.
    Reference<IConvertor> element(textConvertor(0, 0xFFFFFFFFu, false));
    return arrayConvertor(stringArrayAccessor(), element, false);
}

FilterFactory* SStringArray::createFilterFor(IEnum* list)
{
    member m = getMbr();
    // The element filter works on one string by itself, so its member starts at 0, while m locates
    // the whole list in the record. Both are temporary and have to be destroyed before returning.
    member element = memberAt<string>(0);
    FilterFactory* f = arrayFilterFactory(m, stringArrayAccessor(), stringFilterFactory(element, list));
    destroy(element);
    destroy(m);
    return f;
}

IView* SStringArray::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    // Slot, form and skin must all permit editing for the base class to make the view; a single
    // read-only flag is enough to get the box of cols by rows below.
    if (!readOnly && !formReadOnly && !entry->ro)
        return ATextSlot::createView(skin, record, false);
    string shownLabel = entry->name.empty() ? label() : entry->name;
    return slotConvertorView(shownLabel, &valueIn<Texts>(record, offset), convertor(), cols, rows, false);
}

// The record's memory is still raw here, so the vector is constructed in place; dtor ends it
// without freeing the record.
void SStringArray::ctor(void* record) { new (&valueIn<Texts>(record, offset)) Texts(); }
void SStringArray::dtor(void* record) { valueIn<Texts>(record, offset).~Texts(); }
void SStringArray::copy(void* to, const void* from)
{
    // An assignment, so ctor must have run on both records. The source is only read; the
    // const_cast is there because valueIn is given a plain void pointer.
    valueIn<Texts>(to, offset) = valueIn<Texts>(const_cast<void*>(from), offset);
}

void SRaw::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "id") && fieldIdKey(c, 'r', fieldId))
            id(nv::raw_id(fieldId));
        else
            readTextKey(c);
    }
    // When no "id" was accepted, the slot still gets a field, under 0xFFFFFFFF, so that realize
    // has one to add.
    if (!getField())
        id(nv::raw_id(0xFFFFFFFFu));
}

SRaw& SRaw::id(nv::raw_id fieldId)
{
    member m = memberAt<Bytes>(0);
    field(fldRaw(m, fieldId));
    destroy(m);
    return *this;
}

void SRaw::realize(SlotMaster* master)
{
    master->allocate(this, sizeof(Bytes), true, true, alignof(Bytes));
    master->addField(this, readOnly, optional);
}

member SRaw::getMbr() { return memberAt<Bytes>(offset); }
IConvertor* SRaw::createConvertor() { return rawConvertor(); }

FilterFactory* SRaw::createFilterFor(IEnum* list)
{
    member m = getMbr();
    FilterFactory* f = rawFilterFactory(m, convertor(), list);
    destroy(m);
    return f;
}

void SRaw::ctor(void* record) { new (&valueIn<Bytes>(record, offset)) Bytes(); }
void SRaw::dtor(void* record) { valueIn<Bytes>(record, offset).~Bytes(); }
void SRaw::copy(void* to, const void* from)
{
    valueIn<Bytes>(to, offset) = valueIn<Bytes>(const_cast<void*>(from), offset);
}

Slot* makeStringArraySlot(const JSNode* node)
{
    SStringArray* s = new SStringArray();
    s->setup(node);
    return s;
}

Slot* makeRawSlot(const JSNode* node)
{
    SRaw* s = new SRaw();
    s->setup(node);
    return s;
}
