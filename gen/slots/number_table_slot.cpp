#include "gen/slots/number_table_slot.h"

#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "views/slot_ref.h"

// Invariants: every row copies at most the bytes that are left in the list
// and at most the embedded record's value area (CType::copyRaw); the
// embedded type is used only when every slot it kept holds a plain 32- or
// 64-bit number, so raw device bytes never become a pointer or a text.

SNumberTable::SNumberTable() : embedded(new CType()), usable(false)
{
    // The list's own text: its words, joined.
    element = new SNumber();
}

SNumberTable::~SNumberTable() { delete embedded; }

void SNumberTable::setup(const JSNode* node)
{
    AMulti::setup(node, false);
    for (const JSNode* c = firstChild(node); c; c = c->next) {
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
}

void SNumberTable::release()
{
    AMultiOf::release();
    embedded->release();
}

void SNumberTable::rows(void* record, vector<GenericObject*>& out)
{
    if (!usable || embedded->getRecordSize() <= embedded->headerSize())
        return;
    const vector<uint32_t>& words = valueIn<vector<uint32_t>>(record, offset);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(words.data());
    const uint32_t length = words.size() * sizeof(uint32_t);
    for (uint32_t at = 0; at < length;) {
        GenericObject* row = embedded->newRecord();
        row->addRef();
        at += embedded->copyRaw(row, bytes + at, length - at);
        out.add(row);
    }
}
