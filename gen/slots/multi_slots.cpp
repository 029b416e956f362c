/*
 * Turns descriptor nodes of scalar lists into slots that own one element slot and keep a whole
 * list value inside the record. Setup reads the keys in one walk and binds the message field last.
 * Realize then checks that the element's value suits the list's storage, makes the accessor and
 * reserves the place in the record. Convertors, filters and views combine that accessor with what
 * the element slot offers for a single value, so a list refused at realize has no accessor and
 * yields none of them. Objects handed out once the load's set is closed mark the slot to be
 * visited, so that its release runs.
 */
#include "gen/slots/multi_slots.h"

#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/presence_field.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/value_binding.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "kwt/view/ielement_view_factory.h"
#include "views/array_convertor.h"
#include "views/filter_factories.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

// The most elements a new record starts with, whatever "defsize" says.
const uint32_t MAX_DEFAULT_ELEMENTS = 1024;

// Each element's editor is the element slot's own view over one element;
// the live list is a list value of the slot's own layout.
class ElementViews : public IElementViewFactory {
public:
    // The buffer is raw storage of listSize() bytes, which the slot must be able to report by now;
    // no list exists in it until constructList runs in the body.
    ElementViews(AMulti* slot, bool readOnly)
        : slot(slot), readOnly(readOnly), live(new unsigned char[slot->listSize()])
    {
        slot->constructList(live);
    }
    ~ElementViews() override
    {
        // The list value must end before its bytes are freed, as delete[] on unsigned char runs no
        // list destructor and the elements' own memory would leak.
        slot->destroyList(live);
        delete[] live;
    }
    // Elements are made while the form lives: under the skin of that time.
    IView* createElementView(void* element) override { return slot->createElementView(element, readOnly); }
    void* liveList() override { return live; }

private:
    AMulti* slot; // the type outlives its forms
    bool readOnly;
    unsigned char* live;
};

} // namespace

AMulti::~AMulti() { delete element; }

// Keys may stand in any order, because nothing here depends on a key read earlier. A kind's setup
// binds its field only after this returns, when optid is final. Keys the list does not know go to
// the kind first, and to the text level only if the kind leaves them.
void AMulti::setup(const JSNode* node, bool elementFromC, ListKeys* kind)
{
    // One walk: the list's keys here, the kind's to it, every other to the
    // levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "c")) {
            // Under "c" either a single object or an array is accepted; of an array only the first
            // child counts, and it must be an object. A later "c" is ignored once there is an
            // element.
            const JSNode* first = c->kind == JSNode::JS_ARRAY ? c->value.child : c;
            if (!element && elementFromC && first && first->kind == JSNode::JS_OBJECT)
                element = createSlot(first, nullptr);
        } else if (isKey(c, "min")) {
            min = numberKey(c, 0);
        } else if (isKey(c, "max")) {
            // A value of another kind falls back to 256, the same limit the constructor sets when
            // the key is absent.
            max = numberKey(c, 256);
        } else if (isKey(c, "hideonempty")) {
            hideonempty = nonZeroFlag(c);
        } else if (isKey(c, "showdef")) {
            showdef = nonZeroFlag(c);
        } else if (isKey(c, "optid")) {
            if (fieldIdKey(c, 'b', fieldId))
                optid = fieldId;
        } else if (!kind || !kind->read(c)) {
            readTextKey(c);
        }
    }
}

Slot* AMulti::lookupSlot(const char* name)
{
    // Only the empty string asks for the element; null and any other name find nothing.
    if (!name || *name)
        return nullptr;
    // While the load's set is open, what takes the element is of the set,
    // as the element is (a tuple list asking for its parts).
    if (element && !ObjectSet::isOpen())
        markToVisit();
    return element;
}

void AMulti::realize(SlotMaster* master)
{
    if (!element) {
        refuseDescriptor(string("multi-value slot <") + (name ? name : "") + "> has no element", "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    reserveList(master);
}

bool AMulti::elementFits(SlotMaster* master, uint32_t bytes)
{
    return element->valueFits(bytes) || refuseElement(master, "is no number");
}

// The comparison is taken before destroy, since the member descriptor made by getMbr is this
// method's to end.
bool AMulti::elementHolds(SlotMaster* master, member_type* type)
{
    member m = element->getMbr();
    const bool same = m.type == type;
    destroy(m);
    return same || refuseElement(master, "holds another kind of value");
}

bool AMulti::refuseElement(SlotMaster* master, const char* what)
{
    refuseDescriptor(string("list <") + (name ? name : "") + "> has an element that " + what, "gen/slots", __LINE__);
    if (CType* type = master->type())
        type->refuse(this);
    return false;
}

// The element is run with the address of value as its record, so its constructor writes straight
// into that number. The width check must come first: an 8-byte element would write past the 4
// bytes of value.
bool AMulti::numberElementDefault(SlotMaster* master, uint32_t& value)
{
    if (!elementFits(master, sizeof value))
        return false;
    value = 0;
    element->ctor(&value);
    return true;
}

// The presence byte is allocated together with the list, directly behind it: a list of 24 bytes
// takes 25 with showdef, and the byte lies at offset + 24. Showdef is cleared before the size is
// worked out when the class has no such byte, so the field, the allocation and the views agree.
void AMulti::placeList(SlotMaster* master, uint32_t size, uint32_t align, bool construct, bool destroy)
{
    uint32_t presence = 0;
    if (showdef && !presenceAt(&presence)) {
        refuseDescriptor(string("list <") + (name ? name : "") + "> has no presence byte: showdef is left out",
                         "gen/slots", __LINE__);
        showdef = false;
    }
    // The bound field is wrapped before addField registers the slot, so that the registered field
    // is the one that keeps the presence byte. A list without a field has nothing to wrap.
    if (showdef && getField())
        field(presenceField(getField(), presence));
    master->allocate(this, showdef ? size + 1 : size, construct, destroy, align);
    master->addField(this, readOnly, optional);
}

void AMulti::release()
{
    ATextSlot::release();
    if (element)
        element->release();
}

// The set that made the accessor may end before the holder lets go (the
// next load's clear): kept, the drop leaves it to the holder.
IAccessor* AMulti::handedOutAccessor()
{
    IAccessor* elements = elementAccessor();
    if (elements)
        elements->keepHandedOut();
    if (!ObjectSet::isOpen())
        markToVisit();
    return elements;
}

// Null when the element has no convertor or the list was refused and has no accessor. The last
// argument tells the array convertor whether the element's own value is optional; an element
// without a value slot counts as not optional.
IConvertor* AMulti::createConvertor()
{
    IConvertor* shown = element ? element->convertor() : nullptr;
    if (!shown || !accessor)
        return nullptr;
    AValueSlot* value = element->valueSlot();
    return arrayConvertor(handedOutAccessor(), shown, value && value->optional);
}

FilterFactory* AMulti::createFilterFor(IEnum* list)
{
    FilterFactory* each = element && accessor ? element->createFilter(list) : nullptr;
    if (!each)
        return nullptr;
    // This reference keeps the element's factory alive while the array factory is built from it,
    // and is given back below once that is done.
    each->addRef();
    member m = getMbr();
    FilterFactory* f = arrayFilterFactory(m, handedOutAccessor(), each);
    destroy(m);
    each->release();
    return f;
}

// Here value points at one element, not at a record; a list of pairs overrides this, having no
// single element slot.
IView* AMulti::createElementView(void* value, bool shownReadOnly)
{
    return element ? element->createView(currentSkin(), value, shownReadOnly) : nullptr;
}

// Four outcomes: read-only or editable, each with or without a presence byte. Read-only holds if
// the slot, the form or the skin entry asks for it, and the skin's name wins over the slot's
// label.
IView* AMulti::createView(Skin* skin, void* record, bool formReadOnly)
{
    Skin* entry = skin->lookup(name ? string(name) : string());
    IAccessor* elements = elementAccessor();
    if (skinHides(entry) || !elements)
        return nullptr;
    // The element's views take its convertor.
    markToVisit();
    const bool shownReadOnly = readOnly || formReadOnly || entry->ro;
    string viewLabel = entry->name.empty() ? label() : entry->name;
    Reference<IElementViewFactory> views(new ElementViews(this, shownReadOnly));
    void* list = &valueIn<unsigned char>(record, offset);
    uint32_t presence = 0;
    // Null without showdef, which is how the branches below tell a plain list from one that may be
    // absent.
    unsigned char* state =
        showdef && presenceAt(&presence) ? &valueIn<unsigned char>(record, offset + presence) : nullptr;
    if (shownReadOnly) {
        // With a presence byte the read-only form shows the list as its convertor's text, not as a
        // list view, so hideonempty has no effect here or in the editors.
        if (state)
            return slotOptView(viewLabel, state, list, convertor());
        return slotListView(viewLabel, list, elements, views.get(), 0xFFFFFFFFu, 0, hideonempty);
    }
    if (!state)
        return slotListView(viewLabel, list, elements, views.get(), min, max, false);
    // The list editor inside the editor of whether the list is there.
    Reference<IView> inner(slotListView(string(), list, elements, views.get(), min, max, false));
    // The label and postfix go to the outer editor; the inner list gets an empty label so that the
    // name is not shown twice.
    return slotOptEditView(state, viewLabel, inner.get(), postfix() ? string(postfix()) : string(), nullptr);
}

// ---- the classes ----------------------------------------------------------------

void SMultiNumber::setup(const JSNode* node)
{
    ListKeys kind("id", 'U', nullptr, 0, "defsize");
    AMulti::setup(node, true, &kind);
    // Without the key defsize keeps the constructor's 0, and new records start with an empty list.
    if (kind.haveNumber)
        defsize = kind.number;
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<uint32_t>>(
            [&](const member& m) { return fldArray(m, nv::u32_array_id(fieldId), nv::bool_id(optid), optional); }));
}

void SMultiNumber::reserveList(SlotMaster* master)
{
    // Fills defaultElement, which both the accessor below and ctor read. On refusal it returns
    // before the accessor is set and before any room is reserved.
    if (!numberElementDefault(master, defaultElement))
        return;
    accessor = arrayAccessor(defaultElement);
    AMultiOf::reserveList(master);
}

// The list starts with the smallest of defsize, max and 1024 elements. With defsize 5 and max 3 it
// gets 3; with defsize 5000 and max 2000 it gets 1024; a max of 0 leaves it empty.
void SMultiNumber::ctor(void* record)
{
    vector<uint32_t>* list = new (&valueIn<vector<uint32_t>>(record, offset)) vector<uint32_t>();
    const uint32_t bound = max < MAX_DEFAULT_ELEMENTS ? max : MAX_DEFAULT_ELEMENTS;
    for (uint32_t i = 0; i < defsize && i < bound; ++i)
        list->add(defaultElement);
}

unsigned int SMultiNumber::fieldKind() { return SLOT_FIELD_U32_LIST; }

void SMultiIPAddress::setup(const JSNode* node)
{
    ListKeys kind("id", 'U');
    AMulti::setup(node, true, &kind);
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<uint32_t>>(
            [&](const member& m) { return fldArray(m, nv::u32_array_id(fieldId), nv::bool_id(optid), optional); }));
}

// Any number element of up to 4 bytes passes. The accessor is given 0 as its default, as this kind
// does not ask its element for one.
void SMultiIPAddress::reserveList(SlotMaster* master)
{
    if (!elementFits(master, sizeof(uint32_t)))
        return;
    accessor = arrayAccessor(0);
    AMultiOf::reserveList(master);
}

void SMultiBigNumber::setup(const JSNode* node)
{
    ListKeys kind("id", 'Q');
    AMulti::setup(node, true, &kind);
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<uint64_t>>([&](const member& m) { return fldBigArray(m, nv::u64_array_id(fieldId)); }));
}

void SMultiBigNumber::reserveList(SlotMaster* master)
{
    // The limit is 8 bytes here, so an element too wide for a 32-bit list is accepted.
    if (!elementFits(master, sizeof(uint64_t)))
        return;
    accessor = bigNumberArrayAccessor();
    AMultiOf::reserveList(master);
}

void SMultiString::setup(const JSNode* node)
{
    ListKeys kind("id", 'S');
    AMulti::setup(node, true, &kind);
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<string>>([&](const member& m) {
            return fldStringArray(m, nv::string_array_id(fieldId), nv::bool_id(optid), optional);
        }));
}

void SMultiString::reserveList(SlotMaster* master)
{
    // Compares the exact member type and not the size, as the list's strings are objects the
    // element's convertor reads directly.
    if (!elementHolds(master, memberTypeOf<string>()))
        return;
    accessor = stringArrayAccessor();
    AMultiOf::reserveList(master);
}

unsigned int SMultiString::fieldKind() { return SLOT_FIELD_TEXT_LIST; }

void SMultiRaw::setup(const JSNode* node)
{
    ListKeys kind("id", 'R');
    AMulti::setup(node, true, &kind);
    const uint32_t fieldId = kind.ids.first;
    if (kind.ids.hasFirst())
        field(fieldOver<vector<vector<unsigned char>>>(
            [&](const member& m) { return fldRawArray(m, nv::raw_array_id(fieldId)); }));
}

void SMultiRaw::reserveList(SlotMaster* master)
{
    // The element's value must itself be a byte vector; a text element is refused although it also
    // holds bytes.
    if (!elementHolds(master, memberTypeOf<vector<unsigned char>>()))
        return;
    accessor = rawArrayAccessor();
    AMultiOf::reserveList(master);
}

// The number of ids picks the wire form: "id" alone sends one array, "id" with "id2" sends two,
// and only that form carries optid. Without "id" no field is bound, even if "id2" is given.
void SMultiNumberRange::setup(const JSNode* node)
{
    ListKeys kind("id", 'U', "id2", 'U');
    AMulti::setup(node, true, &kind);
    if (!kind.ids.hasFirst())
        return;
    const uint32_t first = kind.ids.first, second = kind.ids.second;
    if (!kind.ids.hasSecond())
        field(fieldOver<RangeList>([&](const member& m) { return fldRangeList(m, nv::u32_array_id(first)); }));
    else
        field(fieldOver<RangeList>([&](const member& m) {
            return fldRangeList(m, nv::u32_array_id(first), nv::u32_array_id(second), nv::bool_id(optid));
        }));
}

void SMultiNumberRange::reserveList(SlotMaster* master)
{
    // One element is a whole pair, so a plain number element is refused here.
    if (!elementHolds(master, memberTypeOf<NumberPair>()))
        return;
    accessor = pairArrayAccessor();
    AMultiOf::reserveList(master);
}
