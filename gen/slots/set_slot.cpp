/*
 * Implements a slot whose value is a set of bits, kept in the record as a pair of value and mask.
 * Setup reads the keys and binds the packer; realize then needs a value list, and without one the
 * type refuses the slot. An editable form gets a view made from that list, and a read-only one
 * gets the plain text view.
 */
#include "gen/slots/set_slot.h"

#include "api/container/session_services.h"
#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/skin.h"

void SSet::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    bool keepColumns = false, haveValue = false;
    // Without a mask id the mask stays NO_FIELD and the slot is still bound, by its value id
    // alone.
    uint32_t value = 0, mask = NO_FIELD;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "columns"))
            columns = numberKey(c, 0);
        else if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "policydef"))
            policydef = nonZeroFlag(c);
        else if (isKey(c, "band"))
            band = nonZeroFlag(c);
        else if (isKey(c, "compact") || isKey(c, "small"))
            keepColumns = keepColumns || nonZeroFlag(c);
        else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            haveValue = true, value = fieldId;
        else if (isKey(c, "id") && fieldIdKey(c, 'U', fieldId))
            id(nv::u32_array_id(fieldId));
        else if (isKey(c, "maskid") && fieldIdKey(c, 'u', fieldId))
            mask = fieldId;
        else
            readTextKey(c);
    }
    // Waits for the end of the walk because the mask id may come after the value id.
    if (haveValue)
        id(nv::u32_id(value), nv::u32_id(mask));
    // An absent or zero column count becomes 2, unless a compact or small key is on, which keeps
    // the 0. A count of 3 stays 3 either way.
    if (!keepColumns && columns == 0)
        columns = 2;
}

SSet& SSet::id(nv::u32_id value, nv::u32_id mask)
{
    // The packer is made for a pair at offset 0, as the slot's place in the record is reserved
    // only in realize.
    member m = memberAt<NumberPair>(0);
    field(fldNumberPair(m, value, mask));
    destroy(m);
    return *this;
}

SSet& SSet::id(nv::u32_array_id pair)
{
    member m = memberAt<NumberPair>(0);
    field(fldNumberPair(m, pair));
    destroy(m);
    return *this;
}

void SSet::realize(SlotMaster* master)
{
    if (!values) {
        refuseDescriptor(string("ERROR: sset ") + (name ? name : "") + " has no enum!", "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        // Returns before allocate, so a refused slot takes no room in the record and adds no
        // field.
        return;
    }
    master->allocate(this, sizeof(NumberPair), def != 0 || policydef, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
}

member SSet::getMbr() { return memberAt<NumberPair>(offset); }
IConvertor* SSet::createConvertor() { return values ? setConvertor(values->getEnum()) : nullptr; }

FilterFactory* SSet::createFilterFor(IEnum* list)
{
    member m = getMbr();
    FilterFactory* f = setFilterFactory(m, list);
    destroy(m);
    return f;
}

IView* SSet::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (nonpublic || skinHides(entry) || !values)
        return nullptr;
    // Any one of the slot, the form or the skin entry is enough to make the view read-only.
    if (readOnly || formReadOnly || entry->ro)
        return ATextSlot::createView(skin, record, formReadOnly);
    string viewLabel = entry->name.empty() ? label() : entry->name;
    // The view gets the address of the pair inside the record, and the value list is asked for
    // with this record.
    return slotSmallSetView(viewLabel, &valueIn<NumberPair>(record, offset),
                            values->getEnumFor(static_cast<IObject*>(record), nullptr), columns, band);
}

void SSet::ctor(void* record)
{
    NumberPair& pair = valueIn<NumberPair>(record, offset);
    // The login policy wins over the default and is asked for anew for each record constructed.
    pair.first = policydef ? getLoginPolicy() : def;
    // The mask starts as the complement of the value: a default of 5 gives 5 and 0xFFFFFFFA.
    pair.second = ~pair.first;
}

void SSet::copy(void* to, const void* from)
{
    valueIn<NumberPair>(to, offset) = valueIn<NumberPair>(const_cast<void*>(from), offset);
}

Slot* makeSetSlot(const JSNode* node)
{
    SSet* s = new SSet();
    s->setup(node);
    return s;
}
