/*
 * Reads, stores and shows one u32 that is chosen from a list of names, with an optional second
 * slot for values outside the list. Setup makes that other slot, and realizing the enum checks it
 * and places it on the enum's own offset, so both work on the same four bytes and only the enum
 * allocates them. Convertors, filters and editors are then picked by what is present: names, the
 * other slot, both or neither. The other slot is owned here and is not in the type's list, so the
 * enum has to pass release and construction on to it.
 */
#include "gen/slots/enum_slot.h"

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "foundation/object_set.h"
#include "foundation/stream.h"
#include "gen/form/iobject_window.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/composite_convertors.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/number_convertors.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

// An other-value slot may itself be an enum with one: the nesting a
// descriptor may ask for is bounded so that no text can exhaust the stack.
const uint32_t MAX_OTHER_NESTING = 16;
uint32_t otherNesting = 0;

template <class Id> IField* numberField(Id fieldId)
{
    // Setup calls this before realize has given the slot its place in the record, hence offset 0.
    // The member serves only this call and is destroyed here.
    member m = memberAt<uint32_t>(0);
    IField* f = fldNumber(m, fieldId);
    destroy(m);
    return f;
}

} // namespace

SEnum::~SEnum() { delete other; }

Slot* SEnum::shownOther()
{
    if (other && !ObjectSet::isOpen())
        markToVisit();
    return other;
}

void SEnum::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the other values' slot after it.
    const JSNode* otherFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "def")) {
            def = numberKey(c, 0);
            // Kept apart from def, so that an explicit 0 differs from no default at all; ctor
            // depends on it.
            hasDef = true;
        } else if (isKey(c, "radio")) {
            radio = nonZeroFlag(c);
        } else if (isKey(c, "compact")) {
            compact = nonZeroFlag(c);
        } else if (isKey(c, "sortbyvalue")) {
            sortbyvalue = nonZeroFlag(c);
        } else if (isKey(c, "noautofix")) {
            noautofix = nonZeroFlag(c);
        } else if (isKey(c, "selector")) {
            selector = nonZeroFlag(c);
        } else if (isKey(c, "strict")) {
            strict = nonZeroFlag(c);
        } else if (isKey(c, "id")) {
            // The u32 form of the id is tried before the bool form. An id that is neither leaves
            // the field as it was.
            if (fieldIdKey(c, 'u', fieldId))
                id(nv::u32_id(fieldId));
            else if (fieldIdKey(c, 'b', fieldId))
                id(nv::bool_id(fieldId));
        } else if (isKey(c, "c")) {
            if (!otherFrom)
                otherFrom = c;
        } else {
            readTextKey(c);
        }
    }
    // Goes through the c keys until one makes a slot, and otherMissing keeps the result of the
    // last try: a failed first key followed by a good second one ends with false. An empty array
    // has no first element and counts as a failure.
    for (const JSNode* c = otherFrom; c && !other; c = keyFrom(c->next, "c")) {
        const JSNode* first = c->kind == JSNode::JS_ARRAY ? firstChild(c) : c;
        if (first && otherNesting < MAX_OTHER_NESTING) {
            // An inner enum comes back into setup from createSlot with the count one higher. At 16
            // the call is skipped, so that enum ends with otherMissing set.
            ++otherNesting;
            other = createSlot(first, nullptr);
            --otherNesting;
        }
        otherMissing = !other;
    }
}

SEnum& SEnum::id(nv::u32_id fieldId)
{
    field(numberField(fieldId));
    return *this;
}

SEnum& SEnum::id(nv::bool_id fieldId)
{
    field(numberField(fieldId));
    return *this;
}

void SEnum::realize(SlotMaster* master)
{
    // Both refusals return before allocate and addField, so a refused enum takes no room in the
    // record and adds no field.
    if (otherMissing) {
        refuseDescriptor(string("enm <") + (name ? name : "") + "> has an other-value slot that makes no slot",
                         "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    // The other value is made and shown on the enumeration's own number.
    if (other && !other->valueFits(sizeof(uint32_t))) {
        refuseDescriptor(string("enm <") + (name ? name : "") + "> has an other-value slot that is no number",
                         "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    master->allocate(this, 4, def != 0 || other, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
    // The other value is the enum's own value, seen through another slot.
    if (other)
        other->offset = offset;
}

void SEnum::release()
{
    ATextSlot::release();
    if (other)
        other->release();
}

member SEnum::getMbr() { return memberAt<uint32_t>(offset); }
unsigned int SEnum::fieldKind() { return SLOT_FIELD_U32; }

IConvertor* SEnum::createConvertor()
{
    IEnum* names = values ? values->getEnum() : nullptr;
    Slot* otherSlot = shownOther();
    // With both names and an other value, one convertor combines them; with the other value alone,
    // that one is used as it is. The other slot's postfix is added to its own part only, so named
    // values appear without it.
    if (IConvertor* otherValue = otherSlot ? otherSlot->convertor() : nullptr) {
        // New convertors come without references: the one that takes them
        // holds them.
        IConvertor* shown =
            otherSlot->postfix() ? postfixConvertor(otherValue, string(otherSlot->postfix())) : otherValue;
        return names ? enumOrValueConvertor(names, shown) : shown;
    }
    // Neither names nor an other value: the bare number is shown.
    if (!names)
        return numberConvertor(10, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, def);
    return enumConvertor(names, def, sortbyvalue);
}

FilterFactory* SEnum::createFilterFor(IEnum* list)
{
    // The other slot's filter replaces the enum's own, and the list is handed on to it so that the
    // names are not lost.
    if (Slot* otherSlot = shownOther())
        return otherSlot->createFilter(list);
    member m = getMbr();
    FilterFactory* f = enumFilterFactory(m, list);
    destroy(m);
    return f;
}

IView* SEnum::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    uint32_t* value = &valueIn<uint32_t>(record, offset);
    if (skinHides(entry))
        return slotPlaceholderView(value);
    string viewLabel = entry->name.empty() ? label() : entry->name;
    if (!values) {
        // The flag belongs to the slot, so several forms over the same slot still log a single
        // line.
        if (!warnedNoValues) {
            warnedNoValues = true;
            logStream << "senum(\"" << (name ? name : "") << "\") does not have values" << endl;
        }
        return slotConvertorView(viewLabel, value, convertor(), getFieldWidth(), 1, false);
    }
    // The slot, the form or the skin can each make the value read-only; one of them is enough.
    if (readOnly || formReadOnly || entry->ro)
        return ATextSlot::createView(skin, record, formReadOnly);
    // The list is asked for this record, so the choices may be narrower than those the slot's
    // general convertor names.
    IEnum* names = values->getEnumFor(static_cast<IObject*>(record), nullptr);
    if (radio)
        return slotRadioView(viewLabel, value, names, !compact);
    Slot* otherSlot = shownOther();
    if (otherSlot && otherSlot->convertor()) {
        // Built anew instead of taken from convertor(), because it must name the values of this
        // record's list.
        Reference<IConvertor> shown(enumOrValueConvertor(names, otherSlot->convertor()));
        return slotComboView(viewLabel, value, shown, names, !sortbyvalue, 0, strict);
    }
    IView* editor = slotEnumView(viewLabel, value, names, !sortbyvalue, noautofix);
    return optional ? slotWrappedView(viewLabel, value, convertor(), editor) : editor;
}

IView* SEnum::addView(Skin* skin, IObjectPane* pane, void* record, bool formReadOnly, Views& views)
{
    IObjectWindow* window = selector ? static_cast<IObjectWindow*>(pane->cast(IObjectWindow::TYPE_ID)) : nullptr;
    if (!window)
        return ATextSlot::addView(skin, pane, record, formReadOnly, views);
    const string after = postfix() ? string(postfix()) : string();
    if (values) {
        Reference<IEnum> names(values->getEnumFor(static_cast<IObject*>(record), nullptr));
        vector<unsigned int> offered;
        if (names)
            names->values(offered);
        // A missing list counts as empty. One value named LAN with the postfix port gives the
        // header LAN port; no value gives unknown port. A slot without values skips this and goes
        // on to the view below.
        if (offered.size() < 2) {
            // Nothing to choose: the header names the one value.
            string shown("unknown");
            if (offered.size() == 1)
                names->name(offered[0], &shown);
            if (!after.empty())
                shown = shown + " " + after;
            IView* fixed = slotPlaceholderView(&valueIn<uint32_t>(record, offset));
            views.add(this, fixed);
            window->setHeaderView(name, fixed, shown);
            return fixed;
        }
    }
    IView* view = Slot::createView(skin, pane, record, formReadOnly, views);
    // Without a postfix the title keeps the slot's label rather than
    // going blank.
    if (view)
        window->setHeaderView(name, view, after.empty() ? label() : after);
    return view;
}

void SEnum::ctor(void* record)
{
    // An explicit default wins, even 0. Without one the other slot writes its own start value,
    // which lands in the enum's bytes through the shared offset; without either the value is 0.
    if (!hasDef && other)
        other->ctor(record);
    else
        valueIn<uint32_t>(record, offset) = def;
}

void SEnum::copy(void* to, const void* from)
{
    // The cast only satisfies valueIn; the source is read and not changed. The other slot needs no
    // copy of its own, as it shares these bytes.
    valueIn<uint32_t>(to, offset) = valueIn<uint32_t>(const_cast<void*>(from), offset);
}

Slot* makeEnumSlot(const JSNode* node)
{
    SEnum* s = new SEnum();
    s->setup(node);
    return s;
}
