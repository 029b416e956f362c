/*
 * Holds an enum value and its negation state side by side in the record. For reading, an enum or
 * number convertor is wrapped in a tristate convertor; for editing, an enum view is wrapped in a
 * tristate view, and the two views are given the addresses of the record's two words.
 */
#include "gen/slots/tristate_slot.h"

#include "foundation/member_access.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/number_convertors.h"
#include "views/skin.h"

void STristate::realize(SlotMaster* master)
{
    // Neither constructed nor destroyed: a new record holds zeros.
    master->allocate(this, sizeof(TristateValue), false, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
}

// Describes only the first word, the enum value; the state lies four bytes further on.
member STristate::getMbr() { return memberAt<uint32_t>(offset); }

IConvertor* STristate::createConvertor()
{
    IEnum* names = values ? values->getEnum() : nullptr;
    // Without a value list the number itself is shown.
    IConvertor* shown = names ? enumConvertor(names, 0, false) : numberConvertor(10, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    return tristateConvertor(shown);
}

FilterFactory* STristate::createFilterFor(IEnum* list)
{
    member m = getMbr();
    FilterFactory* f = enumFilterFactory(m, list);
    destroy(m);
    return f;
}

IView* STristate::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    if (skinHides(entry))
        return nullptr;
    // Without a value list there is nothing to choose from, so such a slot is shown as read-only
    // text even in an editable form.
    if (readOnly || formReadOnly || entry->ro || !values)
        return ATextSlot::createView(skin, record, true);
    TristateValue& held = valueIn<TristateValue>(record, offset);
    // The editor asks for the names that apply to this record, while the convertor uses the
    // general list.
    IEnum* names = values->getEnumFor(static_cast<IObject*>(record), nullptr);
    Reference<IView> inner(slotEnumView(string(), &held.value, names, true, false));
    return slotTristateView(&held.state, inner);
}

void STristate::copy(void* to, const void* from)
{
    // Copies value and state together. The cast only satisfies valueIn; the source is not written.
    valueIn<TristateValue>(to, offset) = valueIn<TristateValue>(const_cast<void*>(from), offset);
}

Slot* makeTristateSlot(const JSNode* node)
{
    STristate* s = new STristate();
    s->setup(node);
    return s;
}
